// The running program on the headless display: painting with the mouse in
// the tools the keys select, undo and redo, errors in the requester, the
// menus, and the GUI pens.

#include "AppTestSupport.h"

#include "app/KeyboardShortcuts.h"
#include "base/Error.h"
#include "base/draw/DrawSettings.h"
#include "gui/Window.h"
#include "gui/WindowSystem.h"
#include "gui/requester/Requester.h"
#include "palette/Palette.h"

#include <algorithm>

namespace {

// Layout 0 scan codes.
constexpr const char* kLine = "2f";      // v
constexpr const char* kRectangle = "13"; // r
constexpr const char* kCircle = "12";    // e (E with Shift: filled)
constexpr const char* kFlood = "21";     // f
constexpr const char* kBrush = "30";     // b
constexpr const char* kFreehand = "20";  // d
constexpr const char* kUndo = "16";      // u (U with Shift: redo)

const std::string kPointerAway = "move 700 500\nsteps 2\n";

} // namespace

TEST_F(AppTest, OpensWithThePictureOnTheBackdrop) {
    EXPECT_EQ(painter->fg(), 31);
    run(kPointerAway);
    // The picture (colour 0) at the top left; the backdrop in GUI pens 1 and 2 beside it.
    EXPECT_EQ(screenPixel(5, 5), 0);
    int ones = 0, twos = 0;
    for (int x = 400; x < 416; ++x) {
        ones += screenPixel(x, 5) == screen->pen(1);
        twos += screenPixel(x, 5) == screen->pen(2);
    }
    EXPECT_EQ(ones, 2); // the default pattern's diagonal
    EXPECT_EQ(twos, 14);
}

TEST_F(AppTest, ShapesDrawnWithTheMouseInTheToolsKeysSelect) {
    std::string script = key(kLine) + drag(10, 10, 50, 10) +             //
                         key(kRectangle) + drag(60, 20, 90, 40) +        //
                         key(kCircle, true) + drag(150, 100, 170, 120) + //
                         key(kRectangle) + drag(200, 20, 240, 60) +      //
                         key(kFlood) + click(220, 40) + kPointerAway;
    run(script);
    struct Case {
        const char* what;
        int x, y, colour;
    } cases[] = {
        {"line start", 10, 10, 31},       {"line middle", 30, 10, 31},
        {"line end", 50, 10, 31},         {"below the line", 30, 11, 0},
        {"rectangle corner", 60, 20, 31}, {"rectangle corner", 90, 40, 31},
        {"rectangle edge", 75, 40, 31},   {"rectangle inside", 75, 30, 0},
        {"circle centre", 150, 100, 31},  {"circle inside", 160, 105, 31},
        {"outside circle", 150, 130, 0},  {"flood inside", 220, 40, 31},
        {"flood inside", 201, 21, 31},    {"outside flood", 250, 40, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.what) + " " + std::to_string(c.x) + "," + std::to_string(c.y));
        EXPECT_EQ(picturePixel(c.x, c.y), c.colour);
        EXPECT_EQ(screenPixel(c.x, c.y), c.colour); // 1x at offset (0, 0)
    }
}

TEST_F(AppTest, BrushGrabThenFreehandInMatte) {
    run(key(kLine) + drag(10, 10, 19, 10) + key(kBrush) + drag(10, 5, 29, 14) + kPointerAway);
    EXPECT_EQ(painter->brushWidth(), 20);
    EXPECT_EQ(painter->brushHeight(), 10);
    // The grab is a one-shot tool: the next press draws freehand, in Matte.
    run(click(100, 100) + kPointerAway);
    EXPECT_EQ(painter->toolKind(), ToolKind::kFreehand);
    EXPECT_EQ(painter->drawMode(), DrawMode::kMatte);
    // The brush (a 10-pixel line at its row 5) was stamped round (100, 100).
    int stamped = 0;
    for (int y = 90; y < 110; ++y)
        for (int x = 80; x < 120; ++x) stamped += picturePixel(x, y) == 31;
    EXPECT_EQ(stamped, 10);
}

// A quarter turn (z) and a mirror (x) of a grabbed brush keep all its pixels.
TEST_F(AppTest, TurnedAndMirroredBrushKeepEveryPixel) {
    painter->setFg(9);
    run(key(kLine) + drag(10, 11, 10, 11) + kPointerAway);
    painter->setFg(31);
    run(drag(10, 10, 13, 10) + key(kBrush) + drag(10, 10, 13, 11) + kPointerAway);
    ASSERT_EQ(painter->brushWidth(), 4); // 31 31 31 31 over 9 0 0 0
    const struct {
        const char* keyCode;
        int x;
    } cases[] = {{"2c", 100}, {"2d", 200}}; // z, then x on the turned brush
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keyCode);
        run(key(c.keyCode) + key("3b") + click(c.x, 100) + kPointerAway); // F1: Matte
        int n31 = 0, n9 = 0;
        for (int y = 90; y < 110; ++y) {
            for (int x = c.x - 10; x < c.x + 10; ++x) {
                n31 += picturePixel(x, y) == 31;
                n9 += picturePixel(x, y) == 9;
            }
        }
        EXPECT_EQ(n31, 4);
        EXPECT_EQ(n9, 1);
    }
}

TEST_F(AppTest, RightButtonPaintsInTheBackgroundColour) {
    painter->setBg(7);
    run(key(kFreehand) + drag(100, 150, 100, 150, "right") + drag(120, 150, 120, 150) +
        kPointerAway);
    EXPECT_EQ(picturePixel(100, 150), 7);
    EXPECT_EQ(picturePixel(120, 150), 31);
    EXPECT_EQ(screenPixel(100, 150), 7);
}

TEST_F(AppTest, UndoAndRedoWithTheKeys) {
    run(key(kLine) + drag(10, 50, 60, 50) + kPointerAway);
    ASSERT_EQ(picturePixel(30, 50), 31);
    run(key(kUndo) + kPointerAway);
    EXPECT_EQ(picturePixel(30, 50), 0);
    EXPECT_EQ(screenPixel(30, 50), 0);
    run(key(kUndo, true) + kPointerAway);
    EXPECT_EQ(picturePixel(30, 50), 31);
    EXPECT_EQ(screenPixel(30, 50), 31);
}

// Ctrl with a key: the desktop's undo, redo and quit. Without Ctrl z rotates the brush.
TEST_F(AppTest, DesktopKeysWithCtrl) {
    auto ctrl = [](const char* code, bool shift = false) {
        std::string k = std::string("key ") + code + "\nsteps 2\n";
        if (shift) k = "keydown 2a\nsteps 1\n" + k + "keyup 2a\nsteps 1\n";
        return "keydown 1d\nsteps 1\n" + k + "keyup 1d\nsteps 1\n";
    };
    constexpr const char* kZ = "2c";
    constexpr const char* kY = "15";
    run(key(kLine) + drag(10, 50, 60, 50) + kPointerAway);
    ASSERT_EQ(picturePixel(30, 50), 31);
    struct Step {
        std::string keys;
        int pixel;
    } steps[] = {
        {ctrl(kZ), 0},        // undo
        {ctrl(kY), 31},       // redo
        {ctrl(kZ), 0},        //
        {ctrl(kZ, true), 31}, // Ctrl+Shift+Z: redo
    };
    for (const Step& s : steps) {
        run(s.keys + kPointerAway);
        EXPECT_EQ(picturePixel(30, 50), s.pixel) << s.keys;
    }

    // A brush 20 x 5: Ctrl+Z leaves it alone, z alone rotates it.
    run(key(kBrush) + drag(100, 100, 119, 104) + kPointerAway);
    ASSERT_EQ(painter->brushWidth(), 20);
    run(ctrl(kZ) + kPointerAway);
    EXPECT_EQ(painter->brushWidth(), 20);
    run(key(kZ) + kPointerAway);
    EXPECT_EQ(painter->brushWidth(), 5);
}

// The desktop's close button (the script's "close") and Ctrl+Q ask first, like File > "Quit".
TEST_F(AppTest, CloseButtonAndCtrlQAskBeforeQuitting) {
    const std::string ctrlQ = "keydown 1d\nsteps 1\nkey 10\nsteps 2\nkeyup 1d\nsteps 1\n";
    // A second close while the question is up asks nothing more.
    const std::string asks[] = {"close\nsteps 3\n", "close\nsteps 2\nclose\nsteps 3\n", ctrlQ};
    for (const std::string& ask : asks) {
        for (bool yes : {false, true}) {
            SCOPED_TRACE(ask + (yes ? "Yes" : "No"));
            int bx = (800 - 320) / 2 + (yes ? 55 : 205) + 30, by = (600 - 116) / 2 + 96 + 7;
            run(ask + click(bx, by) + key(kLine) + drag(10, 120, 60, 120) + kPointerAway);
            EXPECT_EQ(picturePixel(30, 120), yes ? 0 : 31);
            if (!yes) painter->undo();
        }
    }
}

namespace {

// A window in the corner whose click adds buffers until the buffer set refuses.
class AddBuffersWindow : public Window {
public:
    explicit AddBuffersWindow(Screen* s) : Window(s, 40, 40, nullptr, true, 750, 550, 0) {}
    void buttonDown(int, int, int) override {
        for (;;) painter->addBuffer();
    }
};

} // namespace

TEST_F(AppTest, ErrorFromACommandShowsTheRequesterAndPaintingGoesOn) {
    AddBuffersWindow adder(screen);
    run(click(770, 570));
    ASSERT_NE(errorRequester, nullptr);
    EXPECT_TRUE(errorRequester->window().isOpen());
    EXPECT_EQ(errorRequester->result(), -1);
    EXPECT_STREQ(errorRequester->window().windowRec()->title, "TESSIL ERROR MESSAGE");
    EXPECT_EQ(errorRequester->width(), 320);
    EXPECT_EQ(errorRequester->height(), 95);
    screen->device().writePng(::testing::TempDir() + "tessil-error-requester.png");

    // While it shows, the picture takes no strokes.
    run(key(kLine) + drag(10, 80, 60, 80));
    EXPECT_EQ(picturePixel(30, 80), 0);

    // "Ok" (centred in the single slot, 75 pixels down) closes it; painting goes on.
    int okX = errorRequester->window().x() + 130 + 30, okY = errorRequester->window().y() + 82;
    run(click(okX, okY));
    EXPECT_EQ(errorRequester->result(), 0);
    EXPECT_FALSE(errorRequester->window().isOpen());
    run(key(kLine) + drag(10, 80, 60, 80) + kPointerAway);
    EXPECT_EQ(picturePixel(30, 80), 31);
    EXPECT_EQ(screenPixel(30, 80), 31);
}

TEST_F(AppTest, QuitThroughTheFileMenu) {
    // The menu runs inside one poll while the right button is held: a left
    // press and release between the moves make the pull-down see each position.
    const std::string openQuit = "move 30 0\nsteps 2\npress right\nmove 30 8\npress left\n"
                                 "move 30 72\nrelease left\nrelease right\nsteps 3\n";
    for (bool yes : {false, true}) {
        SCOPED_TRACE(yes ? "Yes" : "No");
        // The requester: 320 wide with its 26 x 26 picture, 116 high, in the middle.
        int bx = (800 - 320) / 2 + (yes ? 55 : 205) + 30, by = (600 - 116) / 2 + 96 + 7;
        run(openQuit + click(bx, by) + key(kLine) + drag(10, 120, 60, 120) + kPointerAway);
        EXPECT_EQ(picturePixel(30, 120), yes ? 0 : 31);
        if (!yes) painter->undo();
    }
}

TEST_F(AppTest, PenMatchingTakesTheLowerIndexAmongEquals) {
    Palette palette(256);
    palette.setColor(3, Color(74 << 8, 91 << 8, 207 << 8));
    palette.setColor(9, Color(74 << 8, 91 << 8, 207 << 8));
    palette.setColor(40, Color(255 << 8, 255 << 8, 255 << 8));
    palette.setColor(12, Color(140 << 8, 140 << 8, 140 << 8));
    int chosen[6];
    chooseGuiPens(&palette, chosen);
    EXPECT_EQ(chosen[0], 12); // nearest grey
    EXPECT_EQ(chosen[1], 0);  // black: the first of many
    EXPECT_EQ(chosen[2], 40);
    EXPECT_EQ(chosen[4], 3); // two equal entries: the lower
    chooseGuiPens(nullptr, chosen);
    EXPECT_EQ(chosen[0], 250);
    EXPECT_EQ(chosen[5], 255);
}

namespace {

class RedrawCounter : public Window {
public:
    explicit RedrawCounter(Screen* s) : Window(s, 20, 20, nullptr, true, 700, 0, 0) {}
    void redraw() override {
        ++redraws;
        Window::redraw();
    }
    int redraws = 0;
};

} // namespace

TEST_F(AppTest, RefreshPaletteRedrawsTheScreenOnlyWhenAPenChanged) {
    RedrawCounter counter(screen);
    int before[6];
    std::copy(guiPenIndices, guiPenIndices + 6, before);
    ASSERT_GT(before[4], 1);
    application->refreshPalette();
    EXPECT_EQ(counter.redraws, 0);

    // An exact c4 (the blue of pens 4, 5, 6) at a lower index takes over.
    painter->palette()->setColor(1, Color(74 << 8, 91 << 8, 207 << 8));
    application->refreshPalette();
    EXPECT_EQ(counter.redraws, 1);
    EXPECT_EQ(guiPenIndices[4], 1);
    for (int pen : {4, 5, 6}) EXPECT_EQ(screen->pen(pen), 1);
    EXPECT_EQ(screen->pen(8), before[5]); // c5 stays
    EXPECT_EQ(screen->paletteEntry(1)[2], 207);

    application->refreshPalette();
    EXPECT_EQ(counter.redraws, 1);
}

TEST_F(AppTest, AboutFromTheFileMenu) {
    auto aboutOpen = [&] {
        for (int i = 0; i < screen->windows().size(); ++i) {
            const char* title = screen->windows()[i]->windowRec()->title;
            if (title && std::string(title) == "ABOUT TESSIL") return true;
        }
        return false;
    };
    EXPECT_FALSE(aboutOpen());
    // File's seventh line ("About") lies 6 lines of 12 below the first.
    run("move 30 0\nsteps 2\npress right\nmove 30 8\npress left\nmove 30 96\nrelease left\n"
        "release right\nsteps 3\n");
    EXPECT_TRUE(aboutOpen());
}

TEST_F(AppTest, KeyboardDispatchOfThePainterKeys) {
    constexpr uint8_t kChar = 0xFF, kAlt = 0x04, kShift = 0x40;
    // F3: Matte with Replace; F1 keeps Matte and turns Replace off; F2 Color.
    keyboardShortcut(0, 0, 0x3D);
    EXPECT_EQ(painter->drawMode(), DrawMode::kMatte);
    EXPECT_TRUE(painter->replace());
    keyboardShortcut(0, 0, 0x3B);
    EXPECT_FALSE(painter->replace());
    keyboardShortcut(0, 0, 0x3C);
    EXPECT_EQ(painter->drawMode(), DrawMode::kColor);
    keyboardShortcut(0, 0, 0x40); // F6: nothing
    EXPECT_EQ(painter->drawMode(), DrawMode::kColor);

    // Alt+8 and Alt+9 step the foreground colour round the palette; 8 alone does nothing.
    painter->setFg(0);
    keyboardShortcut(kAlt, kChar, 0x09);
    EXPECT_EQ(painter->fg(), 255);
    keyboardShortcut(kAlt, kChar, 0x0A);
    EXPECT_EQ(painter->fg(), 0);
    keyboardShortcut(0, kChar, 0x09);
    EXPECT_EQ(painter->fg(), 0);

    // Alt+x on a 10-pixel-wide brush with its handle at (0, 4) moves it to (9, 0).
    painter->squareBrush(10, 6);
    painter->setHandleX(0);
    painter->setHandleY(4);
    keyboardShortcut(kAlt, kChar, 0x2D);
    EXPECT_EQ(painter->handleX(), 9);
    EXPECT_EQ(painter->handleY(), 0);
    // Shift+X doubles the width, Alt+Shift+X halves it again.
    keyboardShortcut(kShift, kChar, 0x2D);
    EXPECT_EQ(painter->brushWidth(), 20);
    keyboardShortcut(kShift | kAlt, kChar, 0x2D);
    EXPECT_EQ(painter->brushWidth(), 10); // halved after the doubling

    // Tools by key: s connected, d freehand, the brush button toggling rectangle and area.
    struct Case {
        uint8_t qualifier, code;
        ToolKind tool;
    } tools[] = {
        {0, 0x1F, ToolKind::kConnectedDraw},        {0, 0x20, ToolKind::kFreehand},
        {0, 0x30, ToolKind::kBrushRectangle},       {0, 0x30, ToolKind::kBrushArea},
        {kShift, 0x13, ToolKind::kFilledRectangle}, {0, 0x33, ToolKind::kPickColor},
    };
    for (const Case& c : tools) {
        keyboardShortcut(c.qualifier, kChar, c.code);
        EXPECT_EQ(painter->toolKind(), c.tool) << std::hex << int(c.code);
    }
}
