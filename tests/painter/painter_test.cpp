#include "base/DrawArea.h"
#include "base/Error.h"
#include "base/draw/Brush.h"
#include "base/draw/DrawSettings.h"
#include "base/store/BufferSet.h"
#include "base/store/PictureSource.h"
#include "palette/ColorRange.h"
#include "palette/Palette.h"
#include "tests/tools/ToolFixture.h"

#include <gtest/gtest.h>

#include <functional>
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

namespace {

// A picture file of 10 x 8 pixels of colour 9, or its palette.
class PictureOfNines : public PictureSource {
public:
    DrawArea* loadPicture() override {
        auto* area = new DrawArea(10, 8);
        area->fill(9);
        Palette palette(256);
        area->set_palette(&palette);
        return area;
    }
    Palette* loadPalette() override { return new Palette(256); }
    const char* name() const override { return "nines.pcx"; }
};

bool sameArea(const DrawArea& a, const DrawArea& b) {
    if (a.Width() != b.Width() || a.Height() != b.Height()) return false;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            if (a.get_pixel(x, y) != b.get_pixel(x, y)) return false;
    return true;
}

} // namespace

// Whatever gesture a tool is in the middle of, an operation that gives the view a new picture
// leaves the view showing the picture and nothing else, and finishing the gesture afterwards
// commits nothing of it.
TEST_F(PainterTest, OperationsAfterAHalfFinishedGestureLeaveNoTrace) {
    const std::pair<const char*, std::function<void(Painter&)>> operations[] = {
        {"next frame", [](Painter& q) { q.next_frame(); }},
        {"previous frame", [](Painter& q) { q.previous_frame(); }},
        {"go to frame", [](Painter& q) { q.go_to_frame(1); }},
        {"add frame", [](Painter& q) { q.add_frame(); }},
        {"delete frame", [](Painter& q) { q.delete_frame(); }},
        {"go to buffer", [](Painter& q) { q.go_to_buffer(1); }},
        {"swap buffer", [](Painter& q) { q.swap_buffer(); }},
        {"add buffer", [](Painter& q) { q.add_buffer(); }},
        {"buffer from brush", [](Painter& q) { q.add_buffer_from_brush(); }},
        {"delete buffer", [](Painter& q) { q.delete_buffer(); }},
        {"resize", [](Painter& q) { q.resize(20, 12, 0); }},
        {"copy colour", [](Painter& q) { q.copy_colour(3, 4); }},
        {"spread", [](Painter& q) { q.spread(10, 20); }},
        {"exchange entries", [](Painter& q) { q.exchange_entries(3, 4); }},
        {"load picture", [](Painter& q) {
             PictureOfNines file;
             q.load_picture(file);
         }},
        {"load palette", [](Painter& q) {
             PictureOfNines file;
             q.load_palette(file);
         }},
        {"clear", [](Painter& q) { q.clear(); }},
        {"undo", [](Painter& q) { q.undo(); }},
        {"redo", [](Painter& q) { q.redo(); }},
        {"replace colour", [](Painter& q) { q.replace_colour(0, 6); }},
        {"exchange colours", [](Painter& q) { q.exchange_colours(0, 7); }},
    };
    for (int k = 0; k <= static_cast<int>(ToolKind::Curve); ++k) {
        const auto kind = static_cast<ToolKind>(k);
        for (bool right : {false, true}) {
            for (const auto& [name, operation] : operations) {
                SCOPED_TRACE(std::string(Painter::tool_name(kind)) + (right ? ", right: " : ", left: ") +
                             name);
                reset();
                // Two buffers, the first with two frames (but for resizing) and a stroke to undo; a 3 x 3 brush.
                fillRect(2, 2, 8, 6, 7);
                p->add_buffer();
                p->go_to_buffer(0);
                if (std::string(name) != "resize") p->add_frame(); // resizing takes one frame
                p->select_freehand();
                drag({{1, 12}, {6, 12}});
                p->square_brush(3, 3);
                p->set_fg(5);
                p->select_tool(kind);

                auto down = [&](int x, int y) { right ? p->right_down(x, y) : p->left_down(x, y); };
                down(3, 3);
                down(12, 9);
                if (kind == ToolKind::Curve) {
                    p->up_or_move(12, 9); // the chord is laid: now bending
                    p->up_or_move(8, 2);
                }
                operation(*p);
                EXPECT_TRUE(sameArea(view(), working()));

                // The button comes up somewhere else; the previews that may follow are removed.
                const DrawArea after(working());
                p->up_or_move(14, 10);
                p->cancel();
                EXPECT_TRUE(sameArea(view(), working()));
                EXPECT_TRUE(sameArea(working(), after));
            }
        }
    }
}

// A rubber band drawn with a brush larger than the preferences' limit sets single pixels at
// the shape's points; with the handle far outside the brush those pixels still lie inside
// the rectangle the next preview restores.
TEST_F(PainterTest, RubberBandOfALargeBrushWithItsHandleOutsideLeavesNoTrace) {
    prefs->setMaxBrushSize(2);
    prefs->use();
    p->square_brush(4, 4);
    p->set_handle_x(-3);
    p->set_handle_y(7);
    for (ToolKind kind : {ToolKind::Line, ToolKind::Rectangle, ToolKind::Circle}) {
        SCOPED_TRACE(Painter::tool_name(kind));
        p->select_tool(kind);
        p->left_down(10, 8);
        p->left_down(16, 12);
        p->left_down(12, 9);
        p->cancel();
        EXPECT_EQ(shown(), committed());
    }
}
