/*
 * Stores the traced points and draws each new segment with the complement pen, growing bounds_ so
 * that restoring it erases the outline.
 */
#include "base/tools/AreaOutline.h"

void AreaOutline::start(DrawArea& area, Point p) {
    points_.clear();
    points_.append(p);
    bounds_ = pen_.line(area, p, p);
    last_ = p;
}

void AreaOutline::extend(DrawArea& area, Point p) {
    points_.append(p);
    bounds_ = bounds_.united(pen_.line(area, last_, p));
    last_ = p;
}

void AreaOutline::close() {
    if (!points_.isEmpty()) points_.append(points_.head());
}
