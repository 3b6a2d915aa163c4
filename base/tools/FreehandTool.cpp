// Gesture of the freehand tool (the brush preview follows the pointer while no button is held):
//
// | State  | Event   | Action                                                  | Next   |
// |--------|---------|---------------------------------------------------------|--------|
// | rest   | down(p) | hide preview; drop Smear pick-up; stamp at p;           | stroke |
// |        |         | stroke rect := stamp bounds                             |        |
// | stroke | down(p) | hide preview; stamp at p; stroke rect grows             | stroke |
// | stroke | up(p)   | hide preview; commit(stroke rect)                       | rest   |
// | rest   | up(p)   | hide preview; show preview at p                         | rest   |
// | any    | cancel  | hide preview; in a stroke restore(stroke rect)          | rest   |
#include "base/tools/FreehandTool.h"

#include "base/draw/Plotter.h"
#include "base/draw/PointShape.h"
#include "base/store/DrawBuffer.h"

FreehandTool::~FreehandTool() {
    FreehandTool::cancel();
}

void FreehandTool::down(Point p) {
    drawBuffer_->hideBrushPreview();
    if (!active_) plotter().clearSmear();
    PointShape stamp(&plotter(), p.x, p.y);
    const Rect bounds = stamp.bounds();
    stamp.draw();
    growStroke(stroke_, bounds);
}

void FreehandTool::up(Point p) {
    endStroke(stroke_, p);
}

void FreehandTool::cancel() {
    cancelStroke(stroke_);
}
