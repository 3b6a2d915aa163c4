#pragma once

#include "base/Geometry.h"
#include "base/draw/DrawSettings.h"

#include <memory>

class DrawArea;
class Plotter;

// Draws the tools' outline previews: lines that invert the pixels under them (default draw
// settings in the complement mode, no brush), so drawing a line twice or restoring its
// rectangle removes it.
class ComplementPen {
public:
    ComplementPen();
    ~ComplementPen();
    ComplementPen(const ComplementPen&) = delete;
    ComplementPen& operator=(const ComplementPen&) = delete;

    // Inverts the line from a to b (both ends included) in area; answers its bounds.
    Rect line(DrawArea& area, Point a, Point b);

private:
    DrawSettings settings_;
    std::unique_ptr<Plotter> plotter_;
};
