/*
 * Checks BufferSet, which holds up to sixteen buffers, keeps a DrawBuffer on the current one and
 * shares one UndoBuffer among them all. A tool paints into the view area and commits the
 * rectangle, which records an undo step tagged with its frame; undo and redo first switch to that
 * record's buffer and frame. Deleting a frame or a buffer drops its records, and loading or
 * resizing the current picture clears the history. Errors come back as thrown Error objects, which
 * raised() turns into their text.
 */
#include "StoreFakes.h"
#include "base/DisplayedDrawArea.h"
#include "base/DrawArea.h"
#include "base/Error.h"
#include "base/draw/Brush.h"
#include "base/draw/DrawSettings.h"
#include "base/store/AnimFrame.h"
#include "base/store/Buffer.h"
#include "base/store/BufferSet.h"
#include "base/store/DrawBuffer.h"
#include "base/store/UndoBuffer.h"
#include "base/store/UndoRecord.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

class BufferSetTest : public ::testing::Test {
protected:
    // The set starts as a single 16 x 8 picture reporting to the recording view.
    void SetUp() override { set = std::make_unique<BufferSet>(16, 8, &undo, &view); }
    void TearDown() override { set.reset(); }

    DrawBuffer& draw() { return *set->drawBuffer(); }
    DrawArea& viewArea() { return *draw().viewArea(); }
    DrawArea& working() { return *draw().workingArea(); }

    // Paints rect of the view area in colour and commits it, as a tool would.
    void paint(const Rect& rect, int colour) {
        // Only the view area is painted; commit then copies the rectangle into the working area
        // and records the undo step, as the drawing tools do.
        for (int y = rect.y; y < rect.y + rect.height; ++y)
            for (int x = rect.x; x < rect.x + rect.width; ++x) viewArea().setPixel(x, y, colour);
        draw().commit(rect);
    }
    int pixel(int x, int y) {
        // Also fails the test when a change has reached only one of the view area and the working
        // area.
        EXPECT_EQ(viewArea().getPixel(x, y), working().getPixel(x, y));
        return working().getPixel(x, y);
    }
    // Adds buffers until there are n; buffer i is filled with colour i.
    void makeBuffers(int n) {
        // Buffer 0 is cleared to colour 0 so that buffer i holds colour i; each new buffer becomes
        // current, so the next one is added after it, at the end.
        working().fill(0);
        while (set->count() < n) set->newBuffer(&view, set->count());
    }
    std::vector<std::string> names() {
        std::vector<std::string> result;
        for (int i = 0; i < set->count(); ++i) result.push_back(set->nameOf(i));
        return result;
    }
    // Returns the text of the Error that op throws, or an empty string when it throws none.
    std::string raised(void (*op)(BufferSet&)) {
        try {
            op(*set);
        } catch (const Error& e) {
            return e.text();
        }
        return "";
    }

    RecordingObserver view;
    UndoBuffer undo{1024};
    std::unique_ptr<BufferSet> set;
};

} // namespace

TEST_F(BufferSetTest, StartsWithOneClearedPicture) {
    EXPECT_EQ(1, set->count());
    EXPECT_EQ(0, set->currentIndex());
    EXPECT_EQ(16, set->width());
    EXPECT_EQ(8, set->height());
    EXPECT_EQ(0, pixel(15, 7));
    EXPECT_EQ(set->currentBuffer(), Buffer::active());
    EXPECT_EQ(&set->currentBuffer()->ranges().current(), set->settings()->range);
    EXPECT_EQ(nullptr, set->nameOf(1));
    EXPECT_EQ(nullptr, set->nameOf(-1));
    EXPECT_EQ(set->palette(), set->currentBuffer()->palette());
}

// With buffer 2 current the new buffer goes in at index 3, the old buffer 3 moves to index 4, and
// the new buffer becomes current.
TEST_F(BufferSetTest, NewBufferGoesRightAfterTheCurrentOne) {
    makeBuffers(4);
    set->goTo(2);
    const std::vector<std::string> before = names();
    set->newBuffer(&view, 9);
    EXPECT_EQ(5, set->count());
    EXPECT_EQ(3, set->currentIndex());
    EXPECT_EQ(before[3], set->nameOf(4));
    EXPECT_EQ(before[2], set->nameOf(2));
    EXPECT_EQ(9, pixel(0, 0));
    EXPECT_EQ(16, set->width());
    // The spare buffer still names the picture it named.
    set->swapPrevious();
    EXPECT_EQ(before[3], set->nameOf(set->currentIndex()));
}

// Both ways of adding a buffer throw once there are sixteen, leaving the count and the current
// index as they were.
TEST_F(BufferSetTest, SixteenBuffersAtMost) {
    makeBuffers(16);
    EXPECT_EQ("Maximum number of buffers exceeded",
              raised([](BufferSet& s) { s.newBuffer(nullptr, 0); }));
    set->settings()->setBrush(std::make_unique<Brush>(DrawArea(2, 2), 0));
    EXPECT_EQ("Maximum number of buffers exceeded",
              raised([](BufferSet& s) { s.newBufferFromBrush(nullptr); }));
    EXPECT_EQ(16, set->count());
    EXPECT_EQ(15, set->currentIndex());
}

TEST_F(BufferSetTest, NewBufferFromTheBrush) {
    // Without a brush nothing is added.
    set->newBufferFromBrush(&view); // no brush: nothing
    EXPECT_EQ(1, set->count());

    DrawArea image(3, 2);
    image.fill(5);
    set->settings()->setBrush(std::make_unique<Brush>(image, 0));
    // The new buffer takes the brush image's 3 x 2 size and colour 5 and becomes current at index
    // 1.
    set->newBufferFromBrush(&view);
    EXPECT_EQ(2, set->count());
    EXPECT_EQ(1, set->currentIndex());
    EXPECT_EQ(3, set->width());
    EXPECT_EQ(2, set->height());
    EXPECT_EQ(5, pixel(2, 1));
    ASSERT_NE(nullptr, set->palette()); // the buffer's palette, as the image had none
    EXPECT_EQ(*set->buffer(0)->frame(0)->area()->palette(), *set->palette());
}

TEST_F(BufferSetTest, GotoClampsAndSwapPrevious) {
    makeBuffers(3);
    set->goTo(0);
    // Index 7 is past the end, so goTo clamps it to the last index, 2.
    set->goTo(7);
    EXPECT_EQ(2, set->currentIndex());
    EXPECT_EQ(2, pixel(0, 0));
    set->swapPrevious();
    EXPECT_EQ(0, set->currentIndex());
    EXPECT_EQ(0, pixel(0, 0));
    set->swapPrevious();
    EXPECT_EQ(2, set->currentIndex());
}

TEST_F(BufferSetTest, DeleteBufferCases) {
    // The only buffer is filled with the FG colour and stays.
    set->settings()->fg = 6;
    // The only buffer is not removed but filled with the foreground colour.
    set->deleteBuffer();
    EXPECT_EQ(1, set->count());
    EXPECT_EQ(6, pixel(3, 3));

    makeBuffers(3);
    const std::vector<std::string> before = names();
    set->goTo(0);
    // After deleting index 0, the former buffer 1 is current at index 0 and has been made active.
    set->deleteBuffer();
    EXPECT_EQ(2, set->count());
    EXPECT_EQ(0, set->currentIndex());
    EXPECT_EQ(before[1], set->nameOf(0));
    EXPECT_EQ(1, pixel(0, 0));
    EXPECT_EQ(set->currentBuffer(), Buffer::active());

    // No spare buffer after a delete until goto changes buffers again.
    set->swapPrevious();
    EXPECT_EQ(0, set->currentIndex());
    EXPECT_EQ(-1, set->previousIndex());
    set->goTo(1);
    // Deleting the last of two buffers moves the current index back to 0.
    set->deleteBuffer();
    EXPECT_EQ(0, set->currentIndex());
    EXPECT_EQ(before[1], set->nameOf(0));
}

TEST_F(BufferSetTest, UndoAndRedoSwitchToTheRecordsBufferAndFrame) {
    paint(Rect{1, 1, 2, 2}, 50); // buffer 0, frame 0
    set->addFrame();
    set->setFrame(1);
    paint(Rect{4, 4, 2, 2}, 60); // buffer 0, frame 1
    set->newBuffer(&view, 3);
    paint(Rect{0, 0, 3, 3}, 70); // buffer 1
    set->goTo(0);
    set->setFrame(0);

    // The newest record belongs to buffer 1, so undo switches there and brings back its fill of 3.
    ASSERT_NE(nullptr, set->undo());
    EXPECT_EQ(1, set->currentIndex());
    EXPECT_EQ(3, pixel(1, 1));

    // The next record is frame 1 of buffer 0, so undo moves to that frame even though frame 0 was
    // current.
    ASSERT_NE(nullptr, set->undo());
    EXPECT_EQ(0, set->currentIndex());
    EXPECT_EQ(1, set->currentFrameIndex());
    EXPECT_EQ(0, pixel(4, 4));
    EXPECT_EQ(50, pixel(1, 1)); // frame 1 began as a copy of frame 0

    set->setFrame(0);
    // Redo from frame 0 switches back to frame 1; after the second redo nothing is left to redo.
    ASSERT_NE(nullptr, set->redo());
    EXPECT_EQ(1, set->currentFrameIndex());
    EXPECT_EQ(60, pixel(4, 4));

    ASSERT_NE(nullptr, set->redo());
    EXPECT_EQ(1, set->currentIndex());
    EXPECT_EQ(70, pixel(1, 1));
    EXPECT_EQ(nullptr, set->redo());
}

TEST_F(BufferSetTest, RecordsOfADeletedFrameOrBufferAreGone) {
    paint(Rect{1, 1, 1, 1}, 50); // frame 0
    set->addFrame();
    set->setFrame(1);
    paint(Rect{2, 2, 1, 1}, 60); // frame 1
    // Deleting frame 1 drops its record, leaving only the frame 0 paint to undo.
    set->deleteFrame();
    EXPECT_EQ(0, set->currentFrameIndex());
    EXPECT_EQ(1, undo.undoCount());
    ASSERT_NE(nullptr, set->undo());
    EXPECT_EQ(0, pixel(1, 1));

    set->newBuffer(&view, 0);
    paint(Rect{0, 0, 1, 1}, 80);
    // The new buffer's only record goes with it; the earlier record had already moved to the redo
    // list, so nothing is left to undo.
    set->deleteBuffer();
    EXPECT_EQ(0, undo.undoCount());
    EXPECT_EQ(nullptr, set->undo());
}

TEST_F(BufferSetTest, DeleteOfTheOnlyFrameKeepsItsHistory) {
    paint(Rect{1, 1, 1, 1}, 50);
    // The only frame is not deleted, so its record stays.
    set->deleteFrame();
    EXPECT_EQ(1, set->frameCount());
    EXPECT_EQ(1, undo.undoCount());
}

TEST_F(BufferSetTest, UnknownFrameIsAnInternalError) {
    DrawArea area(2, 2);
    // No frame carries the number 1 << 30, so undo cannot find the frame the record is tagged
    // with.
    undo.record(area, area, Rect{0, 0, 1, 1}, 1 << 30);
    EXPECT_EQ("Internal UNDO error. Bugreport this.", raised([](BufferSet& s) { s.undo(); }));
    EXPECT_EQ(1, undo.redoCount()); // the record stays where undo moved it
    EXPECT_EQ("Internal REDO error. Bugreport this.", raised([](BufferSet& s) { s.redo(); }));
}

TEST_F(BufferSetTest, ClearUndoesInOneStep) {
    paint(Rect{0, 0, 4, 4}, 12);
    set->settings()->bg = 33;
    // Clear fills with the background colour as a single step, so one undo restores the painted 12
    // and the untouched 0.
    set->clear();
    EXPECT_EQ(33, pixel(0, 0));
    set->undo();
    EXPECT_EQ(12, pixel(0, 0));
    EXPECT_EQ(0, pixel(5, 5));
}

TEST_F(BufferSetTest, LoadIntoCurrent) {
    paint(Rect{0, 0, 1, 1}, 12);
    FakeSource broken("bad.gif", nullptr);
    // A failed load leaves the picture and its history as they were.
    EXPECT_FALSE(set->loadIntoCurrent(broken));
    EXPECT_EQ(1, undo.undoCount());
    EXPECT_EQ(12, pixel(0, 0));

    FakeSource good("pics/boat.lbm", patternArea(5, 4));
    // A good load replaces the current picture, takes its name from the file ("boat"), shows
    // pattern pixel (3, 2) = 3 + 32 and clears the history.
    EXPECT_TRUE(set->loadIntoCurrent(good));
    EXPECT_EQ(1, set->count());
    EXPECT_STREQ("boat", set->nameOf(0));
    EXPECT_EQ(5, set->width());
    EXPECT_EQ(3 + 16 * 2, pixel(3, 2));
    EXPECT_EQ(0, undo.undoCount());

    FakeSink sink;
    EXPECT_TRUE(set->saveCurrent(sink));
    EXPECT_TRUE(samePixels(working(), *sink.picture));
}

TEST_F(BufferSetTest, ResizeCurrentForgetsItsHistory) {
    paint(Rect{0, 0, 2, 2}, 12);
    // Mode 1 doubles 16 x 8 to 32 x 16, so the 2 x 2 block painted at the origin now covers (3,
    // 3); the history is cleared.
    set->resizeCurrent(32, 16, 1);
    EXPECT_EQ(32, set->width());
    EXPECT_EQ(16, viewArea().Height());
    EXPECT_EQ(12, pixel(3, 3));
    EXPECT_EQ(0, undo.undoCount());
    // A zero width is refused and the size stays as it was.
    set->resizeCurrent(0, 10, 0); // refused
    EXPECT_EQ(32, set->width());
}

TEST_F(BufferSetTest, ObserverHearsOfActivationAndFrames) {
    RecordingObserver other;
    // The new observer becomes the view area's display and is told of an activation; a frame
    // change reports the new frame's number.
    set->setObserver(&other);
    EXPECT_EQ(&other, draw().viewArea()->display());
    EXPECT_LT(0, other.activations);
    set->addFrame();
    set->setFrame(1);
    ASSERT_FALSE(other.frames.empty());
    EXPECT_EQ(set->currentBuffer()->currentFrameNumber(), other.frames.back());
}
