#include "base/store/UndoBuffer.h"

#include "base/DrawArea.h"
#include "base/Preferences.h"
#include "base/store/UndoRecord.h"

#include <memory>
#include <new>

UndoBuffer::UndoBuffer(int size_in_kilobytes) : limit_(size_in_kilobytes * 1024LL) {}

UndoBuffer::~UndoBuffer() {
    clear_all();
}

DrawArea* UndoBuffer::new_snapshot(int width, int height) {
    return new DrawArea(width, height);
}

UndoRecord* UndoBuffer::build(const DrawArea& old_area, const DrawArea& new_area, const Rect& rect,
                              int frame_number) {
    std::unique_ptr<DrawArea> before(new_snapshot(rect.width, rect.height));
    std::unique_ptr<DrawArea> after(new_snapshot(rect.width, rect.height));
    before->copy_rect(old_area, rect, 0, 0);
    after->copy_rect(new_area, rect, 0, 0);
    auto* record = new UndoRecord(rect, frame_number, before.get(), after.get());
    before.release();
    after.release();
    return record;
}

void UndoBuffer::record(const DrawArea& old_area, const DrawArea& new_area, Rect rect,
                        int frame_number) {
    rect.normalise();
    // A change of no pixels leaves the history as it is.
    if (rect.is_empty()) return;
    clear_redo();
    // A record needing the whole budget would be trimmed at once, with everything older.
    if (2LL * rect.width * rect.height >= limit_) {
        clear_all();
        return;
    }

    UndoRecord* record = nullptr;
    try {
        record = build(old_area, new_area, rect, frame_number);
    } catch (const std::bad_alloc&) {
        // Give up the whole history for this change, but only once.
        clear_all();
        try {
            record = build(old_area, new_area, rect, frame_number);
        } catch (const std::bad_alloc&) {
            return;
        }
    }
    undoList_.append(record);
    bytesInUse_ += record->size();
    trim();
}

UndoRecord* UndoBuffer::undo() {
    if (undoList_.is_empty()) return nullptr;
    UndoRecord* record = undoList_.tail();
    undoList_.remove_tail();
    redoStack_.push(record);
    return record;
}

UndoRecord* UndoBuffer::redo() {
    if (redoStack_.is_empty()) return nullptr;
    UndoRecord* record = redoStack_.pop();
    undoList_.append(record);
    return record;
}

void UndoBuffer::forget(int frame_number) {
    for (TyList<UndoRecord*>* list : {&undoList_, static_cast<TyList<UndoRecord*>*>(&redoStack_)}) {
        TyIterator<UndoRecord*> it(*list);
        while (it) {
            UndoRecord* record = *it;
            if (record->frame_number() == frame_number) {
                bytesInUse_ -= record->size();
                delete record;
                it.remove_current();
            }
            ++it;
        }
    }
}

void UndoBuffer::set_limit(int size_in_kilobytes) {
    limit_ = size_in_kilobytes * 1024LL;
    trim();
}

void UndoBuffer::attach_to(Preferences& preferences) {
    preferences.attachUndoBuffer([this](int size) { set_limit(size); });
}

void UndoBuffer::apply_before(const UndoRecord& record, DrawArea& area) {
    const Rect& r = record.rect();
    area.copy_rect(record.before(), Rect{0, 0, r.width, r.height}, r.x, r.y);
}

void UndoBuffer::apply_after(const UndoRecord& record, DrawArea& area) {
    const Rect& r = record.rect();
    area.copy_rect(record.after(), Rect{0, 0, r.width, r.height}, r.x, r.y);
}

void UndoBuffer::clear_redo() {
    while (!redoStack_.is_empty()) {
        UndoRecord* record = redoStack_.pop();
        bytesInUse_ -= record->size();
        delete record;
    }
}

void UndoBuffer::clear_all() {
    clear_redo();
    while (!undoList_.is_empty()) {
        UndoRecord* record = undoList_.head();
        undoList_.remove_head();
        bytesInUse_ -= record->size();
        delete record;
    }
}

void UndoBuffer::trim() {
    while (bytesInUse_ >= limit_ && !undoList_.is_empty()) {
        UndoRecord* record = undoList_.head();
        undoList_.remove_head();
        bytesInUse_ -= record->size();
        delete record;
    }
}
