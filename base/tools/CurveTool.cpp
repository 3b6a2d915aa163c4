// Gesture of the curve tool. The chord is drawn in complement; the curve preview is a rubber
// band (preview level 2). Every preview is removed by restoring its bounds.
//
// | State   | Event   | Action                                                      | Next    |
// |---------|---------|-------------------------------------------------------------|---------|
// | idle    | down(p) | start := end := p; chord start..end                         | chord   |
// | chord   | down(p) | restore; end := p; chord start..end                         | chord   |
// | chord   | up(p)   | restore; end := p; curve preview through start, p, end      | bending |
// | bending | up(p)   | restore; curve preview through start, p, end                | bending |
// | bending | down(p) | restore; middle := p; drop Smear pick-up; final curve       | idle    |
// |         |         | through start, middle, end; commit(its bounds)              |         |
// | idle    | up(p)   | nothing                                                     | idle    |
// | chord,  | cancel  | restore                                                     | idle    |
// | bending |         |                                                             |         |
#include "base/tools/CurveTool.h"

#include "base/DisplayedDrawArea.h"
#include "base/draw/CurveShape.h"
#include "base/draw/Plotter.h"

CurveTool::~CurveTool() {
    CurveTool::cancel();
}

Rect CurveTool::previewCurve(Point p) {
    RubberBand band(settings());
    ChangeBracket bracket(view());
    CurveShape curve(&plotter(), start_, p, end_);
    const Rect bounds = curve.bounds();
    curve.draw();
    return bounds;
}

void CurveTool::down(Point p) {
    switch (state_) {
    case kIdle:
        start_ = end_ = p;
        preview_ = pen_.line(view(), start_, end_);
        setState(kChord);
        break;
    case kChord:
        restore(preview_);
        end_ = p;
        preview_ = pen_.line(view(), start_, end_);
        break;
    case kBending: {
        restore(preview_);
        middle_ = p;
        setState(kIdle);
        Rect bounds;
        {
            ChangeBracket bracket(view());
            plotter().clearSmear();
            CurveShape curve(&plotter(), start_, middle_, end_);
            bounds = curve.bounds();
            curve.draw();
        }
        commit(bounds);
        break;
    }
    }
}

void CurveTool::up(Point p) {
    switch (state_) {
    case kIdle:
        break;
    case kChord:
        restore(preview_);
        end_ = p;
        preview_ = previewCurve(p);
        setState(kBending);
        break;
    case kBending:
        restore(preview_);
        preview_ = previewCurve(p);
        break;
    }
}

void CurveTool::cancel() {
    if (state_ != kIdle) restore(preview_);
    setState(kIdle);
}
