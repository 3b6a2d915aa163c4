#include "base/draw/Shape.h"

#include "base/draw/Brush.h"
#include "base/draw/DrawSettings.h"
#include "base/draw/Plotter.h"

Shape::~Shape() = default;

Rect Shape::widened(Rect r) const {
    r.normalise();
    const Brush* brush = plotter_->settings()->brush();
    const Rect points{r.x, r.y, r.width + 1, r.height + 1};
    if (!brush) return points;
    const Rect stamps{r.x - brush->handleX(), r.y - brush->handleY(),
                      r.width + brush->width() + 1, r.height + brush->height() + 1};
    // A rubber band drawn with a large brush sets single pixels at the points themselves,
    // which lie outside the stamps' reach when the handle lies outside the brush.
    return stamps.united(points);
}
