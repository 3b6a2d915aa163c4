#pragma once

#include "base/Geometry.h"

class Plotter;

// Something a tool draws through a plotter: a point, line, rectangle, ellipse, curve or fill.
// Shapes are made per use, asked for their bounds and drawn, then deleted.
class Shape {
public:
    explicit Shape(Plotter* plotter) : plotter_(plotter) {}
    Shape(const Shape&) = delete;
    Shape& operator=(const Shape&) = delete;

    // The rectangle the drawing may touch (for refresh and undo).
    virtual Rect bounds() const = 0;
    // Draws; 1 when done, 0 when drawing was cut short.
    virtual int draw() = 0;
    virtual ~Shape();

    Plotter* plotter() const { return plotter_; }

protected:
    // r normalised and widened by the current brush's extent around its handle.
    Rect widened(Rect r) const;

    Plotter* plotter_;
};
