#pragma once

#include "gui/GuiObject.h"
#include "gui/menu/MenuStrip.h"

#include <string>

class Window;

// The menus of a window as objects: a strip on the window, menus on the
// strip, items on each menu, each appended after its siblings. An item calls
// its action (setAction) when a MENU_PICK names it.
//
//   auto* strip = new MenuStripObject(view);
//   auto* file = new MenuObject(strip, "File");
//   (new MenuItemObject(file, "Load", "L"))->setAction(load, bufferWindow);
//   new MenuItemObject(file, nullptr); // a separator

// Installs its MenuStrip in the window's WindowRec: the menus open when the
// right button goes down on the top pixel row while the window is active.
class MenuStripObject : public GuiObject {
public:
    explicit MenuStripObject(Window* window);
    ~MenuStripObject() override;

    MenuStrip* strip() { return &strip_; }

private:
    MenuStrip strip_;
};

class MenuObject : public GuiObject {
public:
    MenuObject(MenuStripObject* strip, const char* title);
    ~MenuObject() override;

    Menu* menu() { return &menu_; }

private:
    std::string title_;
    Menu menu_;
};

class MenuItemObject : public GuiObject {
public:
    // No label makes a separator.
    MenuItemObject(MenuObject* menu, const char* label, const char* shortcut = nullptr);
    ~MenuItemObject() override;

    // Calls the action when the current message is a MENU_PICK of this item.
    void handle() override;

    MenuItem* item() { return &item_; }

private:
    std::string label_, shortcut_;
    MenuItem item_;
};
