// The toolbox driven with the mouse alone on the headless display: tools,
// colours, panels, undo, clear and the coordinate display, plus the keys that
// show their tool on it.

#include "AppTestSupport.h"

#include "app/BrushTransformWindow.h"
#include "app/BuiltinBrushWindow.h"
#include "app/AnimationWindow.h"
#include "app/BufferWindow.h"
#include "app/DrawModeWindow.h"
#include "app/KeysHelpWindow.h"
#include "app/PreferencesWindow.h"
#include "app/TextToolWindow.h"
#include "app/RangeEditor.h"
#include "app/PaletteWindow.h"
#include "app/TempBrushWindow.h"
#include "app/Toolbox.h"
#include "base/Preferences.h"
#include "gui/gadget/ArrowButton.h"
#include "gui/gadget/Button.h"
#include "gui/gadget/ColorGrid.h"
#include "gui/gadget/ToolButton.h"
#include "gui/panel/PanelStack.h"

#include <filesystem>
#include <fstream>

namespace {

// Screenshots go into a tessil-toolbox folder under the test framework's temp directory, which is
// created on each call if it is missing.
std::string shotPath(const std::string& name) {
    std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / "tessil-toolbox";
    std::filesystem::create_directories(dir);
    return (dir / name).string();
}

} // namespace

class ToolboxTest : public AppTest {
protected:
    Toolbox* box() const { return toolbox; }

    // A click in the middle of a toolbox gadget (window coordinates made screen ones).
    std::string clickOn(Gadget* g, const char* button = "left") const {
        // A drag that starts and ends at the same point acts as one click; the gadget's rectangle
        // is relative to the window, so the toolbox position is added.
        const GadgetRec* r = g->gadgetRec();
        return drag(box()->x() + r->x + r->width / 2, box()->y() + r->y + r->height / 2,
                    box()->x() + r->x + r->width / 2, box()->y() + r->y + r->height / 2, button);
    }
    // A click on colour k's cell while it is shown.
    std::string clickColour(int k, const char* button = "left") const {
        // The grid shows 32 columns by 2 rows starting at colour first(); colour k sits at cell k
        // - first(), so with first() = 0 colour 40 is column 8, row 1; k must be on screen.
        const ColorGrid* g = box()->grid();
        const GadgetRec* r = const_cast<ColorGrid*>(g)->gadgetRec();
        const int cell = k - g->first();
        const int cw = r->width / 32, ch = r->height / 2;
        return drag(box()->x() + r->x + (cell % 32) * cw + cw / 2,
                    box()->y() + r->y + (cell / 32) * ch + ch / 2,
                    box()->x() + r->x + (cell % 32) * cw + cw / 2,
                    box()->y() + r->y + (cell / 32) * ch + ch / 2, button);
    }
    // Counts the pixels of the given colour in the half-open rectangle from (x0, y0) up to but not
    // including (x1, y1).
    int count(int x0, int y0, int x1, int y1, int colour) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += picturePixel(x, y) == colour;
        return n;
    }
    // Opens the application anew on a screen of the given size.
    void reopen(int width, int height) {
        // The running application is destroyed first, then a config holding only the screen size
        // is written and read into fresh preferences before opening again.
        ownedApplication_.reset();
        const std::string cfg = ::testing::TempDir() + "tessil-toolbox-size.cfg";
        std::ofstream(cfg) << "screen_width: " << width << "\nscreen_height: " << height << "\n";
        // Only the first reopen keeps the original preferences, so a second reopen does not
        // overwrite the pointer TearDown restores.
        if (!prefs_) savedPrefs_ = preferences;
        prefs_ = std::make_unique<Preferences>(cfg.c_str());
        preferences = prefs_.get();
        openApplication();
    }
    void TearDown() override {
        AppTest::TearDown();
        // The fixture's preferences pointer is put back after the base teardown, for any test that
        // called reopen.
        if (prefs_) preferences = savedPrefs_;
    }

    std::unique_ptr<Preferences> prefs_;
    Preferences* savedPrefs_ = nullptr;
    const std::string kAway = "move 400 200\nsteps 2\n";
};

TEST_F(ToolboxTest, IsTheFirstPanelShownAtTheBottom) {
    ASSERT_NE(box(), nullptr);
    EXPECT_EQ(panelStack->panel(0), box());
    EXPECT_TRUE(box()->isOpen());
    // On the 800x600 screen the 105-pixel toolbox starts at y = 495, and the view shows exactly
    // the 495 rows above it.
    EXPECT_EQ(box()->height(), 105);
    EXPECT_EQ(box()->y(), 600 - 105);
    EXPECT_EQ(view->visibleHeight(), 600 - 105);
    EXPECT_TRUE(box()->freehandButton()->isSelected());
    int start = -1;
    box()->readSelection(&start, nullptr);
    // The grid's selection starts at colour 31, the colour the undo test below counts for a
    // rectangle drawn without picking a colour.
    EXPECT_EQ(start, 31);
}

TEST_F(ToolboxTest, ThreeClicksOnFreehandCycleItsTools) {
    // Each click on the already selected freehand button moves to the next tool; after three
    // clicks it is back at freehand with look 0.
    const ToolKind expected[] = {ToolKind::kConnectedDraw, ToolKind::kFilledArea,
                                 ToolKind::kFreehand};
    for (ToolKind kind : expected) {
        run(clickOn(box()->freehandButton()) + kAway);
        EXPECT_EQ(painter->toolKind(), kind);
        EXPECT_TRUE(box()->freehandButton()->isSelected());
    }
    EXPECT_EQ(box()->freehandButton()->normalLook(), 0);
}

// Every tool picked with the mouse draws its shape in the colour picked in the
// toolbox's grid.
TEST_F(ToolboxTest, EveryToolFromTheToolboxDrawsItsShape) {
    // Colour 5 is picked first, and every count below counts pixels of colour 5.
    run(clickColour(5) + kAway);
    ASSERT_EQ(painter->fg(), 5);
    struct Case {
        const char* what;
        Gadget* (*button)(Toolbox*);
        int clicks;
        std::string gesture;
        int x0, y0, x1, y1; // the region looked at
        int expected;       // pixels of colour 5 in it
    };
    // A second click on a selected button gives its filled form, so the filled cases click once
    // more on the same button; the numbers are a 20-pixel line, a 10x10 outline of 36, a 10x10
    // block of 100, and an 8x8 inside of 64.
    const Case cases[] = {
        {"freehand dot", [](Toolbox* t) -> Gadget* { return t->freehandButton(); }, 0,
         click(20, 20), 10, 10, 30, 30, 1},
        {"line", [](Toolbox* t) -> Gadget* { return t->lineButton(); }, 1, drag(40, 20, 59, 20),
         35, 15, 65, 25, 20},
        {"rectangle", [](Toolbox* t) -> Gadget* { return t->rectangleButton(); }, 1,
         drag(70, 10, 79, 19), 65, 5, 85, 25, 36},
        {"filled rectangle", [](Toolbox* t) -> Gadget* { return t->rectangleButton(); }, 1,
         drag(90, 10, 99, 19), 85, 5, 105, 25, 100},
        {"circle", [](Toolbox* t) -> Gadget* { return t->circleButton(); }, 1,
         drag(150, 50, 160, 60), 135, 35, 165, 65, -1},
        {"filled circle", [](Toolbox* t) -> Gadget* { return t->circleButton(); }, 1,
         drag(200, 50, 210, 60), 185, 35, 215, 65, -2},
        {"flood fill inside the rectangle", [](Toolbox* t) -> Gadget* { return t->floodFillButton(); },
         1, click(75, 15), 71, 11, 79, 19, 64},
    };
    int outline = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The tool buttons are clicked before the gesture, and the pointer leaves after each so no
        // click is taken as a drag.
        for (int i = 0; i < c.clicks; ++i) run(clickOn(c.button(box())) + kAway);
        run(c.gesture + kAway);
        const int n = count(c.x0, c.y0, c.x1, c.y1, 5);
        // The values -1 and -2 mark the circle cases, where only rough bounds are checked; the
        // ring's count is kept so the disc can be compared with it.
        if (c.expected == -1) {
            outline = n;
            EXPECT_GT(n, 40); // a ring of radius 10
            // The centre of the ring stays clear, while the disc below fills its centre.
            EXPECT_EQ(picturePixel(150, 50), 0);
        } else if (c.expected == -2) {
            EXPECT_GT(n, 3 * outline); // a disc
            EXPECT_EQ(picturePixel(200, 50), 5);
        } else {
            EXPECT_EQ(n, c.expected);
        }
    }
    // The brush button grabs a brush from the picture; the grab is one-shot and
    // the toolbox then shows freehand again.
    run(clickOn(box()->brushButton()) + kAway);
    EXPECT_EQ(painter->toolKind(), ToolKind::kBrushRectangle);
    // The grab spans x 40 to 59 and y 18 to 22 over the line drawn at y = 20, so the brush is 20
    // by 5.
    run(drag(40, 18, 59, 22) + kAway);
    EXPECT_EQ(painter->brushWidth(), 20);
    EXPECT_EQ(painter->brushHeight(), 5);
    // One stamp with the grabbed brush; the grab tool does not stay selected afterwards.
    run(click(300, 300) + kAway);
    EXPECT_EQ(painter->toolKind(), ToolKind::kFreehand);
    EXPECT_TRUE(box()->freehandButton()->isSelected());
    EXPECT_FALSE(box()->brushButton()->isSelected());
}

TEST_F(ToolboxTest, RightPressOnBrushOpensTemporaryBrushesAndKeepsTheTool) {
    run(clickOn(box()->rectangleButton()) + kAway);
    ASSERT_FALSE(tempBrushWindow->isOpen());
    // The right button on the brush button opens the temporary brushes window instead of picking a
    // tool.
    run(clickOn(box()->brushButton(), "right") + kAway);
    EXPECT_TRUE(tempBrushWindow->isOpen());
    EXPECT_EQ(painter->toolKind(), ToolKind::kRectangle);
    EXPECT_TRUE(box()->rectangleButton()->isSelected());
    EXPECT_FALSE(box()->brushButton()->isSelected());
}

TEST_F(ToolboxTest, UndoRedoAndClearAsOneStep) {
    run(clickOn(box()->rectangleButton()) + kAway + drag(10, 10, 19, 19) + kAway);
    // The rectangle is drawn in the starting colour 31, a 10x10 outline of 36 pixels.
    ASSERT_EQ(count(0, 0, 30, 30, 31), 36);
    run(clickOn(box()->undoButton()) + kAway);
    EXPECT_EQ(count(0, 0, 30, 30, 31), 0);
    // The right button on undo redoes the step that was undone.
    run(clickOn(box()->undoButton(), "right") + kAway);
    EXPECT_EQ(count(0, 0, 30, 30, 31), 36);

    // Clear fills with the background colour (picked with the right button);
    // one undo brings the whole picture back.
    run(clickColour(7, "right") + kAway);
    ASSERT_EQ(painter->bg(), 7);
    run(clickOn(box()->clearButton()) + kAway);
    // All 30 x 30 = 900 pixels turn to colour 7, and the screen pixel at (100, 100) shows it too.
    EXPECT_EQ(count(0, 0, 30, 30, 7), 900);
    EXPECT_EQ(screenPixel(100, 100), 7);
    run(clickOn(box()->undoButton()) + kAway);
    // One undo brings back both the rectangle and the empty pixels around it.
    EXPECT_EQ(count(0, 0, 30, 30, 31), 36);
    EXPECT_EQ(count(0, 0, 30, 30, 7), 0);
}

TEST_F(ToolboxTest, CoordinatesFollowThePointerAndClearOutsideTheView) {
    // The display rectangle in screen coordinates, from the toolbox position and its constants.
    const int left = box()->x() + box()->coordinatesLeft();
    const int top = box()->y() + Toolbox::kCoordinatesTop;
    auto inkInDisplay = [&] {
        int n = 0;
        for (int y = top; y < top + Toolbox::kCoordinatesHeight; ++y)
            for (int x = left; x < left + Toolbox::kCoordinatesWidth; ++x)
                n += screenPixel(x, y) != screen->pen(0);
        return n;
    };
    EXPECT_FALSE(box()->coordinatesValid());
    EXPECT_EQ(inkInDisplay(), 0);
    run("move 123 45\nsteps 2\n");
    EXPECT_TRUE(box()->coordinatesValid());
    EXPECT_EQ(box()->coordinateX(), 123);
    EXPECT_EQ(box()->coordinateY(), 45);
    EXPECT_GT(inkInDisplay(), 0);
    // y = 550 is below the toolbox's top edge at 495, so the pointer is no longer over the
    // picture.
    run("move 123 550\nsteps 2\n"); // into the toolbox
    EXPECT_FALSE(box()->coordinatesValid());
    EXPECT_EQ(inkInDisplay(), 0);
}

TEST_F(ToolboxTest, GridArrowsStopAtTheEnds) {
    std::string downs, ups;
    // The click scripts are built first; the extra up press at the top shows the grid stops at 0.
    for (int i = 0; i < 8; ++i) downs += clickOn(box()->scrollDownButton());
    for (int i = 0; i < 8; ++i) ups += clickOn(box()->scrollUpButton());
    run(clickOn(box()->scrollUpButton()) + kAway);
    EXPECT_EQ(box()->grid()->first(), 0);
    run(downs + kAway);
    // With 64 cells shown, a first of 192 ends the view at colour 255.
    EXPECT_EQ(box()->grid()->first(), 192);
    run(ups + kAway);
    EXPECT_EQ(box()->grid()->first(), 0);
}

// Picks in either grid show in both; Alt+9 scrolls the toolbox's grid to the
// new colour.
TEST_F(ToolboxTest, GridsStayInStep) {
    // The left button sets the foreground colour and the right one the background; the palette
    // window's grid shows them as its selection start and marked colour.
    run(clickColour(12) + clickColour(3, "right") + kAway);
    EXPECT_EQ(painter->fg(), 12);
    EXPECT_EQ(painter->bg(), 3);
    EXPECT_EQ(paletteWindow->grid()->selectionStart(), 12);
    EXPECT_EQ(paletteWindow->grid()->marked(), 3);
    // The colour is set directly on the painter, so the palette window is told of it by hand.
    painter->setFg(63);
    paletteWindow->selectColours(63, -1);
    run("keydown 38\nsteps 1\n" + key("0a") + "keyup 38\nsteps 1\n" + kAway); // Alt+9
    EXPECT_EQ(painter->fg(), 64);
    EXPECT_EQ(box()->grid()->selectionStart(), 64);
    EXPECT_LE(box()->grid()->first(), 64);
    // The two checks together mean colour 64 is inside the 64 cells now shown.
    EXPECT_GT(box()->grid()->first() + 64, 64);
}

// The tool keys show their tool on the toolbox.
TEST_F(ToolboxTest, ToolKeysShowTheirButton) {
    struct Case {
        const char* code;
        bool shift;
        ToolKind kind;
        // A pointer to the Toolbox member that returns the button each key should select.
        ToolButton* (Toolbox::*button)() const;
        int look;
    } cases[] = {
        {"13", false, ToolKind::kRectangle, &Toolbox::rectangleButton, 0},       // r
        {"13", true, ToolKind::kFilledRectangle, &Toolbox::rectangleButton, 1},  // R
        {"12", false, ToolKind::kCircle, &Toolbox::circleButton, 0},             // e
        {"12", true, ToolKind::kFilledCircle, &Toolbox::circleButton, 1},        // E
        {"21", false, ToolKind::kFloodFill, &Toolbox::floodFillButton, 0},       // f
        {"2f", false, ToolKind::kLine, &Toolbox::lineButton, 0},                 // v
        {"1f", false, ToolKind::kConnectedDraw, &Toolbox::freehandButton, 1},    // s
        {"20", false, ToolKind::kFreehand, &Toolbox::freehandButton, 0},         // d
        {"30", false, ToolKind::kBrushRectangle, &Toolbox::brushButton, 0},      // b
        {"30", false, ToolKind::kBrushArea, &Toolbox::brushButton, 1},           // b again
        {"30", false, ToolKind::kBrushRectangle, &Toolbox::brushButton, 0},      // and again
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.code) + (c.shift ? " shifted" : ""));
        run(key(c.code, c.shift) + kAway);
        EXPECT_EQ(painter->toolKind(), c.kind);
        // Calls the member function pointer on the toolbox to get the button.
        ToolButton* b = (box()->*c.button)();
        EXPECT_TRUE(b->isSelected());
        EXPECT_EQ(b->normalLook(), c.look);
        EXPECT_EQ(box()->toolGroup()->selected(), b);
    }
}

TEST_F(ToolboxTest, PanelButtonsOpenTheirPanels) {
    // Each button paired with the panel it should open.
    const std::pair<Button*, Window*> buttons[] = {
        {box()->paletteButton(), paletteWindow},
        {box()->rangeButton(), application->rangeEditor()},
        {box()->drawModeButton(), drawModeWindow},
        {box()->brushesButton(), application->builtinBrushPanel()},
        {box()->brushTransformButton(), application->brushTransformPanel()},
        {box()->openerButton(Toolbox::Opener::kBuffers), bufferWindow},
        {box()->openerButton(Toolbox::Opener::kAnimation), animationWindow},
        {box()->openerButton(Toolbox::Opener::kText), textToolWindow},
        {box()->openerButton(Toolbox::Opener::kPreferences), preferencesWindow},
    };
    for (const auto& [button, window] : buttons) {
        run(clickOn(button) + kAway);
        EXPECT_TRUE(window->isOpen());
        // Every panel opened from the toolbox lands at index 1, with the toolbox staying at index
        // 0.
        EXPECT_EQ(panelStack->panel(1), window); // right below the toolbox
        EXPECT_EQ(panelStack->panel(0), box());
    }
    // A button without an opener is ghosted; it comes alive with one.
    Button* text = box()->openerButton(Toolbox::Opener::kText);
    // Removing the opener ghosts the button; setting a callback brings it back, and a click then
    // runs the callback.
    box()->setOpener(Toolbox::Opener::kText, nullptr);
    EXPECT_TRUE(text->isDisabled());
    int opened = 0;
    box()->setOpener(Toolbox::Opener::kText, [&] { ++opened; });
    EXPECT_FALSE(text->isDisabled());
    run(clickOn(text) + kAway);
    EXPECT_EQ(opened, 1);
    // The help button shows the keys help.
    run(clickOn(box()->openerButton(Toolbox::Opener::kHelp)) + kAway);
    ASSERT_NE(keysHelpWindow, nullptr);
    EXPECT_TRUE(keysHelpWindow->window().isOpen());
    // Solo hides every panel but the toolbox.
    run(clickOn(box()->soloButton()) + kAway);
    EXPECT_TRUE(box()->isOpen());
    EXPECT_FALSE(paletteWindow->isOpen());
}

// Every gadget lies inside the window and no two overlap, on the smallest
// screen and a large one.
TEST_F(ToolboxTest, EveryButtonFits) {
    // The smallest screen and a large one; reopen rebuilds the toolbox at each size.
    for (auto [w, h] : {std::pair{640, 400}, std::pair{1280, 1024}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        reopen(w, h);
        ASSERT_EQ(box()->width(), w);
        std::vector<const GadgetRec*> recs;
        for (GuiObject* o : box()->gadgets())
            if (auto* g = dynamic_cast<Gadget*>(o)) recs.push_back(g->gadgetRec());
        // The coordinate display is not a gadget, so its rectangle is built from the toolbox
        // constants and added to the list.
        recs.push_back(nullptr); // the coordinate display
        GadgetRec display;
        display.x = box()->coordinatesLeft();
        display.y = Toolbox::kCoordinatesTop;
        display.width = Toolbox::kCoordinatesWidth;
        display.height = Toolbox::kCoordinatesHeight;
        recs.back() = &display;
        for (size_t i = 0; i < recs.size(); ++i) {
            const GadgetRec* a = recs[i];
            EXPECT_GE(a->x, 0);
            EXPECT_GE(a->y, 0);
            EXPECT_LE(a->x + a->width, w);
            EXPECT_LE(a->y + a->height, Toolbox::kHeight);
            for (size_t j = i + 1; j < recs.size(); ++j) {
                const GadgetRec* b = recs[j];
                // Two rectangles are apart when one lies wholly left of, right of, above or below
                // the other; shared edges count as apart.
                const bool apart = a->x + a->width <= b->x || b->x + b->width <= a->x ||
                                   a->y + a->height <= b->y || b->y + b->height <= a->y;
                EXPECT_TRUE(apart) << "gadgets at " << a->x << "," << a->y << " and " << b->x
                                   << "," << b->y;
            }
        }
    }
}

TEST_F(ToolboxTest, Screenshots) {
    // Two clicks on the rectangle button select the filled rectangle before colour 9 is picked and
    // a block is drawn for each screenshot.
    for (auto [w, h] : {std::pair{640, 480}, std::pair{1280, 1024}}) {
        reopen(w, h);
        run(clickOn(box()->rectangleButton()) + clickOn(box()->rectangleButton()) +
            clickColour(9) + drag(40, 40, 200, 140) + "move 300 200\nsteps 2\n");
        EXPECT_TRUE(screen->device().writePng(
            shotPath("start-screen-" + std::to_string(w) + "x" + std::to_string(h) + ".png")));
    }
}
