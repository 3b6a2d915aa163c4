// Gesture of the shape tools (line, rectangle, circle and the filled ones). "Preview" hiding and
// showing applies only to the tools that show the brush under the pointer (not the filled ones).
//
// | State | Event   | Action                                                          | Next  |
// |-------|---------|-----------------------------------------------------------------|-------|
// | rest  | down(p) | hide preview; start := last := p; rubber band (level 2) of the   | drag  |
// |       |         | shape by (0, 0); remember its bounds                            |       |
// | drag  | down(p) | hide preview; restore(bounds); rubber band from start to p      | drag  |
// |       |         | inside begin/end changes; remember its bounds; last := p        |       |
// | drag  | up(p)   | hide preview; restore(bounds); inside begin/end changes: drop   | rest  |
// |       |         | Smear pick-up, final shape (level 0) from start to p;           |       |
// |       |         | commit(its bounds)                                              |       |
// | rest  | up(p)   | hide preview; show preview at p                                 | rest  |
// | any   | cancel  | hide preview; in a drag restore(bounds)                         | rest  |
#include "base/tools/ShapeTool.h"

#include "base/DisplayedDrawArea.h"
#include "base/draw/EllipseShape.h"
#include "base/draw/LineShape.h"
#include "base/draw/Plotter.h"
#include "base/draw/RectShape.h"
#include "base/store/DrawBuffer.h"

ShapeTool::~ShapeTool() {
    ShapeTool::cancel();
}

void ShapeTool::down(Point p) {
    if (showBrushPreview_) drawBuffer_->hideBrushPreview();
    if (active_) {
        restore(preview_);
        RubberBand band(settings());
        ChangeBracket bracket(view());
        preview_ = makeShape(dragged(p));
        last_ = p;
    } else {
        start_ = last_ = p;
        active_ = true;
        RubberBand band(settings());
        preview_ = makeShape(dragged(p));
    }
}

void ShapeTool::up(Point p) {
    if (showBrushPreview_) drawBuffer_->hideBrushPreview();
    if (active_) {
        active_ = false;
        restore(preview_);
        {
            ChangeBracket bracket(view());
            plotter().clearSmear();
            preview_ = makeShape(dragged(p));
        }
        commit(preview_);
    } else if (showBrushPreview_) {
        drawBuffer_->showBrushPreview(p.x, p.y);
    }
}

void ShapeTool::cancel() {
    if (showBrushPreview_) drawBuffer_->hideBrushPreview();
    if (active_) {
        restore(preview_);
        active_ = false;
    }
}

namespace {

// Draws a shape of class S made from the plotter and rect; answers its bounds.
template <typename S> Rect drawShape(Plotter& plotter, const Rect& rect) {
    S shape(&plotter, rect);
    const Rect bounds = shape.bounds();
    shape.draw();
    return bounds;
}

} // namespace

Rect LineTool::makeShape(const Rect& rect) {
    return drawShape<LineShape>(plotter(), rect);
}

Rect RectangleTool::makeShape(const Rect& rect) {
    return drawShape<RectShape>(plotter(), rect);
}

Rect CircleTool::makeShape(const Rect& rect) {
    return drawShape<EllipseShape>(plotter(), rect);
}

Rect FilledRectangleTool::makeShape(const Rect& rect) {
    return drawShape<FilledRectShape>(plotter(), rect);
}

Rect FilledCircleTool::makeShape(const Rect& rect) {
    return drawShape<FilledEllipseShape>(plotter(), rect);
}
