#pragma once

#include "gui/Window.h"

#include <cstdint>

class PanelStack;

// The base of the application's panels: a window as wide as the screen that
// adds itself to the panel stack, and hands every key it gets to the
// application's keyboard shortcuts.
class ToolWindow : public Window {
public:
    // The application's keyboard shortcut handler.
    using KeyHandler = void (*)(uint8_t qualifier, uint8_t prefix, uint8_t scanCode);

    ToolWindow(Screen* screen, PanelStack* panels, int height, const char* title, bool openNow,
               int x, int y);
    // Leaves the panel stack.
    ~ToolWindow() override;

    // Passes the key to the keyboard shortcut handler, if one is set.
    void key(int qualifier, int prefix, int scanCode) override;

    PanelStack* panelStack() const { return panels_; }

    // Sets the handler that every tool window's keys reach (none: keys are dropped).
    static void setKeyHandler(KeyHandler handler);
    static KeyHandler keyHandler();

protected:
    PanelStack* panels_;
};
