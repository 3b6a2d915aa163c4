// The picture view: zoom, magnified pixels, scrolling limits, the panel area
// and the mapping of pointer positions to picture coordinates.

#include "AppTestSupport.h"

#include "app/Toolbox.h"
#include "gui/WindowSystem.h"
#include "gui/panel/PanelStack.h"
#include "gui/panel/ToolWindow.h"

namespace {

const std::string kPointerAway = "move 790 590\nsteps 2\n";
const std::string kZoomIn = "key 0c\nsteps 2\n";  // +
const std::string kZoomOut = "key 35\nsteps 2\n"; // -

std::string repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

} // namespace

TEST_F(AppTest, ZoomStepsAndLimits) {
    run(kZoomOut);
    EXPECT_EQ(view->zoomFactor(), 256); // nothing below 1x
    run(repeat(kZoomIn, 4));
    EXPECT_EQ(view->zoomFactor(), 1280);
    run(repeat(kZoomIn, 40));
    EXPECT_EQ(view->zoomFactor(), 8192);
    run(repeat(kZoomOut, 31));
    EXPECT_EQ(view->zoomFactor(), 256);
}

TEST_F(AppTest, ZoomInKeepsTheCentreInPlace) {
    panelStack->closePanel(toolbox);
    view->setOffsetX(200, false);
    view->setOffsetY(150, false);
    int cx = 400, cy = 300; // the centre of the visible area (no panels)
    int px = view->pictureX(cx), py = view->pictureY(cy);
    view->zoomIn();
    EXPECT_EQ(view->offsetX(), 400 - 512 * (400 - 200) / 256);
    EXPECT_EQ(view->offsetY(), 300 - 512 * (300 - 150) / 256);
    EXPECT_EQ(view->pictureX(cx), px);
    EXPECT_EQ(view->pictureY(cy), py);
}

// From the start screen (the 320 x 200 picture at the top left) a step in and
// back out keeps the picture point under the centre within a pixel. (From 3x on
// the centre, below the picture, would leave less than 32 pixels of it in view.)
TEST_F(AppTest, ZoomFromTheStartScreenKeepsTheCentre) {
    const int cx = 400, cy = view->visibleHeight() / 2;
    const int px = view->pictureX(cx), py = view->pictureY(cy);
    for (const std::string* step : {&kZoomIn, &kZoomOut}) {
        run(*step);
        SCOPED_TRACE(view->zoomFactor());
        EXPECT_NEAR(view->pictureX(cx), px, 1);
        EXPECT_NEAR(view->pictureY(cy), py, 1);
    }
    EXPECT_EQ(view->zoomFactor(), 256);
}

TEST_F(AppTest, MagnifiedBlocksAtThreeTimes) {
    view->setZoom(768);
    view->setOffsetX(40, true);
    view->setOffsetY(30, true);
    run("key 20\nsteps 2\n" + std::string("move 56 52\nsteps 2\npress left\nsteps 2\n") +
        "release left\nsteps 2\n" + kPointerAway);
    ASSERT_EQ(picturePixel(5, 7), 31);
    EXPECT_EQ(picturePixel(4, 7) + picturePixel(6, 7) + picturePixel(5, 6), 0);
    for (int y = 21; y <= 23; ++y)
        for (int x = 15; x <= 17; ++x) EXPECT_EQ(screenPixel(40 + x, 30 + y), 31) << x << "," << y;
    for (auto [x, y] : {std::pair{14, 22}, {18, 22}, {16, 20}, {16, 24}})
        EXPECT_EQ(screenPixel(40 + x, 30 + y), 0) << x << "," << y;
}

TEST_F(AppTest, ScrollingStopsThirtyTwoPixelsFromTheEdge) {
    run(repeat("key 32\nsteps 2\n", 20) + kPointerAway); // m: the picture moves right
    EXPECT_EQ(view->offsetX(), 800 - 32);
    EXPECT_EQ(screenPixel(768, 10), 0); // picture column 0
    int backdrop = 0;                   // pen 2 of the pattern in the column left of it
    for (int y = 0; y < 8; ++y) backdrop += screenPixel(767, y) == screen->pen(2);
    EXPECT_EQ(backdrop, 7);
    run(repeat("key 31\nsteps 2\n", 30)); // n
    EXPECT_EQ(view->offsetX(), 32 - 320);
    run(repeat("key e0 50\nsteps 2\n", 20)); // Down arrow: offset y - 64
    EXPECT_EQ(view->offsetY(), 32 - 200);
    run(repeat("key e0 48\nsteps 2\n", 20)); // Up arrow
    EXPECT_EQ(view->offsetY(), 600 - 32);
}

TEST_F(AppTest, RowsUnderThePanelAreaAreNeverWritten) {
    panelStack->closePanel(toolbox);
    ToolWindow panel(screen, panelStack, 100, "Panel", false, 0, 0);
    panelStack->showPanel(&panel);
    ASSERT_EQ(panelStack->panelAreaHeight(), 100);
    ASSERT_EQ(view->visibleHeight(), 500);
    // With the panel closed behind the stack's back, its rows show only what was there.
    panel.close();
    run("move 400 10\nsteps 2\n"); // the pointer's save-under holds nothing of those rows
    WindowSystem& ws = windowSystem();
    for (int y = 500; y < 600; ++y) ws.fillScreen(0, y, 77, 800);
    painter->setFg(9);
    view->setZoom(768);   // 960 x 600 on the screen
    run(key("13", true) + // R: filled rectangle
        "move 0 0\nsteps 2\npress left\nsteps 2\nmove 790 599\nsteps 2\nrelease left\nsteps 2\n"
        "move 400 10\nsteps 2\n");
    view->refresh();
    ASSERT_EQ(picturePixel(3, 190), 9);
    EXPECT_EQ(screenPixel(10, 499), 9);
    for (int y = 500; y < 600; y += 7)
        for (int x = 0; x < 800; x += 13) ASSERT_EQ(screenPixel(x, y), 77) << x << "," << y;

    // With every panel hidden (space) the picture uses the whole height.
    panelStack->showPanel(&panel);
    run("key 39\nsteps 3\nmove 400 10\nsteps 2\n");
    EXPECT_EQ(panelStack->panelAreaHeight(), 0);
    EXPECT_EQ(screenPixel(10, 550), 9);
}

TEST_F(AppTest, PointerJustOutsideThePictureMapsToItsCorner) {
    view->setZoom(512);
    view->setOffsetX(100, false);
    view->setOffsetY(100, false);
    EXPECT_EQ(view->pictureX(99), 0);
    EXPECT_EQ(view->pictureY(99), 0);
    EXPECT_EQ(view->pictureX(102), 1);
    run("key 20\nsteps 2\nmove 99 99\nsteps 2\npress left\nsteps 2\nrelease left\nsteps 2\n" +
        kPointerAway);
    EXPECT_EQ(picturePixel(0, 0), 31);
    EXPECT_EQ(screenPixel(100, 100), 31);
    EXPECT_EQ(screenPixel(101, 101), 31);
}

TEST_F(AppTest, CrosshairPointerImage) {
    const GuiImage& image = PictureView::crosshair();
    ASSERT_EQ(image.pitch, 32);
    const int arm[14] = {10, 10, 8, 10, 8, 10, 8, 10, 10, 10, 10, 8, 8, 8};
    for (int i = 0; i < 14; ++i) {
        EXPECT_EQ(image.pixels[(13 - i) * 32 + 15], arm[i]); // up
        EXPECT_EQ(image.pixels[(17 + i) * 32 + 15], arm[i]); // down
        EXPECT_EQ(image.pixels[15 * 32 + 13 - i], arm[i]);   // left
        EXPECT_EQ(image.pixels[15 * 32 + 17 + i], arm[i]);   // right
    }
    int set = 0;
    for (int i = 0; i < 32 * 32; ++i) set += image.pixels[i] != 0;
    EXPECT_EQ(set, 56);
}

TEST_F(AppTest, EndUpdateWithoutBeginIsAnAssertion) {
    view->beginUpdate();
    view->endUpdate();
    EXPECT_EQ(view->beginCount(), 0);
    EXPECT_DEATH(view->endUpdate(), "Assertion failed: _begindraw>=0, file drawing");
}
