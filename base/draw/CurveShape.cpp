/*
 * Draws a quadratic curve as a chain of brush stamps. It samples the curve in fixed point and
 * bridges any gap between successive points with a straight line; bounds claims the whole target.
 */
#include "base/draw/CurveShape.h"

#include "base/DrawArea.h"
#include "base/draw/LineShape.h"
#include "base/draw/Plotter.h"

#include <cstdint>
#include <cstdlib>

Rect CurveShape::bounds() const {
    const DrawArea& target = *plotter_->target();
    return Rect{0, 0, target.Width(), target.Height()};
}

int CurveShape::draw() {
    // The control point that makes the curve pass through p1 at its middle.
    const int64_t qx = 2 * int64_t{p1_.x} - ((int64_t{p0_.x} + p2_.x + 1) >> 1);
    const int64_t qy = 2 * int64_t{p1_.y} - ((int64_t{p0_.y} + p2_.y + 1) >> 1);
    int prevX = -1, prevY = -1;
    // t runs over [0, 1) in 14-bit fixed point.
    for (int64_t t = 0; t < 16384; t += 24) {
        const int64_t s = (t * t) >> 14;
        const int64_t a = s - 2 * t + 16384;
        const int64_t b = 2 * t - 2 * s;
        const int x = static_cast<int>((a * p0_.x + b * qx + s * p2_.x + 8192) >> 14);
        const int y = static_cast<int>((a * p0_.y + b * qy + s * p2_.y + 8192) >> 14);
        if (x == prevX && y == prevY) continue;
        // t == 0 stamps the first point alone, because prevX and prevY start at -1.
        if ((std::abs(x - prevX) <= 1 && std::abs(y - prevY) <= 1) || t == 0)
            plotter_->stamp(x, y);
        else
            LineShape::stampLine(*plotter_, prevX, prevY, x - prevX, y - prevY);
        prevX = x;
        prevY = y;
    }
    return 1;
}
