/*
 * Draws a straight line by stepping one pixel at a time along its longer axis and stamping the
 * brush at each step.
 */
#include "base/draw/LineShape.h"

#include "base/draw/Plotter.h"

#include <cstdint>
#include <cstdlib>

Rect LineShape::bounds() const {
    return widened(line_);
}

int LineShape::draw() {
    stampLine(*plotter_, line_.x, line_.y, line_.width, line_.height);
    return 1;
}

void LineShape::stampLine(Plotter& plotter, int x0, int y0, int dx, int dy) {
    if (std::abs(dy) < std::abs(dx)) {
        // With dx = 4 and dy = 1 the slope is 16384 (0.25), so y0 + 0, 0.25, 0.5, 0.75, 1 rounds
        // to offsets 0, 0, 1, 1, 1.
        const int64_t slope = int64_t{dy} * 65536 / dx;
        const int step = dx >= 0 ? 1 : -1;
        int64_t acc = int64_t{y0} * 65536;
        int x = x0;
        for (int n = std::abs(dx); n >= 0; --n) {
            plotter.stamp(x, static_cast<int>((acc + 32768) >> 16));
            x += step;
            acc += step * slope;
        }
    } else {
        // A zero delta lands here with slope 0 and stamps the start point once.
        const int64_t slope = dy == 0 ? 0 : int64_t{dx} * 65536 / dy;
        const int step = dy >= 0 ? 1 : -1;
        int64_t acc = int64_t{x0} * 65536;
        int y = y0;
        for (int n = std::abs(dy); n >= 0; --n) {
            plotter.stamp(static_cast<int>((acc + 32768) >> 16), y);
            y += step;
            acc += step * slope;
        }
    }
}
