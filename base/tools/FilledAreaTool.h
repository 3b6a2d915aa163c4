#pragma once

#include "base/tools/AreaOutline.h"
#include "base/tools/Tool.h"

// "Filled area": traces an outline while the button is held and fills the closed polygon on
// release, as one undo step.
class FilledAreaTool final : public PaintTool {
public:
    using PaintTool::PaintTool;
    ~FilledAreaTool() override;

    void down(Point p) override;
    void up(Point p) override;
    void cancel() override;

private:
    AreaOutline outline_;
};
