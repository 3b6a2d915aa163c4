#pragma once

#include "base/draw/Shape.h"

// A rectangle outline of four lines; each corner is stamped twice.
class RectShape : public Shape {
public:
    // rect: a corner and the signed distance to the opposite corner.
    RectShape(Plotter* plotter, const Rect& rect) : Shape(plotter), rect_(rect) {}

    Rect bounds() const override;
    int draw() override;

private:
    Rect rect_;
};

// A solid rectangle of (|width| + 1) x (|height| + 1) pixels in the current fill style.
class FilledRectShape : public Shape {
public:
    FilledRectShape(Plotter* plotter, const Rect& rect) : Shape(plotter), rect_(rect) {}

    Rect bounds() const override;
    int draw() override;

private:
    Rect rect_;
};
