/*
 * Traces one quadrant of an ellipse with the integer midpoint method and mirrors it. The outline
 * stamps the brush at the four mirror points of each step. The filled form sets the spans of each
 * step's two rows in a mask and stamps that mask once. Radii 0 and 0 yield the single step (0, 0).
 */
#include "base/draw/EllipseShape.h"

#include "base/DrawArea.h"
#include "base/draw/Plotter.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

// The walk computes in 64 bits: the terms grow as the fourth power of the radii and would
// overflow 32 bits from radii of about 180 on.
template <typename F> void EllipseShape::walk(int rx, int ry, F&& f) {
    const int64_t A = int64_t{ry} * ry;
    const int64_t B = int64_t{rx} * rx;
    const int64_t A2 = 2 * A;
    const int64_t B2 = 2 * B;
    int64_t x = 0;
    int64_t y = ry;
    f(0, ry);

    int64_t d = (4 * A + 4 * B - 4 * B * ry + 3) / 4;
    int64_t px = 0;
    int64_t py = B2 * y;
    // In the first region, each call takes one x step while the curve is flatter than 45 degrees
    // (2A x below 2B y); the sign of d decides whether y also drops.
    while (px < py) {
        ++x;
        px += A2;
        bool stepY = d >= 0;
        if (stepY) {
            --y;
            py -= B2;
        }
        d += A + px - (stepY ? py : 0);
        f(static_cast<int>(x), static_cast<int>(y));
    }

    d = ((2 * x + 1) * A * (2 * x + 1) + (y - 1) * 4 * B * (y - 1) - 4 * B * A + 2) / 4;
    // In the second region, each call takes one y step down to y = 0, and d decides whether x
    // grows.
    while (y > 0) {
        --y;
        py -= B2;
        bool stepX = d <= 0;
        if (stepX) {
            ++x;
            px += A2;
        }
        d += B - py + (stepX ? px : 0);
        // With rx = 0 and ry = 1 the step above would leave the ellipse's bounds.
        f(static_cast<int>(std::min<int64_t>(x, rx)), static_cast<int>(y));
    }
}

EllipseShape::EllipseShape(Plotter* plotter, const Rect& ellipse)
    : Shape(plotter), ellipse_{ellipse.x, ellipse.y, std::abs(ellipse.width),
                               std::abs(ellipse.height)} {}

Rect EllipseShape::bounds() const {
    const int rx = ellipse_.width, ry = ellipse_.height;
    return widened(Rect{ellipse_.x - rx, ellipse_.y - ry, 2 * rx, 2 * ry});
}

int EllipseShape::draw() {
    const int cx = ellipse_.x, cy = ellipse_.y;
    Plotter& plotter = *plotter_;
    walk(ellipse_.width, ellipse_.height, [&](int x, int y) {
        plotter.stamp(cx + x, cy + y);
        plotter.stamp(cx - x, cy + y);
        plotter.stamp(cx + x, cy - y);
        plotter.stamp(cx - x, cy - y);
    });
    return 1;
}

int FilledEllipseShape::draw() {
    const int rx = ellipse_.width, ry = ellipse_.height;
    DrawArea mask(2 * rx + 1, 2 * ry + 1);
    uint8_t* pixels = mask.pixels();
    const int stride = mask.stride();
    walk(rx, ry, [&](int x, int y) {
        // Row ry + y and its mirror ry - y get columns rx - x to rx + x. Within a row, later steps
        // have a larger x, so the widest span is the one that remains; radius 2 fills a 5 x 5
        // mask.
        std::memset(pixels + static_cast<ptrdiff_t>(ry + y) * stride + rx - x, 1, 2 * x + 1);
        std::memset(pixels + static_cast<ptrdiff_t>(ry - y) * stride + rx - x, 1, 2 * x + 1);
    });
    plotter_->stamp_mask(mask, ellipse_.x - rx, ellipse_.y - ry);
    return 1;
}
