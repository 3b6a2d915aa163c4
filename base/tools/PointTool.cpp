// Gesture of the point tools (flood fill, pick colour):
//
// | State   | Event   | Action                          | Next    |
// |---------|---------|---------------------------------|---------|
// | rest    | down(p) | rect := apply(p); commit(rect)  | pressed |
// | pressed | down(p) | nothing                         | pressed |
// | any     | up(p)   | nothing                         | rest    |
// | any     | cancel  | nothing                         | same    |
#include "base/tools/PointTool.h"

#include "base/DisplayedDrawArea.h"
#include "base/draw/DrawSettings.h"
#include "base/draw/FloodFillShape.h"
#include "base/draw/Plotter.h"

void PointTool::down(Point p) {
    if (active_) return;
    const Rect changed = apply(p);
    commit(changed);
    active_ = true;
}

void PointTool::up(Point) {
    active_ = false;
}

void PointTool::cancel() {}

Rect FloodFillTool::apply(Point p) {
    FloodFillShape fill(&plotter(), p.x, p.y);
    fill.draw();
    return fill.bounds();
}

Rect PickColorTool::apply(Point p) {
    const int colour = view().getPixel(p);
    // A press beside the picture picks nothing; the tool waits for the next press.
    if (colour < 0) return Rect{p.x, p.y, 0, 0};
    DrawSettings& s = settings();
    if (s.primary)
        s.fg = colour;
    else
        s.bg = colour;
    finished_ = true;
    return Rect{p.x, p.y, 0, 0};
}
