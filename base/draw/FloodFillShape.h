#pragma once

#include "base/draw/Shape.h"

#include <cstdint>
#include <memory>

class DrawArea;

// Fills the 4-connected region of the seed's colour in the current fill style. The region is
// found on a mask of its own, reading the target only, so the fill never sees its own output.
class FloodFillShape : public Shape {
public:
    FloodFillShape(Plotter* plotter, int x, int y);
    ~FloodFillShape() override;

    // The filled rectangle; valid after draw().
    Rect bounds() const override { return filled_; }
    int draw() override;

    uint8_t seedColour() const { return seedColour_; }
    // The fill mask of the target's size (1 where filled); null before draw().
    const DrawArea* mask() const { return mask_.get(); }

private:
    Point seed_;
    Rect filled_;
    uint8_t seedColour_ = 0;
    std::unique_ptr<DrawArea> mask_;
};
