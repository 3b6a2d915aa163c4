// The palette window and the range editor in a running application: colour
// picks, component edits, the pending palette operations, remap with undo,
// colour ranges used by the Range and Cycle draw modes, and the keys.

#include "AppTestSupport.h"

#include "app/PaletteWindow.h"
#include "app/RangeEditor.h"
#include "base/store/Buffer.h"
#include "base/store/BufferSet.h"
#include "gui/gadget/ColorGrid.h"
#include "gui/gadget/RangeStrip.h"
#include "gui/gadget/Slider.h"
#include "gui/gadget/TextEntry.h"
#include "gui/panel/PanelStack.h"
#include "palette/ColorRange.h"
#include "palette/Palette.h"

#include <cstdlib>
#include <filesystem>

namespace {

constexpr int kCell = 18; // grid cell width on an 800-pixel screen
const std::string kPointerAway = "move 400 10\nsteps 2\n";
const std::string kFreehand = "key 20\nsteps 2\n"; // d

std::string shotPath(const std::string& name) {
    const char* dir = std::getenv("TESSIL_TEST_OUTPUT");
    return (std::filesystem::path(dir && *dir ? dir : ".") / name).string();
}

} // namespace

class PaletteWindowTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        pw = paletteWindow;
        ASSERT_NE(pw, nullptr);
        panelStack->showPanel(pw);
    }

    // A click on colour k of the grid (shown as the grid is scrolled), with the button given.
    std::string pick(int k, const char* button = "left") const {
        k -= pw->grid()->first();
        const int x = pw->x() + 120 + (k % 32) * kCell + kCell / 2;
        const int y = pw->y() + 5 + (k / 32) * 10 + 5;
        return drag(x, y, x, y, button);
    }
    std::string altPick(int k) const {
        return "keydown 38\nsteps 1\n" + pick(k) + "keyup 38\nsteps 1\n";
    }
    std::string button(int x, int y) const { return click(pw->x() + x + 30, pw->y() + y + 7); }
    std::string copyButton() const { return button(50, 40); }
    std::string swapButton() const { return button(50, 57); }
    std::string spreadButton() const { return button(50, 74); }
    std::string remapCopyButton() const { return button(800 - 65, 74); }
    std::string remapSwapButton() const { return button(800 - 65, 91); }
    // Types text into the number field of a component and presses Enter.
    std::string typeInto(int component, const std::string& keys) const {
        const int y = pw->y() + (component == 0 ? 70 : component == 1 ? 89 : 108) + 8;
        std::string s = click(pw->x() + 470, y);
        s += "key e0 4f\nsteps 2\n";                          // End
        for (int i = 0; i < 5; ++i) s += "key 0e\nsteps 2\n"; // Backspace
        return s + keys + "steps 2\nkey 1c\nsteps 4\n";
    }
    Color entry(int k) const { return painter->palette()->colorAt(k); }
    // The screen palette's 8-bit red of entry k.
    int shownRed(int k) const { return screen->device().palette()[k * 3]; }

    PaletteWindow* pw = nullptr;
};

TEST_F(PaletteWindowTest, PicksChooseTheColoursThatBothButtonsPaintWith) {
    EXPECT_EQ(pw->grid()->selectionStart(), 31); // the start-up colour
    run(pick(40) + pick(7, "right") + kPointerAway);
    EXPECT_EQ(painter->fg(), 40);
    EXPECT_EQ(painter->bg(), 7);
    EXPECT_EQ(pw->grid()->selectionStart(), 40);
    EXPECT_EQ(pw->grid()->marked(), 7);
    EXPECT_EQ(pw->grid()->rightPick(), 1);
    // Alt + left extends the selection from the last pick.
    run(pick(10) + altPick(40) + kPointerAway);
    EXPECT_EQ(pw->grid()->selectionStart(), 10);
    EXPECT_EQ(pw->grid()->selectionEnd(), 40);
    EXPECT_EQ(painter->fg(), 10);
    EXPECT_EQ(painter->bg(), 7); // a left pick keeps the marked background

    run(kFreehand + drag(100, 100, 100, 100) + drag(120, 100, 120, 100, "right") + kPointerAway);
    EXPECT_EQ(picturePixel(100, 100), 10);
    EXPECT_EQ(picturePixel(120, 100), 7);
    EXPECT_EQ(screenPixel(120, 100), 7);
    // Cell borders: the selection in pen 2, the marked colour in pen 4, others in pen 1.
    const int top = pw->y() + 5;
    EXPECT_EQ(screenPixel(pw->x() + 120 + 20 * kCell, top), screen->pen(2));
    EXPECT_EQ(screenPixel(pw->x() + 120 + 7 * kCell, top), screen->pen(4));
    EXPECT_EQ(screenPixel(pw->x() + 120 + 5 * kCell, top), screen->pen(1));
    EXPECT_EQ(screenPixel(pw->x() + 120 + 5 * kCell + 5, top + 5), 5);
    EXPECT_TRUE(screen->device().writePng(shotPath("palette_window.png")));
}

TEST_F(PaletteWindowTest, SlidersAndNumberFieldsSetTheForegroundEntry) {
    run(pick(40) + typeInto(0, "key 0b\n")); // red 0: the knob at the left end
    const int sliderY = pw->y() + 70 + 8;
    const int knob = pw->x() + 135 + 8;
    run(drag(knob, sliderY, knob + 142, sliderY) + kPointerAway);
    const int level = pw->slider(0)->horizontalPosition();
    EXPECT_GE(level, 30);
    EXPECT_LE(level, 33);
    EXPECT_EQ(pw->field(0)->value(), level);
    EXPECT_EQ(entry(40).red(), level * 1024);
    EXPECT_EQ(shownRed(40), level * 4);

    // Out of range values are clamped, and the slider follows.
    struct Case {
        int component;
        std::string keys;
        int level;
    } cases[] = {
        {0, "key 0a\nsteps 2\nkey 0a\n", 63},                  // 99
        {1, "key 02\nsteps 2\nkey 0b\nsteps 2\nkey 0b\n", 63}, // 100
        {2, "key 03\nsteps 2\nkey 04\n", 23},                  // 23
        {1, "key 0b\n", 0},                                    // 0
    };
    for (const Case& c : cases) {
        run(typeInto(c.component, c.keys) + kPointerAway);
        EXPECT_EQ(pw->field(c.component)->value(), c.level) << c.keys;
        EXPECT_EQ(pw->slider(c.component)->horizontalPosition(), c.level) << c.keys;
        const Color e = entry(40);
        const int v = c.component == 0 ? e.red() : c.component == 1 ? e.green() : e.blue();
        EXPECT_EQ(v, c.level * 1024) << c.keys;
    }
    EXPECT_EQ(shownRed(40), 63 * 4);
    // The three fields form a Tab ring.
    run(click(pw->x() + 470, pw->y() + 116) + "key 0f\nsteps 3\n");
    EXPECT_TRUE(pw->field(0)->isEditing());
    run(key("0f", true) + "steps 2\n");
    EXPECT_TRUE(pw->field(2)->isEditing());
    run("key 1c\nsteps 3\n");
    EXPECT_FALSE(pw->field(2)->isEditing());

    pw->setComponentLevel(2, -5); // below the range
    EXPECT_EQ(pw->field(2)->value(), 0);
    EXPECT_EQ(entry(40).blue(), 0);
    // Another foreground colour shows its own components (deffff).
    run(pick(127) + kPointerAway);
    EXPECT_EQ(pw->field(0)->value(), 0xde * 64 / 256);
    EXPECT_EQ(pw->slider(2)->horizontalPosition(), 63);
}

TEST_F(PaletteWindowTest, CopySwapAndSpreadActOnTheNextPick) {
    // Spread forwards and backwards: the entries between blend, the ends stay.
    for (auto [from, to] : {std::pair{16, 31}, {31, 16}}) {
        Palette before = *painter->palette();
        painter->palette()->setColor(16, Color(0, 0, 0));
        painter->palette()->setColor(31, Color(15 * 1024, 0, 0));
        run(pick(from) + spreadButton() + pick(to) + kPointerAway);
        EXPECT_EQ(pw->pendingSpread(), -1);
        EXPECT_EQ(painter->fg(), to);
        for (int i = 17; i <= 30; ++i) EXPECT_EQ(entry(i).red(), (i - 16) * 1024) << i;
        EXPECT_EQ(shownRed(23), (7 * 1024) >> 8);
        *painter->palette() = before;
    }
    // Over one entry (adjacent ends) nothing changes.
    Palette before = *painter->palette();
    run(pick(70) + spreadButton() + pick(71) + kPointerAway);
    for (int i = 0; i < 256; ++i) ASSERT_EQ(painter->palette()->colorAt(i), before.colorAt(i));

    // Copy and Swap pending together: copy first, then swap, so both end with old entry 5.
    const Color old5 = entry(5);
    run(pick(5) + copyButton() + swapButton() + pick(9) + kPointerAway);
    EXPECT_EQ(entry(9), old5);
    EXPECT_EQ(entry(5), old5);
    EXPECT_EQ(pw->pendingCopy(), -1);
    EXPECT_EQ(pw->pendingSwap(), -1);
    // Swap alone exchanges.
    const Color old20 = entry(20), old60 = entry(60);
    run(pick(20) + swapButton() + pick(60) + kPointerAway);
    EXPECT_EQ(entry(20), old60);
    EXPECT_EQ(entry(60), old20);
    EXPECT_EQ(shownRed(60), old20.red() >> 8);
}

TEST_F(PaletteWindowTest, RemapIsOneUndoStep) {
    painter->setFg(5);
    run(kFreehand + drag(100, 100, 100, 100) + drag(130, 100, 130, 100) + kPointerAway);
    painter->setFg(9);
    run(drag(160, 100, 160, 100) + kPointerAway);
    ASSERT_EQ(picturePixel(100, 100), 5);
    const Palette before = *painter->palette();

    run(pick(5) + remapCopyButton() + pick(9) + kPointerAway);
    EXPECT_EQ(picturePixel(100, 100), 9);
    EXPECT_EQ(picturePixel(130, 100), 9);
    EXPECT_EQ(screenPixel(130, 100), 9);
    for (int i = 0; i < 256; ++i) ASSERT_EQ(painter->palette()->colorAt(i), before.colorAt(i));
    run("key 16\nsteps 2\n" + kPointerAway); // u
    EXPECT_EQ(picturePixel(100, 100), 5);
    EXPECT_EQ(picturePixel(130, 100), 5);
    EXPECT_EQ(picturePixel(160, 100), 9);
    EXPECT_EQ(screenPixel(100, 100), 5);

    // Remap Swap exchanges the two colours' pixels.
    run(pick(5) + remapSwapButton() + pick(9) + kPointerAway);
    EXPECT_EQ(picturePixel(100, 100), 9);
    EXPECT_EQ(picturePixel(160, 100), 5);
}

TEST_F(PaletteWindowTest, EditingAGuiColourMatchesThePensAgain) {
    const int white = guiPenIndices[2];
    ASSERT_EQ(white, 252);
    ASSERT_EQ(screen->pen(2), 252);
    for (int i = 0; i < 4; ++i) pw->grid()->scrollDown();
    run(pick(252) + typeInto(0, "key 0b\n") + typeInto(1, "key 0b\n") + typeInto(2, "key 0b\n") +
        kPointerAway);
    EXPECT_EQ(entry(252), Color(0, 0, 0));
    EXPECT_NE(guiPenIndices[2], 252);
    EXPECT_EQ(screen->pen(2), guiPenIndices[2]);
    // The window was drawn again with the new pen: the selected cell's border.
    const int x = pw->x() + 120 + (124 % 32) * kCell, y = pw->y() + 5 + (124 / 32) * 10;
    EXPECT_EQ(screenPixel(x, y), guiPenIndices[2]);
}

TEST_F(PaletteWindowTest, KeysStepTheForegroundThroughTheWindow) {
    for (int i = 0; i < 4; ++i) pw->grid()->scrollDown();
    run(pick(255) + kPointerAway);
    ASSERT_EQ(painter->fg(), 255);
    run("keydown 38\nsteps 1\nkey 0a\nsteps 2\nkeyup 38\nsteps 1\n"); // Alt+9
    EXPECT_EQ(painter->fg(), 0);
    EXPECT_EQ(pw->grid()->selectionStart(), 0);
    EXPECT_EQ(pw->grid()->selectionEnd(), 0);
    EXPECT_EQ(pw->grid()->first(), 0);                                // scrolled to show it
    run("keydown 38\nsteps 1\nkey 09\nsteps 2\nkeyup 38\nsteps 1\n"); // Alt+8
    EXPECT_EQ(painter->fg(), 255);
    EXPECT_EQ(pw->grid()->first(), 128);
    EXPECT_EQ(pw->field(0)->value(), 207 * 256 * 64 / 65536);

    panelStack->closePanel(pw);
    ASSERT_FALSE(pw->isOpen());
    run(key("19") + kPointerAway); // p
    EXPECT_TRUE(pw->isOpen());
    run(click(pw->x() + 20, pw->y() + 20) + kPointerAway); // the close button
    EXPECT_FALSE(pw->isOpen());
}

TEST_F(PaletteWindowTest, GridScrollsByRowsWithinThePalette) {
    ColorGrid* grid = pw->grid();
    const int arrowX = pw->x() + 32 * kCell + 124 + 9;
    run(click(arrowX, pw->y() + 10 + 7));
    EXPECT_EQ(grid->first(), 0);
    const std::string down = click(arrowX, pw->y() + 25 + 7);
    run(down + down);
    EXPECT_EQ(grid->first(), 64);
    run(down + down + down);
    EXPECT_EQ(grid->first(), 128); // the last 128 colours fill the grid
    EXPECT_EQ(grid->colourAt(120, 5), 128);
    run(drag(pw->x() + 121, pw->y() + 6, pw->x() + 121, pw->y() + 6) + kPointerAway);
    EXPECT_EQ(painter->fg(), 128);
}

class RangeEditorTest : public PaletteWindowTest {
protected:
    void SetUp() override {
        PaletteWindowTest::SetUp();
        re = application->rangeEditor();
        ASSERT_NE(re, nullptr);
        panelStack->showPanel(re);
    }
    std::string cell(int i) const { return click(re->x() + 50 + i * 15 + 7, re->y() + 5 + 14); }

    RangeEditor* re = nullptr;
};

TEST_F(RangeEditorTest, RangeOfEightColoursDrivesCycleAndRange) {
    run(pick(47) + altPick(40) + cell(0) + kPointerAway);
    ColorRange& range = painter->currentRange();
    for (int i = 0; i < 8; ++i) EXPECT_EQ(range.slot(i), 40 + i) << i;
    EXPECT_EQ(range.slot(8), -1);
    EXPECT_EQ(range.last(), 7);
    // The strip shows the colours, and a dot for the empty slots.
    EXPECT_EQ(screenPixel(re->x() + 50 + 3 * 15 + 7, re->y() + 5 + 14), 43);
    EXPECT_EQ(screenPixel(re->x() + 50 + 9 * 15 + 7, re->y() + 5 + 14), screen->pen(2));
    EXPECT_EQ(screenPixel(re->x() + 50 + 9 * 15 + 3, re->y() + 5 + 14), screen->pen(1));

    // Cycle: each stamp takes the foreground colour, which then steps through the range.
    painter->setDrawMode(DrawMode::kCycle);
    painter->setFg(46);
    std::string strokes = kFreehand;
    for (int i = 0; i < 4; ++i) strokes += drag(100 + 10 * i, 100, 100 + 10 * i, 100);
    run(strokes + kPointerAway);
    const int cycled[4] = {46, 47, 40, 41};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(picturePixel(100 + 10 * i, 100), cycled[i]) << i;

    // Range: a pixel of the range takes the next colour (the last stays); others are left.
    painter->setDrawMode(DrawMode::kRange);
    run(drag(100, 100, 100, 100) + drag(110, 100, 110, 100) + drag(200, 100, 200, 100) +
        drag(130, 100, 130, 100, "right") + kPointerAway);
    EXPECT_EQ(picturePixel(100, 100), 47);
    EXPECT_EQ(picturePixel(110, 100), 47);
    EXPECT_EQ(picturePixel(200, 100), 0);
    EXPECT_EQ(picturePixel(130, 100), 40); // right button: the previous colour

    // A press on a filled cell empties that slot alone; the bounds stay.
    run(cell(7) + kPointerAway);
    EXPECT_EQ(range.slot(7), -1);
    EXPECT_EQ(range.slot(6), 46);
    EXPECT_EQ(range.last(), 7);
    EXPECT_TRUE(screen->device().writePng(shotPath("range_editor.png")));
}

TEST_F(RangeEditorTest, ChoosingFlippingAndClearingRanges) {
    auto typeNumber = [this](const std::string& keys) {
        return click(re->x() + 800 * 738 / 800 + 20, re->y() + 13) + "key e0 4f\nsteps 2\n" +
               "key 0e\nsteps 2\nkey 0e\nsteps 2\nkey 0e\nsteps 2\n" + keys +
               "steps 2\nkey 1c\nsteps 4\n";
    };
    const int arrowX = re->x() + 800 * 710 / 800 + 9;
    run(typeNumber("key 0b\n") + kPointerAway); // 0 selects range 16
    EXPECT_EQ(painter->rangeNumber(), 15);
    EXPECT_EQ(re->numberField()->value(), 16);
    run(click(arrowX, re->y() + 5 + 7) + kPointerAway); // up from 16 wraps to 1
    EXPECT_EQ(painter->rangeNumber(), 0);
    run(click(arrowX, re->y() + 20 + 7) + kPointerAway); // down from 1 wraps to 16
    EXPECT_EQ(painter->rangeNumber(), 15);
    run(typeNumber("key 02\nsteps 2\nkey 08\n") + kPointerAway); // 17 selects range 1
    EXPECT_EQ(painter->rangeNumber(), 0);
    run(typeNumber("key 04\n") + kPointerAway);
    EXPECT_EQ(painter->rangeNumber(), 2);
    EXPECT_EQ(re->strip()->range(), &painter->currentRange());

    // Selection 40..32 (picked backwards) fills slots 0..8 with 32..40.
    run(pick(40) + altPick(32) + cell(0) + kPointerAway);
    ColorRange& range = painter->currentRange();
    for (int i = 0; i <= 8; ++i) EXPECT_EQ(range.slot(i), 32 + i) << i;
    run(click(re->x() + 50 + 30, re->y() + 60 + 7) + kPointerAway); // Flip
    EXPECT_EQ(range.slot(511), 32);
    EXPECT_EQ(range.slot(503), 40);
    EXPECT_EQ(range.first(), 503);
    run(click(re->x() + 112 + 30, re->y() + 60 + 7) + kPointerAway); // Clear
    EXPECT_EQ(range.first(), 511);
    EXPECT_EQ(range.last(), 0);
    run(click(re->x() + 50 + 30, re->y() + 60 + 7) + kPointerAway); // Flip of an empty range
    EXPECT_EQ(range.find(32), -1);

    // Scrolled to the end, a run from slot 505 stops at 511.
    RangeStrip* strip = re->strip();
    EXPECT_EQ(strip->cells(), 43);
    strip->setFirst(1000);
    EXPECT_EQ(strip->first(), 469);
    run(pick(100) + altPick(119) + cell(505 - 469) + kPointerAway);
    for (int s = 505; s <= 511; ++s) EXPECT_EQ(range.slot(s), 100 + s - 505) << s;
    // Other ranges are untouched.
    EXPECT_EQ(painter->bufferSet().currentBuffer()->ranges().range(0).first(), 511);
}
