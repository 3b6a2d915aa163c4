#pragma once

#include "base/tools/Tool.h"

// "Nonconnected Draw": one stamp of the brush per event while a button is held; the whole
// stroke is one commit. Fast pointer motion leaves gaps.
class FreehandTool final : public PaintTool {
public:
    using PaintTool::PaintTool;
    ~FreehandTool() override;

    void down(Point p) override;
    void up(Point p) override;
    void cancel() override;

private:
    Rect stroke_{0, 0, 0, 0};
};
