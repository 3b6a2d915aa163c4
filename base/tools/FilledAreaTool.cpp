// Gesture of the filled area tool (the outline is drawn in complement, so it never reaches the
// picture):
//
// | State   | Event   | Action                                                     | Next    |
// |---------|---------|------------------------------------------------------------|---------|
// | rest    | down(p) | outline := [p], one-pixel line at p                        | tracing |
// | tracing | down(p) | append p; line from the previous point; outline rect grows | tracing |
// | tracing | up(p)   | restore(outline rect); close the polygon; fill it in the   | rest    |
// |         |         | current fill style; commit(outline rect)                   |         |
// | rest    | up(p)   | nothing                                                    | rest    |
// | any     | cancel  | while tracing restore(outline rect)                        | rest    |
#include "base/tools/FilledAreaTool.h"

#include "base/DisplayedDrawArea.h"
#include "base/draw/Plotter.h"

FilledAreaTool::~FilledAreaTool() {
    FilledAreaTool::cancel();
}

void FilledAreaTool::down(Point p) {
    if (active_) {
        outline_.extend(view(), p);
    } else {
        outline_.start(view(), p);
        active_ = true;
    }
}

void FilledAreaTool::up(Point) {
    if (!active_) return;
    active_ = false;
    const Rect bounds = outline_.bounds();
    restore(bounds);
    outline_.close();
    plotter().fill_polygon(outline_.points());
    outline_.clear();
    commit(bounds);
}

void FilledAreaTool::cancel() {
    if (active_) {
        restore(outline_.bounds());
        active_ = false;
    }
}
