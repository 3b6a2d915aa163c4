/*
 * Shows a fixed keyboard reference in a centred window: the text is split into lines and filled
 * into a scroll list, and an OK button closes the window. The window is built on the first
 * showKeysHelp and kept by one file-local owner. keysHelpWindow only points at it, and
 * destroyKeysHelp clears both. Later calls reopen the same window.
 */
#include "app/KeysHelpWindow.h"

#include "app/Application.h"
#include "gui/Screen.h"
#include "gui/Window.h"
#include "gui/gadget/Button.h"
#include "gui/gadget/ScrollList.h"

// Null until the first showKeysHelp; it does not own the window.
KeysHelpWindow* keysHelpWindow = nullptr;

namespace {
// The one owner of the keys help; keysHelpWindow is a view of it.
std::unique_ptr<KeysHelpWindow> keysHelpOwner;
} // namespace

namespace {

// Every key the keyboard dispatch acts on, once each, as it really acts.
const char kHelpText[] =
    "Quick Reference Manual for Tessil 1.0 Beta 3\r\n"
    "--------------------------------------------\r\n"
    "\r\n"
    "Keyboard shortcuts (tool windows and picture):\r\n"
    "----------------------------------------------\r\n"
    "\r\n"
    "Tools:\r\n"
    "    d  - Draw (dots, not connected)\r\n"
    "    s  - Draw connected\r\n"
    "    v  - Line\r\n"
    "    r  - Rectangle\r\n"
    "    R  - Filled rectangle\r\n"
    "    e  - Circle\r\n"
    "    E  - Filled circle\r\n"
    "    f  - Flood fill\r\n"
    "    b  - Brush (again: rectangle or area)\r\n"
    "    ,  - Pick colour\r\n"
    "\r\n"
    "Brush:\r\n"
    "    .  - One-pixel brush, Color mode\r\n"
    "    B  - Restore brush\r\n"
    "    O  - Trim brush\r\n"
    "    o  - Outline brush in foreground colour\r\n"
    "    X  - Double horizontal\r\n"
    "alt+X  - Halve horizontal\r\n"
    "    Y  - Double vertical\r\n"
    "alt+Y  - Halve vertical\r\n"
    "    H  - Double\r\n"
    "    h  - Halve\r\n"
    "    z  - Rotate 90\r\n"
    "    x  - Flip x\r\n"
    "alt+x  - Handle to the other left/right edge\r\n"
    "    y  - Flip y\r\n"
    "alt+y  - Handle to the other top/bottom edge\r\n"
    "\r\n"
    "Colours:\r\n"
    "alt+8  - Previous foreground colour\r\n"
    "alt+9  - Next foreground colour\r\n"
    "    p  - Show palette window\r\n"
    "  TAB  - Start or stop colour cycling\r\n"
    "\r\n"
    "View:\r\n"
    "    +  - Zoom in\r\n"
    "    i  - Zoom in\r\n"
    "    >  - Zoom in\r\n"
    "    -  - Zoom out\r\n"
    "    <  - Zoom out\r\n"
    "   Up  - Scroll up\r\n"
    " Down  - Scroll down\r\n"
    " Left  - Scroll left\r\n"
    "Right  - Scroll right\r\n"
    "    l  - Scroll up\r\n"
    "    k  - Scroll down\r\n"
    "    m  - Scroll left\r\n"
    "    n  - Scroll right\r\n"
    " SPACE - Hide or show tool windows\r\n"
    "\r\n"
    "Buffers and frames:\r\n"
    "    j  - Swap with previous buffer\r\n"
    "    1  - Previous frame\r\n"
    "    2  - Next frame\r\n"
    "    3  - Play the frames (any key or click stops)\r\n"
    "    u  - Undo\r\n"
    "    U  - Redo\r\n"
    "\r\n"
    "Draw modes:\r\n"
    "   F1  - Matte\r\n"
    "   F2  - Color\r\n"
    "   F3  - Matte+Replace\r\n"
    "   F4  - Smear\r\n"
    "   F5  - Range\r\n"
    "   F7  - Cycle\r\n"
    "   F8  - Smooth\r\n"
    "   F9  - Remap screen colours\r\n"
    "   F10 - ColorizeRange\r\n"
    "\r\n"
    "Desktop keys:\r\n"
    "ctrl+z - Undo\r\n"
    "ctrl+y - Redo\r\n"
    "ctrl+Z - Redo\r\n"
    "ctrl+o - Load picture\r\n"
    "ctrl+s - Save picture\r\n"
    "ctrl+q - Quit\r\n";

} // namespace

const char* KeysHelpWindow::text() {
    return kHelpText;
}

// Each CR, LF, CRLF or LFCR ends one line, with a pair counting once, so "a\r\n\r\nb\n" gives "a",
// "" and "b". Control characters and 0xFF inside a line become spaces. A null text gives no lines.
std::vector<std::string> KeysHelpWindow::lines(const char* text) {
    std::vector<std::string> out;
    std::string line;
    for (const char* p = text; p && *p; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c == '\r' || c == '\n') {
            out.push_back(line);
            line.clear();
            const char pair = c == '\r' ? '\n' : '\r';
            // Skips the second half of a two-character line end.
            if (p[1] == pair) ++p;
        } else {
            line += (c < 32 || c == 0xFF) ? ' ' : static_cast<char>(c);
        }
    }
    return out;
}

// Centred: x = (screen width - kWidth) / 2, and y likewise with the heights.
KeysHelpWindow::KeysHelpWindow(Screen* screen)
    : window_(std::make_unique<Window>(screen, kWidth, kHeight, "Tessil Keys Help", false,
                                       (screen->width() - kWidth) / 2,
                                       (screen->height() - kHeight) / 2, -1)) {
    list_ = std::make_unique<ScrollList>(window_.get(), 5, 20, 450, 250, 1);
    for (const std::string& line : lines(kHelpText)) list_->appendEntry(line.c_str());
    // Called once, after all entries are appended.
    list_->contentsChanged();
    ok_ = std::make_unique<Button>(window_.get(), 200, 275, 60, 15);
    ok_->setLabel("OK");
    // The window is passed as data, so the button closes it without going through the
    // KeysHelpWindow.
    ok_->setAction([](GuiObject*, void* w) { static_cast<Window*>(w)->close(); },
                   window_.get());
}

KeysHelpWindow::~KeysHelpWindow() = default;

void KeysHelpWindow::show() {
    // An open window is closed first, so openAgain always starts from a closed one.
    if (window_->isOpen()) window_->close();
    window_->openAgain();
}

void showKeysHelp() {
    // Without a GUI screen no help is shown.
    if (!guiScreen) return;
    if (!keysHelpOwner) {
        keysHelpOwner = std::make_unique<KeysHelpWindow>(guiScreen);
        keysHelpWindow = keysHelpOwner.get();
    }
    keysHelpWindow->show();
}

void destroyKeysHelp() {
    // The view pointer is cleared before the owner frees the window.
    keysHelpWindow = nullptr;
    keysHelpOwner.reset();
}
