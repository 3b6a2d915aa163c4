/*
 * Captures brushes from a picture and installs them. Both capture paths copy pixels and palette
 * into a new area, and Brush::setImage derives the mask from the bg colour. makeCurrent gives the
 * brush to the plotter's settings, may stamp it once, then centres its handle.
 */
#include "base/draw/BrushCapture.h"

#include "base/DrawArea.h"
#include "base/draw/Brush.h"
#include "base/draw/BrushTransformer.h"
#include "base/draw/DrawSettings.h"
#include "base/draw/Plotter.h"
#include "base/draw/PointShape.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <utility>

namespace {

// area's pixels of rect (0 where rect leaves area) with area's palette.
std::unique_ptr<DrawArea> grab(const DrawArea& area, const Rect& rect) {
    auto image = std::make_unique<DrawArea>(rect.width, rect.height);
    image->copyRegion(area, rect.x, rect.y, rect.width, rect.height, 0, 0);
    image->set_palette(area.palette());
    return image;
}

} // namespace

std::unique_ptr<Brush> BrushCapture::rectangle(const DrawArea& area, Point a, Point b, int bg) {
    Rect rect = Rect{a.x, a.y, b.x - a.x, b.y - a.y}.normalised();
    // Width and height are differences between corners, so one is added to include both: x from 2
    // to 5 spans 4 columns.
    rect.width += 1;
    rect.height += 1;
    std::unique_ptr<DrawArea> image = grab(area, rect);
    auto mask = std::make_unique<DrawArea>(rect.width, rect.height);
    auto brush = std::make_unique<Brush>();
    brush->setImage(std::move(image), std::move(mask), bg);
    return brush;
}

std::unique_ptr<Brush> BrushCapture::outline(const DrawArea& area, const TyList<Point>& points,
                                             int bg) {
    if (points.isEmpty()) return nullptr;
    int left = points.head().x, right = left, top = points.head().y, bottom = top;
    for (TyReadOnlyIterator<Point> it(points); it.isValid(); ++it) {
        left = std::min(left, (*it).x);
        right = std::max(right, (*it).x);
        top = std::min(top, (*it).y);
        bottom = std::max(bottom, (*it).y);
    }
    // Points (4,2), (9,2) and (6,8) give left 4, top 2 and a 6x7 rectangle.
    const Rect rect{left, top, right - left + 1, bottom - top + 1};

    // The points shift so that the rectangle's corner is (0, 0) in the mask.
    TyList<Point> closed;
    for (TyReadOnlyIterator<Point> it(points); it.isValid(); ++it)
        closed.append(Point{(*it).x - left, (*it).y - top});
    if (!(closed.tail() == closed.head())) closed.append(closed.head());

    std::unique_ptr<DrawArea> image = grab(area, rect);
    auto mask = std::make_unique<DrawArea>(rect.width, rect.height);
    {
        DrawSettings settings; // fresh defaults: colour 1, plain fill
        Plotter plotter(&settings, mask.get());
        plotter.fill_polygon(closed);
    }
    // setImage rebuilds the mask from the image and bg and drops the polygon, so painting bg
    // outside the polygon is what keeps those pixels transparent.
    uint8_t* pixels = image->pixels();
    const uint8_t* marks = mask->pixels();
    for (int y = 0; y < rect.height; ++y)
        for (int x = 0; x < rect.width; ++x)
            if (!marks[static_cast<ptrdiff_t>(y) * mask->stride() + x])
                pixels[static_cast<ptrdiff_t>(y) * image->stride() + x] = static_cast<uint8_t>(bg);
    auto brush = std::make_unique<Brush>();
    brush->setImage(std::move(image), std::move(mask), bg);
    return brush;
}

Rect BrushCapture::makeCurrent(Plotter& plotter, std::unique_ptr<Brush> brush, Point topLeft,
                               BrushTransformer* transformer) {
    DrawSettings& settings = *plotter.settings();
    // The reference stays valid after the move, because the settings now own the same object.
    Brush& current = *brush;
    settings.setBrush(std::move(brush));
    Rect cut{topLeft.x, topLeft.y, 0, 0};
    if (!settings.primary) {
        // With the handle at (0, 0), the stamp's top-left lands on topLeft, over the captured
        // pixels.
        current.setHandle(0, 0);
        PointShape stamp(&plotter, topLeft.x, topLeft.y);
        cut = stamp.bounds();
        stamp.draw();
    }
    // A 7x4 brush gets the handle (3, 2).
    current.setHandle(current.width() / 2, current.height() / 2);
    if (transformer) transformer->setBaseAndSaved(current);
    return cut;
}
