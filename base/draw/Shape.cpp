#include "base/draw/Shape.h"

#include "base/draw/Brush.h"
#include "base/draw/DrawSettings.h"
#include "base/draw/Plotter.h"

Shape::~Shape() = default;

Rect Shape::widened(Rect r) const {
    r.normalise();
    const Brush* brush = plotter_->settings()->brush();
    if (!brush) return Rect{r.x, r.y, r.width + 1, r.height + 1};
    return Rect{r.x - brush->handle_x(), r.y - brush->handle_y(), r.width + brush->width() + 1,
                r.height + brush->height() + 1};
}
