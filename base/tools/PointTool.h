#pragma once

#include "base/tools/Tool.h"

// A tool that acts once per press, at the press point; moves with the button held do nothing.
class PointTool : public PaintTool {
public:
    using PaintTool::PaintTool;

    void down(Point p) override;
    void up(Point p) override;
    void cancel() override;
    // Acts at p; answers the rectangle it changed (empty when it drew nothing).
    virtual Rect apply(Point p) = 0;

protected:
    bool showBrushPreview_ = false;
};

// "Floodfill": fills the region of the pressed pixel's colour.
class FloodFillTool final : public PointTool {
public:
    using PointTool::PointTool;
    Rect apply(Point p) override;
};

// "Pick color": the pressed pixel's colour becomes the foreground colour (left button) or the
// background colour (right button); a one-shot tool.
class PickColorTool final : public PointTool {
public:
    using PointTool::PointTool;
    Rect apply(Point p) override;
    bool finished() const override { return finished_; }

private:
    int finished_ = false;
};
