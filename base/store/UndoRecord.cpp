/*
 * Holds one change's rectangle, frame number and both snapshots; the record owns the snapshots and
 * frees them with itself.
 */
#include "base/store/UndoRecord.h"

#include "base/DrawArea.h"

#include <utility>

UndoRecord::UndoRecord(const Rect& rect, int frameNumber, std::unique_ptr<DrawArea> before,
                       std::unique_ptr<DrawArea> after)
    : rect_(rect), frameNumber_(frameNumber), before_(std::move(before)), after_(std::move(after)) {
}

UndoRecord::~UndoRecord() = default;
