#pragma once

#include "gui/GuiImage.h"
#include "gui/gadget/Gadget.h"

#include <cstdint>
#include <string>
#include <vector>

class Window;

// A button that stays selected once clicked, with up to kMaxLooks pictures
// for each of its normal and selected looks. A click on an unselected button
// selects it; a click on a selected one advances both looks (wrapping) and
// keeps it selected; either calls the action. A right-button press inside it
// sets the right-click flag and calls the action. In a RadioGroup, selecting
// one button unselects the others.
class ToolButton : public Gadget {
public:
    static constexpr int kMaxLooks = 4;

    ToolButton(GuiObject* parent, int x, int y, int width, int height, int id = -1);
    ~ToolButton() override;

    void handle() override;

    // Pixels are pens, row by row. A normal look is centred in the button, a
    // selected look one pixel further right and down; addLooks adds both.
    // Indices at or beyond kMaxLooks are ignored.
    void addNormalLook(int index, const uint8_t* pixels, int width, int height);
    void addSelectedLook(int index, const uint8_t* pixels, int width, int height);
    void addLooks(int index, const uint8_t* pixels, int width, int height);
    // An image already made, drawn at its own offset from the button's corner
    // (its pixels must outlive the button).
    void addNormalLook(int index, const GuiImage& image);
    void addSelectedLook(int index, const GuiImage& image);

    void showNormalLook(int index);
    void showSelectedLook(int index);
    void nextNormalLook();
    void nextSelectedLook();
    // Both looks to index, and selected.
    void setLooks(int index);
    int normalLook() const { return normalShown_; }
    int selectedLook() const { return selectedShown_; }
    int normalLooks() const { return normalCount_; }
    int selectedLooks() const { return selectedCount_; }

    void select();
    void unselect();
    void disable();
    void enable();
    bool isSelected() const { return Gadget::isSelected(); }
    // Drawn to the right of the button.
    void setLabel(const char* text);
    bool lastClickWasRight() const { return rightClick_ != 0; }

private:
    struct Look {
        GuiImage image;
        std::vector<uint8_t> pixels;
    };
    static void setLook(Look& look, const uint8_t* pixels, int width, int height, int x, int y);
    // Points the gadget at the looks shown.
    void syncImages();
    static void drawLabel(Window* window, void* self);

    Look normal_[kMaxLooks];
    Look selected_[kMaxLooks];
    int normalShown_ = 0, selectedShown_ = 0;
    int selectedCount_ = 0, normalCount_ = 0;
    int x0_, y0_, x1_, y1_; // window coordinates; x1_, y1_ exclusive
    int rightClick_ = 0;
    std::string label_;
    bool hasLabel_ = false;
};

// Holds ToolButtons (its children) of which at most one is selected: a click
// on a member unselects the others before the member handles it; other
// messages go to every member.
class RadioGroup : public GuiObject {
public:
    explicit RadioGroup(GuiObject* parent);

    void handle() override;
    void unselectAll();
    // The selected member, or none.
    ToolButton* selected();
};
