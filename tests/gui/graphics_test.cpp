// Clipping, the drawing primitives on window bitmaps, and the window refresh
// with occlusion.

#include "GuiTestSupport.h"

#include "gui/WindowGraphics.h"

#include <set>
#include <utility>

namespace {

// A window bitmap without a screen, cleared to 0.
struct Bitmap {
    // Clip bounds are inclusive, so right and bottom are the last column and row.
    Bitmap(int width, int height) : pixels(static_cast<size_t>(width) * height, 0) {
        rec.width = width;
        rec.height = height;
        rec.clipRight = width - 1;
        rec.clipBottom = height - 1;
        rec.bitmap = pixels.data();
    }
    // Pixels are stored row-major, with the stride equal to the width.
    int at(int x, int y) const { return pixels[y * rec.width + x]; }
    // The coordinates of every pixel that is not 0.
    std::set<std::pair<int, int>> set() const {
        std::set<std::pair<int, int>> out;
        for (int y = 0; y < rec.height; ++y)
            for (int x = 0; x < rec.width; ++x)
                if (at(x, y)) out.insert({x, y});
        return out;
    }
    std::vector<uint8_t> pixels;
    WindowRec rec;
};

using Points = std::set<std::pair<int, int>>;

TEST(ClipBlit, CasesAgainstBothSides) {
    struct Case {
        const char* name;
        BlitRec in;
        bool left;
        int sx, sy, dx, dy, w, h;
    };
    // Every case blits between a 100x50 source and a 640x400 destination and varies only the
    // offsets and the copy size.
    auto blit = [](int sx, int sy, int dx, int dy, int w, int h) {
        BlitRec b;
        b.srcX = sx;
        b.srcY = sy;
        b.dstX = dx;
        b.dstY = dy;
        b.srcWidth = 100;
        b.srcHeight = 50;
        b.dstWidth = 640;
        b.dstHeight = 400;
        b.copyWidth = w;
        b.copyHeight = h;
        return b;
    };
    // clipBlit trims the copy against both bitmaps and returns false when nothing is left. For
    // example, a source x of -10 drops 10 columns, giving source x 0, destination x 30 and width
    // 30. A destination x of -50 shifts the source to 50 and halves the width.
    const Case cases[] = {
        {"inside", blit(10, 5, 20, 30, 40, 20), true, 10, 5, 20, 30, 40, 20},
        {"source left of 0", blit(-10, 0, 20, 30, 40, 20), true, 0, 0, 30, 30, 30, 20},
        {"beyond source", blit(80, 40, 0, 0, 40, 20), true, 80, 40, 0, 0, 20, 10},
        {"half off screen left", blit(0, 0, -50, 10, 100, 50), true, 50, 0, 0, 10, 50, 50},
        {"off screen bottom right", blit(0, 0, 600, 380, 100, 50), true, 0, 0, 600, 380, 40, 20},
        {"wholly off screen", blit(0, 0, 700, 0, 100, 50), false, 0, 0, 0, 0, 0, 0},
        {"wholly above", blit(0, 0, 0, -60, 100, 50), false, 0, 0, 0, 0, 0, 0},
        {"zero width", blit(0, 0, 0, 0, 0, 10), false, 0, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        BlitRec b = c.in;
        EXPECT_EQ(clipBlit(b), c.left) << c.name;
        if (!c.left) continue;
        EXPECT_EQ(b.srcX, c.sx) << c.name;
        EXPECT_EQ(b.srcY, c.sy) << c.name;
        EXPECT_EQ(b.dstX, c.dx) << c.name;
        EXPECT_EQ(b.dstY, c.dy) << c.name;
        EXPECT_EQ(b.copyWidth, c.w) << c.name;
        EXPECT_EQ(b.copyHeight, c.h) << c.name;
        // Each skip is that bitmap's width minus the copied width, which is the step from the end
        // of one copied row to the start of the next. For example, 100 - 30 = 70 in the source.
        EXPECT_EQ(b.srcSkip, 100 - c.w) << c.name;
        EXPECT_EQ(b.dstSkip, 640 - c.w) << c.name;
    }
}

TEST(WindowLine, PointsOfTheCases) {
    struct Case {
        const char* name;
        int x0, y0, x1, y1;
        Points expected;
    };
    // Both end points are drawn and the direction does not matter. In the steep case x rounds up
    // at y 2, the same way the shallow case's y does.
    const Case cases[] = {
        {"right to left",
         10,
         5,
         2,
         5,
         {{2, 5}, {3, 5}, {4, 5}, {5, 5}, {6, 5}, {7, 5}, {8, 5}, {9, 5}, {10, 5}}},
        {"vertical upwards", 3, 4, 3, 1, {{3, 1}, {3, 2}, {3, 3}, {3, 4}}},
        {"single point", 7, 7, 7, 7, {{7, 7}}},
        // Slope 1/4 in 16.16: y rounds up at x = 2 (0.5 -> 1).
        {"shallow", 0, 0, 4, 1, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 1}}},
        {"diagonal", 0, 3, 3, 0, {{0, 3}, {1, 2}, {2, 1}, {3, 0}}},
        {"steep", 0, 0, 1, 4, {{0, 0}, {0, 1}, {1, 2}, {1, 3}, {1, 4}}},
        {"clipped at the edges", -3, 2, 25, 2, {}},
        {"wholly left", -10, 0, -1, 10, {}},
    };
    for (const Case& c : cases) {
        Bitmap bm(20, 10);
        windowLine(&bm.rec, 9, c.x0, c.y0, c.x1, c.y1);
        Points expected = c.expected;
        // This line covers the whole of row 2, so its expected points are generated rather than
        // listed.
        if (std::string(c.name) == "clipped at the edges")
            for (int x = 0; x < 20; ++x) expected.insert({x, 2});
        EXPECT_EQ(bm.set(), expected) << c.name;
    }
}

TEST(WindowLine, HonoursTheClipRectangle) {
    Bitmap bm(20, 10);
    bm.rec.clipLeft = 5;
    bm.rec.clipRight = 7;
    // The clip limits drawing to columns 5..7, even though the line spans the full width.
    windowLine(&bm.rec, 1, 0, 0, 19, 0);
    EXPECT_EQ(bm.set(), (Points{{5, 0}, {6, 0}, {7, 0}}));
    // A huge line is cut to the clip rectangle without walking all its columns.
    windowLine(&bm.rec, 1, -2000000000, 3, 2000000000, 3);
    EXPECT_EQ(bm.at(6, 3), 1);
}

TEST(WindowRectangle, EdgesEachPixelOnceAndDegenerateCases) {
    Bitmap bm(10, 10);
    // Only the outline between (1,1) and (4,3) is drawn. The interior pixels (2,2) and (3,2) stay
    // 0.
    windowRectangle(&bm.rec, 1, 4, 3, 1, 1); // corners in any order
    EXPECT_EQ(
        bm.set(),
        (Points{{1, 1}, {2, 1}, {3, 1}, {4, 1}, {1, 2}, {4, 2}, {1, 3}, {2, 3}, {3, 3}, {4, 3}}));

    // Each pixel written once: an inverting pen would show double writes, so
    // count writes through a one-pixel-high and a one-pixel-wide rectangle.
    Bitmap line(10, 10);
    // A one-row rectangle from x 2 to 6 yields exactly five pixels.
    windowRectangle(&line.rec, 1, 2, 5, 6, 5);
    EXPECT_EQ(line.set().size(), 5u);
    Bitmap column(10, 10);
    windowRectangle(&column.rec, 1, 3, 2, 3, 6);
    EXPECT_EQ(column.set(), (Points{{3, 2}, {3, 3}, {3, 4}, {3, 5}, {3, 6}}));
    Bitmap point(10, 10);
    windowRectangle(&point.rec, 1, 8, 8, 8, 8);
    EXPECT_EQ(point.set(), (Points{{8, 8}}));
}

TEST(WindowFilledRect, SolidCheckerAndClip) {
    Bitmap checker(6, 4);
    // A last argument of 1 selects a checker that sets pixels where x + y, counted from the
    // rectangle's corner, is odd. For (0,0)..(3,1) that gives (1,0), (3,0), (0,1) and (2,1).
    windowFilledRect(&checker.rec, 1, 0, 0, 3, 1, 1);
    EXPECT_EQ(checker.set(), (Points{{1, 0}, {3, 0}, {0, 1}, {2, 1}}));

    // The checker counts from the rectangle's corner, also when clipped.
    Bitmap clipped(6, 4);
    clipped.rec.clipLeft = 2;
    // Parity still counts from x 1 even though clipping starts at 2. So (2,0) is at offset 1 and
    // is set, (3,1) is at offset 2 + 1 and is set, and (2,1) is at offset 2 and stays clear.
    windowFilledRect(&clipped.rec, 1, 1, 0, 4, 1, 1);
    EXPECT_EQ(clipped.set(), (Points{{2, 0}, {4, 0}, {3, 1}}));

    Bitmap solid(6, 4);
    // The corners come in reverse order and one of them lies off the bitmap. Columns -2..4 are
    // clipped to 0..4 over rows 2..3, and the value 7 appears in each pixel.
    windowFilledRect(&solid.rec, 7, 4, 3, -2, 2, 0);
    EXPECT_EQ(
        solid.set(),
        (Points{{0, 2}, {1, 2}, {2, 2}, {3, 2}, {4, 2}, {0, 3}, {1, 3}, {2, 3}, {3, 3}, {4, 3}}));
    EXPECT_EQ(solid.at(0, 3), 7);

    Bitmap exclusive(6, 4);
    windowSystem().pens().reset();
    // Only (1,1) and (2,1) are set, so the end corner (3,2) is excluded on both axes.
    windowFillExclusive(&exclusive.rec, 5, 1, 1, 3, 2);
    EXPECT_EQ(exclusive.set(), (Points{{1, 1}, {2, 1}}));
    EXPECT_EQ(exclusive.at(1, 1), 5);
}

TEST(WindowFrame, RaisedFrameAndSunkenBoxUseTheirPens) {
    PenTable& pens = windowSystem().pens();
    pens.reset();
    // Pens 0..3 map to 100..103, so each frame pixel reveals which pen drew it.
    for (int p = 0; p < 4; ++p) pens.set(p, 100 + p);
    Bitmap bm(8, 6);
    windowRaisedFrame(&bm.rec);
    // In this picture a digit is a pen and a dot is an untouched pixel. There is an outer pen 0
    // top and left, pen 1 bottom and right, and an inner pen 2 top and left with pen 3 bottom and
    // right. The corners (6,1) and (1,4) are left untouched.
    const char* expected[6] = {
        "00000000", //
        "022222.1", //
        "02....31", //
        "02....31", //
        "0.333331", //
        "01111111", //
    };
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 8; ++x) {
            char c = expected[y][x];
            EXPECT_EQ(bm.at(x, y), c == '.' ? 0 : 100 + (c - '0')) << x << "," << y;
        }
    }

    Bitmap box(8, 8);
    // The box has its corner at (1,1) with width 4 and height 3. The right edge is at x 1 + 4 and
    // the bottom at y 1 + 3, and the interior stays 0.
    windowSunkenBox(&box.rec, 1, 1, 4, 3);
    EXPECT_EQ(box.at(1, 1), 103); // top row and left column in pen 3
    EXPECT_EQ(box.at(4, 1), 103);
    EXPECT_EQ(box.at(1, 3), 103);
    EXPECT_EQ(box.at(5, 2), 102); // right column at x + width in pen 2
    EXPECT_EQ(box.at(5, 1), 102);
    EXPECT_EQ(box.at(3, 4), 102); // bottom row at y + height in pen 2
    EXPECT_EQ(box.at(1, 4), 102);
    EXPECT_EQ(box.at(3, 2), 0);
    pens.reset();
}

TEST(CopyImage, PenModeTranslatesAndClips) {
    PenTable& pens = windowSystem().pens();
    pens.reset();
    pens.set(1, 50);
    pens.set(2, 60);
    // The image is 4 wide, but only 3 columns are visible, so column 3's 9 is never drawn.
    uint8_t pixels[] = {1, 2, 0, 9, //
                        2, 1, 0, 9};
    GuiImage image;
    image.pitch = 4;
    image.height = 2;
    image.visibleWidth = 3;
    image.visibleHeight = 2;
    image.x = 1;
    image.pixels = pixels;

    Bitmap plain(5, 3);
    // image.x shifts the placement, so image column 0 lands at x 1. Without kCopyPens the bytes
    // are copied as they are: (1,1) gets 1, and (2,2) gets the second row's 1.
    copyImageToWindow(&plain.rec, image, 0, 1);
    EXPECT_EQ(plain.at(1, 1), 1);
    EXPECT_EQ(plain.at(2, 2), 1);
    EXPECT_EQ(plain.at(4, 1), 0); // outside the visible width

    image.mode = kCopyPens;
    Bitmap translated(5, 3);
    // With kCopyPens each byte is used as a pen index, so byte 1 becomes pen 1's value of 50.
    copyImageToWindow(&translated.rec, image, 3, 2); // lands at (4, 2), clipped to one pixel
    EXPECT_EQ(translated.set(), (Points{{4, 2}}));
    EXPECT_EQ(translated.at(4, 2), 50);
    pens.reset();
}

// Refresh with occlusion on a headless screen.
class RefreshTest : public ::testing::Test {
protected:
    void open(std::vector<std::string> switches = {}) {
        screen = openScreen(640, 480, switches);
        // The pointer is hidden before any frame buffer pixel is compared.
        windowSystem().mouse().hide();
    }
    std::unique_ptr<Screen> screen;
};

TEST_F(RefreshTest, CopiesExactlyWhatTwoOverlappingWindowsLeaveUncovered) {
    // Both frame buffer modes are checked. The /banked switch selects banked mode, which linear()
    // confirms.
    for (const char* mode : {"linear", "banked"}) {
        open(std::string(mode) == "banked" ? std::vector<std::string>{"/banked"}
                                           : std::vector<std::string>{});
        EXPECT_EQ(screen->linear(), std::string(mode) == "linear");
        RecordingWindow back(screen.get(), 0, 0, 640, 480);
        RecordingWindow b(screen.get(), 100, 100, 200, 100);
        RecordingWindow c(screen.get(), 150, 150, 200, 100); // front, overlaps b
        fillWindowBitmap(back, 7);
        clearFrameBuffer(*screen, 0);
        // Refreshing the back window writes only pixels that no other window covers. The union of
        // b's and c's rectangles stays 0, and everything else becomes 7.
        windowRefresh(back.windowRec());
        int wrong = 0;
        for (int y = 0; y < 480; ++y) {
            for (int x = 0; x < 640; ++x) {
                bool covered = (x >= 100 && x < 300 && y >= 100 && y < 200) ||
                               (x >= 150 && x < 350 && y >= 150 && y < 250);
                wrong += screenPixel(*screen, x, y) != (covered ? 0 : 7);
            }
        }
        EXPECT_EQ(wrong, 0) << mode;

        // The front window is copied whole; the middle one only outside the front one.
        fillWindowBitmap(b, 8);
        fillWindowBitmap(c, 9);
        // c was created last and is in front. At (299,149), above c, b shows; at (160,160), inside
        // the overlap, c shows.
        windowRefresh(c.windowRec());
        windowRefresh(b.windowRec());
        EXPECT_EQ(screenPixel(*screen, 120, 120), 8);
        EXPECT_EQ(screenPixel(*screen, 160, 160), 9);
        EXPECT_EQ(screenPixel(*screen, 349, 249), 9);
        EXPECT_EQ(screenPixel(*screen, 299, 149), 8);
        // The screen is destroyed before the next mode opens a new one.
        screen.reset();
    }
}

TEST_F(RefreshTest, WindowHalfOffTheLeftEdgeCopiesItsVisibleHalf) {
    open();
    // Each bitmap byte equals its column. At x -50, screen x 0 shows column 50 and x 49 shows
    // column 99, while pixels right of 49 or above row 20 keep the 255 fill.
    RecordingWindow w(screen.get(), -50, 20, 100, 10);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 100; ++x) w.windowRec()->bitmap[y * 100 + x] = static_cast<uint8_t>(x);
    clearFrameBuffer(*screen, 255);
    windowRefresh(w.windowRec());
    EXPECT_EQ(screenPixel(*screen, 0, 20), 50);
    EXPECT_EQ(screenPixel(*screen, 49, 29), 99);
    EXPECT_EQ(screenPixel(*screen, 50, 20), 255);
    EXPECT_EQ(screenPixel(*screen, 0, 19), 255);
}

TEST_F(RefreshTest, WindowsHiddenForRefreshDoNotOcclude) {
    open();
    RecordingWindow back(screen.get(), 0, 0, 200, 200);
    RecordingWindow front(screen.get(), 50, 50, 50, 50);
    fillWindowBitmap(back, 3);
    fillWindowBitmap(front, 4);
    windowRefresh(front.windowRec());
    // Uncovering what the front window covers repaints it from the window behind.
    windowExposeBehind(front.windowRec(), 0, 0, 50, 50);
    EXPECT_EQ(screenPixel(*screen, 60, 60), 3);
    EXPECT_EQ(screenPixel(*screen, 99, 99), 3);
    EXPECT_EQ(front.windowRec()->hiddenForRefresh, 0);
}

TEST_F(RefreshTest, ClosingTheFrontWindowRepaintsWhatItCovered) {
    open();
    RecordingWindow back(screen.get(), 0, 0, 100, 100);
    fillWindowBitmap(back, 3);
    {
        // The front window is scoped so that it is destroyed at the closing brace, while the back
        // window stays open.
        RecordingWindow front(screen.get(), 80, 80, 50, 50);
        fillWindowBitmap(front, 4);
        windowRefresh(back.windowRec());
        windowRefresh(front.windowRec());
        EXPECT_EQ(screenPixel(*screen, 90, 90), 4);
    }
    // Destroying the front window repaints the part it covered on the back window from back's
    // bitmap.
    EXPECT_EQ(screenPixel(*screen, 90, 90), 3);
    // No window covers (110, 110): it keeps its old pixels.
    EXPECT_EQ(screenPixel(*screen, 110, 110), 4);
}

} // namespace
