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

namespace {

// A 32 x 24 patterned buffer on a draw buffer, shown by a recording view, with a 3 x 3
// brush of colour 1 whose handle is its centre.
class DrawBufferTest : public ::testing::Test {
protected:
    void SetUp() override {
        settings = new DrawSettings;
        DrawArea image(3, 3);
        image.fill(1);
        auto* brush = new Brush(image, 0);
        brush->set_handle(1, 1);
        settings->set_brush(brush);
        settings->fg = 7;
        settings->bg = 9;
        settings->draw_mode = kModeColor;
        buffer = std::make_unique<Buffer>(settings, &view, patternArea(32, 24));
        draw = std::make_unique<DrawBuffer>(&undo, settings, &view, buffer.get(), -1);
        view.reset();
    }
    // The buffer goes before the settings that the draw buffer owns, as in the buffer set.
    void TearDown() override {
        draw->detach();
        buffer.reset();
        draw.reset();
    }

    DrawArea& viewArea() { return *draw->view_area(); }
    DrawArea& working() { return *draw->working_area(); }
    bool viewIsCommitted() { return samePixels(viewArea(), working()); }

    RecordingObserver view;
    UndoBuffer undo{1024};
    DrawSettings* settings = nullptr; // owned by the draw buffer
    std::unique_ptr<Buffer> buffer;
    std::unique_ptr<DrawBuffer> draw;
};

} // namespace

TEST_F(DrawBufferTest, ViewStartsAsACopyOfTheWorkingArea) {
    EXPECT_EQ(buffer->working_area(), &working());
    EXPECT_NE(static_cast<DrawArea*>(draw->view_area()), &working());
    EXPECT_TRUE(viewIsCommitted());
    ASSERT_NE(nullptr, viewArea().palette());
    EXPECT_EQ(*working().palette(), *viewArea().palette());
    EXPECT_EQ(&view, draw->view_area()->display());
    EXPECT_EQ(buffer->current_frame_number(), draw->frame_number());
}

TEST_F(DrawBufferTest, CommitRecordsAndRestoreErases) {
    std::unique_ptr<DrawArea> original(new DrawArea(working()));
    for (int x = 2; x < 6; ++x) viewArea().set_pixel(x, 3, 200);
    draw->commit(Rect{5, 3, -3, 1}); // normalised to columns 2..4: column 5 stays uncommitted
    EXPECT_EQ(200, working().get_pixel(2, 3));
    EXPECT_EQ(200, working().get_pixel(4, 3));
    EXPECT_EQ(original->get_pixel(5, 3), working().get_pixel(5, 3));
    EXPECT_EQ(1, undo.undo_count());

    view.reset();
    draw->restore(Rect{4, 2, 4, 4});
    EXPECT_TRUE(viewIsCommitted());
    ASSERT_EQ(1u, view.areas.size());
    EXPECT_EQ((Rect{4, 2, 4, 4}), view.areas[0]);

    draw->apply_undo(*undo.undo());
    EXPECT_TRUE(samePixels(*original, working()));
    EXPECT_TRUE(viewIsCommitted());
}

TEST_F(DrawBufferTest, NotificationsCarryClippedRectangles) {
    draw->restore(Rect{-5, 20, 10, 10});
    ASSERT_EQ(1u, view.areas.size());
    EXPECT_EQ((Rect{0, 20, 5, 4}), view.areas[0]);

    view.reset();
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
        {"flip_x", [](DrawBuffer& d) { d.flip_x(); }},
        {"flip_y", [](DrawBuffer& d) { d.flip_y(); }},
        {"exchange", [](DrawBuffer& d) { d.exchange_colours(0, 17); }},
        {"replace", [](DrawBuffer& d) { d.replace_colour(1, 99); }},
    };
    for (const Case& c : cases) {
        c.change(*draw);
        EXPECT_TRUE(viewIsCommitted()) << c.name;
        EXPECT_FALSE(samePixels(*original, working())) << c.name;
        ASSERT_EQ(1, undo.undo_count()) << c.name;
        draw->apply_undo(*undo.undo());
        EXPECT_TRUE(samePixels(*original, working())) << c.name;
        EXPECT_TRUE(viewIsCommitted()) << c.name;
    }
    draw->clear();
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 32; ++x) ASSERT_EQ(9, working().get_pixel(x, y));
}

TEST_F(DrawBufferTest, CrosshairShowAndHideRestoreExactly) {
    std::unique_ptr<DrawArea> original(new DrawArea(viewArea()));
    draw->show_crosshair(5, 7);
    EXPECT_TRUE(draw->crosshair_shown());
    EXPECT_EQ(255 - original->get_pixel(0, 7), viewArea().get_pixel(0, 7));
    EXPECT_EQ(255 - original->get_pixel(5, 0), viewArea().get_pixel(5, 0));
    EXPECT_EQ(original->get_pixel(5, 7), viewArea().get_pixel(5, 7)); // inverted twice
    EXPECT_EQ(original->get_pixel(6, 8), viewArea().get_pixel(6, 8));
    EXPECT_EQ(0, view.depth);

    draw->show_crosshair(9, 9); // already shown: nothing
    draw->hide_crosshair();
    EXPECT_FALSE(draw->crosshair_shown());
    EXPECT_TRUE(samePixels(*original, viewArea()));
    draw->hide_crosshair();
    EXPECT_TRUE(samePixels(*original, viewArea()));
}

TEST_F(DrawBufferTest, BrushPreviewDrawsOnceAndHidesToTheCommittedPixels) {
    draw->show_brush_preview(10, 10);
    EXPECT_TRUE(draw->preview_shown());
    EXPECT_EQ(7, viewArea().get_pixel(9, 9)); // FG, whatever the primary flag said
    EXPECT_EQ(7, viewArea().get_pixel(11, 11));
    draw->show_brush_preview(20, 20); // already shown: nothing
    EXPECT_NE(7, viewArea().get_pixel(20, 20));
    EXPECT_EQ(0, settings->preview_level); // the shared settings are untouched

    draw->hide_brush_preview();
    EXPECT_FALSE(draw->preview_shown());
    EXPECT_TRUE(viewIsCommitted());
}

TEST_F(DrawBufferTest, BrushPreviewKeepsTheCrosshair) {
    settings->primary = 0;
    draw->show_crosshair(10, 4);
    std::unique_ptr<DrawArea> withCrosshair(new DrawArea(viewArea()));
    draw->show_brush_preview(3, 4);
    EXPECT_TRUE(draw->crosshair_shown());
    EXPECT_EQ(7, viewArea().get_pixel(3, 3));
    EXPECT_EQ(withCrosshair->get_pixel(20, 4), viewArea().get_pixel(20, 4));
    EXPECT_EQ(withCrosshair->get_pixel(10, 20), viewArea().get_pixel(10, 20));
    // The crosshair crosses the preview: its row shows inverted brush pixels.
    EXPECT_EQ(255 - 7, viewArea().get_pixel(2, 4));

    draw->hide_brush_preview();
    EXPECT_TRUE(samePixels(*withCrosshair, viewArea()));
    draw->hide_crosshair();
    EXPECT_TRUE(viewIsCommitted());
}

TEST_F(DrawBufferTest, RebuildDropsTheOverlays) {
    draw->show_crosshair(3, 3);
    draw->show_brush_preview(8, 8);
    draw->rebuild();
    EXPECT_FALSE(draw->crosshair_shown());
    EXPECT_FALSE(draw->preview_shown());
    draw->hide_crosshair();
    draw->hide_brush_preview();
    EXPECT_TRUE(viewIsCommitted());
}

TEST_F(DrawBufferTest, PaletteOperations) {
    Palette& palette = *buffer->palette();
    palette.setColor(10, Color(0, 0, 0));
    palette.setColor(13, Color(1024, 0, 0));
    const DisplayedDrawArea* before = draw->view_area();

    draw->set_colour(20, Color(1, 2, 3));
    EXPECT_EQ(Color(1, 2, 3), buffer->palette()->colorAt(20));
    EXPECT_EQ(Color(1, 2, 3), viewArea().palette()->colorAt(20));
    EXPECT_EQ(before, draw->view_area()); // no rebuild
    EXPECT_EQ(0, view.activations);

    draw->spread(13, 10);
    EXPECT_EQ(Color(341, 0, 0), viewArea().palette()->colorAt(11));
    EXPECT_EQ(Color(682, 0, 0), viewArea().palette()->colorAt(12));
    EXPECT_EQ(Color(682, 0, 0), buffer->palette()->colorAt(12));

    draw->copy_colour(20, 21);
    EXPECT_EQ(Color(1, 2, 3), viewArea().palette()->colorAt(21));
    draw->exchange_entries(21, 13);
    EXPECT_EQ(Color(1024, 0, 0), viewArea().palette()->colorAt(21));
    EXPECT_EQ(Color(1, 2, 3), buffer->palette()->colorAt(13));

    Palette grey;
    for (int i = 0; i < 256; ++i) grey.setColor(i, Color(i, i, i));
    FakeSource source("g.pal", nullptr, new Palette(grey));
    EXPECT_EQ(1, draw->load_palette(source));
    EXPECT_EQ(grey, *viewArea().palette());
    FakeSink sink;
    EXPECT_TRUE(draw->save_palette(sink));
    EXPECT_EQ(grey, *sink.palette);
}

TEST_F(DrawBufferTest, AttachSelectsTheFrameByNumber) {
    buffer->add_frame();
    buffer->set_frame(1);
    buffer->working_area()->fill(44);
    const int second = buffer->current_frame_number();
    draw->attach(buffer.get(), -1);
    EXPECT_EQ(0, buffer->current_frame_index());
    draw->attach(buffer.get(), second);
    EXPECT_EQ(1, buffer->current_frame_index());
    EXPECT_EQ(second, draw->frame_number());
    EXPECT_EQ(44, viewArea().get_pixel(0, 0));
}

using DrawBufferDeathTest = DrawBufferTest;

TEST_F(DrawBufferDeathTest, AttachNeedsABuffer) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(draw->attach(nullptr, -1), "Assertion failed: _buffer, file drawbuff, line");
}
