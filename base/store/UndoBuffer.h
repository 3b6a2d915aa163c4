#pragma once

#include "base/Geometry.h"
#include "base/TyList.h"

#include <memory>

class DrawArea;
class Preferences;
class UndoRecord;

// The history of committed changes, newest last, within a memory budget that counts the
// snapshot bytes of every record held. Undone records wait on the redo stack until the next
// change is recorded.
class UndoBuffer {
public:
    explicit UndoBuffer(int sizeInKilobytes);
    virtual ~UndoBuffer();
    UndoBuffer(const UndoBuffer&) = delete;
    UndoBuffer& operator=(const UndoBuffer&) = delete;

    // Records the change of rect in the frame numbered frameNumber: oldArea holds the
    // picture before, newArea after. Clears the redo stack. When memory runs out the whole
    // history goes and the record is tried once more; if that fails too, nothing is recorded.
    void record(const DrawArea& oldArea, const DrawArea& newArea, Rect rect, int frameNumber);
    // The newest record, moved to the redo stack; null when there is none.
    UndoRecord* undo();
    // The most recently undone record, moved back to the undo list; null when there is none.
    UndoRecord* redo();
    // Drops every record of the frame.
    void forget(int frameNumber);
    // A new budget; the oldest records go until the rest fits.
    void setLimit(int sizeInKilobytes);
    // Makes "Use" in the preferences resize this buffer.
    void attachTo(Preferences& preferences);

    // Copies the record's snapshot into area at the record's rectangle.
    static void applyBefore(const UndoRecord& record, DrawArea& area);
    static void applyAfter(const UndoRecord& record, DrawArea& area);

    long long limit() const { return limit_; }
    long long bytesInUse() const { return bytesInUse_; }
    int undoCount() const { return undoList_.size(); }
    int redoCount() const { return redoStack_.size(); }

protected:
    // A cleared snapshot area of width x height; raises OutOfMemoryError when memory is short.
    virtual std::unique_ptr<DrawArea> newSnapshot(int width, int height);

private:
    std::unique_ptr<UndoRecord> build(const DrawArea& oldArea, const DrawArea& newArea,
                                      const Rect& rect, int frameNumber);
    void clearRedo();
    void clearAll();
    void trim();

    long long limit_;
    long long bytesInUse_ = 0;
    // The lists own their records; undo() and redo() hand out views of them.
    TyList<std::unique_ptr<UndoRecord>> undoList_;
    TyStack<std::unique_ptr<UndoRecord>> redoStack_;
};
