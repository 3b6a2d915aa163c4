#pragma once

#include "base/draw/Shape.h"

// An ellipse outline by the midpoint method.
class EllipseShape : public Shape {
public:
    // ellipse: the centre (x, y) and the radii (width, height), taken as absolute values.
    EllipseShape(Plotter* plotter, const Rect& ellipse);

    Rect bounds() const override;
    int draw() override;

    // Calls f(x, y) for each step of the midpoint walk of one quadrant, from (0, ry) on;
    // the outline is the four mirror images of each step.
    template <typename F> static void walk(int rx, int ry, F&& f);

protected:
    Rect ellipse_;
};

// A solid ellipse in the current fill style, the spans of the outline's rows filled.
class FilledEllipseShape : public EllipseShape {
public:
    using EllipseShape::EllipseShape;

    int draw() override;
};
