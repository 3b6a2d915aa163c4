// GUI text drawing: placement, clipping, cursor scrolling, rendering modes,
// the character under the pointer, window text and the built-in font on a
// headless screen.

#include <gtest/gtest.h>

#include "FontTestSupport.h"

#include "gui/Screen.h"
#include "gui/ScreenRec.h"
#include "gui/Window.h"
#include "gui/WindowHooks.h"
#include "gui/WindowRec.h"
#include "gui/WindowSystem.h"
#include "gui/font/BuiltinFont.h"
#include "gui/font/Font.h"
#include "gui/font/TextContext.h"
#include "platform/PngWriter.h"
#include "platform/VideoDevice.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

constexpr int kPaper = 9; // what the bitmap holds before drawing

// A window bitmap without a screen, filled with kPaper, and the tiny font.
struct TextFixture : testing::Test {
    void SetUp() override {
        image = tinyFontImage();
        ASSERT_EQ(fontAttachEmbedded(&font, image.data(), static_cast<long>(image.size())), 0);
        resize(40, 12);
        ctx.window = &rec;
        ctx.font = &font;
        ctx.textPen = 1;
        ctx.backPen = 2;
        windowSystem().pens().reset();
        setTextCursorPen(5);
    }
    void TearDown() override { windowSystem().pens().reset(); }

    void resize(int width, int height) {
        pixels.assign(static_cast<size_t>(width) * height, kPaper);
        rec.width = width;
        rec.height = height;
        rec.clipLeft = rec.clipTop = 0;
        rec.clipRight = width - 1;
        rec.clipBottom = height - 1;
        rec.bitmap = pixels.data();
    }
    int at(int x, int y) const { return pixels[static_cast<size_t>(y) * rec.width + x]; }

    // The columns (and rows) holding a value, as [first, last]; {-1, -1} when none.
    std::pair<int, int> columnsOf(int value) const {
        int lo = -1, hi = -1;
        for (int y = 0; y < rec.height; ++y)
            for (int x = 0; x < rec.width; ++x)
                if (at(x, y) == value) {
                    lo = lo < 0 ? x : std::min(lo, x);
                    hi = std::max(hi, x);
                }
        return {lo, hi};
    }
    std::pair<int, int> rowsOf(int value) const {
        int lo = -1, hi = -1;
        for (int y = 0; y < rec.height; ++y)
            for (int x = 0; x < rec.width; ++x)
                if (at(x, y) == value) {
                    if (lo < 0) lo = y;
                    hi = y;
                }
        return {lo, hi};
    }

    std::vector<uint8_t> image;
    Font font;
    std::vector<uint8_t> pixels;
    WindowRec rec;
    TextContext ctx;
};

using TextDraw = TextFixture;

TEST_F(TextDraw, Alignments) {
    // Field 20 x 8 at (5, 2) in a 40 x 12 window; "bb" is 6 wide, the font 4 high.
    struct Case {
        int alignment;
        int firstColumn, firstRow;
    };
    const Case cases[] = {
        {kTextLeft, 5, 4},    // ty = (2 + 10) / 2 - 2
        {kTextCentre, 12, 4}, // tx = (5 + 25) / 2 - 3
        {kTextRight, 19, 4},  // tx = 25 - 6
        {7, 5, 2},            // at x, y
    };
    for (const Case& c : cases) {
        resize(40, 12);
        ctx.alignment = c.alignment;
        ctx.fieldWidth = 20;
        ctx.fieldHeight = 8;
        drawText(&ctx, "bb", 5, 2);
        EXPECT_EQ(columnsOf(1), std::make_pair(c.firstColumn, c.firstColumn + 5)) << c.alignment;
        EXPECT_EQ(rowsOf(1), std::make_pair(c.firstRow, c.firstRow + 3)) << c.alignment;
    }
}

TEST_F(TextDraw, CentringUsesTheFieldNarrowedByTheClipRectangle) {
    rec.clipRight = 15;
    ctx.alignment = kTextCentre;
    ctx.fieldWidth = 20;
    ctx.fieldHeight = 8;
    drawText(&ctx, "bb", 5, 2);
    // Centred between 5 and min(25, 15), not between 5 and 25.
    EXPECT_EQ(columnsOf(1), std::make_pair(7, 12));
    EXPECT_EQ(rec.clipRight, 15) << "the clip rectangle is restored";
    EXPECT_EQ(rec.clipLeft, 0);
}

TEST_F(TextDraw, ClipsToTheFieldAndTheClipRectangle) {
    ctx.fieldWidth = 10;
    ctx.fieldHeight = 4;
    drawText(&ctx, "bbbbbbbbbb", 3, 1); // 30 wide, field x 3..13
    EXPECT_EQ(columnsOf(1), std::make_pair(3, 13));
    resize(40, 12);
    rec.clipTop = 3;
    rec.clipLeft = 6;
    ctx.alignment = 3; // at the given y
    drawText(&ctx, "bbbbbbbbbb", 3, 1);
    EXPECT_EQ(columnsOf(1), std::make_pair(6, 13));
    EXPECT_EQ(rowsOf(1), std::make_pair(3, 4)) << "rows 1..2 lie above the clip rectangle";
    EXPECT_EQ(rec.clipLeft, 6);
    EXPECT_EQ(rec.clipTop, 3);
    EXPECT_EQ(rec.clipRight, 39);
    EXPECT_EQ(rec.clipBottom, 11);
}

TEST_F(TextDraw, OpaqueAndTransparentThroughThePenTable) {
    windowSystem().pens().set(1, 77);
    windowSystem().pens().set(2, 88);
    ctx.alignment = 3;
    ctx.fieldWidth = 30;
    ctx.fieldHeight = 8;
    drawText(&ctx, "ac", 0, 0); // a: ink column 0, background column 1; c: ink rows 0, 3
    EXPECT_EQ(at(0, 0), 77);
    EXPECT_EQ(at(1, 0), 88);
    EXPECT_EQ(at(2, 1), 88);
    EXPECT_EQ(at(2, 3), 77);
    EXPECT_EQ(at(3, 0), kPaper) << "nothing beyond the text";

    resize(40, 12);
    font.mode = kFontTransparent;
    drawText(&ctx, "ac", 0, 0);
    EXPECT_EQ(at(0, 0), 77);
    EXPECT_EQ(at(1, 0), kPaper);
    EXPECT_EQ(at(2, 1), kPaper);
    EXPECT_EQ(at(2, 3), 77);
}

TEST_F(TextDraw, WidthZeroGlyphsNeitherDrawNorAdvance) {
    ctx.alignment = 3;
    ctx.fieldWidth = 30;
    ctx.fieldHeight = 8;
    drawText(&ctx,
             "b\x01\x01"
             "a",
             0, 0);
    std::vector<uint8_t> withZero = pixels;
    resize(40, 12);
    drawText(&ctx, "ba", 0, 0);
    EXPECT_EQ(pixels, withZero);
    EXPECT_EQ(textWidth(&ctx, "b\x01\x01"
                              "a"),
              5);
    EXPECT_EQ(textWidth(&ctx,
                        "b\x01\x01"
                        "a",
                        2),
              3);
    EXPECT_EQ(textWidth(&ctx, "bab", 2), 5);
}

TEST_F(TextDraw, TextWidthWithoutTextOrFont) {
    EXPECT_EQ(textWidth(&ctx, nullptr), 0);
    EXPECT_EQ(textWidth(&ctx, ""), 0);
    TextContext none;
    EXPECT_EQ(textWidth(&none, "bb"), 0);
    // Without its own font the context takes the window's screen font and keeps it.
    ScreenRec screen;
    screen.font = &font;
    rec.screen = &screen;
    none.window = &rec;
    EXPECT_EQ(textWidth(&none, "bb"), 6);
    EXPECT_EQ(none.font, &font);
}

// Field 20 wide at x 0; "bbbbbbbbbb" is 30 wide.
TEST_F(TextDraw, CursorScrolling) {
    struct Case {
        const char* name;
        int alignment, cursor;
        int firstInk, lastInk; // columns of ink inside the window
        int barColumn;         // left column of the 2-pixel cursor bar; -1 none visible
    };
    const Case cases[] = {
        // The end of the text plus the bar land on the field's right edge (x 20).
        {"cursor at the end", kTextLeft, 10, 0, 19, 18},
        {"cursor inside, in view", kTextLeft, 3, 0, 20, 9},
        // The character at the cursor ends 2 pixels past the field edge.
        {"cursor inside, past the edge", kTextLeft, 8, 0, 20, 19},
        {"cursor at 0 of right-aligned text", kTextRight, 0, 0, 20, 0},
        {"no cursor, right-aligned", kTextRight, -1, 0, 19, -1},
    };
    for (const Case& c : cases) {
        resize(40, 12);
        ctx.alignment = c.alignment;
        ctx.cursor = c.cursor;
        ctx.fieldWidth = 20;
        ctx.fieldHeight = 4;
        drawText(&ctx, "bbbbbbbbbb", 0, 0);
        EXPECT_EQ(columnsOf(5).first, c.barColumn) << c.name;
        if (c.barColumn >= 0) {
            EXPECT_EQ(at(c.barColumn + 1, 0), 5) << c.name << ": the bar is 2 pixels wide";
            EXPECT_EQ(rowsOf(5), std::make_pair(0, 4)) << c.name << ": fh + 1 rows, clipped";
        }
        int first = 40, last = -1;
        for (int x = 0; x < 40; ++x)
            if (at(x, 1) == 1 || at(x, 1) == 5)
                first = std::min(first, x), last = std::max(last, x);
        EXPECT_EQ(first, c.firstInk) << c.name;
        EXPECT_EQ(last, c.lastInk) << c.name;
    }
    // A text of odd width: it starts at 20 - 29 - 2 = -11 and ends at 18, where the bar stands.
    resize(40, 12);
    ctx.alignment = kTextLeft;
    ctx.cursor = 10;
    drawText(&ctx, "abbbbbbbbb", 0, 0);
    EXPECT_EQ(at(17, 1), 1);
    EXPECT_EQ(at(18, 1), 5);
    EXPECT_EQ(at(19, 1), 5);
    EXPECT_EQ(at(20, 1), kPaper);
}

TEST_F(TextDraw, EmptyTextWithCursorShowsTheBar) {
    ctx.alignment = kTextLeft;
    ctx.cursor = 0;
    ctx.fieldWidth = 20;
    ctx.fieldHeight = 8;
    drawText(&ctx, "", 4, 2);
    EXPECT_EQ(columnsOf(5), std::make_pair(4, 5));
    EXPECT_EQ(rowsOf(5), std::make_pair(4, 8));
    ctx.defaultText = "bb";
    resize(40, 12);
    ctx.cursor = -1;
    drawText(&ctx, nullptr, 4, 2);
    EXPECT_EQ(columnsOf(1), std::make_pair(4, 9)) << "the default text";
}

TEST_F(TextDraw, NothingWithoutWindowTextOrBitmap) {
    ctx.fieldWidth = 20;
    ctx.fieldHeight = 8;
    drawText(&ctx, nullptr, 0, 0);
    TextContext noWindow = ctx;
    noWindow.window = nullptr;
    drawText(&noWindow, "bb", 0, 0);
    EXPECT_EQ(columnsOf(1).first, -1);
    rec.bitmap = nullptr;
    drawText(&ctx, "bb", 0, 0);
    EXPECT_EQ(rec.clipRight, 39) << "clip restored even when nothing is drawn";
    windowText(&rec, 0, 0, 20, 2, 1, kTextLeft, "bb"); // a closed window: nothing
    EXPECT_EQ(charAtScreenX(&ctx, "bb", 0, 0), -1);
}

TEST_F(TextDraw, CharacterUnderThePointer) {
    rec.x = 100;
    ctx.fieldWidth = 20;
    ctx.fieldHeight = 8;
    // "a\x01" "bc" at x 5: a covers screen 105..106, b 107..109, c 110; the end at 111.
    const char* text = "a\x01"
                       "bc";
    const std::pair<int, int> cases[] = {{90, 0},  {104, 0}, {105, 0}, {106, 0}, {107, 2},
                                         {109, 2}, {110, 3}, {111, 4}, {300, 4}};
    for (auto [px, index] : cases) EXPECT_EQ(charAtScreenX(&ctx, text, 5, px), index) << px;

    ctx.alignment = kTextCentre; // centred between 5 and 25: tx = 15 - 3 = 12
    EXPECT_EQ(charAtScreenX(&ctx, "bb", 5, 111), 0);
    EXPECT_EQ(charAtScreenX(&ctx, "bb", 5, 112), 0);
    EXPECT_EQ(charAtScreenX(&ctx, "bb", 5, 115), 1);

    windowSystem().poll().x = 108;
    ctx.alignment = kTextLeft;
    EXPECT_EQ(charUnderPointer(&ctx, text, 5), 2);
    TextContext noFont;
    noFont.window = &rec;
    EXPECT_EQ(charUnderPointer(&noFont, text, 5), -1);
}

TEST_F(TextDraw, WindowTextUsesTheScreenFont) {
    ScreenRec screen;
    screen.font = &font;
    rec.screen = &screen;
    windowText(&rec, 2, 3, 12, 2, 1, kTextLeft, "bb");
    EXPECT_EQ(columnsOf(1), std::make_pair(2, 7));
    EXPECT_EQ(rowsOf(1), std::make_pair(3, 6)) << "a field as high as the font";
    std::vector<uint8_t> before = pixels;
    windowText(&rec, 2, 3, 12, 2, 1, kTextLeft, nullptr);
    EXPECT_EQ(pixels, before);
}

// The built-in font on a headless screen: a titled window showing the whole
// character set, written as a PNG (and three times enlarged) for a person to
// look at.
TEST(BuiltinFontOnScreen, WholeSetScreenshot) {
    setenv("TESSIL_VIDEO", "headless", 1);
    static Font font;
    ASSERT_EQ(fontAttachBuiltin(&font), kFontOk);
    EXPECT_STREQ(font.name, "HELV10.FNT");
    char arg0[] = "tessil";
    char* argv[] = {arg0, nullptr};
    Screen screen(&font, 640, 400, 1, argv);
    ASSERT_EQ(windowHooks().fontHeight(&font), 8);

    const int cell = 16, top = 26, left = 10;
    Window window(&screen, 16 * cell + 2 * left, top + 14 * cell + 3 * 12 + 8, "Code page 850",
                  true, 40, 30, 0);
    WindowRec* w = window.windowRec();
    EXPECT_EQ(windowTitleHeight(w), 20);
    for (int code = 32; code < 256; ++code) {
        char text[2] = {static_cast<char>(code), 0};
        int x = left + (code % 16) * cell, y = top + (code / 16 - 2) * cell;
        windowText(w, x, y, cell, 0, 1, kTextLeft, text);
        int inked = 0;
        for (int yy = y; yy < y + 8; ++yy)
            for (int xx = x; xx < x + cell; ++xx) inked += w->bitmap[yy * w->width + xx] == 1;
        if (code != 0x20 && code != 0xFF) {
            EXPECT_GT(inked, 0) << code;
        }
    }
    const char* lines[] = {
        "The quick brown fox jumps over the", "lazy dog! 0123456789 \x80\x87\x82\x8A\x94\xE1",
        "\xDA\xC4\xC2\xC4\xBF \xC9\xCD\xCB\xCD\xBB \xB0\xB1\xB2\xDB\xDC\xDF \xAE\x8E\x99\x9A\xAF"};
    for (int i = 0; i < 3; ++i)
        windowText(w, left, top + 14 * cell + 2 + i * 12, w->width - 2 * left, 0, 1, kTextLeft,
                   lines[i]);
    windowRefresh(w);
    // The title bar carries the title in pen 2 (active) or pen 0.
    int titleInk = 0;
    for (int y = 3; y < 17; ++y)
        for (int x = 22; x < 120; ++x) {
            int v = w->bitmap[y * w->width + x];
            titleInk += v == 2 || v == 0;
        }
    EXPECT_GT(titleInk, 20);
    std::string path = outputPath("font_builtin_set.png");
    EXPECT_TRUE(screen.device().writePng(path)) << path;

    // The window alone, three times enlarged, through the screen's palette.
    const int scale = 3, zw = w->width * scale, zh = w->height * scale;
    std::vector<uint8_t> zoomed(static_cast<size_t>(zw) * zh);
    for (int y = 0; y < zh; ++y)
        for (int x = 0; x < zw; ++x)
            zoomed[static_cast<size_t>(y) * zw + x] = w->bitmap[(y / scale) * w->width + x / scale];
    uint8_t palette[256 * 3];
    for (int i = 0; i < 256; ++i)
        for (int c = 0; c < 3; ++c) palette[i * 3 + c] = screen.paletteEntry(i)[c];
    path = outputPath("font_builtin_set_x3.png");
    EXPECT_TRUE(platform::writeIndexedPng(path, zoomed.data(), zw, zh, zw, palette)) << path;
}

} // namespace
