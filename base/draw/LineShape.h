#pragma once

#include "base/draw/Shape.h"

// A straight line from a start point by a delta; both end points are stamped.
class LineShape : public Shape {
public:
    // line holds the start point (x, y) and the delta (width, height).
    LineShape(Plotter* plotter, const Rect& line) : Shape(plotter), line_(line) {}
    LineShape(Plotter* plotter, Point from, Point to)
        : Shape(plotter), line_{from.x, from.y, to.x - from.x, to.y - from.y} {}

    Rect bounds() const override;
    int draw() override;

    // Stamps |major delta| + 1 points from (x0, y0) to (x0 + dx, y0 + dy): the minor
    // coordinate follows a 16.16 accumulator rounded half up.
    static void stampLine(Plotter& plotter, int x0, int y0, int dx, int dy);

private:
    Rect line_;
};
