#pragma once

#include "gui/panel/ToolWindow.h"

#include <memory>
#include <vector>

class ArrowButton;
class Button;
class GuiObject;
class IntegerEntry;

// Buttons that transform the current brush through the painter: restore,
// double, halve, flip, rotate by 90 degrees or by the angle in the field,
// outline and trim. Each result becomes the current brush at once; the
// transforms always start from the brush as it was made current.
class BrushTransformWindow : public ToolWindow {
public:
    static constexpr int kHeight = 60;

    // The commands of the buttons (the disabled ones have none).
    enum class Command {
        kRestore,
        kDouble,
        kDoubleX,
        kDoubleY,
        kHalve,
        kHalveX,
        kHalveY,
        kFlipX,
        kFlipY,
        kRotate,
        kRotate90,
        kOutline,
        kTrim,
    };

    BrushTransformWindow(Screen* screen, PanelStack* panels);
    ~BrushTransformWindow() override;

    // Runs a command on the current brush; Rotate uses the angle field.
    void run(Command command);
    int angle() const;
    void setAngle(int degrees);

    Button* button(Command command) const;
    IntegerEntry* angleField() const { return angle_; }
    ArrowButton* angleUp() const { return up_; }
    ArrowButton* angleDown() const { return down_; }
    Button* closeButton() const { return close_; }

private:
    static void commandClicked(GuiObject* object, void* self);
    static void arrowClicked(GuiObject* object, void* self);
    static void closeClicked(GuiObject* object, void* self);
    Button* addButton(int x, int y, int width, const char* text);

    struct CommandButton {
        Button* button;
        Command command;
    };
    Button* close_ = nullptr;
    IntegerEntry* angle_ = nullptr;
    ArrowButton* up_ = nullptr;
    ArrowButton* down_ = nullptr;
    std::vector<CommandButton> commands_;
    // Every gadget, in creation order (destroyed in reverse).
    std::vector<std::unique_ptr<GuiObject>> gadgets_;
};
