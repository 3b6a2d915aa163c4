#include "base/DrawArea.h"
#include "base/Error.h"
#include "base/draw/Brush.h"
#include "base/draw/DrawSettings.h"
#include "base/store/BufferSet.h"
#include "palette/ColorRange.h"
#include "palette/Palette.h"
#include "tests/tools/ToolFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace toolfixture;

namespace {

class PainterTest : public PainterFixture {};

// Renders its text as one pixel of colour 3 per character, 2 rows high; no font files.
class FakeTextMaker : public TextBrushMaker {
public:
    bool load_font(const char*) override { return font = true; }
    bool has_font() const override { return font; }
    std::unique_ptr<DrawArea> render() const override {
        const char* t = text();
        if (!font || !t || !*t) return nullptr;
        auto area = std::make_unique<DrawArea>(static_cast<int>(std::string(t).size()), 2);
        area->fill(3);
        return area;
    }
    bool font = false;
};

} // namespace

TEST_F(PainterTest, StartsWithFreehandColourOneAndAOnePixelBrush) {
    EXPECT_STREQ("Nonconnected Draw", p->tool_name());
    EXPECT_EQ(1, p->fg());
    EXPECT_EQ(0, p->bg());
    EXPECT_EQ(kModeColor, p->draw_mode());
    EXPECT_EQ(1, p->brush_width());
    EXPECT_EQ(1, p->brush_height());
    EXPECT_EQ(0, p->handle_x());
    EXPECT_EQ(1, p->settings().brush()->image()->get_pixel(0, 0));
    EXPECT_EQ(24, p->width());
    EXPECT_EQ(16, p->height());
    EXPECT_EQ(1, p->buffer_count());
    EXPECT_EQ(1, p->frame_count());

    // The undo buffer follows the preferences' "Use".
    prefs->setUndoBufferSize(7);
    prefs->use();
    EXPECT_EQ(7 * 1024, p->undo_buffer().limit());
}

TEST_F(PainterTest, ToolSelectionNamesEveryTool) {
    const std::pair<ToolKind, const char*> tools[] = {
        {ToolKind::ConnectedDraw, "Connected Draw"},
        {ToolKind::Freehand, "Nonconnected Draw"},
        {ToolKind::Line, "Line"},
        {ToolKind::Rectangle, "Rectangle"},
        {ToolKind::Circle, "Circle"},
        {ToolKind::FilledCircle, "Filled circle"},
        {ToolKind::FilledRectangle, "Filled rectangle"},
        {ToolKind::FilledArea, "Filled area"},
        {ToolKind::FloodFill, "Floodfill"},
        {ToolKind::PickColor, "Pick color"},
        {ToolKind::BrushRectangle, "Get brushrectangle"},
        {ToolKind::BrushArea, "Get brusharea"},
        {ToolKind::Curve, "Curve"},
    };
    for (const auto& [kind, name] : tools) {
        p->select_tool(kind);
        EXPECT_STREQ(name, p->tool_name());
        EXPECT_EQ(kind, p->tool_kind());
        ASSERT_NE(nullptr, p->tool());
    }
}

TEST_F(PainterTest, PrimaryFlagIsOnBetweenEvents) {
    p->right_down(2, 2);
    EXPECT_EQ(1, p->settings().primary);
    p->up_or_move(2, 2);
    EXPECT_EQ(1, p->settings().primary);
    p->left_down(3, 3);
    EXPECT_EQ(1, p->settings().primary);
}

TEST_F(PainterTest, ModesAndStylesRefuseUnknownValues) {
    for (int mode : {0, 1, 2, 3, 4, 5, 6, 8}) {
        p->set_draw_mode(mode);
        EXPECT_EQ(mode, p->draw_mode());
    }
    for (int bad : {7, 9, -1, 255}) {
        p->set_draw_mode(bad);
        EXPECT_EQ(8, p->draw_mode());
    }
    p->set_fill_style(2);
    p->set_fill_style(3);
    EXPECT_EQ(2, p->fill_style());
    p->replace_on();
    EXPECT_EQ(1, p->replace());
    p->replace_off();
    EXPECT_EQ(0, p->replace());
}

TEST_F(PainterTest, BuiltInBrushes) {
    struct Case {
        bool round;
        int a, b;
        int width, height, hx, hy;
    } cases[] = {
        {true, 1, 0, 1, 1, 0, 0},  {true, 2, 0, 3, 3, 1, 1},  {true, 8, 0, 15, 15, 7, 7},
        {false, 4, 2, 4, 2, 2, 1}, {false, 1, 1, 1, 1, 0, 0}, {false, 19, 19, 19, 19, 9, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.round ? "round " : "square ") << c.a << "," << c.b);
        if (c.round)
            p->round_brush(c.a);
        else
            p->square_brush(c.a, c.b);
        EXPECT_EQ(c.width, p->brush_width());
        EXPECT_EQ(c.height, p->brush_height());
        EXPECT_EQ(c.hx, p->handle_x());
        EXPECT_EQ(c.hy, p->handle_y());
    }
}

TEST_F(PainterTest, RoundBrushNeedsARadius) {
    EXPECT_DEATH(p->round_brush(0), "Assertion failed: radius>=1, file painter");
    EXPECT_DEATH(p->square_brush(0, 3), "Assertion failed: width>=1 && height>=1, file painter");
}

TEST_F(PainterTest, TransformsWorkOnTheBaseAndRestore) {
    p->square_brush(3, 2);
    p->scale_brush(8192, 4096);
    EXPECT_EQ(6, p->brush_width());
    p->scale_brush(8192, 4096); // the matrix accumulates: 4 times the base
    EXPECT_EQ(12, p->brush_width());
    p->restore_brush();
    EXPECT_EQ(3, p->brush_width());
    EXPECT_EQ(2, p->brush_height());
    p->rotate_brush_90();
    EXPECT_EQ(2, p->brush_width());
    EXPECT_EQ(3, p->brush_height());

    p->set_handle_x(-1);
    p->set_handle_y(5);
    EXPECT_EQ(-1, p->handle_x());
    EXPECT_EQ(5, p->handle_y());
}

TEST_F(PainterTest, BrushStoreExchangesWithTheCurrentBrush) {
    EXPECT_EQ(nullptr, p->stored_brush(0));
    p->round_brush(3);
    p->exchange_brush(0); // empty slot: stores a copy, the brush stays
    ASSERT_NE(nullptr, p->stored_brush(0));
    EXPECT_EQ(5, p->stored_brush(0)->Width());
    EXPECT_EQ(5, p->brush_width());

    p->square_brush(2, 2);
    p->exchange_brush(0); // filled slot: swaps
    EXPECT_EQ(5, p->brush_width());
    EXPECT_EQ(2, p->stored_brush(0)->Width());
    // The brush from the slot is the transforms' base.
    p->scale_brush(8192, 8192);
    EXPECT_EQ(10, p->brush_width());
    p->exchange_brush(6); // no such slot
    EXPECT_EQ(10, p->brush_width());
}

TEST_F(PainterTest, TextBrushComesFromTheRenderedText) {
    p.reset();
    auto maker = std::make_unique<FakeTextMaker>();
    FakeTextMaker* fake = maker.get();
    p = std::make_unique<Painter>(std::move(maker));

    p->set_text("Tessil");
    p->make_text_brush(); // no font: nothing changes
    EXPECT_EQ(1, p->brush_width());
    EXPECT_FALSE(p->has_font());

    EXPECT_TRUE(p->load_font("any.fnt"));
    EXPECT_TRUE(fake->has_font());
    p->make_text_brush();
    EXPECT_EQ(6, p->brush_width());
    EXPECT_EQ(2, p->brush_height());
    EXPECT_EQ(3, p->handle_x());
    EXPECT_EQ(1, p->handle_y());
    p->scale_brush(4096, 8192);
    EXPECT_EQ(4, p->brush_height());
}

TEST_F(PainterTest, OwnTextMakerKeepsTheTextWithoutFonts) {
    p->set_text("abc");
    EXPECT_STREQ("abc", p->text_brush_maker().text());
    EXPECT_FALSE(p->load_font("any.fnt"));
    EXPECT_FALSE(p->has_font());
    p->make_text_brush();
    EXPECT_EQ(1, p->brush_width());
}

TEST_F(PainterTest, FrameArithmeticWraps) {
    p->add_frame();
    p->add_frame();
    p->add_frame();
    ASSERT_EQ(4, p->frame_count());

    p->go_to_frame(0);
    p->previous_frame();
    EXPECT_EQ(3, p->current_frame());
    p->next_frame();
    EXPECT_EQ(0, p->current_frame());
    p->next_frame();
    EXPECT_EQ(1, p->current_frame());
    p->go_to_frame(10);
    EXPECT_EQ(3, p->current_frame());
    p->go_to_frame(-2);
    EXPECT_EQ(0, p->current_frame());
}

TEST_F(PainterTest, BuffersAreAddedInTheBackgroundColour) {
    p->set_bg(4);
    p->add_buffer();
    EXPECT_EQ(2, p->buffer_count());
    EXPECT_EQ(1, p->current_buffer());
    EXPECT_EQ(4, working().get_pixel(0, 0));
    p->swap_buffer();
    EXPECT_EQ(0, p->current_buffer());
    EXPECT_EQ(0, working().get_pixel(0, 0));
    EXPECT_NE(nullptr, p->buffer_name(1));
    EXPECT_EQ(nullptr, p->buffer_name(2));

    p->square_brush(3, 5);
    p->add_buffer_from_brush();
    EXPECT_EQ(3, p->buffer_count());
    EXPECT_EQ(3, p->width());
    EXPECT_EQ(5, p->height());
    p->delete_buffer();
    EXPECT_EQ(2, p->buffer_count());
}

TEST_F(PainterTest, TooManyBuffersIsAnError) {
    while (p->buffer_count() < BufferSet::kMaxBuffers) p->add_buffer();
    try {
        p->add_buffer();
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_STREQ("Maximum number of buffers exceeded", e.text());
    }
    EXPECT_EQ(BufferSet::kMaxBuffers, p->buffer_count());
}

TEST_F(PainterTest, PaletteEditsReachTheScreenHook) {
    struct Shown {
        int first, count;
    };
    std::vector<Shown> shownEntries;
    p->set_screen_palette_hook([&](const Palette&, int first, int count) {
        shownEntries.push_back({first, count});
    });

    p->set_fg(9);
    p->set_red(10 * 1024);
    p->set_green(70000); // beyond 16 bits: clamped
    p->set_blue(0);
    EXPECT_EQ(10 * 1024, p->red());
    EXPECT_EQ(65535, p->green());
    EXPECT_EQ(0, p->blue());
    EXPECT_EQ(10 * 1024, p->palette()->colorAt(9).red());
    EXPECT_EQ(10 * 1024, view().palette()->colorAt(9).red());

    p->spread(20, 10);
    p->copy_colour(9, 40);
    EXPECT_EQ(p->palette()->colorAt(9), p->palette()->colorAt(40));
    p->exchange_entries(1, 2);
    const std::vector<std::pair<int, int>> expected = {{9, 1},  {9, 1}, {9, 1}, {10, 11},
                                                       {40, 1}, {1, 1}, {2, 1}};
    ASSERT_EQ(expected.size(), shownEntries.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(expected[i].first, shownEntries[i].first) << i;
        EXPECT_EQ(expected[i].second, shownEntries[i].count) << i;
    }
}

TEST_F(PainterTest, WholeFrameOperationsAreOneUndoStepWithoutPreviews) {
    p->round_brush(2);
    hover({5, 5}); // the brush preview shows in colour 1 under the pointer
    ASSERT_EQ(1, view().get_pixel(5, 5));
    p->replace_colour(0, 9);
    EXPECT_EQ(9, working().get_pixel(5, 5)); // the preview was not committed
    EXPECT_EQ(1, undoSteps());

    p->set_bg(6);
    p->clear();
    EXPECT_EQ(6, working().get_pixel(0, 0));
    p->exchange_colours(6, 2);
    EXPECT_EQ(2, working().get_pixel(23, 15));
    EXPECT_EQ(3, undoSteps());

    EXPECT_TRUE(p->undo());
    EXPECT_TRUE(p->undo());
    EXPECT_EQ(9, working().get_pixel(0, 0));
    EXPECT_TRUE(p->redo());
    EXPECT_EQ(6, working().get_pixel(0, 0));
    EXPECT_EQ(committed(), shown());
}

TEST_F(PainterTest, RangesOfTheCurrentBuffer) {
    p->select_range(5);
    EXPECT_EQ(5, p->range_number());
    EXPECT_EQ(&p->current_range(), p->settings().range);
    p->select_range(99);
    EXPECT_EQ(15, p->range_number());
}
