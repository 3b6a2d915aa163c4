/*
 * Outlines a rectangle with four stamped lines walking round its corners, and fills one by handing
 * an all-ones mask of its bounds to stamp_mask, which applies the fill style.
 */
#include "base/draw/RectShape.h"

#include "base/DrawArea.h"
#include "base/draw/LineShape.h"
#include "base/draw/Plotter.h"

Rect RectShape::bounds() const {
    return widened(rect_);
}

int RectShape::draw() {
    const int x = rect_.x, y = rect_.y, w = rect_.width, h = rect_.height;
    LineShape::stampLine(*plotter_, x, y, w, 0);
    LineShape::stampLine(*plotter_, x + w, y, 0, h);
    LineShape::stampLine(*plotter_, x + w, y + h, -w, 0);
    LineShape::stampLine(*plotter_, x, y + h, 0, -h);
    return 1;
}

Rect FilledRectShape::bounds() const {
    Rect r = rect_.normalised();
    // Both corners are included, hence the +1.
    return Rect{r.x, r.y, r.width + 1, r.height + 1};
}

int FilledRectShape::draw() {
    Rect r = bounds();
    DrawArea mask(r.width, r.height);
    mask.fill(1);
    plotter_->stamp_mask(mask, r.x, r.y);
    return 1;
}
