/*
 * Checks a Buffer's naming, its frame list, activation, copying, loading from a PictureSource,
 * resizing and its palette. A buffer keeps its pictures in numbered frames and, while it is
 * active, edits a separate working area that setFrame, deactivation and activating another buffer
 * write back into the current frame; that is why many checks compare frame(i)->area() with
 * workingArea(). Only one buffer is active at a time, and activation also points the shared
 * settings' range at that buffer's current colour range. The BufferFrames fixture starts every
 * frame test from three frames coloured 10, 11 and 12, with frame 0 current.
 */
#include "StoreFakes.h"
#include "base/DrawArea.h"
#include "base/Preferences.h"
#include "base/draw/DrawSettings.h"
#include "base/store/AnimFrame.h"
#include "base/store/Buffer.h"
#include "palette/ColorRange.h"
#include "palette/DefaultPalette.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <set>

namespace {

// Returns the number after the "NONAME-" prefix, so tests can compare the numbers of unnamed
// pictures rather than their full names.
int nonameNumber(const Buffer& buffer) {
    const char* name = buffer.name();
    EXPECT_EQ(0, std::strncmp(name, "NONAME-", 7)) << name;
    return std::atoi(name + 7);
}

// A buffer with frames whose pictures differ: frame i filled with colour 10 + i.
class BufferFrames : public ::testing::Test {
protected:
    void SetUp() override {
        // An 8 x 6 picture filled with colour 10 becomes frame 0.
        buffer = std::make_unique<Buffer>(&settings, nullptr, 8, 6, 10);
        buffer->activate();
        // Trace: for i = 1, addFrame copies frame 0 in after it and the fill makes it 11; for i =
        // 2, the copy of frame 1 is filled with 12, giving 10, 11, 12.
        for (int i = 1; i < 3; ++i) {
            buffer->addFrame();
            buffer->setFrame(i);
            buffer->workingArea()->fill(10 + i);
        }
        // Leaving frame 2 writes its fill of 12 back; without this step the stored frame 2 would
        // still hold the 11 it was copied from.
        buffer->setFrame(0);
    }
    void TearDown() override { buffer.reset(); }

    // The colour of pixel (0, 0) of frame i as stored.
    int frameColour(int i) const { return buffer->frame(i)->area()->getPixel(0, 0); }

    DrawSettings settings;
    std::unique_ptr<Buffer> buffer;
};

} // namespace

// Every constructor, the copy constructor included, takes the next number from one counter, so
// creation order fixes the numbers.
TEST(Buffer, NewPicturesAreNumberedInOrderAndACopyTakesTheNext) {
    DrawSettings settings;
    Buffer first(&settings, nullptr, 4, 4, 0);
    Buffer second(&settings, nullptr, 4, 4, 0);
    Buffer copy(&settings, nullptr, second);
    const int n = nonameNumber(first);
    EXPECT_EQ(n + 1, nonameNumber(second));
    EXPECT_EQ(n + 2, nonameNumber(copy));
}

TEST(Buffer, NewPictureIsFilledAndUsesThePreferencesPalette) {
    Preferences prefs;
    Preferences* saved = preferences;
    // The constructor reads the global preferences for its palette; the old pointer is restored
    // straight after construction, before any ASSERT can end the test early.
    preferences = &prefs;
    DrawSettings settings;
    Buffer buffer(&settings, nullptr, 5, 3, 7);
    preferences = saved;

    ASSERT_NE(nullptr, buffer.workingArea());
    EXPECT_EQ(5, buffer.workingArea()->Width());
    EXPECT_EQ(3, buffer.workingArea()->Height());
    // (4, 2) is the last pixel of a 5 x 3 area, so the fill reached all of it.
    EXPECT_EQ(7, buffer.workingArea()->getPixel(4, 2));
    ASSERT_NE(nullptr, buffer.palette());
    EXPECT_EQ(prefs.current().palette, *buffer.palette());
    EXPECT_EQ(1, buffer.valid());
    EXPECT_EQ(1, buffer.frameCount());
}

// Each added frame is deleted again at once, so a counter that reused freed numbers would repeat
// one; the second buffer checks that numbers are also unique across buffers.
TEST(Buffer, FrameNumbersNeverRepeat) {
    DrawSettings settings;
    std::set<int> seen;
    Buffer buffer(&settings, nullptr, 2, 2, 0);
    buffer.activate();
    seen.insert(buffer.currentFrameNumber());
    for (int round = 0; round < 5; ++round) {
        buffer.addFrame();
        // The new copy sits right after the current frame, at index + 1.
        buffer.setFrame(buffer.currentFrameIndex() + 1);
        EXPECT_TRUE(seen.insert(buffer.currentFrameNumber()).second);
        buffer.deleteFrame();
    }
    Buffer other(&settings, nullptr, 2, 2, 0);
    EXPECT_TRUE(seen.insert(other.currentFrameNumber()).second);
}

// Colour 50 is in the working area only, so addFrame must write it back into frame 0 before
// copying; the old frames 1 and 2 move up to indices 2 and 3.
TEST_F(BufferFrames, AddFrameInsertsACopyAfterTheCurrentOne) {
    buffer->workingArea()->fill(50); // not yet written back
    buffer->addFrame();
    EXPECT_EQ(4, buffer->frameCount());
    EXPECT_EQ(0, buffer->currentFrameIndex());
    EXPECT_EQ(50, frameColour(0));
    EXPECT_EQ(50, frameColour(1));
    EXPECT_EQ(11, frameColour(2));
    EXPECT_EQ(12, frameColour(3));
}

TEST_F(BufferFrames, DeleteFrameCases) {
    // The first of three: the former second frame becomes current at index 0.
    const int second = buffer->frame(1)->number();
    buffer->deleteFrame();
    EXPECT_EQ(2, buffer->frameCount());
    EXPECT_EQ(0, buffer->currentFrameIndex());
    EXPECT_EQ(second, buffer->currentFrameNumber());
    EXPECT_EQ(11, buffer->workingArea()->getPixel(0, 0));

    // The last one: the index moves one back.
    buffer->setFrame(1);
    // After the first delete the frames are 11 and 12; deleting 12 at index 1 leaves 11 at index
    // 0.
    buffer->deleteFrame();
    EXPECT_EQ(1, buffer->frameCount());
    EXPECT_EQ(0, buffer->currentFrameIndex());
    EXPECT_EQ(11, buffer->workingArea()->getPixel(0, 0));

    // The only one stays.
    const int only = buffer->currentFrameNumber();
    // The last remaining frame is kept rather than deleted.
    buffer->deleteFrame();
    EXPECT_EQ(1, buffer->frameCount());
    EXPECT_EQ(only, buffer->currentFrameNumber());
}

TEST_F(BufferFrames, SetFrameWritesBackAndSameIndexKeepsUnsavedChanges) {
    buffer->workingArea()->setPixel(1, 1, 99);
    buffer->setFrame(0); // same index: nothing written back, nothing reloaded
    EXPECT_EQ(99, buffer->workingArea()->getPixel(1, 1));
    EXPECT_EQ(10, buffer->frame(0)->area()->getPixel(1, 1));

    // Switching to another index writes the 99 into frame 0 and loads frame 2, whose colour is 12.
    buffer->setFrame(2);
    EXPECT_EQ(99, buffer->frame(0)->area()->getPixel(1, 1));
    EXPECT_EQ(12, buffer->workingArea()->getPixel(1, 1));
    buffer->setFrame(0);
    EXPECT_EQ(99, buffer->workingArea()->getPixel(1, 1));
}

TEST_F(BufferFrames, GotoFrameNumber) {
    const int third = buffer->frame(2)->number();
    // gotoFrameNumber returns 1 when a frame carries the number and 0 otherwise, leaving the index
    // where it was.
    EXPECT_EQ(1, buffer->gotoFrameNumber(third));
    EXPECT_EQ(2, buffer->currentFrameIndex());
    EXPECT_EQ(12, buffer->workingArea()->getPixel(0, 0));

    EXPECT_EQ(0, buffer->gotoFrameNumber(third + 1000));
    EXPECT_EQ(2, buffer->currentFrameIndex());

    // Without a working area only the index moves.
    buffer->deactivate();
    // Deactivated, the buffer has no working area to load, yet the index still moves; activation
    // then loads frame 0 with its colour 10.
    EXPECT_EQ(1, buffer->gotoFrameNumber(buffer->frame(0)->number()));
    EXPECT_EQ(0, buffer->currentFrameIndex());
    EXPECT_EQ(nullptr, buffer->workingArea());
    buffer->activate();
    EXPECT_EQ(10, buffer->workingArea()->getPixel(0, 0));
}

TEST_F(BufferFrames, PaletteEditsReachEveryFrame) {
    // The colour set while on frame 0 must still be there after switching frames and after
    // deleting one.
    buffer->palette()->setColor(3, Color(100, 200, 300));
    buffer->setFrame(1);
    EXPECT_EQ(Color(100, 200, 300), buffer->palette()->colorAt(3));
    buffer->deleteFrame();
    EXPECT_EQ(Color(100, 200, 300), buffer->palette()->colorAt(3));
}

TEST(Buffer, OnlyOneBufferIsActive) {
    DrawSettings settings;
    Buffer a(&settings, nullptr, 4, 4, 1);
    Buffer b(&settings, nullptr, 4, 4, 2);
    a.activate();
    EXPECT_EQ(&a, Buffer::active());
    EXPECT_EQ(&a.ranges().current(), settings.range);
    a.workingArea()->setPixel(0, 0, 77);

    // Activating b writes a's working area back, so the 77 survives in frame 0 while a holds no
    // working area and no palette.
    b.activate();
    EXPECT_EQ(&b, Buffer::active());
    EXPECT_EQ(nullptr, a.workingArea());
    EXPECT_EQ(nullptr, a.palette());
    EXPECT_EQ(77, a.frame(0)->area()->getPixel(0, 0));
    EXPECT_EQ(&b.ranges().current(), settings.range);

    a.activate();
    EXPECT_EQ(77, a.workingArea()->getPixel(0, 0));
}

// A new buffer has a working area before its first activation, and activation must keep it rather
// than reload frame 0 over it.
TEST(Buffer, DrawingIntoANewBufferBeforeItsFirstActivationIsKept) {
    DrawSettings settings;
    Buffer buffer(&settings, nullptr, 4, 4, 0);
    buffer.workingArea()->fill(9);
    buffer.activate();
    EXPECT_EQ(9, buffer.workingArea()->getPixel(3, 3));
}

TEST(Buffer, DeletingTheActiveBufferLeavesNoneActive) {
    DrawSettings settings;
    auto buffer = std::make_unique<Buffer>(&settings, nullptr, 4, 4, 0);
    buffer->activate();
    // Destroying the active buffer clears both Buffer::active() and settings.range, so neither
    // points into the destroyed buffer.
    buffer.reset();
    EXPECT_EQ(nullptr, Buffer::active());
    EXPECT_EQ(nullptr, settings.range);
}

// Construction alone points settings.range at the new buffer's ranges; its destructor hands the
// range back to the active buffer.
TEST(Buffer, ANewBufferThatGoesAwayGivesTheRangesBack) {
    DrawSettings settings;
    Buffer active(&settings, nullptr, 4, 4, 0);
    active.activate();
    auto passing = std::make_unique<Buffer>(&settings, nullptr, 4, 4, 0);
    EXPECT_EQ(&passing->ranges().current(), settings.range);
    passing.reset();
    EXPECT_EQ(&active.ranges().current(), settings.range);
}

TEST(Buffer, CopyTakesPictureAndRangesButNotTheName) {
    DrawSettings settings;
    Buffer source(&settings, nullptr, 6, 4, 0);
    source.activate();
    source.workingArea()->setPixel(2, 2, 33);
    // Range 5 gets a run and is selected, so the copy must carry both the range contents and the
    // selection.
    source.ranges().range(5).set_run(0, 20, 30);
    source.ranges().select(5);

    Buffer copy(&settings, nullptr, source);
    EXPECT_TRUE(samePixels(*source.workingArea(), *copy.workingArea()));
    EXPECT_EQ(5, copy.ranges().currentNumber());
    EXPECT_EQ(source.ranges().range(5), copy.ranges().range(5));
    EXPECT_STRNE(source.name(), copy.name());
    EXPECT_EQ(1, copy.frameCount());
}

// The buffer keeps the very DrawArea it is given as its working area, so the pointers match.
TEST(Buffer, FromADrawAreaTakesIt) {
    DrawSettings settings;
    DrawArea* area = patternArea(5, 5);
    Buffer buffer(&settings, nullptr, std::unique_ptr<DrawArea>(area));
    EXPECT_EQ(area, buffer.workingArea());
    EXPECT_EQ(1, buffer.valid());
    EXPECT_EQ(0, std::strncmp(buffer.name(), "NONAME-", 7));
}

// The name is the file name without its directory and without its last extension: "cat.tar.gz"
// keeps "cat.tar", a name with no extension is kept whole, and a leading dot is not taken as an
// extension.
TEST(Buffer, FromAPictureFile) {
    struct Case {
        const char* file;
        const char* name;
    } cases[] = {
        {"/home/ann/pics/sunset.lbm", "sunset"},
        {"cat.tar.gz", "cat.tar"},
        {"plain", "plain"},
        {"dir/.hidden", ".hidden"},
    };
    DrawSettings settings;
    for (const Case& c : cases) {
        FakeSource source(c.file, patternArea(7, 3));
        Buffer buffer(&settings, nullptr, source);
        EXPECT_EQ(1, buffer.valid());
        EXPECT_STREQ(c.name, buffer.name()) << c.file;
        EXPECT_EQ(7, buffer.workingArea()->Width());
    }

    std::string longName(300, 'x');
    FakeSource longSource(longName.c_str(), patternArea(2, 2));
    Buffer longBuffer(&settings, nullptr, longSource);
    // A 300-character name is cut to kNameLength characters.
    EXPECT_EQ(size_t{Buffer::kNameLength}, std::strlen(longBuffer.name()));

    FakeSource broken("broken.gif", nullptr);
    // A source that yields no picture gives a buffer that is not valid and has no frames.
    Buffer none(&settings, nullptr, broken);
    EXPECT_EQ(0, none.valid());
    EXPECT_EQ(0, none.frameCount());
}

// patternArea makes pixel (x, y) equal to x + 16 * y, so each expected value can be traced back to
// the pixel it came from.
TEST(Buffer, ResizeCropsPadsOrScales) {
    DrawSettings settings;
    Buffer buffer(&settings, nullptr, std::unique_ptr<DrawArea>(patternArea(4, 4)));
    buffer.activate();
    // A copy of the palette is taken first, to show that a resize leaves the palette alone.
    const Palette palette = *buffer.palette();

    // Mode 0 keeps the top-left corner: (3, 3) keeps 3 + 48, and the new column 4 and row 4 are
    // padded with 0.
    buffer.resize(6, 5, 0);
    const DrawArea* area = buffer.workingArea();
    ASSERT_EQ(6, area->Width());
    ASSERT_EQ(5, area->Height());
    EXPECT_EQ(3 + 16 * 3, area->getPixel(3, 3));
    EXPECT_EQ(0, area->getPixel(4, 0));
    EXPECT_EQ(0, area->getPixel(0, 4));
    EXPECT_EQ(palette, *buffer.palette());

    buffer.resize(2, 2, 0);
    // Shrinking to 2 x 2 crops, keeping (1, 1) = 1 + 16.
    EXPECT_EQ(1 + 16, buffer.workingArea()->getPixel(1, 1));

    // With mode 1 the 2 x 2 picture is scaled up: (1, 1) comes from source (0, 0) = 0, (2, 1) from
    // (1, 0) = 1, and (3, 3) from (1, 1) = 17.
    buffer.resize(4, 4, 1); // doubled: each pixel becomes 2 x 2
    EXPECT_EQ(0, buffer.workingArea()->getPixel(1, 1));
    EXPECT_EQ(1, buffer.workingArea()->getPixel(2, 1));
    EXPECT_EQ(1 + 16, buffer.workingArea()->getPixel(3, 3));

    // The resized picture is what the frame holds once written back.
    buffer.deactivate();
    EXPECT_EQ(4, buffer.frame(0)->area()->Width());
}

// The current frame's unsaved 42 must survive a resize, and each frame must keep its number.
TEST_F(BufferFrames, ResizeChangesEveryFrameAlikeAndKeepsTheCurrentOne) {
    buffer->setFrame(1);
    buffer->workingArea()->setPixel(0, 0, 42); // not yet written back
    const int numbers[3] = {buffer->frame(0)->number(), buffer->frame(1)->number(),
                            buffer->frame(2)->number()};

    // From 8 x 6 to 10 x 3: columns 8 and 9 are padded with 0, rows 3 to 5 are cropped, and (7, 2)
    // keeps its frame's colour.
    buffer->resize(10, 3, 0); // wider, lower: padded and cropped
    EXPECT_EQ(1, buffer->currentFrameIndex());
    EXPECT_EQ(42, buffer->workingArea()->getPixel(0, 0));
    EXPECT_EQ(0, buffer->workingArea()->getPixel(9, 2));
    for (int i = 0; i < 3; ++i) {
        const DrawArea* area = buffer->frame(i)->area();
        EXPECT_EQ(10, area->Width()) << i;
        EXPECT_EQ(3, area->Height()) << i;
        EXPECT_EQ(numbers[i], buffer->frame(i)->number());
        EXPECT_EQ(i == 1 ? 42 : 10 + i, area->getPixel(0, 0)) << i;
        EXPECT_EQ(10 + i, area->getPixel(7, 2)) << i;
        EXPECT_EQ(0, area->getPixel(8, 0)) << i;
    }

    // Scaling 10 x 3 to 5 x 6 takes destination column 4 from source column 8, which is padding,
    // and row 5 from source row 2, so (4, 5) is 0 while (0, 5) keeps colour 12.
    buffer->resize(5, 6, 1); // scaled: every frame keeps its colour everywhere
    buffer->setFrame(2);
    EXPECT_EQ(12, buffer->workingArea()->getPixel(0, 5));
    EXPECT_EQ(0, buffer->workingArea()->getPixel(4, 5)); // the padding, scaled too
    EXPECT_EQ(5, buffer->frame(0)->area()->Width());
    EXPECT_EQ(6, buffer->frame(0)->area()->Height());
}

TEST(Buffer, PaletteLoadAndSave) {
    DrawSettings settings;
    Buffer buffer(&settings, nullptr, 4, 4, 0);
    buffer.activate();

    FakeSource none("x.pal", nullptr);
    // loadPalette returns 0 when the source gives no palette and 1 when it loads one.
    EXPECT_EQ(0, buffer.loadPalette(none));

    Palette grey;
    for (int i = 0; i < 256; ++i) grey.setColor(i, Color(i * 256, i * 256, i * 256));
    FakeSource source("x.pal", nullptr, new Palette(grey));
    EXPECT_EQ(1, buffer.loadPalette(source));
    EXPECT_EQ(grey, *buffer.palette());

    FakeSink sink;
    EXPECT_TRUE(buffer.save(sink));
    EXPECT_TRUE(buffer.savePalette(sink));
    EXPECT_TRUE(samePixels(*buffer.workingArea(), *sink.picture));
    EXPECT_EQ(grey, *sink.palette);
}

using BufferDeathTest = BufferFrames;

TEST_F(BufferDeathTest, PreconditionsAreAssertions) {
    // The threadsafe style runs each death statement in a freshly started process. The expected
    // messages name four precondition failures: a frame built from a null area, copyInto with a
    // width that does not match, index 7 in a list of three frames, and a resize with no working
    // area.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(AnimFrame frame(nullptr), "Assertion failed: da, file buffer, line");
    DrawArea small(2, 2);
    EXPECT_DEATH(buffer->frame(0)->copyInto(small),
                 "Assertion failed: _drawarea->Width\\(\\) == da.Width\\(\\), file buffer, line");
    EXPECT_DEATH(buffer->setFrame(7), "TyList: operator\\[\\] - invalid index");
    buffer->deactivate();
    EXPECT_DEATH(buffer->resize(10, 10, 0), "Assertion failed: _drawarea, file buffer, line");
}
