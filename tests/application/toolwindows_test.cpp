// The first tool windows: draw mode, temporary brushes, built-in brushes and
// brush transforms, driven with the mouse and keys on the headless display,
// and the panel stack's arrangement of them over the picture view.

#include "AppTestSupport.h"

#include "app/BrushTransformWindow.h"
#include "app/AnimationWindow.h"
#include "app/BufferWindow.h"
#include "app/BuiltinBrushWindow.h"
#include "app/DrawModeWindow.h"
#include "app/KeyboardShortcuts.h"
#include "app/PaletteWindow.h"
#include "app/PreferencesWindow.h"
#include "app/TextToolWindow.h"
#include "app/TempBrushWindow.h"
#include "app/Toolbox.h"
#include "base/Preferences.h"
#include "base/draw/DrawSettings.h"
#include "gui/ScreenRec.h"
#include "gui/WindowSystem.h"
#include "gui/font/Font.h"
#include "gui/font/TextContext.h"
#include "gui/gadget/ArrowButton.h"
#include "gui/gadget/Button.h"
#include "gui/gadget/TextEntry.h"
#include "gui/gadget/ToolButton.h"
#include "gui/panel/PanelStack.h"
#include "palette/ColorRange.h"

#include <filesystem>
#include <fstream>

namespace {

const std::string kPointerAway = "move 790 5\nsteps 2\n";

// Where the screenshots go: the test output folder.
std::string shotPath(const char* name) {
    std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / "tessil-toolwindows";
    std::filesystem::create_directories(dir);
    return (dir / name).string();
}

} // namespace

// The toolbox is closed so that the panels under test have the panel area to themselves.
class ToolWindowTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        panelStack->closePanel(toolbox);
    }

    DrawModeWindow* modes() const { return application->drawModePanel(); }
    TempBrushWindow* slots() const { return application->tempBrushPanel(); }
    BuiltinBrushWindow* brushes() const { return application->builtinBrushPanel(); }
    BrushTransformWindow* transforms() const { return application->brushTransformPanel(); }

    std::vector<Window*> all() const { return {brushes(), modes(), slots(), transforms()}; }
    void show(Window* w) { panelStack->showPanel(w); }

    // A click in the middle of a gadget of an open panel.
    static std::string clickGadget(Gadget* g) {
        const GadgetRec* r = g->gadgetRec();
        Window* w = g->window();
        return click(w->x() + r->x + r->width / 2, w->y() + r->y + r->height / 2);
    }
    int stampedCount(int x0, int y0, int x1, int y1, int colour) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += picturePixel(x, y) == colour;
        return n;
    }
};

// The toolbox first (closed by the fixture), then the panels in the order the application makes them.
TEST_F(ToolWindowTest, WindowsExistInOrderClosedUntilShown) {
    // The palette window and the range editor come between the brush slots and the transforms.
    ASSERT_EQ(panelStack->count(), 11);
    EXPECT_EQ(panelStack->panel(0), toolbox);
    EXPECT_EQ(panelStack->panel(1), brushes());
    EXPECT_EQ(panelStack->panel(2), modes());
    EXPECT_EQ(panelStack->panel(3), slots());
    EXPECT_EQ(panelStack->panel(4), bufferWindow);
    EXPECT_EQ(panelStack->panel(5), paletteWindow);
    EXPECT_EQ(panelStack->panel(7), preferencesWindow);
    EXPECT_EQ(panelStack->panel(8), transforms());
    EXPECT_EQ(panelStack->panel(9), textToolWindow);
    EXPECT_EQ(panelStack->panel(10), animationWindow);
    EXPECT_EQ(drawModeWindow, modes());
    EXPECT_EQ(tempBrushWindow, slots());
    EXPECT_EQ(builtinBrushWindow, brushes());
    for (int i = 0; i < panelStack->count(); ++i) {
        EXPECT_FALSE(panelStack->panel(i)->isOpen());
        EXPECT_EQ(panelStack->panel(i)->width(), 800);
    }
    EXPECT_EQ(brushes()->height(), 40);
    EXPECT_EQ(modes()->height(), 56);
    EXPECT_EQ(slots()->height(), 75);
    EXPECT_EQ(transforms()->height(), 60);
}

// Each mode button chosen with the mouse, then one click of a 3 x 3 square
// (colour 1) on a picture of colour 10 with the range 10..13, foreground 31.
TEST_F(ToolWindowTest, ModeButtonsPaintInTheirMode) {
    struct Case {
        const char* label;
        DrawMode mode;
        int low, high; // the stamped pixel's colour lies in low..high
    };
    const Case cases[] = {
        {"Color", DrawMode::kColor, 31, 31},       // the foreground colour
        {"Matte", DrawMode::kMatte, 1, 1},         // the brush's own colour
        {"Range", DrawMode::kRange, 11, 11},       // the next colour of the range
        {"Cycle", DrawMode::kCycle, 31, 31},       // a foreground outside the range stays
        {"Smooth", DrawMode::kSmooth, 10, 10},     // a uniform area stays
        {"Smooth2", DrawMode::kSmooth2, 10, 10},   // so does a uniform range position
        {"Colorize", DrawMode::kColorize, 10, 13}, // a colour of the range
        {"Smear", DrawMode::kSmear, 10, 10},       // a single stamp only picks up
    };
    painter->squareBrush(3, 3);
    painter->currentRange().set_run(0, 10, 13);
    show(modes());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        painter->setBg(10);
        painter->clear();
        painter->setDrawMode(c.mode == DrawMode::kColor ? DrawMode::kMatte : DrawMode::kColor);
        updateDrawModeWindow();
        run(clickGadget(modes()->modeButton(c.mode)) + click(100, 100) + kPointerAway);
        EXPECT_EQ(painter->drawMode(), c.mode);
        EXPECT_TRUE(modes()->modeButton(c.mode)->isSelected());
        int selected = 0;
        for (DrawMode m : {DrawMode::kColor, DrawMode::kMatte, DrawMode::kSmooth, DrawMode::kRange,
                            DrawMode::kCycle, DrawMode::kSmooth2, DrawMode::kColorize, DrawMode::kSmear})
            selected += modes()->modeButton(m)->isSelected();
        EXPECT_EQ(selected, 1);
        const int p = picturePixel(100, 100);
        EXPECT_GE(p, c.low);
        EXPECT_LE(p, c.high);
        EXPECT_EQ(picturePixel(103, 100), 10) << "outside the brush";
    }
    // Replace: with Color the brush's transparent pixels are painted too.
    run(clickGadget(modes()->replaceButton()));
    EXPECT_TRUE(painter->replace());
    run(clickGadget(modes()->modeButton(DrawMode::kMatte)));
    EXPECT_TRUE(painter->replace()) << "Replace stays on across mode changes";
    EXPECT_TRUE(modes()->replaceButton()->isSelected());
    run(clickGadget(modes()->replaceButton()));
    EXPECT_FALSE(painter->replace());
}

TEST_F(ToolWindowTest, KeysAndTechMenuLightTheButtonInForce) {
    show(modes());
    struct Case {
        const char* keyCode;
        DrawMode mode;
        bool replace;
    };
    const Case cases[] = {
        {"3e", DrawMode::kSmear, false},    {"3d", DrawMode::kMatte, true},  {"3b", DrawMode::kMatte, false},
        {"3f", DrawMode::kRange, false},    {"41", DrawMode::kCycle, false}, {"42", DrawMode::kSmooth, false},
        {"44", DrawMode::kColorize, false}, {"3c", DrawMode::kColor, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keyCode);
        // The pointer over the panel: the window hands the key on.
        run("move 400 " + std::to_string(modes()->y() + 50) + "\nsteps 1\n" + key(c.keyCode));
        EXPECT_EQ(painter->drawMode(), c.mode);
        EXPECT_TRUE(modes()->modeButton(c.mode)->isSelected());
        EXPECT_EQ(modes()->replaceButton()->isSelected(), c.replace);
    }
    // '.' after Smear and Replace: the one-pixel brush in Color, Replace off.
    run(key("3e") + key("3d") + key("34"));
    EXPECT_EQ(painter->drawMode(), DrawMode::kColor);
    EXPECT_TRUE(modes()->modeButton(DrawMode::kColor)->isSelected());
    EXPECT_FALSE(modes()->replaceButton()->isSelected());
    EXPECT_EQ(painter->brushWidth(), 1);

    // The Tech menu, the fourth title: "Smooth Range" chooses Smooth2, "Replace" toggles.
    TextContext ctx;
    ctx.font = screen->screenRec()->font;
    int techX = 19;
    for (const char* title : {"File", "Brush", "Anim"}) techX += textWidth(&ctx, title) + 8 + 16;
    auto techItem = [&](int line) {
        const std::string x = std::to_string(techX + 6);
        return "move " + x + " 0\nsteps 2\npress right\nmove " + x + " 8\npress left\nmove " + x +
               " " + std::to_string(24 + 12 * line) + "\nrelease left\nrelease right\nsteps 3\n";
    };
    run(techItem(5) + kPointerAway);
    EXPECT_EQ(painter->drawMode(), DrawMode::kSmooth2);
    EXPECT_TRUE(modes()->modeButton(DrawMode::kSmooth2)->isSelected());
    run(techItem(7) + kPointerAway);
    EXPECT_TRUE(painter->replace());
    EXPECT_TRUE(modes()->replaceButton()->isSelected());
    run(techItem(0) + kPointerAway);
    EXPECT_TRUE(modes()->modeButton(DrawMode::kMatte)->isSelected());
    EXPECT_FALSE(modes()->modeButton(DrawMode::kSmooth2)->isSelected());
}

TEST_F(ToolWindowTest, FillStyleButtonsExcludeEachOther) {
    show(modes());
    run(clickGadget(modes()->brushWrapButton()));
    EXPECT_EQ(painter->fillStyle(), FillStyle::kBrushWrap);
    run(clickGadget(modes()->patternButton()));
    EXPECT_EQ(painter->fillStyle(), FillStyle::kPattern);
    EXPECT_FALSE(modes()->brushWrapButton()->isSelected()) << "shows the style in force";
    EXPECT_TRUE(modes()->patternButton()->isSelected());
    run(clickGadget(modes()->patternButton()));
    EXPECT_EQ(painter->fillStyle(), FillStyle::kPlain);
    EXPECT_FALSE(modes()->patternButton()->isSelected());
    EXPECT_FALSE(modes()->brushWrapButton()->isSelected());
}

TEST_F(ToolWindowTest, AOneShotToolEndingShowsMatte) {
    show(modes());
    run(key("3c") + key("30") + drag(10, 10, 19, 14) + click(100, 100) + kPointerAway);
    EXPECT_EQ(painter->drawMode(), DrawMode::kMatte);
    EXPECT_TRUE(modes()->modeButton(DrawMode::kMatte)->isSelected());
}

TEST_F(ToolWindowTest, StoreTakeAndStampATemporaryBrush) {
    show(slots());
    painter->squareBrush(5, 3);
    run(clickGadget(slots()->slotButton(3)));
    ASSERT_NE(painter->storedBrush(3), nullptr);
    EXPECT_EQ(painter->brushWidth(), 5) << "an empty slot keeps the brush current";

    // Another brush, then slot 3 back: the 5 x 3 is current and the 7 x 7 stored.
    painter->squareBrush(7, 7);
    run(clickGadget(slots()->slotButton(3)));
    EXPECT_EQ(painter->brushWidth(), 5);
    EXPECT_EQ(painter->brushHeight(), 3);
    ASSERT_NE(painter->storedBrush(3), nullptr);
    EXPECT_EQ(painter->storedBrush(3)->Width(), 7);

    run(key("3c") + click(100, 100) + kPointerAway); // F2: Color, foreground 31
    EXPECT_EQ(stampedCount(90, 90, 110, 110, 31), 15);
    EXPECT_EQ(picturePixel(98, 99), 31);
    EXPECT_EQ(picturePixel(102, 101), 31);

    // The slot's picture is the stored brush squeezed into 46 x 46 at (122 + 53 * 3, 7).
    const int sx = slots()->x() + 122 + 53 * 3, sy = slots()->y() + 7;
    EXPECT_EQ(screenPixel(sx, sy), 1);
    EXPECT_EQ(screenPixel(sx + 45, sy + 45), 1);

    // Handles of the 5 x 3 brush: bottom right (4, 2), centre (5/2 - 1, 3/2 - 1) = (1, 0).
    run(click(slots()->x() + 476 + 7, slots()->y() + 22 + 7));
    EXPECT_EQ(painter->handleX(), 4);
    EXPECT_EQ(painter->handleY(), 2);
    run(click(slots()->x() + 459 + 7, slots()->y() + 5 + 7));
    EXPECT_EQ(painter->handleX(), 0);
    EXPECT_EQ(painter->handleY(), 0);
    run(click(slots()->x() + 447 + 30, slots()->y() + 39 + 7));
    EXPECT_EQ(painter->handleX(), 1);
    EXPECT_EQ(painter->handleY(), 0);
    painter->squareBrush(1, 1);
    run(click(slots()->x() + 447 + 30, slots()->y() + 39 + 7));
    EXPECT_EQ(painter->handleX(), 0) << "a one-pixel brush keeps its handle on its pixel";
}

TEST_F(ToolWindowTest, SlotPictureSqueezesTheBrush) {
    DrawArea wide(100, 10);
    for (int x = 0; x < 100; ++x)
        for (int y = 0; y < 10; ++y) wide.setPixel(x, y, x < 50 ? 5 : 6);
    std::vector<uint8_t> out(46 * 46);
    DrawArea mask(100, 10);
    mask.setPixel(0, 9, 1); // only pixel (0, 9) is laid down
    TempBrushWindow::squeeze(wide, nullptr, 200, 46, out.data());
    EXPECT_EQ(out[0], 5);
    EXPECT_EQ(out[22], 5); // 100 * 22 / 46 = 47
    EXPECT_EQ(out[23], 6); // 100 * 23 / 46 = 50
    EXPECT_EQ(out[45 * 46 + 45], 6);
    TempBrushWindow::squeeze(wide, &mask, 200, 46, out.data());
    EXPECT_EQ(out[45 * 46], 5); // (0, 10 * 45 / 46 = 9) is laid down
    EXPECT_EQ(out[0], 200);     // the rest shows the background
    EXPECT_EQ(out[45], 200);
}

TEST_F(ToolWindowTest, BuiltinSquaresOfEverySizeStampTheirSide) {
    show(brushes());
    ASSERT_EQ(brushes()->brushButtonCount(), 18);
    EXPECT_EQ(brushes()->row().back()->gadgetRec()->x, 762);
    for (int side = 1; side <= 19; side += 2) {
        SCOPED_TRACE(side);
        painter->setBg(0);
        painter->clear();
        run(key("3e")); // Smear: the button sets Color
        run(clickGadget(brushes()->squareButton(side)) + click(200, 100) + kPointerAway);
        EXPECT_EQ(painter->drawMode(), DrawMode::kColor);
        EXPECT_FALSE(painter->replace());
        EXPECT_EQ(painter->brushWidth(), side);
        EXPECT_EQ(stampedCount(170, 70, 230, 130, 31), side * side);
        EXPECT_EQ(picturePixel(200 - side / 2, 100 - side / 2), 31);
        EXPECT_EQ(picturePixel(200 + side / 2, 100 + side / 2), 31);
    }
    run(clickGadget(brushes()->roundButton(8)));
    EXPECT_EQ(painter->brushWidth(), 15);
    run(clickGadget(brushes()->roundButton(1)));
    EXPECT_EQ(painter->brushWidth(), 1);
}

TEST(BuiltinBrushWindowNarrow, FewerSizesBelow800Pixels) {
    setenv("TESSIL_VIDEO", "headless", 1);
    Font font;
    ASSERT_EQ(fontAttachBuiltin(&font), kFontOk);
    char arg0[] = "tessil";
    char* argv[] = {arg0, nullptr};
    {
        Screen screen(&font, 640, 480, 1, argv);
        BuiltinBrushWindow window(&screen, nullptr);
        EXPECT_EQ(window.brushButtonCount(), 6 + 7);
        EXPECT_NE(window.roundButton(6), nullptr);
        EXPECT_EQ(window.roundButton(7), nullptr);
        EXPECT_NE(window.squareButton(13), nullptr);
        EXPECT_EQ(window.squareButton(15), nullptr);
        ASSERT_EQ(window.row().size(), 18u);
        EXPECT_EQ(window.row()[15]->gadgetRec()->x, 50 + 32 * 15);
        EXPECT_EQ(window.row()[16]->gadgetRec()->x, 570);
        EXPECT_EQ(window.row().back()->gadgetRec()->x, 602);
        EXPECT_TRUE(window.row().back()->isDisabled());
    }
    fontRelease(&font);
}

// A 4 x 2 brush grabbed from the picture (top row 31, bottom row 0 with 9 at its left).
TEST_F(ToolWindowTest, RotateAGrabbedBrushFromTheWindow) {
    painter->setFg(31);
    run(key("2f") + drag(10, 10, 13, 10) + kPointerAway); // v: a line of 4
    painter->setFg(9);
    run(drag(10, 11, 10, 11) + kPointerAway);
    painter->setFg(31);
    run(key("30") + drag(10, 10, 13, 11) + kPointerAway); // b: grab
    ASSERT_EQ(painter->brushWidth(), 4);
    ASSERT_EQ(painter->brushHeight(), 2);
    show(transforms());

    run(clickGadget(transforms()->button(BrushTransformWindow::Command::kRotate90)));
    EXPECT_EQ(painter->brushWidth(), 2);
    EXPECT_EQ(painter->brushHeight(), 4);
    run(key("3b") + click(300, 100) + kPointerAway); // F1: Matte, the brush's own colours
    int rotated = stampedCount(290, 90, 310, 110, 31), nine = stampedCount(290, 90, 310, 110, 9);
    EXPECT_EQ(rotated, 4);
    EXPECT_EQ(nine, 1);

    // 30 degrees typed into the angle field (three Backspaces, "30", Enter).
    const int fx = transforms()->x() + 450 + 36, fy = transforms()->y() + 5 + 8;
    run(click(fx, fy) + key("0e") + key("0e") + key("0e") + key("04") + key("0b") + key("1c"));
    EXPECT_EQ(transforms()->angle(), 30);
    run(clickGadget(transforms()->button(BrushTransformWindow::Command::kRotate)));
    EXPECT_GE(painter->brushWidth(), 4);
    EXPECT_GE(painter->brushHeight(), 3);
    run(click(200, 150) + kPointerAway);
    EXPECT_GE(stampedCount(190, 140, 210, 160, 31), 3);
    EXPECT_GE(stampedCount(190, 140, 210, 160, 9), 1);

    // Restore gives the grabbed brush back.
    run(clickGadget(transforms()->button(BrushTransformWindow::Command::kRestore)));
    EXPECT_EQ(painter->brushWidth(), 4);
    EXPECT_EQ(painter->brushHeight(), 2);
}

TEST_F(ToolWindowTest, TransformButtonsAndTheAngleField) {
    show(transforms());
    painter->squareBrush(4, 2);
    using C = BrushTransformWindow::Command;
    struct Case {
        C command;
        int width, height;
    };
    // Each after "Restore", from the 4 x 2 brush as it was made current.
    const Case cases[] = {
        {C::kDouble, 8, 4},   {C::kDoubleX, 8, 2}, {C::kDoubleY, 4, 4},
        {C::kHalve, 2, 1},    {C::kHalveX, 2, 2},  {C::kHalveY, 4, 1},
        {C::kFlipX, 4, 2},    {C::kFlipY, 4, 2},   {C::kRotate, 4, 2}, // 180 degrees at first
        {C::kRotate90, 2, 4}, {C::kOutline, 6, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.command));
        run(clickGadget(transforms()->button(C::kRestore)) +
            clickGadget(transforms()->button(c.command)));
        EXPECT_EQ(painter->brushWidth(), c.width);
        EXPECT_EQ(painter->brushHeight(), c.height);
    }
    // Double then Restore: the brush as it was made current.
    run(clickGadget(transforms()->button(C::kDouble)) +
        clickGadget(transforms()->button(C::kRestore)));
    EXPECT_EQ(painter->brushWidth(), 4);
    EXPECT_EQ(painter->brushHeight(), 2);
    EXPECT_EQ(transforms()->angle(), 180);
    transforms()->setAngle(359);
    run(clickGadget(transforms()->angleUp()));
    EXPECT_EQ(transforms()->angle(), 359);
    transforms()->setAngle(0);
    run(clickGadget(transforms()->angleDown()));
    EXPECT_EQ(transforms()->angle(), 0);
    run(clickGadget(transforms()->angleUp()) + clickGadget(transforms()->angleUp()));
    EXPECT_EQ(transforms()->angle(), 2);
}

TEST_F(ToolWindowTest, PanelsOpenAndCloseInAnyOrder) {
    // The picture in one colour, magnified to cover the screen: rows given back must show it.
    painter->setBg(12);
    painter->clear();
    view->setZoom(768);
    view->refresh();
    struct Step {
        Window* window;
        bool open;
    };
    const std::vector<Step> steps = {
        {modes(), true},       {slots(), true},    {brushes(), true}, {transforms(), true},
        {slots(), false},      {brushes(), false}, {slots(), true},   {modes(), false},
        {transforms(), false}, {slots(), false},
    };
    for (const Step& s : steps) {
        if (s.open) {
            show(s.window);
        } else {
            // Only the rows the panel gave back are drawn again: a mark on the row
            // above the stack stays.
            const int top = 600 - panelStack->panelAreaHeight();
            windowSystem().fillScreen(0, top - 1, 77, 800);
            panelStack->closePanel(s.window);
            EXPECT_EQ(screenPixel(400, top - 1), 77) << "a row the panel did not cover";
            EXPECT_EQ(screenPixel(400, top), 12) << "a row the panel gave back";
            windowSystem().fillScreen(0, top - 1, 12, 800);
        }
        int total = 0;
        for (Window* w : all())
            if (w->isOpen()) total += w->height();
        EXPECT_EQ(panelStack->panelAreaHeight(), total);
        EXPECT_EQ(view->visibleHeight(), 600 - total);
        // The panels lie directly on one another from the bottom up.
        int y = 600 - total;
        for (int i = 0; i < panelStack->count(); ++i) {
            Window* w = panelStack->panel(i);
            if (!w->isOpen()) continue;
            EXPECT_EQ(w->y(), y);
            y += w->height();
        }
        // Every visible row shows the picture.
        for (int row = 0; row < 600 - total; row += 9) ASSERT_EQ(screenPixel(300, row), 12) << row;
    }
    EXPECT_EQ(view->visibleHeight(), 600);
    EXPECT_EQ(screenPixel(300, 599), 12);
}

// With the picture's minimum share at 80 percent, at most 120 of the 600 rows
// are panels: showing one that does not fit closes those at the end of the stack.
TEST_F(ToolWindowTest, PanelsNeverTakeThePicturesMinimumShare) {
    const std::string cfg = ::testing::TempDir() + "tessil-toolwindows-80.cfg";
    std::ofstream(cfg) << "min_drawarea_percent: 80\n";
    Preferences prefs(cfg.c_str());
    Preferences* saved = preferences;
    preferences = &prefs;
    show(modes()); // 56
    show(slots()); // 75 above it: 131 rows, modes must go
    EXPECT_TRUE(slots()->isOpen());
    EXPECT_FALSE(modes()->isOpen());
    EXPECT_EQ(view->visibleHeight(), 600 - 75);
    show(brushes()); // the first panel: 40 + 75
    EXPECT_EQ(view->visibleHeight(), 600 - 115);
    show(transforms()); // 60 after the first: slots closes
    EXPECT_FALSE(slots()->isOpen());
    EXPECT_EQ(view->visibleHeight(), 600 - 100);
    for (Window* w : all()) {
        if (w->isOpen()) {
            EXPECT_GE(w->y(), 480);
        }
    }
    preferences = saved;
}

TEST_F(ToolWindowTest, CloseButtonsCloseTheirPanel) {
    for (Window* w : all()) show(w);
    const std::pair<Window*, Button*> closes[] = {
        {slots(), slots()->closeButton()},
        {brushes(), brushes()->closeButton()},
        {transforms(), transforms()->closeButton()},
        {modes(), modes()->closeButton()},
    };
    int total = panelStack->panelAreaHeight();
    for (auto [window, button] : closes) {
        run(clickGadget(button) + kPointerAway);
        EXPECT_FALSE(window->isOpen());
        total -= window->height();
        EXPECT_EQ(panelStack->panelAreaHeight(), total);
    }
    EXPECT_EQ(total, 0);
}

TEST_F(ToolWindowTest, Screenshots) {
    // Slots: a grabbed brush of coloured stripes, a built-in square and a disc.
    for (int i = 0; i < 6; ++i) {
        painter->setFg(40 + 20 * i);
        run(key("2f") + drag(10, 10 + i, 29, 10 + i));
    }
    run(key("30") + drag(10, 10, 29, 15) + kPointerAway);
    painter->exchangeBrush(0);
    painter->squareBrush(9, 5);
    painter->exchangeBrush(2);
    painter->roundBrush(8);
    painter->exchangeBrush(3);
    painter->setFg(31);
    run(key("3d")); // F3: Matte with Replace on, both shown
    struct Shot {
        Window* window;
        const char* file;
    };
    for (const Shot& s :
         {Shot{modes(), "draw-mode-window.png"}, Shot{slots(), "temporary-brush-window.png"},
          Shot{brushes(), "builtin-brushes-window.png"},
          Shot{transforms(), "brush-transform-window.png"}}) {
        show(s.window);
        run(kPointerAway);
        screen->device().writePng(shotPath(s.file));
        panelStack->closePanel(s.window);
    }
    for (Window* w : all()) show(w);
    run(kPointerAway);
    screen->device().writePng(shotPath("all-four-panels.png"));
}
