// Gesture of the brush rectangle grab. The crosshair follows the pointer; the start cross marks
// the press point. Both are drawn by inverting pixels and are removed before the capture.
//
// | State | Event   | Action                                                         | Next |
// |-------|---------|----------------------------------------------------------------|------|
// | rest  | down(p) | move the crosshair to p; invert the start cross at p; start := p | drag |
// | drag  | down(p) | move the crosshair to p                                        | drag |
// | drag  | up(p)   | hide the crosshair; remove the start cross; capture start..p   | rest |
// |       |         | (both corners inside) as the current brush; right button: cut  |      |
// |       |         | it in BG and commit; finished; show the crosshair at p         |      |
// | rest  | up(p)   | move the crosshair to p                                        | rest |
// | any   | cancel  | hide the crosshair; in a drag remove the start cross           | rest |
#include "base/tools/BrushRectangleTool.h"

#include "base/DisplayedDrawArea.h"
#include "base/draw/Brush.h"
#include "base/draw/BrushCapture.h"
#include "base/draw/DrawSettings.h"
#include "base/draw/Plotter.h"
#include "base/store/DrawBuffer.h"

#include <algorithm>
#include <memory>
#include <utility>

BrushRectangleTool::~BrushRectangleTool() {
    BrushRectangleTool::cancel();
}

void BrushRectangleTool::invertStartCross() {
    DisplayedDrawArea& area = view();
    ChangeBracket bracket(area);
    for (int x = 0; x < area.Width(); ++x) area.invertPixel(x, start_.y);
    for (int y = 0; y < area.Height(); ++y) area.invertPixel(start_.x, y);
}

void BrushRectangleTool::down(Point p) {
    drawBuffer_->hideCrosshair();
    drawBuffer_->showCrosshair(p.x, p.y);
    if (!active_) {
        start_ = p;
        invertStartCross();
        active_ = true;
    }
}

void BrushRectangleTool::up(Point p) {
    drawBuffer_->hideCrosshair();
    if (active_) {
        invertStartCross();
        active_ = false;
        const DrawSettings& s = settings();
        std::unique_ptr<Brush> brush = BrushCapture::rectangle(view(), start_, p, s.bg);
        const Point topLeft{std::min(start_.x, p.x), std::min(start_.y, p.y)};
        const bool cut = !s.primary;
        const Rect stamped =
            BrushCapture::makeCurrent(plotter(), std::move(brush), topLeft, transformer_);
        if (cut) commit(stamped);
        finished_ = true;
    }
    drawBuffer_->showCrosshair(p.x, p.y);
}

void BrushRectangleTool::cancel() {
    drawBuffer_->hideCrosshair();
    if (active_) {
        invertStartCross();
        active_ = false;
    }
}
