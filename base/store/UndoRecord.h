#pragma once

#include "base/Geometry.h"

#include <memory>

class DrawArea;

// One committed change: the changed rectangle of one frame, before and after.
class UndoRecord {
public:
    // Takes both snapshots, which have the rectangle's size.
    UndoRecord(const Rect& rect, int frameNumber, std::unique_ptr<DrawArea> before,
               std::unique_ptr<DrawArea> after);
    ~UndoRecord();
    UndoRecord(const UndoRecord&) = delete;
    UndoRecord& operator=(const UndoRecord&) = delete;

    const Rect& rect() const { return rect_; }
    int frameNumber() const { return frameNumber_; }
    const DrawArea& before() const { return *before_; }
    const DrawArea& after() const { return *after_; }
    // The bytes the two snapshots hold.
    long long size() const { return 2LL * rect_.width * rect_.height; }

private:
    Rect rect_;
    int frameNumber_;
    std::unique_ptr<DrawArea> before_;
    std::unique_ptr<DrawArea> after_;
};
