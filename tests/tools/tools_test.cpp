#include "ToolFixture.h"
#include "base/draw/Brush.h"
#include "base/draw/DrawSettings.h"
#include "base/tools/CurveTool.h"
#include "base/tools/Tool.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

using namespace toolfixture;

namespace {

class ToolTest : public PainterFixture {};

// The outline of the rectangle with corners a and b in colour '1'.
Rows rectangleRows(int w, int h, Point a, Point b) {
    Rows rows = blank(w, h);
    const int x0 = std::min(a.x, b.x), x1 = std::max(a.x, b.x);
    const int y0 = std::min(a.y, b.y), y1 = std::max(a.y, b.y);
    for (int x = x0; x <= x1; ++x) rows[y0][x] = rows[y1][x] = '1';
    for (int y = y0; y <= y1; ++y) rows[y][x0] = rows[y][x1] = '1';
    return rows;
}

int countSet(const Rows& rows) {
    int n = 0;
    for (const std::string& row : rows)
        for (char c : row) n += c != '.';
    return n;
}

} // namespace

TEST_F(ToolTest, LineClickCommitsOneStamp) {
    p->select_line();
    drag({{5, 5}});
    Rows expected = blank(24, 16);
    expected[5][5] = '1';
    EXPECT_EQ(expected, committed());
    EXPECT_EQ(committed(), shown());
    EXPECT_EQ(1, undoSteps());

    // With a round brush the stamp is the brush: a plus sign.
    p->round_brush(2);
    drag({{12, 8}});
    expected[7][12] = expected[9][12] = '1';
    expected[8][11] = expected[8][12] = expected[8][13] = '1';
    EXPECT_EQ(expected, committed());
    EXPECT_EQ(2, undoSteps());
}

TEST_F(ToolTest, RectangleRubberBandLeavesNoTrace) {
    p->select_rectangle();
    p->left_down(2, 2);
    p->left_down(20, 13);
    p->left_down(4, 12);
    // Only the latest band shows, and nothing is committed yet.
    EXPECT_EQ(rectangleRows(24, 16, {2, 2}, {4, 12}), shown());
    EXPECT_EQ(blank(24, 16), committed());
    EXPECT_EQ(0, undoSteps());

    p->left_down(9, 6);
    p->up_or_move(9, 6);
    EXPECT_EQ(rectangleRows(24, 16, {2, 2}, {9, 6}), committed());
    EXPECT_EQ(committed(), shown());
    EXPECT_EQ(1, undoSteps());
    EXPECT_EQ(kPreviewNone, p->settings().preview_level);
}

TEST_F(ToolTest, RubberBandsUsePreviewLevelTwo) {
    // Range mode with an empty range changes nothing, but the band is drawn as Color.
    p->set_draw_mode(kModeRange);
    p->select_line();
    p->left_down(2, 2);
    p->left_down(10, 2);
    EXPECT_EQ(9, countSet(shown()));
    p->up_or_move(10, 2);
    EXPECT_EQ(blank(24, 16), committed());
    EXPECT_EQ(committed(), shown());

    // A brush larger than max_brush_size both ways is drawn as single points while dragging;
    // the release draws with the real brush.
    p->set_draw_mode(kModeColor);
    p->square_brush(12, 12);
    p->left_down(5, 8);
    p->left_down(15, 8);
    EXPECT_EQ(11, countSet(shown()));
    p->up_or_move(15, 8);
    EXPECT_EQ(21 * 12, countSet(committed())); // columns -1..20 clipped, rows 2..13
}

TEST_F(ToolTest, PressesAndMovesWithoutPreviewLeaveWorkingClean) {
    // The brush preview follows the pointer while no button is held, in the view only.
    p->round_brush(2);
    hover({6, 6});
    EXPECT_EQ(5, countSet(shown()));
    hover({10, 6});
    EXPECT_EQ(5, countSet(shown()));
    EXPECT_EQ(blank(24, 16), committed());
    // A stroke hides the preview first, so it is not committed with the stroke.
    drag({{10, 10}});
    EXPECT_EQ(5, countSet(committed()));
}

TEST_F(ToolTest, FreehandLeavesGapsConnectedDrawDoesNot) {
    struct Case {
        ToolKind kind;
        int pixels;
    } cases[] = {{ToolKind::Freehand, 2}, {ToolKind::ConnectedDraw, 11}};
    for (const Case& c : cases) {
        SCOPED_TRACE(Painter::tool_name(c.kind));
        reset();
        p->select_tool(c.kind);
        drag({{2, 2}, {12, 2}});
        EXPECT_EQ(c.pixels, countSet(committed()));
        EXPECT_EQ(committed(), shown());
        EXPECT_EQ(1, undoSteps());
    }
}

TEST_F(ToolTest, RightButtonStrokePaintsBackgroundPreviewUsesForeground) {
    p->set_fg(1);
    p->set_bg(5);
    drag({{3, 3}, {4, 3}}, true);
    EXPECT_EQ(5, working().get_pixel(3, 3));
    EXPECT_EQ(5, working().get_pixel(4, 3));
    EXPECT_EQ(1, p->settings().primary);

    hover({10, 10});
    EXPECT_EQ(1, view().get_pixel(10, 10));
    EXPECT_EQ(0, working().get_pixel(10, 10));
    EXPECT_EQ(1, undoSteps());
}

TEST_F(ToolTest, CircleCentredOnPressWithRadiiToPointer) {
    width_ = height_ = 80;
    reset();
    p->select_circle();
    drag({{50, 50}, {40, 70}});
    const Rows rows = committed();
    int left = 80, right = -1, top = 80, bottom = -1;
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 80; ++x)
            if (rows[y][x] != '.') {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    EXPECT_EQ(40, left);
    EXPECT_EQ(60, right);
    EXPECT_EQ(30, top);
    EXPECT_EQ(70, bottom);
    for (Point q : {Point{40, 50}, Point{60, 50}, Point{50, 30}, Point{50, 70}})
        EXPECT_EQ(1, working().get_pixel(q)) << q;
    EXPECT_EQ(0, working().get_pixel(50, 50));
    EXPECT_EQ(1, undoSteps());
}

TEST_F(ToolTest, FloodFillPressWithDragFillsOnce) {
    fillRect(0, 0, 12, 16, 3);
    p->select_flood_fill();
    drag({{2, 2}, {15, 5}, {18, 9}});
    for (int y = 0; y < 16; ++y) {
        EXPECT_EQ(std::string(12, '1') + std::string(12, '.'), committed()[y]);
    }
    EXPECT_EQ(1, undoSteps());
    drag({{15, 5}});
    EXPECT_EQ(std::string(24, '1'), committed()[0]);
    EXPECT_EQ(2, undoSteps());
}

TEST_F(ToolTest, FilledAreaFillsTheTracedPolygon) {
    p->select_filled_area();
    p->left_down(2, 2);
    p->left_down(14, 2);
    p->left_down(14, 12);
    // The outline shows in the view only.
    EXPECT_NE(blank(24, 16), shown());
    EXPECT_EQ(blank(24, 16), committed());

    p->up_or_move(14, 12);
    EXPECT_EQ(committed(), shown());
    EXPECT_EQ(1, undoSteps());
    EXPECT_EQ(1, working().get_pixel(12, 4)); // inside the triangle
    EXPECT_EQ(0, working().get_pixel(4, 10)); // outside it
    EXPECT_EQ(0, working().get_pixel(20, 4));
}

TEST_F(ToolTest, CurveIsDraggedBentAndClicked) {
    p->select_curve();
    auto* curve = static_cast<CurveTool*>(p->tool());
    p->left_down(2, 10);
    p->left_down(20, 10);
    EXPECT_EQ(CurveTool::kChord, curve->state());
    p->up_or_move(20, 10);
    EXPECT_EQ(CurveTool::kBending, curve->state());
    hover({11, 2});
    EXPECT_EQ(blank(24, 16), committed());
    EXPECT_NE(committed(), shown());

    p->left_down(11, 2);
    p->up_or_move(11, 2);
    EXPECT_EQ(CurveTool::kIdle, curve->state());
    EXPECT_EQ(committed(), shown());
    EXPECT_EQ(1, undoSteps());
    EXPECT_EQ(1, working().get_pixel(2, 10));
    // The curve bends up to the pointer's row.
    const Rows rows = committed();
    EXPECT_NE(std::string::npos, rows[2].find('1'));
    EXPECT_EQ(std::string(24, '.'), rows[1]);
}

TEST_F(ToolTest, PickColorRightButtonSetsBackgroundThenFreehandTakesOver) {
    put(3, 3, 7);
    p->select_pick_color();
    EXPECT_EQ(0, p->right_down(3, 3));
    EXPECT_EQ(7, p->bg());
    EXPECT_EQ(1, p->fg());
    // The release already reaches the freehand tool.
    EXPECT_EQ(1, p->up_or_move(3, 3));
    EXPECT_STREQ("Nonconnected Draw", p->tool_name());
    EXPECT_EQ(0, undoSteps());
}

TEST_F(ToolTest, PickColorThenHeldButtonDrawsWithFreehand) {
    put(3, 3, 7);
    p->select_pick_color();
    EXPECT_EQ(0, p->left_down(3, 3));
    EXPECT_EQ(7, p->fg());
    EXPECT_EQ(1, p->left_down(6, 6));
    p->up_or_move(6, 6);
    EXPECT_EQ(7, working().get_pixel(6, 6));
    EXPECT_EQ(1, undoSteps());
}

TEST_F(ToolTest, PickColorBesideThePictureWaitsForAnotherPress) {
    p->select_pick_color();
    p->left_down(30, 3);
    p->up_or_move(30, 3);
    EXPECT_EQ(1, p->fg());
    EXPECT_FALSE(p->tool()->finished());
    EXPECT_STREQ("Pick color", p->tool_name());
}

class GrabTest : public PainterFixture {
protected:
    GrabTest() : PainterFixture(24, 24) {}
};

TEST_F(GrabTest, RectangleGrabTakesBothCorners) {
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 24; ++x) put(x, y, 1 + (x + y) % 30);
    const Rows before = committed();
    p->select_brush_rectangle();
    drag({{10, 10}, {7, 15}, {5, 20}});
    const Brush* brush = p->settings().brush();
    ASSERT_NE(nullptr, brush);
    EXPECT_EQ(6, brush->width());
    EXPECT_EQ(11, brush->height());
    EXPECT_EQ(3, brush->handle_x());
    EXPECT_EQ(5, brush->handle_y());
    EXPECT_EQ(working().get_pixel(5, 10), brush->image()->get_pixel(0, 0));
    EXPECT_EQ(working().get_pixel(10, 20), brush->image()->get_pixel(5, 10));
    EXPECT_EQ(before, committed());
    EXPECT_EQ(0, undoSteps());
    EXPECT_TRUE(p->tool()->finished());
    p->cancel();
    EXPECT_EQ(committed(), shown());
    // The next event goes to freehand drawing.
    EXPECT_EQ(1, p->up_or_move(1, 1));
}

TEST_F(GrabTest, RightButtonGrabCutsInBackgroundAsOneUndoStep) {
    fillRect(4, 4, 6, 5, 9);
    p->select_brush_rectangle();
    drag({{3, 3}, {12, 12}}, true);
    const Brush* brush = p->settings().brush();
    ASSERT_NE(nullptr, brush);
    EXPECT_EQ(10, brush->width());
    EXPECT_EQ(9, brush->image()->get_pixel(1, 1));
    EXPECT_EQ(blank(24, 24), committed());
    EXPECT_EQ(1, undoSteps());
    p->cancel();
    EXPECT_EQ(committed(), shown());

    p->undo();
    EXPECT_EQ(9, working().get_pixel(4, 4));
    EXPECT_EQ(9, working().get_pixel(9, 8));
}

TEST_F(GrabTest, AreaGrabTakesWhatTheOutlineEncloses) {
    fillRect(4, 4, 4, 4, 6);
    put(20, 20, 6); // outside the outline
    p->select_brush_area();
    drag({{2, 2}, {10, 2}, {10, 10}, {2, 10}}, true);
    const Brush* brush = p->settings().brush();
    ASSERT_NE(nullptr, brush);
    EXPECT_EQ(9, brush->width());
    EXPECT_EQ(9, brush->height());
    EXPECT_EQ(4, brush->handle_x());
    EXPECT_EQ(6, brush->image()->get_pixel(2, 2));
    EXPECT_EQ(1, brush->mask()->get_pixel(2, 2));
    EXPECT_EQ(0, brush->mask()->get_pixel(0, 0));
    // The right button cut the enclosed pixels only.
    EXPECT_EQ(0, working().get_pixel(5, 5));
    EXPECT_EQ(6, working().get_pixel(20, 20));
    EXPECT_EQ(1, undoSteps());
    EXPECT_EQ(committed(), shown());
    EXPECT_TRUE(p->tool()->finished());
}

// Every tool, interrupted in the middle of its gesture by the choice of another tool, leaves
// the picture as it was, with no preview on the view and no undo step.
TEST_F(ToolTest, SwitchingToolsCancelsTheGesture) {
    struct Case {
        ToolKind kind;
        std::function<void(Painter&)> gesture;
    };
    auto dragging = [](Painter& pt) {
        pt.left_down(3, 3);
        pt.left_down(12, 9);
    };
    const Case cases[] = {
        {ToolKind::Freehand, dragging},
        {ToolKind::ConnectedDraw, dragging},
        {ToolKind::Line, dragging},
        {ToolKind::Rectangle, dragging},
        {ToolKind::Circle, dragging},
        {ToolKind::FilledRectangle, dragging},
        {ToolKind::FilledCircle, dragging},
        {ToolKind::FilledArea, dragging},
        {ToolKind::BrushRectangle, dragging},
        {ToolKind::BrushArea, dragging},
        {ToolKind::Curve, dragging},
        {ToolKind::Curve,
         [](Painter& pt) {
             pt.left_down(3, 3);
             pt.left_down(20, 3);
             pt.up_or_move(20, 3);
             pt.up_or_move(10, 12);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Painter::tool_name(c.kind));
        reset();
        p->select_tool(c.kind);
        c.gesture(*p);
        EXPECT_NE(committed(), shown());
        p->select_tool(ToolKind::Line);
        EXPECT_EQ(blank(24, 16), committed());
        EXPECT_EQ(committed(), shown());
        EXPECT_EQ(0, undoSteps());
    }
}

// Every gesture ends in exactly one commit (or none for the left-button grabs), leaves no
// preview behind and restores the settings it borrows. The colour picker finishes at the press
// (picking colour 0), so the rest of its drag is a freehand stroke in colour 0.
TEST_F(ToolTest, EveryGestureIsOneUndoStep) {
    struct Case {
        ToolKind kind;
        int steps;
        bool changes;
    } cases[] = {
        {ToolKind::Freehand, 1, true},
        {ToolKind::ConnectedDraw, 1, true},
        {ToolKind::Line, 1, true},
        {ToolKind::Rectangle, 1, true},
        {ToolKind::Circle, 1, true},
        {ToolKind::FilledRectangle, 1, true},
        {ToolKind::FilledCircle, 1, true},
        {ToolKind::FilledArea, 1, true},
        {ToolKind::FloodFill, 1, true},
        {ToolKind::PickColor, 1, false},
        {ToolKind::BrushRectangle, 0, false},
        {ToolKind::BrushArea, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Painter::tool_name(c.kind));
        reset();
        p->select_tool(c.kind);
        drag({{3, 3}, {8, 4}, {12, 9}, {5, 11}, {4, 12}});
        p->cancel();
        EXPECT_EQ(c.steps, undoSteps());
        EXPECT_EQ(c.changes, committed() != blank(24, 16));
        EXPECT_EQ(committed(), shown());
        EXPECT_EQ(kPreviewNone, p->settings().preview_level);
        EXPECT_EQ(1, p->settings().primary);
    }
}
