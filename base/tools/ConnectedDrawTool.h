#pragma once

#include "base/tools/Tool.h"

// "Connected Draw": as the freehand tool, but every event draws a line from the previous
// point, so the stroke has no gaps. The whole stroke is one commit.
class ConnectedDrawTool final : public PaintTool {
public:
    using PaintTool::PaintTool;
    ~ConnectedDrawTool() override;

    void down(Point p) override;
    void up(Point p) override;
    void cancel() override;

private:
    Point last_{0, 0};
    Rect stroke_{0, 0, 0, 0};
};
