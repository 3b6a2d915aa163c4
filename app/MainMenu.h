#pragma once

#include <memory>
#include <vector>

class GuiObject;
class MenuStripObject;
class Window;

// The main menu of the picture view: File, Brush, Anim and Tech, shown while
// the right button is held on the top row of the screen.
class MainMenu {
public:
    explicit MainMenu(Window* view);
    ~MainMenu();
    MainMenu(const MainMenu&) = delete;
    MainMenu& operator=(const MainMenu&) = delete;

private:
    std::unique_ptr<MenuStripObject> strip_;
    // Menus and items, in the order they were made (destroyed in reverse).
    std::vector<std::unique_ptr<GuiObject>> objects_;
};
