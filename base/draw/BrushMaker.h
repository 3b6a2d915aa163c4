#pragma once

#include <memory>

class Brush;
class DrawArea;

// Where the handle of a brush goes, from the temporary brush window and the Brush menu.
enum class HandlePosition { kCenter, kTopLeft, kTopRight, kBottomLeft, kBottomRight };

// The brushes the program makes from nothing: the start brush, the built-in round and square
// brushes and text brushes. Each returns a new brush owned by the caller.
class BrushMaker {
public:
    // 1 x 1 of colour 1, handle (0, 0).
    static std::unique_ptr<Brush> startBrush();
    // A disc of colour 1 and diameter 2 * radius - 1, handle on its centre.
    static std::unique_ptr<Brush> roundBrush(int radius);
    // width x height of colour 1, handle (width / 2, height / 2).
    static std::unique_ptr<Brush> squareBrush(int width, int height);
    // The rendered text, colour 0 transparent, handle in the middle.
    static std::unique_ptr<Brush> textBrush(const DrawArea& text);
    // Moves the handle of brush; nothing without a brush.
    static void setHandlePosition(Brush* brush, HandlePosition position);
};
