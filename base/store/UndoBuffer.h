#pragma once

#include "base/Geometry.h"
#include "base/TyList.h"

class DrawArea;
class Preferences;
class UndoRecord;

// The history of committed changes, newest last, within a memory budget that counts the
// snapshot bytes of every record held. Undone records wait on the redo stack until the next
// change is recorded.
class UndoBuffer {
public:
    explicit UndoBuffer(int size_in_kilobytes);
    virtual ~UndoBuffer();
    UndoBuffer(const UndoBuffer&) = delete;
    UndoBuffer& operator=(const UndoBuffer&) = delete;

    // Records the change of rect in the frame numbered frame_number: old_area holds the
    // picture before, new_area after. Clears the redo stack. When memory runs out the whole
    // history goes and the record is tried once more; if that fails too, nothing is recorded.
    void record(const DrawArea& old_area, const DrawArea& new_area, Rect rect, int frame_number);
    // The newest record, moved to the redo stack; null when there is none.
    UndoRecord* undo();
    // The most recently undone record, moved back to the undo list; null when there is none.
    UndoRecord* redo();
    // Drops every record of the frame.
    void forget(int frame_number);
    // A new budget; the oldest records go until the rest fits.
    void set_limit(int size_in_kilobytes);
    // Makes "Use" in the preferences resize this buffer.
    void attach_to(Preferences& preferences);

    // Copies the record's snapshot into area at the record's rectangle.
    static void apply_before(const UndoRecord& record, DrawArea& area);
    static void apply_after(const UndoRecord& record, DrawArea& area);

    long long limit() const { return limit_; }
    long long bytes_in_use() const { return bytesInUse_; }
    int undo_count() const { return undoList_.size(); }
    int redo_count() const { return redoStack_.size(); }

protected:
    // A cleared snapshot area of width x height; raises OutOfMemoryError when memory is short.
    virtual DrawArea* new_snapshot(int width, int height);

private:
    UndoRecord* build(const DrawArea& old_area, const DrawArea& new_area, const Rect& rect,
                      int frame_number);
    void clear_redo();
    void clear_all();
    void trim();

    long long limit_;
    long long bytesInUse_ = 0;
    TyList<UndoRecord*> undoList_;
    TyStack<UndoRecord*> redoStack_;
};
