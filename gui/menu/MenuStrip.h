#pragma once

#include <cstdint>

class Font;
struct WindowRec;

// One line of a pull-down. An item without a label is a separator.
struct MenuItem {
    const char* label = nullptr;
    const char* shortcut = nullptr; // shown at the right, not acted upon
    uint8_t separator = 0;
    int y = 0; // in the pull-down while it is shown
    MenuItem* next = nullptr;
};

// One menu of a strip: its title on the bar and its items.
struct Menu {
    const char* title = nullptr;
    MenuItem* items = nullptr;
    Menu* next = nullptr;
    // The title box on the bar while the bar is shown.
    int boxX = 0, boxY = 0, boxWidth = 0, boxHeight = 0;
};

// The menus of a window. They open only when the right button goes down with
// the pointer in the trigger rectangle (screen coordinates): the top pixel row.
struct MenuStrip {
    Font* font = nullptr;
    Menu* menus = nullptr;
    int triggerX = 0, triggerY = 0, triggerWidth = 0, triggerHeight = 1;

    // True when a right press at window position (x, y) opens the menus.
    bool triggers(int x, int y) const {
        return x >= triggerX && x < triggerX + triggerWidth && y >= triggerY &&
               y < triggerY + triggerHeight;
    }
};

// Runs the menus of the active window w for one poll: when the right button
// has just gone down in the trigger rectangle, shows the bar and pull-downs
// while it is held and, on release, returns the picked item (posting
// MENU_PICK to w when its mask asks for it). None when nothing was picked, the
// menus did not open, or no font is at hand.
MenuItem* runMenuStrip(WindowRec* w);

// Makes the poll run the menus of windows that have a strip.
void installMenuHook();
