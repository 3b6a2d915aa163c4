/*
 * Checks DrawBuffer, which lays a displayed view area over the working area of the current frame
 * of a buffer. Tools draw into the view; commit copies a rectangle into the working area and
 * records one undo step, while restore copies the working area back over the view, erasing
 * anything not committed. The crosshair and brush preview are drawn only into the view and are
 * removed pixel for pixel, and palette operations change the buffer's palette and the view's
 * palette together. viewIsCommitted() is the usual check that the view shows nothing beyond the
 * committed picture.
 */
#include "StoreFakes.h"
#include "base/DisplayedDrawArea.h"
#include "base/DrawArea.h"
#include "base/draw/Brush.h"
#include "base/draw/DrawSettings.h"
#include "base/store/Buffer.h"
#include "base/store/DrawBuffer.h"
#include "base/store/UndoBuffer.h"
#include "base/store/UndoRecord.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>

namespace {

// A 32 x 24 patterned buffer on a draw buffer, shown by a recording view, with a 3 x 3
// brush of colour 1 whose handle is its centre.
class DrawBufferTest : public ::testing::Test {
protected:
    // The settings live in a unique_ptr so that TearDown can control when they are destroyed
    // relative to the buffer.
    void SetUp() override {
        settings = std::make_unique<DrawSettings>();
        DrawArea image(3, 3);
        image.fill(1);
        auto brush = std::make_unique<Brush>(image, 0);
        // With the handle at the centre, a preview at (10, 10) covers 9..11 in both directions.
        brush->setHandle(1, 1);
        settings->setBrush(std::move(brush));
        settings->fg = 7;
        settings->bg = 9;
        settings->drawMode = DrawMode::kColor;
        buffer = std::make_unique<Buffer>(settings.get(), &view,
                                          std::unique_ptr<DrawArea>(patternArea(32, 24)));
        // Frame number -1 selects the buffer's first frame, as AttachSelectsTheFrameByNumber
        // shows.
        draw = std::make_unique<DrawBuffer>(&undo, settings.get(), &view, buffer.get(), -1);
        // Clears the notifications made during setup, so each test sees only its own.
        view.reset();
    }
    // The buffer goes before the settings it borrows, as in the buffer set.
    void TearDown() override {
        // The draw buffer is detached first, before the buffer it is attached to is destroyed.
        draw->detach();
        buffer.reset();
        draw.reset();
    }

    DrawArea& viewArea() { return *draw->viewArea(); }
    DrawArea& working() { return *draw->workingArea(); }
    bool viewIsCommitted() { return samePixels(viewArea(), working()); }

    RecordingObserver view;
    UndoBuffer undo{1024};
    std::unique_ptr<DrawSettings> settings;
    std::unique_ptr<Buffer> buffer;
    std::unique_ptr<DrawBuffer> draw;
};

} // namespace

TEST_F(DrawBufferTest, ViewStartsAsACopyOfTheWorkingArea) {
    EXPECT_EQ(buffer->workingArea(), &working());
    EXPECT_NE(static_cast<DrawArea*>(draw->viewArea()), &working());
    EXPECT_TRUE(viewIsCommitted());
    ASSERT_NE(nullptr, viewArea().palette());
    EXPECT_EQ(*working().palette(), *viewArea().palette());
    EXPECT_EQ(&view, draw->viewArea()->display());
    EXPECT_EQ(buffer->currentFrameNumber(), draw->frameNumber());
}

TEST_F(DrawBufferTest, CommitRecordsAndRestoreErases) {
    std::unique_ptr<DrawArea> original(new DrawArea(working()));
    for (int x = 2; x < 6; ++x) viewArea().setPixel(x, 3, 200);
    draw->commit(Rect{5, 3, -3, 1}); // normalised to columns 2..4: column 5 stays uncommitted
    EXPECT_EQ(200, working().getPixel(2, 3));
    EXPECT_EQ(200, working().getPixel(4, 3));
    EXPECT_EQ(original->getPixel(5, 3), working().getPixel(5, 3));
    EXPECT_EQ(1, undo.undoCount());

    view.reset();
    // Restore copies the working area over the rectangle, erasing the uncommitted 200 at (5, 3),
    // and sends one notification whose rectangle lies wholly inside the area.
    draw->restore(Rect{4, 2, 4, 4});
    EXPECT_TRUE(viewIsCommitted());
    ASSERT_EQ(1u, view.areas.size());
    EXPECT_EQ((Rect{4, 2, 4, 4}), view.areas[0]);

    // Applying the undo record brings back the original row in both the working area and the view.
    draw->applyUndo(*undo.undo());
    EXPECT_TRUE(samePixels(*original, working()));
    EXPECT_TRUE(viewIsCommitted());
}

TEST_F(DrawBufferTest, NotificationsCarryClippedRectangles) {
    // x from -5 to 4 clips to 0..4, width 5, and y from 20 to 29 clips to 20..23, height 4.
    draw->restore(Rect{-5, 20, 10, 10});
    ASSERT_EQ(1u, view.areas.size());
    EXPECT_EQ((Rect{0, 20, 5, 4}), view.areas[0]);

    view.reset();
    // A rebuild reports one activation and then the whole 32 x 24 area.
    draw->rebuild();
    EXPECT_EQ(1, view.activations);
    ASSERT_FALSE(view.areas.empty());
    EXPECT_EQ((Rect{0, 0, 32, 24}), view.areas.back());
}

TEST_F(DrawBufferTest, WholePictureChangesAreOneUndoStepEach) {
    std::unique_ptr<DrawArea> original(new DrawArea(working()));
    struct Case {
        const char* name;
        void (*change)(DrawBuffer&);
    } cases[] = {
        {"clear", [](DrawBuffer& d) { d.clear(); }},
        {"flip_x", [](DrawBuffer& d) { d.flipX(); }},
        {"flip_y", [](DrawBuffer& d) { d.flipY(); }},
        {"exchange", [](DrawBuffer& d) { d.exchangeColours(0, 17); }},
        {"replace", [](DrawBuffer& d) { d.replaceColour(1, 99); }},
    };
    // Each change must make exactly one undo record that restores the original picture completely,
    // so the next case starts from an empty history.
    for (const Case& c : cases) {
        c.change(*draw);
        EXPECT_TRUE(viewIsCommitted()) << c.name;
        EXPECT_FALSE(samePixels(*original, working())) << c.name;
        ASSERT_EQ(1, undo.undoCount()) << c.name;
        draw->applyUndo(*undo.undo());
        EXPECT_TRUE(samePixels(*original, working())) << c.name;
        EXPECT_TRUE(viewIsCommitted()) << c.name;
    }
    // Clear fills with the background colour, 9.
    draw->clear();
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 32; ++x) ASSERT_EQ(9, working().getPixel(x, y));
}

TEST_F(DrawBufferTest, CrosshairShowAndHideRestoreExactly) {
    std::unique_ptr<DrawArea> original(new DrawArea(viewArea()));
    // Row 7 and column 5 are shown as 255 minus each pixel; their crossing is inverted twice and
    // is unchanged, and a depth of 0 means every beginUpdate was matched by an endUpdate.
    draw->showCrosshair(5, 7);
    EXPECT_TRUE(draw->crosshairShown());
    EXPECT_EQ(255 - original->getPixel(0, 7), viewArea().getPixel(0, 7));
    EXPECT_EQ(255 - original->getPixel(5, 0), viewArea().getPixel(5, 0));
    EXPECT_EQ(original->getPixel(5, 7), viewArea().getPixel(5, 7)); // inverted twice
    EXPECT_EQ(original->getPixel(6, 8), viewArea().getPixel(6, 8));
    EXPECT_EQ(0, view.depth);

    // A second show is ignored and a second hide leaves the view as it was.
    draw->showCrosshair(9, 9); // already shown: nothing
    draw->hideCrosshair();
    EXPECT_FALSE(draw->crosshairShown());
    EXPECT_TRUE(samePixels(*original, viewArea()));
    draw->hideCrosshair();
    EXPECT_TRUE(samePixels(*original, viewArea()));
}

TEST_F(DrawBufferTest, BrushPreviewDrawsOnceAndHidesToTheCommittedPixels) {
    // The centred 3 x 3 brush at (10, 10) paints 9..11 in the foreground colour 7.
    draw->showBrushPreview(10, 10);
    EXPECT_TRUE(draw->previewShown());
    EXPECT_EQ(7, viewArea().getPixel(9, 9)); // FG, whatever the primary flag said
    EXPECT_EQ(7, viewArea().getPixel(11, 11));
    draw->showBrushPreview(20, 20); // already shown: nothing
    EXPECT_NE(7, viewArea().getPixel(20, 20));
    EXPECT_EQ(PreviewLevel::kNone, settings->previewLevel); // the shared settings are untouched

    draw->hideBrushPreview();
    EXPECT_FALSE(draw->previewShown());
    EXPECT_TRUE(viewIsCommitted());
}

TEST_F(DrawBufferTest, BrushPreviewKeepsTheCrosshair) {
    settings->primary = false;
    // Crosshair row 4 runs through the preview rows 3..5, so preview pixels on that row appear
    // inverted as 255 - 7.
    draw->showCrosshair(10, 4);
    std::unique_ptr<DrawArea> withCrosshair(new DrawArea(viewArea()));
    draw->showBrushPreview(3, 4);
    EXPECT_TRUE(draw->crosshairShown());
    EXPECT_EQ(7, viewArea().getPixel(3, 3));
    EXPECT_EQ(withCrosshair->getPixel(20, 4), viewArea().getPixel(20, 4));
    EXPECT_EQ(withCrosshair->getPixel(10, 20), viewArea().getPixel(10, 20));
    // The crosshair crosses the preview: its row shows inverted brush pixels.
    EXPECT_EQ(255 - 7, viewArea().getPixel(2, 4));

    draw->hideBrushPreview();
    // Hiding the preview brings back the view with the crosshair, not the committed picture.
    EXPECT_TRUE(samePixels(*withCrosshair, viewArea()));
    draw->hideCrosshair();
    EXPECT_TRUE(viewIsCommitted());
}

TEST_F(DrawBufferTest, RebuildDropsTheOverlays) {
    draw->showCrosshair(3, 3);
    draw->showBrushPreview(8, 8);
    // A rebuild makes a fresh view from the working area, so both overlays are gone and the later
    // hides have nothing to remove.
    draw->rebuild();
    EXPECT_FALSE(draw->crosshairShown());
    EXPECT_FALSE(draw->previewShown());
    draw->hideCrosshair();
    draw->hideBrushPreview();
    EXPECT_TRUE(viewIsCommitted());
}

TEST_F(DrawBufferTest, PaletteOperations) {
    Palette& palette = *buffer->palette();
    palette.setColor(10, Color(0, 0, 0));
    palette.setColor(13, Color(1024, 0, 0));
    const DisplayedDrawArea* before = draw->viewArea();

    // A single colour change reaches both palettes without rebuilding the view.
    draw->setColour(20, Color(1, 2, 3));
    EXPECT_EQ(Color(1, 2, 3), buffer->palette()->colorAt(20));
    EXPECT_EQ(Color(1, 2, 3), viewArea().palette()->colorAt(20));
    EXPECT_EQ(before, draw->viewArea()); // no rebuild
    EXPECT_EQ(0, view.activations);

    // Spreading from 13 (red 1024) to 10 (0) steps by 1024 / 3, truncated: 341 at 11 and 682 at
    // 12.
    draw->spread(13, 10);
    EXPECT_EQ(Color(341, 0, 0), viewArea().palette()->colorAt(11));
    EXPECT_EQ(Color(682, 0, 0), viewArea().palette()->colorAt(12));
    EXPECT_EQ(Color(682, 0, 0), buffer->palette()->colorAt(12));

    draw->copyColour(20, 21);
    EXPECT_EQ(Color(1, 2, 3), viewArea().palette()->colorAt(21));
    // Exchanging 21 and 13 swaps (1, 2, 3) with red 1024 in both palettes.
    draw->exchangeEntries(21, 13);
    EXPECT_EQ(Color(1024, 0, 0), viewArea().palette()->colorAt(21));
    EXPECT_EQ(Color(1, 2, 3), buffer->palette()->colorAt(13));

    Palette grey;
    for (int i = 0; i < 256; ++i) grey.setColor(i, Color(i, i, i));
    FakeSource source("g.pal", nullptr, new Palette(grey));
    EXPECT_EQ(1, draw->loadPalette(source));
    EXPECT_EQ(grey, *viewArea().palette());
    FakeSink sink;
    EXPECT_TRUE(draw->savePalette(sink));
    EXPECT_EQ(grey, *sink.palette);
}

TEST_F(DrawBufferTest, AttachSelectsTheFrameByNumber) {
    buffer->addFrame();
    buffer->setFrame(1);
    buffer->workingArea()->fill(44);
    const int second = buffer->currentFrameNumber();
    // With -1 the buffer goes to frame 0; with a frame number it goes to that frame, and the view
    // shows its 44.
    draw->attach(buffer.get(), -1);
    EXPECT_EQ(0, buffer->currentFrameIndex());
    draw->attach(buffer.get(), second);
    EXPECT_EQ(1, buffer->currentFrameIndex());
    EXPECT_EQ(second, draw->frameNumber());
    EXPECT_EQ(44, viewArea().getPixel(0, 0));
}

using DrawBufferDeathTest = DrawBufferTest;

TEST_F(DrawBufferDeathTest, AttachNeedsABuffer) {
    // Attaching to a null buffer fails an assertion.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(draw->attach(nullptr, -1), "Assertion failed: _buffer, file drawbuff, line");
}
