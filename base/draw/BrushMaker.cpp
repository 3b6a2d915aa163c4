/*
 * Builds brushes from scratch and sets each one's handle: a single pixel, a disc drawn by
 * FilledEllipseShape through a Plotter with default settings, a solid rectangle, or a copy of a
 * rendered text area. setHandlePosition moves the handle of an existing brush to its centre or to
 * one of its corners.
 */
#include "base/draw/BrushMaker.h"

#include "base/Assert.h"
#include "base/DrawArea.h"
#include "base/draw/Brush.h"
#include "base/draw/DrawSettings.h"
#include "base/draw/EllipseShape.h"
#include "base/draw/Plotter.h"

#include <algorithm>
#include <memory>
#include <utility>

std::unique_ptr<Brush> BrushMaker::startBrush() {
    DrawArea area(1, 1);
    area.fill(1);
    return std::make_unique<Brush>(area, 0);
}

std::unique_ptr<Brush> BrushMaker::roundBrush(int radius) {
    // clang-format off
    TY_ASSERT(radius>=1, "painter");
    // clang-format on
    const int s = radius - 1;
    // Radius r gives a square of side 2r - 1 with the disc's centre at (r - 1, r - 1). Radius 3
    // gives a 5 x 5 area with radii 2 and handle (2, 2), and radius 1 gives a single pixel.
    DrawArea area(2 * s + 1, 2 * s + 1);
    DrawSettings settings; // fresh defaults: FG 1, plain fill
    Plotter plotter(&settings, &area);
    FilledEllipseShape disc(&plotter, Rect{s, s, s, s});
    disc.draw();
    auto brush = std::make_unique<Brush>(area, 0);
    brush->setHandle(s, s);
    return brush;
}

std::unique_ptr<Brush> BrushMaker::squareBrush(int width, int height) {
    // clang-format off
    TY_ASSERT(width>=1 && height>=1, "painter");
    // clang-format on
    auto image = std::make_unique<DrawArea>(width, height);
    image->fill(1);
    auto mask = std::make_unique<DrawArea>(width, height);
    auto brush = std::make_unique<Brush>();
    brush->setImage(std::move(image), std::move(mask), 0);
    // The handle rounds down toward the top-left, so a 4 x 3 square gets (2, 1).
    brush->setHandle(width / 2, height / 2);
    return brush;
}

std::unique_ptr<Brush> BrushMaker::textBrush(const DrawArea& text) {
    auto brush = std::make_unique<Brush>(text, 0);
    brush->setHandle(brush->width() / 2, brush->height() / 2);
    return brush;
}

void BrushMaker::setHandlePosition(Brush* brush, HandlePosition position) {
    if (!brush) return;
    const int w = brush->width(), h = brush->height();
    switch (position) {
    // w / 2 - 1 puts the handle left of and above the middle on even sizes, so 6 x 4 gives (2, 1).
    case HandlePosition::kCenter:
        // A brush one or two pixels across keeps its handle on its first pixel.
        brush->setHandle(std::max(w / 2 - 1, 0), std::max(h / 2 - 1, 0));
        break;
    case HandlePosition::kTopLeft:
        brush->setHandle(0, 0);
        break;
    case HandlePosition::kTopRight:
        brush->setHandle(w - 1, 0);
        break;
    case HandlePosition::kBottomLeft:
        brush->setHandle(0, h - 1);
        break;
    case HandlePosition::kBottomRight:
        brush->setHandle(w - 1, h - 1);
        break;
    }
}
