/*
 * Drives each painting tool through the painter the way the picture view does, and checks the
 * results as rows of characters: committed() reads the working area and shown() reads the view,
 * and the two must match once a gesture ends or is cancelled. Every leftDown or rightDown after
 * the first counts as a move with the button held, and upOrMove is the release, so a one-point
 * drag is a click. Tests built from tables of cases call reset() for each case, so each one starts
 * from a blank picture and an empty undo buffer.
 */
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
    // Corners may come in any order; min and max make the outline inclusive on all four sides, so
    // (2,2)-(4,12) sets columns 2..4 on rows 2 and 12.
    const int x0 = std::min(a.x, b.x), x1 = std::max(a.x, b.x);
    const int y0 = std::min(a.y, b.y), y1 = std::max(a.y, b.y);
    for (int x = x0; x <= x1; ++x) rows[y0][x] = rows[y1][x] = '1';
    for (int y = y0; y <= y1; ++y) rows[y][x0] = rows[y][x1] = '1';
    return rows;
}

// Counts every pixel that is not shown as '.', that is, every nonzero value.
int countSet(const Rows& rows) {
    int n = 0;
    for (const std::string& row : rows)
        for (char c : row) n += c != '.';
    return n;
}

} // namespace

TEST_F(ToolTest, LineClickCommitsOneStamp) {
    p->selectLine();
    // The press and release at 5,5 stamp one pixel in colour 1.
    drag({{5, 5}});
    Rows expected = blank(24, 16);
    expected[5][5] = '1';
    EXPECT_EQ(expected, committed());
    EXPECT_EQ(committed(), shown());
    EXPECT_EQ(1, undoSteps());

    // With a round brush the stamp is the brush: a plus sign.
    p->roundBrush(2);
    // The plus sign is centred on 12,8: the point and its four neighbours. The earlier stamp at
    // 5,5 stays.
    drag({{12, 8}});
    expected[7][12] = expected[9][12] = '1';
    expected[8][11] = expected[8][12] = expected[8][13] = '1';
    EXPECT_EQ(expected, committed());
    EXPECT_EQ(2, undoSteps());
}

TEST_F(ToolTest, RectangleRubberBandLeavesNoTrace) {
    p->selectRectangle();
    p->leftDown(2, 2);
    // Each further held press replaces the band, so the shown rows hold only the rectangle to
    // 4,12.
    p->leftDown(20, 13);
    p->leftDown(4, 12);
    // Only the latest band shows, and nothing is committed yet.
    EXPECT_EQ(rectangleRows(24, 16, {2, 2}, {4, 12}), shown());
    EXPECT_EQ(blank(24, 16), committed());
    EXPECT_EQ(0, undoSteps());

    // The release commits the band at the last position, and the painter drops its preview level
    // back to none.
    p->leftDown(9, 6);
    p->upOrMove(9, 6);
    EXPECT_EQ(rectangleRows(24, 16, {2, 2}, {9, 6}), committed());
    EXPECT_EQ(committed(), shown());
    EXPECT_EQ(1, undoSteps());
    EXPECT_EQ(PreviewLevel::kNone, p->settings().previewLevel);
}

TEST_F(ToolTest, RubberBandsUsePreviewLevelTwo) {
    // Range mode with an empty range changes nothing, but the band is drawn as Color.
    p->setDrawMode(DrawMode::kRange);
    p->selectLine();
    p->leftDown(2, 2);
    p->leftDown(10, 2);
    // The 9 pixels are columns 2..10 of row 2, shown even though range mode changes nothing in the
    // picture.
    EXPECT_EQ(9, countSet(shown()));
    p->upOrMove(10, 2);
    EXPECT_EQ(blank(24, 16), committed());
    EXPECT_EQ(committed(), shown());

    // A brush larger than max_brush_size both ways is drawn as single points while dragging;
    // the release draws with the real brush.
    p->setDrawMode(DrawMode::kColor);
    p->squareBrush(12, 12);
    p->leftDown(5, 8);
    p->leftDown(15, 8);
    // With the oversized brush the band is a one-pixel line over columns 5..15, which is 11
    // pixels.
    EXPECT_EQ(11, countSet(shown()));
    p->upOrMove(15, 8);
    // After clipping at column 0, 21 columns remain across 12 rows.
    EXPECT_EQ(21 * 12, countSet(committed())); // columns -1..20 clipped, rows 2..13
}

TEST_F(ToolTest, PressesAndMovesWithoutPreviewLeaveWorkingClean) {
    // The brush preview follows the pointer while no button is held, in the view only.
    p->roundBrush(2);
    hover({6, 6});
    // A round brush of 2 shows as five pixels. Moving to 10,6 erases the old preview before
    // drawing the new one, so the count stays 5.
    EXPECT_EQ(5, countSet(shown()));
    hover({10, 6});
    EXPECT_EQ(5, countSet(shown()));
    EXPECT_EQ(blank(24, 16), committed());
    // A stroke hides the preview first, so it is not committed with the stroke.
    drag({{10, 10}});
    // The count is five, not ten: the hover preview at 10,6 is not committed with the stroke.
    EXPECT_EQ(5, countSet(committed()));
}

TEST_F(ToolTest, FreehandLeavesGapsConnectedDrawDoesNot) {
    struct Case {
        ToolKind kind;
        int pixels;
    } cases[] = {{ToolKind::kFreehand, 2}, {ToolKind::kConnectedDraw, 11}};
    for (const Case& c : cases) {
        SCOPED_TRACE(Painter::toolName(c.kind));
        reset();
        p->selectTool(c.kind);
        // The two events are 10 columns apart. Freehand stamps only the two event points, while
        // connected draw joins them through columns 2..12, which is 11 pixels.
        drag({{2, 2}, {12, 2}});
        EXPECT_EQ(c.pixels, countSet(committed()));
        EXPECT_EQ(committed(), shown());
        EXPECT_EQ(1, undoSteps());
    }
}

TEST_F(ToolTest, RightButtonStrokePaintsBackgroundPreviewUsesForeground) {
    p->setFg(1);
    p->setBg(5);
    // The right button paints with background 5, and the painter's primary setting is true again
    // after the release.
    drag({{3, 3}, {4, 3}}, true);
    EXPECT_EQ(5, working().getPixel(3, 3));
    EXPECT_EQ(5, working().getPixel(4, 3));
    EXPECT_TRUE(p->settings().primary);

    hover({10, 10});
    // The hover preview after the stroke draws in the foreground colour, on the view only.
    EXPECT_EQ(1, view().getPixel(10, 10));
    EXPECT_EQ(0, working().getPixel(10, 10));
    EXPECT_EQ(1, undoSteps());
}

TEST_F(ToolTest, CircleCentredOnPressWithRadiiToPointer) {
    // SetUp writes width_ and height_ into the configuration, so the reset() that follows gives an
    // 80 x 80 picture.
    width_ = height_ = 80;
    reset();
    p->selectCircle();
    // Centre 50,50 and pointer 40,70 give radii of 10 across and 20 down, so the outline's bounds
    // are columns 40..60 and rows 30..70.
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
        EXPECT_EQ(1, working().getPixel(q)) << q;
    // Only the outline is drawn, so the centre stays 0.
    EXPECT_EQ(0, working().getPixel(50, 50));
    EXPECT_EQ(1, undoSteps());
}

TEST_F(ToolTest, FloodFillPressWithDragFillsOnce) {
    fillRect(0, 0, 12, 16, 3);
    p->selectFloodFill();
    // The press fills the colour-3 left half with colour 1; the held moves onto the right half
    // fill nothing more.
    drag({{2, 2}, {15, 5}, {18, 9}});
    for (int y = 0; y < 16; ++y) {
        EXPECT_EQ(std::string(12, '1') + std::string(12, '.'), committed()[y]);
    }
    EXPECT_EQ(1, undoSteps());
    // A separate click in the 0 region fills the right half, which makes every row all '1' and
    // adds a second undo step.
    drag({{15, 5}});
    EXPECT_EQ(std::string(24, '1'), committed()[0]);
    EXPECT_EQ(2, undoSteps());
}

TEST_F(ToolTest, FilledAreaFillsTheTracedPolygon) {
    p->selectFilledArea();
    p->leftDown(2, 2);
    p->leftDown(14, 2);
    // Three presses trace a right triangle whose right angle is at 14,2.
    p->leftDown(14, 12);
    // The outline shows in the view only.
    EXPECT_NE(blank(24, 16), shown());
    EXPECT_EQ(blank(24, 16), committed());

    p->upOrMove(14, 12);
    EXPECT_EQ(committed(), shown());
    EXPECT_EQ(1, undoSteps());
    // 12,4 lies above the hypotenuse from 2,2 to 14,12, which passes near row 10 at column 12, so
    // it is inside. 4,10 lies below it, and 20,4 lies beyond column 14.
    EXPECT_EQ(1, working().getPixel(12, 4)); // inside the triangle
    EXPECT_EQ(0, working().getPixel(4, 10)); // outside it
    EXPECT_EQ(0, working().getPixel(20, 4));
}

TEST_F(ToolTest, CurveIsDraggedBentAndClicked) {
    p->selectCurve();
    // The cast relies on selectCurve having just made a CurveTool the current tool.
    auto* curve = static_cast<CurveTool*>(p->tool());
    p->leftDown(2, 10);
    p->leftDown(20, 10);
    // While the button is held the tool stretches the chord. The release at 20,10 switches it to
    // bending, and hovering then bends the preview without committing.
    EXPECT_EQ(CurveTool::kChord, curve->state());
    p->upOrMove(20, 10);
    EXPECT_EQ(CurveTool::kBending, curve->state());
    hover({11, 2});
    EXPECT_EQ(blank(24, 16), committed());
    EXPECT_NE(committed(), shown());

    // The click at the bend point ends the curve, commits it as one step and returns the tool to
    // idle.
    p->leftDown(11, 2);
    p->upOrMove(11, 2);
    EXPECT_EQ(CurveTool::kIdle, curve->state());
    EXPECT_EQ(committed(), shown());
    EXPECT_EQ(1, undoSteps());
    EXPECT_EQ(1, working().getPixel(2, 10));
    // The curve bends up to the pointer's row.
    const Rows rows = committed();
    // The curve reaches row 2, the pointer's row, but row 1 stays empty.
    EXPECT_NE(std::string::npos, rows[2].find('1'));
    EXPECT_EQ(std::string(24, '.'), rows[1]);
}

TEST_F(ToolTest, PickColorRightButtonSetsBackgroundThenFreehandTakesOver) {
    put(3, 3, 7);
    p->selectPickColor();
    // The picker handles the press, returning 0, and puts colour 7 into the background while the
    // foreground stays 1.
    EXPECT_EQ(0, p->rightDown(3, 3));
    EXPECT_EQ(7, p->bg());
    EXPECT_EQ(1, p->fg());
    // The release already reaches the freehand tool.
    EXPECT_EQ(1, p->upOrMove(3, 3));
    EXPECT_STREQ("Nonconnected Draw", p->toolName());
    EXPECT_EQ(0, undoSteps());
}

TEST_F(ToolTest, PickColorThenHeldButtonDrawsWithFreehand) {
    put(3, 3, 7);
    p->selectPickColor();
    // A left press picks into the foreground; the next held press already draws in colour 7 with
    // freehand.
    EXPECT_EQ(0, p->leftDown(3, 3));
    EXPECT_EQ(7, p->fg());
    EXPECT_EQ(1, p->leftDown(6, 6));
    p->upOrMove(6, 6);
    EXPECT_EQ(7, working().getPixel(6, 6));
    EXPECT_EQ(1, undoSteps());
}

TEST_F(ToolTest, PickColorBesideThePictureWaitsForAnotherPress) {
    p->selectPickColor();
    // Column 30 lies beside the 24-wide picture, so nothing is picked and the picker stays current
    // and unfinished.
    p->leftDown(30, 3);
    p->upOrMove(30, 3);
    EXPECT_EQ(1, p->fg());
    EXPECT_FALSE(p->tool()->finished());
    EXPECT_STREQ("Pick color", p->toolName());
}

class GrabTest : public PainterFixture {
protected:
    GrabTest() : PainterFixture(24, 24) {}
};

TEST_F(GrabTest, RectangleGrabTakesBothCorners) {
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 24; ++x) put(x, y, 1 + (x + y) % 30);
    const Rows before = committed();
    p->selectBrushRectangle();
    // The grab runs from the press at 10,10 to the release at 5,20: columns 5..10 and rows 10..20,
    // so 6 x 11, with the handle at half of each, 3 and 5.
    drag({{10, 10}, {7, 15}, {5, 20}});
    const Brush* brush = p->settings().brush();
    ASSERT_NE(nullptr, brush);
    EXPECT_EQ(6, brush->width());
    EXPECT_EQ(11, brush->height());
    EXPECT_EQ(3, brush->handleX());
    EXPECT_EQ(5, brush->handleY());
    EXPECT_EQ(working().getPixel(5, 10), brush->image()->getPixel(0, 0));
    EXPECT_EQ(working().getPixel(10, 20), brush->image()->getPixel(5, 10));
    // A left-button grab copies only: the picture and the undo count stay unchanged.
    EXPECT_EQ(before, committed());
    EXPECT_EQ(0, undoSteps());
    EXPECT_TRUE(p->tool()->finished());
    // Cancel brings the view back into line with the working area.
    p->cancel();
    EXPECT_EQ(committed(), shown());
    // The next event goes to freehand drawing.
    EXPECT_EQ(1, p->upOrMove(1, 1));
}

TEST_F(GrabTest, RightButtonGrabCutsInBackgroundAsOneUndoStep) {
    fillRect(4, 4, 6, 5, 9);
    p->selectBrushRectangle();
    // Columns and rows 3..12 give a 10-wide brush, and its (1,1) is picture (4,4), inside the
    // block of 9s.
    drag({{3, 3}, {12, 12}}, true);
    const Brush* brush = p->settings().brush();
    ASSERT_NE(nullptr, brush);
    EXPECT_EQ(10, brush->width());
    EXPECT_EQ(9, brush->image()->getPixel(1, 1));
    // The right button cuts the grabbed block out in a single undo step, and undo puts the 9s
    // back.
    EXPECT_EQ(blank(24, 24), committed());
    EXPECT_EQ(1, undoSteps());
    p->cancel();
    EXPECT_EQ(committed(), shown());

    p->undo();
    EXPECT_EQ(9, working().getPixel(4, 4));
    EXPECT_EQ(9, working().getPixel(9, 8));
}

TEST_F(GrabTest, AreaGrabTakesWhatTheOutlineEncloses) {
    fillRect(4, 4, 4, 4, 6);
    put(20, 20, 6); // outside the outline
    p->selectBrushArea();
    // The outline's bounds 2..10 make a 9 x 9 brush with handle 4, and the block at 4..7 lands at
    // brush 2..5.
    drag({{2, 2}, {10, 2}, {10, 10}, {2, 10}}, true);
    const Brush* brush = p->settings().brush();
    ASSERT_NE(nullptr, brush);
    EXPECT_EQ(9, brush->width());
    EXPECT_EQ(9, brush->height());
    EXPECT_EQ(4, brush->handleX());
    EXPECT_EQ(6, brush->image()->getPixel(2, 2));
    // The mask holds 1 for enclosed pixels, while the bounding box's corner (0,0) holds 0.
    EXPECT_EQ(1, brush->mask()->getPixel(2, 2));
    EXPECT_EQ(0, brush->mask()->getPixel(0, 0));
    // The right button cut the enclosed pixels only.
    EXPECT_EQ(0, working().getPixel(5, 5));
    EXPECT_EQ(6, working().getPixel(20, 20));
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
    // Two presses with no release leave every tool mid-gesture, with something drawn only on the
    // view.
    auto dragging = [](Painter& pt) {
        pt.leftDown(3, 3);
        pt.leftDown(12, 9);
    };
    const Case cases[] = {
        {ToolKind::kFreehand, dragging},
        {ToolKind::kConnectedDraw, dragging},
        {ToolKind::kLine, dragging},
        {ToolKind::kRectangle, dragging},
        {ToolKind::kCircle, dragging},
        {ToolKind::kFilledRectangle, dragging},
        {ToolKind::kFilledCircle, dragging},
        {ToolKind::kFilledArea, dragging},
        {ToolKind::kBrushRectangle, dragging},
        {ToolKind::kBrushArea, dragging},
        {ToolKind::kCurve, dragging},
        {ToolKind::kCurve,
         [](Painter& pt) {
             // This gesture finishes the chord and leaves the curve bending toward 10,12.
             pt.leftDown(3, 3);
             pt.leftDown(20, 3);
             pt.upOrMove(20, 3);
             pt.upOrMove(10, 12);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Painter::toolName(c.kind));
        reset();
        p->selectTool(c.kind);
        c.gesture(*p);
        // Mid-gesture the view must differ from the picture; otherwise the check after switching
        // would prove nothing.
        EXPECT_NE(committed(), shown());
        // Choosing another tool cancels the gesture: the picture stays blank, the view is restored
        // and no undo step is added.
        p->selectTool(ToolKind::kLine);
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
        {ToolKind::kFreehand, 1, true},
        {ToolKind::kConnectedDraw, 1, true},
        {ToolKind::kLine, 1, true},
        {ToolKind::kRectangle, 1, true},
        {ToolKind::kCircle, 1, true},
        {ToolKind::kFilledRectangle, 1, true},
        {ToolKind::kFilledCircle, 1, true},
        {ToolKind::kFilledArea, 1, true},
        {ToolKind::kFloodFill, 1, true},
        {ToolKind::kPickColor, 1, false},
        {ToolKind::kBrushRectangle, 0, false},
        {ToolKind::kBrushArea, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Painter::toolName(c.kind));
        reset();
        p->selectTool(c.kind);
        // Five points are dragged with the left button, then cancel clears any brush preview left
        // after the last release.
        drag({{3, 3}, {8, 4}, {12, 9}, {5, 11}, {4, 12}});
        p->cancel();
        // Left-button grabs copy without a step. The picker picks 0 from the blank picture and
        // then draws an invisible freehand stroke, which is one step with no change.
        EXPECT_EQ(c.steps, undoSteps());
        EXPECT_EQ(c.changes, committed() != blank(24, 16));
        EXPECT_EQ(committed(), shown());
        EXPECT_EQ(PreviewLevel::kNone, p->settings().previewLevel);
        EXPECT_TRUE(p->settings().primary);
    }
}
