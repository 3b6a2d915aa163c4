/*
 * Gives every tool window the full width of the screen, adds it to the panel stack when it is
 * built and takes it out when it is destroyed. Keys go to a single handler, kept in a file-level
 * pointer and shared by all tool windows. The arguments are narrowed to uint8_t before the call,
 * so values above 255 wrap.
 */
#include "gui/panel/ToolWindow.h"

#include "gui/Screen.h"
#include "gui/panel/PanelStack.h"

namespace {
ToolWindow::KeyHandler g_keyHandler = nullptr;
}

ToolWindow::ToolWindow(Screen* screen, PanelStack* panels, int height, const char* title,
                       bool openNow, int x, int y)
    : Window(screen, screen->width(), height, title, openNow, x, y, -1), panels_(panels) {
    if (panels_) panels_->addPanel(this);
}

ToolWindow::~ToolWindow() {
    if (panels_) panels_->removePanel(this);
}

void ToolWindow::key(int qualifier, int prefix, int scanCode) {
    if (g_keyHandler)
        g_keyHandler(static_cast<uint8_t>(qualifier), static_cast<uint8_t>(prefix),
                     static_cast<uint8_t>(scanCode));
}

void ToolWindow::setKeyHandler(KeyHandler handler) {
    g_keyHandler = handler;
}

ToolWindow::KeyHandler ToolWindow::keyHandler() {
    return g_keyHandler;
}
