#pragma once

#include "gui/GuiImage.h"
#include "gui/gadget/Gadget.h"
#include "gui/gadget/SideLabels.h"

#include <cstdint>
#include <string>
#include <vector>

class Window;

// A push button with a label or an image. With repeat not -1 it is a repeat
// button that calls its action at the press and at every repeat; otherwise it
// calls it once per click, on release over it.
class Button : public Gadget {
public:
    Button(GuiObject* parent, int x, int y, int width, int height, int repeat = -1, int id = -1);
    ~Button() override;

    void handle() override;

    // The text centred inside.
    void setLabel(const char* text);
    void setRightLabel(const char* text);
    void setLeftLabel(const char* text, int width);
    // Pixels are pens, row by row; drawn centred, and one pixel right and down
    // while the button is pressed.
    void setImage(const uint8_t* pixels, int width, int height);
    // The raw pixel bytes of a file in the program's directory. A file that is
    // missing, too large for memory or cannot be read throws FatalError.
    void setImageFromFile(const char* name, int width, int height);
    void disable();
    void enable();
    // A right-button press inside the button then calls the action too.
    void enableRightClick() { rightClickEnabled_ = 1; }
    bool lastClickWasRight() const { return lastClickRight_ != 0; }

protected:
    Button(GuiObject* parent, int x, int y, int width, int height, int32_t kind, int repeat,
           int id);
    // A right-button press inside the button's rectangle.
    bool rightPressInside(const GuiMessage* m) const;
    static void drawLabels(Window* window, void* self);

    int lastClickRight_ = 0;
    int rightClickEnabled_ = 0;
    SideLabels labels_;
    int repeat_;
    GuiImage image_, selectedImage_;
    std::vector<uint8_t> pixels_;
    std::string label_;
};

// A button that stays in or out; its action runs when it goes in
// (GADGET_DOWN) and when it comes out (GADGET_UP).
class ToggleButton : public Button {
public:
    ToggleButton(GuiObject* parent, int x, int y, int width, int height, int id = -1);

    void handle() override;
    void select();
    void deselect();
    bool isSelected() const { return Gadget::isSelected(); }
};
