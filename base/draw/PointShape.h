#pragma once

#include "base/draw/Shape.h"

// One stamp at a point.
class PointShape : public Shape {
public:
    PointShape(Plotter* plotter, int x, int y) : Shape(plotter), x_(x), y_(y) {}

    Rect bounds() const override;
    int draw() override;

private:
    int x_, y_;
};
