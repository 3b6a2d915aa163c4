// Gesture of the connected draw tool (the brush preview follows the pointer while no button is
// held):
//
// | State  | Event   | Action                                                  | Next   |
// |--------|---------|---------------------------------------------------------|--------|
// | rest   | down(p) | hide preview; drop Smear pick-up; line p..p (one stamp); | stroke |
// |        |         | stroke rect := its bounds; last := p                    |        |
// | stroke | down(p) | hide preview; line last..p; stroke rect grows; last := p | stroke |
// | stroke | up(p)   | hide preview; commit(stroke rect)                       | rest   |
// | rest   | up(p)   | hide preview; show preview at p                         | rest   |
// | any    | cancel  | hide preview; in a stroke restore(stroke rect)          | rest   |
#include "base/tools/ConnectedDrawTool.h"

#include "base/draw/LineShape.h"
#include "base/draw/Plotter.h"
#include "base/store/DrawBuffer.h"

ConnectedDrawTool::~ConnectedDrawTool() {
    ConnectedDrawTool::cancel();
}

void ConnectedDrawTool::down(Point p) {
    drawBuffer_->hideBrushPreview();
    if (!active_) {
        plotter().clearSmear();
        last_ = p;
    }
    LineShape line(&plotter(), last_, p);
    const Rect bounds = line.bounds();
    line.draw();
    growStroke(stroke_, bounds);
    last_ = p;
}

void ConnectedDrawTool::up(Point p) {
    endStroke(stroke_, p);
}

void ConnectedDrawTool::cancel() {
    cancelStroke(stroke_);
}
