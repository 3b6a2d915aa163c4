/*
 * Checks the undo buffer's byte budget, its undo and redo stacks, forgetting one frame and
 * recovery from running out of memory, by recording rectangles of drawing areas and reading back
 * counts, byte totals and frame numbers. A record costs twice its rectangle's pixel count: 16 x 16
 * gives 512, 4 x 4 gives 32 and 2 x 2 gives 8. The limit is given in kilobytes, and the
 * expectations require the bytes in use to stay below it, so reaching it exactly evicts older
 * records. ShortOfMemory replaces the snapshot allocation so that each step of the recovery path
 * can be made to fail.
 */
#include "StoreFakes.h"
#include "base/DrawArea.h"
#include "base/Error.h"
#include "base/Preferences.h"
#include "base/store/UndoBuffer.h"
#include "base/store/UndoRecord.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Two 16 x 16 pictures: before is the pattern, after is the pattern with a changed block.
struct Change {
    // after is copied from *before, which works because before is declared first and so is
    // initialised first; swapping the two fields would copy from an empty pointer.
    Change() : before(patternArea(16, 16)), after(new DrawArea(*before)) {
        for (int y = 4; y < 8; ++y)
            for (int x = 4; x < 8; ++x) after->setPixel(x, y, 200);
    }
    std::unique_ptr<DrawArea> before;
    std::unique_ptr<DrawArea> after;
};

// An undo buffer whose next snapshot allocations follow a pattern: 'F' runs out of memory,
// 'S' succeeds; allocations beyond the pattern succeed.
class ShortOfMemory : public UndoBuffer {
public:
    explicit ShortOfMemory(int kilobytes) : UndoBuffer(kilobytes) {}
    void failPattern(const char* pattern) { pattern_ = pattern; }

protected:
    // Each call consumes one pattern character. At the terminator the pointer stops advancing, so
    // every allocation past the pattern succeeds. A record makes two calls, so "SF" fails on the
    // second snapshot of the first try.
    std::unique_ptr<DrawArea> newSnapshot(int width, int height) override {
        const char step = *pattern_;
        if (step) ++pattern_;
        if (step == 'F') throw OutOfMemoryError(width * height);
        return UndoBuffer::newSnapshot(width, height);
    }

private:
    // The empty pattern means no failures until failPattern is called.
    const char* pattern_ = "";
};

// The same blank area serves as both before and after, so only the rectangle's size decides the
// record's cost: 4 x 4 costs 32 bytes.
void recordChange(UndoBuffer& undo, int frame, int width, int height) {
    DrawArea area(64, 64);
    undo.record(area, area, Rect{0, 0, width, height}, frame);
}

} // namespace

TEST(UndoBuffer, RecordsOfHalfTheLimitKeepOnlyTheNewest) {
    UndoBuffer undo(1); // 1024 bytes; a 16 x 16 record holds 512
    recordChange(undo, 1, 16, 16);
    EXPECT_EQ(1, undo.undoCount());
    EXPECT_EQ(512, undo.bytesInUse());

    // Two 512-byte records would total 1024, which reaches the limit, so the older record is
    // dropped.
    recordChange(undo, 2, 16, 16);
    ASSERT_EQ(1, undo.undoCount());
    EXPECT_EQ(512, undo.bytesInUse());
    EXPECT_EQ(2, undo.undo()->frameNumber());
}

TEST(UndoBuffer, AChangeNeedingTheWholeBudgetLeavesNoUndo) {
    UndoBuffer undo(1);
    recordChange(undo, 1, 8, 8);
    // The earlier 128-byte record is evicted, and the 1024-byte change cannot be kept either, so
    // the buffer ends empty.
    recordChange(undo, 2, 32, 16); // 1024 bytes
    EXPECT_EQ(0, undo.undoCount());
    EXPECT_EQ(0, undo.bytesInUse());
    EXPECT_EQ(nullptr, undo.undo());
}

TEST(UndoBuffer, SetLimitTrimsTheOldest) {
    UndoBuffer undo(4);
    for (int frame = 1; frame <= 4; ++frame) recordChange(undo, frame, 16, 16);
    EXPECT_EQ(4, undo.undoCount());
    // Below 1024 bytes there is room for only one 512-byte record, and the newest one is kept.
    undo.setLimit(1);
    EXPECT_EQ(1, undo.undoCount());
    EXPECT_EQ(4, undo.undo()->frameNumber());
}

TEST(UndoBuffer, UsingThePreferencesResizesIt) {
    Preferences prefs;
    UndoBuffer undo(4);
    undo.attachTo(prefs);
    prefs.setUndoBufferSize(2);
    // The new size only takes effect through use(): 2 kilobytes give a limit of 2048 bytes.
    prefs.use();
    EXPECT_EQ(2048, undo.limit());
}

TEST(UndoBuffer, UndoThenRedoRestoresExactly) {
    Change change;
    UndoBuffer undo(64);
    // A negative width and height count back from x and y: 8 - 5 = 3, so columns and rows 3..7.
    undo.record(*change.before, *change.after, Rect{8, 8, -5, -5}, 1); // normalised to 3,3 5x5

    UndoRecord* record = undo.undo();
    ASSERT_NE(nullptr, record);
    EXPECT_EQ((Rect{3, 3, 5, 5}), record->rect());
    DrawArea picture(*change.after);
    UndoBuffer::applyBefore(*record, picture);
    EXPECT_TRUE(samePixels(*change.before, picture));

    // Redo hands back the record just undone; once nothing is left to redo it returns null.
    EXPECT_EQ(record, undo.redo());
    UndoBuffer::applyAfter(*record, picture);
    EXPECT_TRUE(samePixels(*change.after, picture));
    EXPECT_EQ(nullptr, undo.redo());
}

TEST(UndoBuffer, RecordingClearsRedo) {
    UndoBuffer undo(64);
    recordChange(undo, 1, 4, 4);
    recordChange(undo, 2, 4, 4);
    undo.undo();
    undo.undo();
    EXPECT_EQ(2, undo.redoCount());
    EXPECT_EQ(64, undo.bytesInUse()); // redo records still count

    // A new record empties the redo stack and frees its 64 bytes, leaving only the new record's
    // 32.
    recordChange(undo, 3, 4, 4);
    EXPECT_EQ(0, undo.redoCount());
    EXPECT_EQ(1, undo.undoCount());
    EXPECT_EQ(32, undo.bytesInUse());
    EXPECT_EQ(nullptr, undo.redo());
}

TEST(UndoBuffer, AnEmptyChangeIsNotRecorded) {
    UndoBuffer undo(64);
    recordChange(undo, 1, 4, 4);
    undo.undo();
    // A zero-width rectangle records nothing and leaves the redo stack untouched.
    recordChange(undo, 2, 0, 5);
    EXPECT_EQ(0, undo.undoCount());
    EXPECT_EQ(1, undo.redoCount());
}

TEST(UndoBuffer, ForgetDropsOneFrameAndKeepsTheOrderOfTheRest) {
    UndoBuffer undo(64);
    const int frames[] = {1, 2, 1, 3, 2, 1};
    // Each 2 x 2 record costs 8 bytes; oldest first, the undo stack holds frames 1,2,1,3,2,1.
    for (int frame : frames) recordChange(undo, frame, 2, 2);
    undo.undo(); // frame 1 onto the redo stack
    undo.undo(); // frame 2 on top of it
    // Forgetting frame 1 turns the undo stack 1,2,1,3 into 2,3 and the redo stack 1,2 into 2.
    undo.forget(1);
    EXPECT_EQ(2, undo.undoCount()); // 2, 3
    EXPECT_EQ(1, undo.redoCount()); // 2
    EXPECT_EQ(3 * 8, undo.bytesInUse());
    EXPECT_EQ(2, undo.redo()->frameNumber());
    EXPECT_EQ(nullptr, undo.redo());
    const int newestFirst[] = {2, 3, 2};
    for (int frame : newestFirst) EXPECT_EQ(frame, undo.undo()->frameNumber());
    EXPECT_EQ(nullptr, undo.undo());
}

TEST(UndoBuffer, ARectanglePartlyOutsideRestoresOnlyTheInside) {
    Change change;
    UndoBuffer undo(64);
    const Rect rect{12, -2, 8, 8}; // columns 12..19, rows -2..5 of a 16 x 16 picture
    DrawArea after(*change.before);
    after.fill(255);
    undo.record(*change.before, after, rect, 1);
    UndoRecord* record = undo.undo();
    ASSERT_NE(nullptr, record);
    // The snapshots cover the full 8 x 8 rectangle even where it leaves the picture: 64 pixels
    // each, 128 in all.
    EXPECT_EQ(128, record->size());
    EXPECT_EQ(0, record->before().getPixel(7, 0)); // outside parts stay 0
    // Snapshot (0,2) is picture (12,0), because the rectangle starts at row -2.
    EXPECT_EQ(change.before->getPixel(12, 0), record->before().getPixel(0, 2));

    DrawArea picture(after);
    UndoBuffer::applyBefore(*record, picture);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            // Only columns 12..15 and rows 0..5 of the rectangle lie inside the 16 x 16 picture;
            // everything else keeps the 255 fill.
            const bool inside = x >= 12 && y < 6;
            EXPECT_EQ(inside ? change.before->getPixel(x, y) : 255, picture.getPixel(x, y))
                << x << "," << y;
        }
}

TEST(UndoBuffer, OutOfMemoryCostsTheHistoryOnce) {
    struct Case {
        const char* pattern;
        int recorded;
    } cases[] = {
        {"F", 1},    // the first try fails: history dropped, the retry records
        {"SF", 1},   // the first try fails half way: the same
        {"FF", 0},   // the retry fails too: nothing recorded
        {"SFSF", 0}, // both tries fail half way
    };
    // Each case makes two 32-byte records, undoes one and then records frame 3 under the case's
    // failure pattern. Every case ends with an empty redo stack and frame 1 gone, so a failure
    // drops all the history before the single retry.
    for (const Case& c : cases) {
        ShortOfMemory undo(64);
        recordChange(undo, 1, 4, 4);
        recordChange(undo, 2, 4, 4);
        undo.undo();
        undo.failPattern(c.pattern);
        recordChange(undo, 3, 4, 4);
        EXPECT_EQ(0, undo.redoCount()) << c.pattern;
        ASSERT_EQ(c.recorded, undo.undoCount()) << c.pattern;
        EXPECT_EQ(32 * c.recorded, undo.bytesInUse());
        if (c.recorded) {
            EXPECT_EQ(3, undo.undo()->frameNumber());
        }
    }
}
