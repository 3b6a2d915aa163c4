#pragma once

#include "base/tools/Tool.h"

class BrushTransformer;

// "Get brushrectangle": drag a rectangle (shown by crosshairs) and release to pick it up as the
// current brush; with the right button the brush is also cut out of the picture in the
// background colour, as one undo step. A one-shot tool.
class BrushRectangleTool final : public Tool {
public:
    BrushRectangleTool(DrawBuffer* drawBuffer, BrushTransformer* transformer)
        : Tool(drawBuffer), transformer_(transformer) {}
    ~BrushRectangleTool() override;

    void down(Point p) override;
    void up(Point p) override;
    bool finished() const override { return finished_; }
    void cancel() override;

private:
    // Inverts the whole row and column through the start point (the crossing pixel twice, as
    // the draw buffer's crosshair does, so that the two cancel out where they coincide).
    void invertStartCross();

    Point start_{0, 0};
    int finished_ = false;
    BrushTransformer* transformer_;
};
