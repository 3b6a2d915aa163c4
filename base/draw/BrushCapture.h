#pragma once

#include "base/Geometry.h"
#include "base/TyList.h"

#include <memory>

class Brush;
class BrushTransformer;
class DrawArea;
class Plotter;

// Brushes picked up from a picture, by rectangle or by a freehand or polygon outline.
class BrushCapture {
public:
    // The rectangle spanned by corners a and b (both included) of area: its pixels and
    // area's palette, transparent where the pixel has the colour bg. Handle (0, 0).
    static std::unique_ptr<Brush> rectangle(const DrawArea& area, Point a, Point b, int bg);
    // The pixels of area inside the closed outline (the outline is closed here when its last
    // point differs from its first); everything outside the outline and every pixel of the
    // colour bg is transparent. Handle (0, 0). Null for an empty outline.
    static std::unique_ptr<Brush> outline(const DrawArea& area, const TyList<Point>& points,
                                          int bg);

    // Makes brush (captured with its top-left corner at topLeft) the current brush of the
    // plotter's settings. With the right button (primary flag 0) the brush, with its handle on
    // its corner, is stamped once at topLeft, which cuts it out of the picture in most modes;
    // the answer is then the stamp's bounds for the caller to commit, otherwise an empty
    // rectangle. The handle then goes to the middle and transformer (when given) takes the
    // brush as its base.
    static Rect makeCurrent(Plotter& plotter, std::unique_ptr<Brush> brush, Point topLeft,
                            BrushTransformer* transformer);
};
