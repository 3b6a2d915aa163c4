#pragma once

#include "base/Geometry.h"
#include "base/TyList.h"
#include "base/tools/ComplementPen.h"

class DrawArea;

// The outline that the area tools (filled area, brush area) trace while a button is held: the
// pointer positions, shown as complement lines, and the rectangle those lines cover.
class AreaOutline {
public:
    // Starts a new outline at p: the list holds p alone, shown as a one-pixel line.
    void start(DrawArea& area, Point p);
    // Appends p and shows the line from the previous point to p.
    void extend(DrawArea& area, Point p);
    // Appends the first point again, closing the polygon for a fill.
    void close();
    void clear() { points_.clear(); }

    const TyComparableList<Point>& points() const { return points_; }
    // Covers every line shown so far; restoring it removes the outline.
    const Rect& bounds() const { return bounds_; }

private:
    ComplementPen pen_;
    Point last_{0, 0};
    Rect bounds_{0, 0, 0, 0};
    TyComparableList<Point> points_;
};
