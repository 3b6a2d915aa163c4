#pragma once

#include "base/tools/AreaOutline.h"
#include "base/tools/Tool.h"

class BrushTransformer;

// "Get brusharea": trace an outline while the button is held and release to pick up what it
// encloses as the current brush; with the right button the brush is also cut out of the picture
// in the background colour, as one undo step. A one-shot tool.
class BrushAreaTool final : public Tool {
public:
    BrushAreaTool(DrawBuffer* drawBuffer, BrushTransformer* transformer)
        : Tool(drawBuffer), transformer_(transformer) {}
    ~BrushAreaTool() override;

    void down(Point p) override;
    void up(Point p) override;
    bool finished() const override { return finished_; }
    void cancel() override;

private:
    AreaOutline outline_;
    int finished_ = false;
    BrushTransformer* transformer_;
};
