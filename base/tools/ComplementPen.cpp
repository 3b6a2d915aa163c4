#include "base/tools/ComplementPen.h"

#include "base/draw/LineShape.h"
#include "base/draw/Plotter.h"

ComplementPen::ComplementPen() {
    settings_.drawMode = DrawMode::kComplement;
    plotter_ = std::make_unique<Plotter>(&settings_, nullptr);
}

ComplementPen::~ComplementPen() = default;

Rect ComplementPen::line(DrawArea& area, Point a, Point b) {
    // The view area is made anew whenever the buffer or frame changes.
    if (plotter_->target() != &area) plotter_->setTarget(&area);
    LineShape shape(plotter_.get(), a, b);
    const Rect bounds = shape.bounds();
    shape.draw();
    return bounds;
}
