#include "base/store/UndoRecord.h"

#include "base/DrawArea.h"

UndoRecord::UndoRecord(const Rect& rect, int frameNumber, DrawArea* before, DrawArea* after)
    : rect_(rect), frameNumber_(frameNumber), before_(before), after_(after) {}

UndoRecord::~UndoRecord() {
    delete before_;
    delete after_;
}
