#pragma once

#include "base/tools/Tool.h"

// A tool that drags one shape from the press point to the pointer: a rubber band while the
// button is held, the final shape (real mode, fill style and brush) on release, committed as
// one undo step.
class ShapeTool : public PaintTool {
public:
    // showBrushPreview: whether the brush follows the pointer while no button is held.
    ShapeTool(DrawBuffer* drawBuffer, bool showBrushPreview)
        : PaintTool(drawBuffer), showBrushPreview_(showBrushPreview) {}
    ~ShapeTool() override;

    void down(Point p) override;
    void up(Point p) override;
    void cancel() override;
    // Draws the shape given by the start point (x, y) and the delta to the pointer (width,
    // height) through the draw buffer's plotter; answers its bounds.
    virtual Rect makeShape(const Rect& rect) = 0;

private:
    Rect dragged(Point p) const { return Rect{start_.x, start_.y, p.x - start_.x, p.y - start_.y}; }

    bool showBrushPreview_;
    Point start_{0, 0};
    Point last_{0, 0};
    Rect preview_{0, 0, 0, 0};
};

// "Line": a line from the press point to the pointer.
class LineTool final : public ShapeTool {
public:
    explicit LineTool(DrawBuffer* drawBuffer) : ShapeTool(drawBuffer, true) {}
    Rect makeShape(const Rect& rect) override;
};

// "Rectangle": an outline with corners at the press point and the pointer.
class RectangleTool final : public ShapeTool {
public:
    explicit RectangleTool(DrawBuffer* drawBuffer) : ShapeTool(drawBuffer, true) {}
    Rect makeShape(const Rect& rect) override;
};

// "Circle": an ellipse centred on the press point, its radii the horizontal and vertical
// distances to the pointer.
class CircleTool final : public ShapeTool {
public:
    explicit CircleTool(DrawBuffer* drawBuffer) : ShapeTool(drawBuffer, true) {}
    Rect makeShape(const Rect& rect) override;
};

// "Filled rectangle": as the rectangle, filled in the current fill style.
class FilledRectangleTool final : public ShapeTool {
public:
    explicit FilledRectangleTool(DrawBuffer* drawBuffer) : ShapeTool(drawBuffer, false) {}
    Rect makeShape(const Rect& rect) override;
};

// "Filled circle": as the circle, filled in the current fill style.
class FilledCircleTool final : public ShapeTool {
public:
    explicit FilledCircleTool(DrawBuffer* drawBuffer) : ShapeTool(drawBuffer, false) {}
    Rect makeShape(const Rect& rect) override;
};
