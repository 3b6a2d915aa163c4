#pragma once

#include "base/tools/ComplementPen.h"
#include "base/tools/Tool.h"

// "Curve": drag the chord, release, move the pointer to bend the curve (it passes through the
// pointer at its middle) and click to draw it, as one undo step.
class CurveTool final : public PaintTool {
public:
    enum State { kIdle = 0, kChord = 1, kBending = 2 };

    using PaintTool::PaintTool;
    ~CurveTool() override;

    void down(Point p) override;
    void up(Point p) override;
    void cancel() override;

    int state() const { return state_; }

private:
    // Shows the curve through start, p and end as a rubber band; answers its bounds.
    Rect previewCurve(Point p);
    void setState(int state) {
        state_ = state;
        active_ = state != kIdle;
    }

    int state_ = kIdle;
    Point start_{0, 0};
    Point end_{0, 0};
    Point middle_{0, 0};
    Rect preview_{0, 0, 0, 0};
    ComplementPen pen_;
};
