/*
 * Keeps an undo history of pixel changes within a byte budget. record() copies the changed
 * rectangle of the old and new areas into two snapshots, appends the record to the undo list and
 * trims the oldest records. undo() and redo() move records between the undo list's tail and the
 * redo stack and hand back views, which applyBefore and applyAfter paste at the record's
 * rectangle. Every path that drops a record subtracts its size, so bytesInUse_ stays the sum over
 * both containers.
 */
#include "base/store/UndoBuffer.h"

#include "base/DrawArea.h"
#include "base/Preferences.h"
#include "base/store/UndoRecord.h"

#include <memory>
#include <new>
#include <utility>

// Scaling in 64 bits keeps large budgets from overflowing int: 2097152 KB gives 2147483648 bytes.
UndoBuffer::UndoBuffer(int sizeInKilobytes) : limit_(sizeInKilobytes * 1024LL) {}

UndoBuffer::~UndoBuffer() {
    clearAll();
}

std::unique_ptr<DrawArea> UndoBuffer::newSnapshot(int width, int height) {
    return std::make_unique<DrawArea>(width, height);
}

std::unique_ptr<UndoRecord> UndoBuffer::build(const DrawArea& oldArea, const DrawArea& newArea,
                                              const Rect& rect, int frameNumber) {
    std::unique_ptr<DrawArea> before = newSnapshot(rect.width, rect.height);
    std::unique_ptr<DrawArea> after = newSnapshot(rect.width, rect.height);
    before->copyRect(oldArea, rect, 0, 0);
    after->copyRect(newArea, rect, 0, 0);
    return std::make_unique<UndoRecord>(rect, frameNumber, std::move(before), std::move(after));
}

void UndoBuffer::record(const DrawArea& oldArea, const DrawArea& newArea, Rect rect,
                        int frameNumber) {
    rect.normalise();
    // A change of no pixels leaves the history as it is.
    if (rect.isEmpty()) return;
    // Once a new change is made, the undone records can no longer be redone.
    clearRedo();
    // A record needing the whole budget would be trimmed at once, with everything older.
    if (2LL * rect.width * rect.height >= limit_) {
        clearAll();
        return;
    }

    std::unique_ptr<UndoRecord> record;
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
    // The new record is smaller than the limit, so trim() removes older records first and never
    // this one.
    bytesInUse_ += record->size();
    undoList_.append(std::move(record));
    trim();
}

UndoRecord* UndoBuffer::undo() {
    if (undoList_.isEmpty()) return nullptr;
    // The tail is the newest record.
    std::unique_ptr<UndoRecord> record = std::move(undoList_.tail());
    undoList_.remove_tail();
    UndoRecord* view = record.get();
    // The returned view stays valid while the record is held by either container.
    redoStack_.push(std::move(record));
    return view;
}

UndoRecord* UndoBuffer::redo() {
    if (redoStack_.isEmpty()) return nullptr;
    std::unique_ptr<UndoRecord> record = redoStack_.pop();
    UndoRecord* view = record.get();
    undoList_.append(std::move(record));
    return view;
}

void UndoBuffer::forget(int frameNumber) {
    using Records = TyList<std::unique_ptr<UndoRecord>>;
    // Records of the frame are dropped from both the undo list and the redo stack.
    for (Records* list : {&undoList_, static_cast<Records*>(&redoStack_)}) {
        TyIterator<std::unique_ptr<UndoRecord>> it(*list);
        while (it) {
            if ((*it)->frameNumber() == frameNumber) {
                bytesInUse_ -= (*it)->size();
                it.remove_current();
            }
            ++it;
        }
    }
}

void UndoBuffer::setLimit(int sizeInKilobytes) {
    // A lower budget trims at once; a higher one keeps every record.
    limit_ = sizeInKilobytes * 1024LL;
    trim();
}

void UndoBuffer::attachTo(Preferences& preferences) {
    preferences.attachUndoBuffer([this](int size) { setLimit(size); });
}

void UndoBuffer::applyBefore(const UndoRecord& record, DrawArea& area) {
    const Rect& r = record.rect();
    // The snapshot starts at 0,0 and is pasted back at the rectangle's own corner.
    area.copyRect(record.before(), Rect{0, 0, r.width, r.height}, r.x, r.y);
}

void UndoBuffer::applyAfter(const UndoRecord& record, DrawArea& area) {
    const Rect& r = record.rect();
    area.copyRect(record.after(), Rect{0, 0, r.width, r.height}, r.x, r.y);
}

void UndoBuffer::clearRedo() {
    while (!redoStack_.isEmpty()) {
        bytesInUse_ -= redoStack_.head()->size();
        redoStack_.remove_head();
    }
}

void UndoBuffer::clearAll() {
    clearRedo();
    while (!undoList_.isEmpty()) {
        bytesInUse_ -= undoList_.head()->size();
        undoList_.remove_head();
    }
}

void UndoBuffer::trim() {
    // Records go from the head, oldest first, until the total is under the limit.
    while (bytesInUse_ >= limit_ && !undoList_.isEmpty()) {
        bytesInUse_ -= undoList_.head()->size();
        undoList_.remove_head();
    }
}
