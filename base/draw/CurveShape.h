#pragma once

#include "base/draw/Shape.h"

// A quadratic curve from a start point through a middle point to an end point.
class CurveShape : public Shape {
public:
    CurveShape(Plotter* plotter, Point start, Point through, Point end)
        : Shape(plotter), p0_(start), p1_(through), p2_(end) {}

    // The whole target area.
    Rect bounds() const override;
    int draw() override;

private:
    Point p0_, p1_, p2_;
};
