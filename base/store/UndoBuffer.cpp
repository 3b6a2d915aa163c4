#include "base/store/UndoBuffer.h"

#include "base/DrawArea.h"
#include "base/Preferences.h"
#include "base/store/UndoRecord.h"

#include <memory>
#include <new>

UndoBuffer::UndoBuffer(int sizeInKilobytes) : limit_(sizeInKilobytes * 1024LL) {}

UndoBuffer::~UndoBuffer() {
    clearAll();
}

DrawArea* UndoBuffer::newSnapshot(int width, int height) {
    return new DrawArea(width, height);
}

UndoRecord* UndoBuffer::build(const DrawArea& oldArea, const DrawArea& newArea, const Rect& rect,
                              int frameNumber) {
    std::unique_ptr<DrawArea> before(newSnapshot(rect.width, rect.height));
    std::unique_ptr<DrawArea> after(newSnapshot(rect.width, rect.height));
    before->copyRect(oldArea, rect, 0, 0);
    after->copyRect(newArea, rect, 0, 0);
    auto* record = new UndoRecord(rect, frameNumber, before.get(), after.get());
    before.release();
    after.release();
    return record;
}

void UndoBuffer::record(const DrawArea& oldArea, const DrawArea& newArea, Rect rect,
                        int frameNumber) {
    rect.normalise();
    // A change of no pixels leaves the history as it is.
    if (rect.isEmpty()) return;
    clearRedo();
    // A record needing the whole budget would be trimmed at once, with everything older.
    if (2LL * rect.width * rect.height >= limit_) {
        clearAll();
        return;
    }

    UndoRecord* record = nullptr;
    try {
        record = build(oldArea, newArea, rect, frameNumber);
    } catch (const std::bad_alloc&) {
        // Give up the whole history for this change, but only once.
        clearAll();
        try {
            record = build(oldArea, newArea, rect, frameNumber);
        } catch (const std::bad_alloc&) {
            return;
        }
    }
    undoList_.append(record);
    bytesInUse_ += record->size();
    trim();
}

UndoRecord* UndoBuffer::undo() {
    if (undoList_.isEmpty()) return nullptr;
    UndoRecord* record = undoList_.tail();
    undoList_.remove_tail();
    redoStack_.push(record);
    return record;
}

UndoRecord* UndoBuffer::redo() {
    if (redoStack_.isEmpty()) return nullptr;
    UndoRecord* record = redoStack_.pop();
    undoList_.append(record);
    return record;
}

void UndoBuffer::forget(int frameNumber) {
    for (TyList<UndoRecord*>* list : {&undoList_, static_cast<TyList<UndoRecord*>*>(&redoStack_)}) {
        TyIterator<UndoRecord*> it(*list);
        while (it) {
            UndoRecord* record = *it;
            if (record->frameNumber() == frameNumber) {
                bytesInUse_ -= record->size();
                delete record;
                it.remove_current();
            }
            ++it;
        }
    }
}

void UndoBuffer::setLimit(int sizeInKilobytes) {
    limit_ = sizeInKilobytes * 1024LL;
    trim();
}

void UndoBuffer::attachTo(Preferences& preferences) {
    preferences.attachUndoBuffer([this](int size) { setLimit(size); });
}

void UndoBuffer::applyBefore(const UndoRecord& record, DrawArea& area) {
    const Rect& r = record.rect();
    area.copyRect(record.before(), Rect{0, 0, r.width, r.height}, r.x, r.y);
}

void UndoBuffer::applyAfter(const UndoRecord& record, DrawArea& area) {
    const Rect& r = record.rect();
    area.copyRect(record.after(), Rect{0, 0, r.width, r.height}, r.x, r.y);
}

void UndoBuffer::clearRedo() {
    while (!redoStack_.isEmpty()) {
        UndoRecord* record = redoStack_.pop();
        bytesInUse_ -= record->size();
        delete record;
    }
}

void UndoBuffer::clearAll() {
    clearRedo();
    while (!undoList_.isEmpty()) {
        UndoRecord* record = undoList_.head();
        undoList_.remove_head();
        bytesInUse_ -= record->size();
        delete record;
    }
}

void UndoBuffer::trim() {
    while (bytesInUse_ >= limit_ && !undoList_.isEmpty()) {
        UndoRecord* record = undoList_.head();
        undoList_.remove_head();
        bytesInUse_ -= record->size();
        delete record;
    }
}
