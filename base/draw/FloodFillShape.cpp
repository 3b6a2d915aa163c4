#include "base/draw/FloodFillShape.h"

#include "base/DrawArea.h"
#include "base/draw/Plotter.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <vector>

FloodFillShape::FloodFillShape(Plotter* plotter, int x, int y)
    : Shape(plotter), seed_{x, y}, filled_{x, y, 1, 1} {}

FloodFillShape::~FloodFillShape() = default;

int FloodFillShape::draw() {
    const DrawArea& target = *plotter_->target();
    const int width = target.Width();
    const int height = target.Height();
    mask_ = std::make_unique<DrawArea>(width, height);
    filled_ = Rect{seed_.x, seed_.y, 1, 1};
    const int sx = seed_.x, sy = seed_.y;
    // A seed outside the target has no colour to match: nothing is filled.
    if (sx < 0 || sy < 0 || sx >= width || sy >= height) return 1;

    const uint8_t* pixels = target.pixels();
    const ptrdiff_t stride = target.stride();
    uint8_t* marks = mask_->pixels();
    const ptrdiff_t markStride = mask_->stride();
    const uint8_t seed = pixels[sy * stride + sx];
    seedColour_ = seed;

    // The filled rectangle as the union of the runs: the seed's row and column to start with.
    int left = sx, right = sx + 1, top = sy, bottom = sy + 1;
    // The pending points, last in first out, all inside the target. An array rather than a
    // linked stack: a node allocation per point would dominate fills of narrow regions.
    std::vector<Point> stack;
    stack.push_back(seed_);
    while (!stack.empty()) {
        Point p = stack.back();
        stack.pop_back();
        const int y = p.y;
        const uint8_t* row = pixels + y * stride;
        uint8_t* mark = marks + y * markStride;
        const bool hasAbove = y - 1 >= 0;
        const bool hasBelow = y + 1 < height;
        // Rows beyond the target are never read; the run's own row stands in for them.
        const uint8_t* rowAbove = hasAbove ? row - stride : row;
        const uint8_t* markAbove = hasAbove ? mark - markStride : mark;
        const uint8_t* rowBelow = hasBelow ? row + stride : row;
        const uint8_t* markBelow = hasBelow ? mark + markStride : mark;

        int x = p.x;
        while (x > 0 && !mark[x - 1] && row[x - 1] == seed) --x;
        const int start = x;
        bool above = false;
        bool below = false;
        while (x < width && !mark[x] && row[x] == seed) {
            mark[x] = 1;
            // Push the first fillable pixel of each stretch above and below the run.
            const bool up = hasAbove && !markAbove[x] && rowAbove[x] == seed;
            if (up && !above) stack.push_back(Point{x, y - 1});
            above = up;
            const bool down = hasBelow && !markBelow[x] && rowBelow[x] == seed;
            if (down && !below) stack.push_back(Point{x, y + 1});
            below = down;
            ++x;
        }
        if (x > start) {
            left = std::min(left, start);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y + 1);
        }
    }
    filled_ = Rect{left, top, right - left, bottom - top};

    DrawArea area(filled_.width, filled_.height);
    area.copyRegion(*mask_, filled_.x, filled_.y, filled_.width, filled_.height, 0, 0);
    plotter_->stamp_mask(area, filled_.x, filled_.y);
    return 1;
}
