/*
 * One brush stamp at the point, bounded by the point widened by the brush.
 */
#include "base/draw/PointShape.h"

#include "base/draw/Plotter.h"

Rect PointShape::bounds() const {
    return widened(Rect{x_, y_, 0, 0});
}

int PointShape::draw() {
    plotter_->stamp(x_, y_);
    return 1;
}
