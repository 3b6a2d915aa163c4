// Gesture of the brush area grab (the outline is drawn in complement, so it never reaches the
// picture):
//
// | State   | Event   | Action                                                     | Next    |
// |---------|---------|------------------------------------------------------------|---------|
// | rest    | down(p) | outline := [p], one-pixel line at p                        | tracing |
// | tracing | down(p) | append p; line from the previous point; outline rect grows | tracing |
// | tracing | up(p)   | restore(outline rect); capture the enclosed pixels as the  | rest    |
// |         |         | current brush; right button: cut it in BG and commit;      |         |
// |         |         | finished                                                   |         |
// | rest    | up(p)   | nothing                                                    | rest    |
// | any     | cancel  | while tracing restore(outline rect)                        | rest    |
#include "base/tools/BrushAreaTool.h"

#include "base/DisplayedDrawArea.h"
#include "base/draw/Brush.h"
#include "base/draw/BrushCapture.h"
#include "base/draw/DrawSettings.h"
#include "base/draw/Plotter.h"

#include <algorithm>
#include <memory>
#include <utility>

BrushAreaTool::~BrushAreaTool() {
    BrushAreaTool::cancel();
}

void BrushAreaTool::down(Point p) {
    if (active_) {
        outline_.extend(view(), p);
    } else {
        outline_.start(view(), p);
        active_ = true;
    }
}

void BrushAreaTool::up(Point) {
    if (!active_) return;
    active_ = false;
    restore(outline_.bounds());

    Point topLeft = outline_.points().head();
    for (TyReadOnlyIterator<Point> it(outline_.points()); it.isValid(); ++it) {
        topLeft.x = std::min(topLeft.x, (*it).x);
        topLeft.y = std::min(topLeft.y, (*it).y);
    }
    const DrawSettings& s = settings();
    std::unique_ptr<Brush> brush = BrushCapture::outline(view(), outline_.points(), s.bg);
    outline_.clear();
    if (!brush) return;
    const bool cut = !s.primary;
    const Rect stamped =
        BrushCapture::makeCurrent(plotter(), std::move(brush), topLeft, transformer_);
    if (cut) commit(stamped);
    finished_ = true;
}

void BrushAreaTool::cancel() {
    if (active_) {
        restore(outline_.bounds());
        active_ = false;
    }
}
