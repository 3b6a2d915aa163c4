#pragma once

#include "gui/panel/ToolWindow.h"

#include <memory>
#include <vector>

class Button;
class GuiObject;

// One row of buttons that make the current brush a filled disc or a filled
// square of a fixed size (fewer sizes on screens narrower than 800 pixels).
// Choosing one also sets the draw mode Color with Replace off.
class BuiltinBrushWindow : public ToolWindow {
public:
    static constexpr int kHeight = 40;

    // What a button makes: a round brush of the radius, or a square of the side.
    struct Choice {
        bool round;
        int size;
    };

    BuiltinBrushWindow(Screen* screen, PanelStack* panels);
    ~BuiltinBrushWindow() override;

    // The brush buttons from the left; disabled buttons are not counted.
    int brushButtonCount() const { return static_cast<int>(brushes_.size()); }
    Button* brushButton(int index) const { return brushes_[index].button; }
    Choice choice(int index) const { return brushes_[index].choice; }
    // The button that makes the round brush of radius r (or the square of side s).
    Button* roundButton(int radius) const;
    Button* squareButton(int side) const;
    Button* closeButton() const { return close_; }
    // Every button of the row after the close button, disabled ones included.
    const std::vector<Button*>& row() const { return row_; }

    // Makes the brush of the choice current with draw mode Color and Replace off.
    static void choose(Choice choice);

private:
    struct BrushButton {
        Button* button;
        Choice choice;
    };
    static void brushClicked(GuiObject* object, void* self);
    static void closeClicked(GuiObject* object, void* self);
    Button* addButton(int x);

    Button* close_ = nullptr;
    std::vector<BrushButton> brushes_;
    std::vector<Button*> row_;
    // Every gadget, in creation order (destroyed in reverse).
    std::vector<std::unique_ptr<GuiObject>> gadgets_;
};

// The built-in brushes window of the run (none before the application makes it).
extern BuiltinBrushWindow* builtinBrushWindow;
