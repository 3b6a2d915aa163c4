/*
 * Turns key messages into painter actions. keyboardShortcut splits them by prefix: E0h arrows
 * scroll the picture view, E1h is ignored, FFh goes to characterKey and any other prefix to
 * functionKey. characterKey maps the scan code to a character through the keyboard layout, tries
 * the Ctrl desktop keys first and then its own table. functionKey handles the draw-mode keys, F9
 * and Tab. Actions go through the open tool windows when they exist, so those stay in step, and
 * straight to the painter otherwise; keyboardShortcut checks the painter once for all helpers.
 */
#include "app/KeyboardShortcuts.h"

#include "app/AnimationWindow.h"
#include "app/Application.h"
#include "app/BufferWindow.h"
#include "app/CoreCommands.h"
#include "app/PaletteWindow.h"
#include "app/DrawModeWindow.h"
#include "app/PictureView.h"
#include "app/Toolbox.h"
#include "base/draw/DrawSettings.h"
#include "base/painter/Painter.h"
#include "gui/KeyQueue.h"
#include "gui/WindowSystem.h"
#include "gui/panel/PanelStack.h"

namespace {

// Alt tests both bits of 0x06, so AltGr also counts as Alt; Ctrl tests either Ctrl bit.
constexpr uint8_t kQualAlt = 0x06;   // Alt or AltGr
constexpr uint8_t kQualAltGr = 0x02;
constexpr uint8_t kQualCtrl = 0x18; // left or right Ctrl
constexpr uint8_t kLessKey = 0x56;  // the key of '<', '>' and '|'

// Holds plain, shifted and AltGr entries at offsets 0, 128 and 256.
const uint8_t* layoutTable() {
    const WindowSystem& ws = windowSystem();
    const uint8_t* desktop = ws.device() ? ws.device()->keyboardLayout() : nullptr;
    return desktop ? desktop : KeyQueue::layout0();
}

// Brush handle to the other vertical edge (Alt+x) or horizontal edge (Alt+y).
void handleToOtherEdge(bool vertical) {
    // Example: for a 10 by 6 brush with handle (0,3), vertical mode moves x to 9 and, since 3 is
    // no edge, y to 0, giving (9,0). A handle already in a corner moves only along the chosen
    // axis.
    int w = painter->brushWidth(), h = painter->brushHeight();
    int x = painter->handleX(), y = painter->handleY();
    if (vertical) {
        painter->setHandleX(x == 0 ? w - 1 : 0);
        if (y != 0 && y != h - 1) painter->setHandleY(0);
    } else {
        painter->setHandleY(y == 0 ? h - 1 : 0);
        if (x != 0 && x != w - 1) painter->setHandleX(0);
    }
}

// The toolbox's brush button: pressed again it switches between rectangle and area.
void brushButton() {
    if (toolbox) {
        toolbox->cycleBrushButton();
        return;
    }
    // Without a toolbox the choice lives here. It flips only when a brush tool is already active,
    // so the first press from another tool picks the kept choice, initially rectangle.
    static bool areaState = false;
    ToolKind kind = painter->toolKind();
    if (kind == ToolKind::kBrushRectangle || kind == ToolKind::kBrushArea) areaState = !areaState;
    if (areaState)
        painter->selectBrushArea();
    else
        painter->selectBrushRectangle();
}

// A tool chosen by key, shown on its toolbox button.
void showTool(ToolButton* (Toolbox::*button)() const, int state) {
    // Only shows the button; the callers have already set the tool on the painter.
    if (toolbox) toolbox->showTool((toolbox->*button)(), state);
}

// State 0 is outline and 1 is filled. With a toolbox the state goes to showRectangle alone,
// otherwise the painter is set directly.
void rectangleKey(int state) {
    if (toolbox)
        toolbox->showRectangle(state);
    else if (state == 0)
        painter->selectRectangle();
    else
        painter->selectFilledRectangle();
}

void circleKey(int state) {
    if (toolbox)
        toolbox->showCircle(state);
    else if (state == 0)
        painter->selectCircle();
    else
        painter->selectFilledCircle();
}

// The next or previous foreground colour, through the palette window so that
// its grid and sliders follow.
void stepForeground(int step) {
    // Wraps modulo 256: a step of 255 goes back one, so fg 0 gives 255, and a step of 1 from 255
    // gives 0.
    const int colour = (painter->fg() + step) % 256;
    if (paletteWindow) {
        paletteWindow->selectColours(colour, -1);
    } else {
        painter->setFg(colour);
        if (toolbox) toolbox->selectColours(colour, -1);
    }
}

void refreshPalette() {
    if (application) application->refreshPalette();
}

void zoom(bool in) {
    if (!pictureView) return;
    if (in)
        pictureView->zoomIn();
    else
        pictureView->zoomOut();
}

// The desktop's habits, only while Ctrl is held: Ctrl+Z undo, Ctrl+Y and
// Ctrl+Shift+Z redo, Ctrl+O load, Ctrl+S save, Ctrl+Q the quit request.
// True when the key was one of them.
bool desktopKey(uint8_t c) {
    // 'z' undoes but 'Z' redoes. Any other key returns false, so characterKey goes on to its own
    // table with Ctrl still held.
    switch (c) {
    case 'z':
        painter->undo();
        refreshPalette();
        return true;
    case 'Z':
    case 'y':
    case 'Y':
        painter->redo();
        refreshPalette();
        return true;
    case 'o':
    case 'O':
        loadPictureCommand(nullptr, nullptr);
        return true;
    case 's':
    case 'S':
        savePictureCommand(nullptr, nullptr);
        return true;
    case 'q':
    case 'Q':
        quitRequestCommand(nullptr, nullptr);
        return true;
    default:
        return false;
    }
}

void characterKey(uint8_t qualifier, uint8_t scanCode) {
    const uint8_t c = shortcutCharacter(qualifier, scanCode);
    const bool alt = qualifier & kQualAlt;
    const bool shift = qualifier & kQualShift;
    // Scale factors as the help lists them: 8192 doubles, 2048 halves (with Alt) and 4096 keeps a
    // side; a negative factor flips.
    const int scale = alt ? 2048 : 8192;
    PictureView* view = pictureView;

    if ((qualifier & kQualCtrl) && desktopKey(c)) return;
    // '<' zooms in with Shift and out without. The AltGr test catches layouts whose less key gives
    // a character only with AltGr: an unshifted AltGr press of that key zooms out whenever its
    // AltGr entry is not zero.
    if (c == '<' || (scanCode == kLessKey && (qualifier & kQualAltGr) && !shift &&
                     c == layoutTable()[256 + kLessKey] && c != 0)) {
        zoom(shift);
        return;
    }
    switch (c) {
    case ' ':
        if (panelStack) {
            if (panelStack->allHidden())
                panelStack->showAll();
            else
                panelStack->hideAll();
        }
        break;
    case ',':
        painter->selectPickColor();
        break;
    case '-':
        zoom(false);
        break;
    case '.':
        painter->roundBrush(1);
        // Changes the draw mode and Replace, so the draw mode window must be told.
        painter->setDrawMode(DrawMode::kColor);
        painter->replaceOff();
        updateDrawModeWindow();
        break;
    case '1':
        if (animationWindow)
            animationWindow->previousFrame();
        else
            painter->previousFrame();
        break;
    case '2':
        if (animationWindow)
            animationWindow->nextFrame();
        else
            painter->nextFrame();
        break;
    case '3':
        // Playing works only through the animation window.
        if (animationWindow) animationWindow->play();
        break;
    case '8':
        if (alt) stepForeground(255);
        break;
    case '9':
        if (alt) stepForeground(1);
        break;
    case '>':
    case '+':
    case 'i':
        zoom(true);
        break;
    case 'B':
        painter->restoreBrush();
        break;
    case 'E':
        circleKey(1);
        break;
    case 'H':
        painter->scaleBrush(8192, 8192);
        break;
    case 'O':
        painter->trimBrush();
        break;
    case 'R':
        rectangleKey(1);
        break;
    case 'U':
        painter->redo();
        refreshPalette();
        break;
    case 'X':
        // Capitals come from Shift, so this is Shift+x; adding Alt picks 2048, halving.
        painter->scaleBrush(scale, 4096);
        break;
    case 'Y':
        painter->scaleBrush(4096, scale);
        break;
    case 'b':
        brushButton();
        break;
    case 'd':
        painter->selectFreehand();
        showTool(&Toolbox::freehandButton, 0);
        break;
    case 'e':
        circleKey(0);
        break;
    case 'f':
        painter->selectFloodFill();
        showTool(&Toolbox::floodFillButton, 0);
        break;
    case 'h':
        painter->scaleBrush(2048, 2048);
        break;
    case 'j':
        if (bufferWindow) {
            bufferWindow->swapBuffers();
        } else {
            painter->swapBuffer();
            refreshPalette();
        }
        break;
    case 'k':
        // The letters act as arrows, calling the same view methods: k like Down, l like Up, m like
        // Left and n like Right.
        if (view) view->scrollUp();
        break;
    case 'l':
        if (view) view->scrollDown();
        break;
    case 'm':
        if (view) view->scrollRight();
        break;
    case 'n':
        if (view) view->scrollLeft();
        break;
    case 'o':
        painter->outlineBrush();
        break;
    case 'p':
        if (panelStack && paletteWindow) panelStack->showPanel(paletteWindow);
        break;
    case 'r':
        rectangleKey(0);
        break;
    case 's':
        painter->selectConnectedDraw();
        showTool(&Toolbox::freehandButton, 1);
        break;
    case 'u':
        painter->undo();
        refreshPalette();
        break;
    case 'v':
        painter->selectLine();
        showTool(&Toolbox::lineButton, 0);
        break;
    case 'x':
        if (alt)
            handleToOtherEdge(true);
        else
            painter->scaleBrush(-4096, 4096);
        break;
    case 'y':
        if (alt)
            handleToOtherEdge(false);
        else
            painter->scaleBrush(4096, -4096);
        break;
    case 'z':
        painter->rotateBrush90();
        break;
    default:
        break;
    }
}

// A key found in the table sets both the mode and Replace, then updates the draw mode window. F9
// and Tab are handled before the table, and codes in none of these do nothing.
void functionKey(uint8_t scanCode) {
    struct ModeKey {
        uint8_t code;
        DrawMode mode;
        bool replace;
    };
    static constexpr ModeKey kModes[] = {
        {0x3B, DrawMode::kMatte, false},  {0x3C, DrawMode::kColor, false},    {0x3D, DrawMode::kMatte, true},
        {0x3E, DrawMode::kSmear, false},  {0x3F, DrawMode::kRange, false},    {0x41, DrawMode::kCycle, false},
        {0x42, DrawMode::kSmooth, false}, {0x44, DrawMode::kColorize, false},
    };
    if (scanCode == 0x43) { // F9
        if (application) application->refreshPaletteFully();
        return;
    }
    if (scanCode == 0x0F) { // Tab
        if (application) application->toggleCycling();
        return;
    }
    for (const ModeKey& k : kModes) {
        if (k.code != scanCode) continue;
        painter->setDrawMode(k.mode);
        if (k.replace)
            painter->replaceOn();
        else
            painter->replaceOff();
        updateDrawModeWindow();
        return;
    }
}

} // namespace

// One entry per key the dispatch acts on, grouped as the dispatch is; a key added to a switch
// needs its name here.
const std::vector<std::string>& shortcutKeyNames() {
    static const std::vector<std::string> names = {
        // characterKey, in the order of its cases
        "SPACE", ",", "-", ".", "1", "2", "3", "alt+8", "alt+9", "<", ">", "+", "i", "B", "E", "H",
        "O", "R", "U", "X", "alt+X", "Y", "alt+Y", "b", "d", "e", "f", "h", "j", "k", "l", "m",
        "n", "o", "p", "r", "s", "u", "v", "x", "alt+x", "y", "alt+y", "z",
        // desktopKey
        "ctrl+z", "ctrl+Z", "ctrl+y", "ctrl+o", "ctrl+s", "ctrl+q",
        // functionKey
        "F1", "F2", "F3", "F4", "F5", "F7", "F8", "F9", "F10", "TAB",
        // extended keys
        "Up", "Left", "Right", "Down"};
    return names;
}

uint8_t shortcutCharacter(uint8_t qualifier, uint8_t scanCode) {
    // Codes with the top bit set give 0, which matches no case.
    if (scanCode & 0x80) return 0;
    const uint8_t* layout = layoutTable();
    uint8_t c;
    // Shift wins over AltGr, and Shift also upper-cases any a..z taken from the shifted table.
    if (qualifier & kQualShift)
        c = layout[128 + scanCode];
    else if (qualifier & kQualAltGr)
        c = layout[256 + scanCode];
    else
        c = layout[scanCode];
    if ((qualifier & kQualShift) && c >= 'a' && c <= 'z') c = static_cast<uint8_t>(c - 'a' + 'A');
    return c;
}

void keyboardShortcut(uint8_t qualifier, uint8_t prefix, uint8_t scanCode) {
    if (!painter) return;
    PictureView* view = pictureView;
    switch (prefix) {
    case 0xE0:
        // Only the four arrows act; other extended codes, or a missing view, do nothing.
        if (!view) return;
        if (scanCode == 0x48)
            view->scrollDown(); // Up: offset y + 64
        else if (scanCode == 0x4B)
            view->scrollRight(); // Left: offset x + 64
        else if (scanCode == 0x4D)
            view->scrollLeft(); // Right: offset x - 64
        else if (scanCode == 0x50)
            view->scrollUp(); // Down: offset y - 64
        return;
    case 0xE1:
        return;
    case 0xFF:
        characterKey(qualifier, scanCode);
        return;
    // Every other prefix, 0 included, is treated as a function key.
    default:
        functionKey(scanCode);
        return;
    }
}
