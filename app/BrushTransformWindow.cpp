/*
 * Builds the brush transform panel from constant tables: command buttons, disabled placeholder
 * buttons, left labels and an angle field with up and down arrows. Every gadget is owned by
 * gadgets_, and raw pointers are kept for lookups. One shared action finds the clicked button in
 * commands_ and calls run(), which forwards the command to the global painter as a fixed scale,
 * rotation or brush operation. The arrows step the angle field, which rotate reads.
 */
#include "app/BrushTransformWindow.h"

#include "base/painter/Painter.h"
#include "gui/gadget/ArrowButton.h"
#include "gui/gadget/Button.h"
#include "gui/gadget/TextEntry.h"
#include "gui/icons/Icons.h"
#include "gui/panel/PanelStack.h"

#include <algorithm>

namespace {

constexpr int kButtonHeight = 15;
constexpr int kWide = 60;
constexpr int kNarrow = 30;
// The angle field starts at this value.
constexpr int kInitialAngle = 180;

struct Layout {
    int x, y, width;
    const char* text;
    BrushTransformWindow::Command command;
};
using C = BrushTransformWindow::Command;
// Each entry gives position, width, label and command; the table order is the order of commands_,
// which button() searches.
constexpr Layout kCommands[] = {
    {50, 5, kWide, "Restore", C::kRestore},   {150, 22, kWide, "Double", C::kDouble},
    {212, 22, kNarrow, "X", C::kDoubleX},     {244, 22, kNarrow, "Y", C::kDoubleY},
    {150, 39, kWide, "Halve", C::kHalve},     {212, 39, kNarrow, "X", C::kHalveX},
    {244, 39, kNarrow, "Y", C::kHalveY},      {340, 5, kNarrow, "X", C::kFlipX},
    {372, 5, kNarrow, "Y", C::kFlipY},        {528, 5, kWide, "Rotate", C::kRotate},
    {450, 39, kWide, "90 deg", C::kRotate90}, {529, 22, kWide, "Outline", C::kOutline},
    {529, 39, kWide, "Trim", C::kTrim},
};

struct Disabled {
    int x, y, width;
    const char* text;
};
// Shown but disabled and given no action; they still take part in label matching.
constexpr Disabled kDisabled[] = {
    {214, 5, kWide, "Adjust"}, {340, 22, kNarrow, "X"}, {372, 22, kNarrow, "Y"},
    {340, 39, kNarrow, "X"},   {372, 39, kNarrow, "Y"}, {450, 22, kWide, "Adjust"},
};

// Left labels: text, the button it stands beside, and the field's width.
struct Label {
    const char* text;
    int x, y, width;
};
// A label is attached only to a button whose top-left corner equals its x and y exactly, e.g.
// "Bend" at 340,22 goes to the disabled "X" and "Size" to the disabled "Adjust".
constexpr Label kLabels[] = {
    {"Size", 214, 5, 62},
    {"Flip", 340, 5, 40},
    {"Bend", 340, 22, 40},
    {"Shear", 340, 39, 40},
};

} // namespace

BrushTransformWindow::BrushTransformWindow(Screen* screen, PanelStack* panels)
    : ToolWindow(screen, panels, kHeight, nullptr, false, 0, 0) {
    auto close = std::make_unique<Button>(this, 5, 5, 30, 30);
    const Icon& picture = icon(IconId::kBrushTransform);
    close->setImage(picture.pixels, picture.width, picture.height);
    close->setAction(closeClicked, this);
    close_ = close.get();
    // The close button is owned with the rest; close_ keeps a raw pointer to it.
    gadgets_.push_back(std::move(close));

    std::vector<Button*> all;
    for (const Layout& l : kCommands) {
        Button* b = addButton(l.x, l.y, l.width, l.text);
        b->setAction(commandClicked, this);
        commands_.push_back({b, l.command});
        all.push_back(b);
    }
    for (const Disabled& d : kDisabled) {
        Button* b = addButton(d.x, d.y, d.width, d.text);
        b->disable();
        all.push_back(b);
    }
    // Matching by gadget position covers both command and disabled buttons, since all holds both
    // kinds.
    for (const Label& label : kLabels)
        for (Button* b : all)
            if (b->gadgetRec()->x == label.x && b->gadgetRec()->y == label.y)
                b->setLeftLabel(label.text, label.width);

    // The field itself is limited to 0 .. 359, the same range setAngle clamps to.
    auto field = std::make_unique<IntegerEntry>(this, 450, 5, 40, 16, 5, kInitialAngle, 10);
    field->setMinimum(0);
    field->setMaximum(359);
    angle_ = field.get();
    gadgets_.push_back(std::move(field));
    auto up = std::make_unique<ArrowButton>(this, ArrowDirection::kUp, 492, 5, 18, 14);
    auto down = std::make_unique<ArrowButton>(this, ArrowDirection::kDown, 510, 5, 18, 14);
    up->setAction(arrowClicked, this);
    down->setAction(arrowClicked, this);
    up_ = up.get();
    down_ = down.get();
    gadgets_.push_back(std::move(up));
    gadgets_.push_back(std::move(down));
}

BrushTransformWindow::~BrushTransformWindow() {
    while (!gadgets_.empty()) gadgets_.pop_back();
}

Button* BrushTransformWindow::addButton(int x, int y, int width, const char* text) {
    auto button = std::make_unique<Button>(this, x, y, width, kButtonHeight);
    button->setLabel(text);
    Button* raw = button.get();
    gadgets_.push_back(std::move(button));
    return raw;
}

Button* BrushTransformWindow::button(Command command) const {
    // A linear search that returns the first matching button, or null for a command with none.
    for (const CommandButton& c : commands_)
        if (c.command == command) return c.button;
    return nullptr;
}

int BrushTransformWindow::angle() const {
    return angle_->value();
}

void BrushTransformWindow::setAngle(int degrees) {
    // Clamps rather than wraps: 359 + 1 stays 359 and 0 - 1 stays 0.
    angle_->setValue(std::clamp(degrees, 0, 359));
}

void BrushTransformWindow::run(Command command) {
    if (!painter) return;
    switch (command) {
    case Command::kRestore:
        painter->restoreBrush();
        break;
    case Command::kDouble:
        // The factors are such that 4096 leaves an axis unchanged: 8192 doubles it, 2048 halves it
        // and -4096 mirrors it.
        painter->scaleBrush(8192, 8192);
        break;
    case Command::kDoubleX:
        painter->scaleBrush(8192, 4096);
        break;
    case Command::kDoubleY:
        painter->scaleBrush(4096, 8192);
        break;
    case Command::kHalve:
        painter->scaleBrush(2048, 2048);
        break;
    case Command::kHalveX:
        painter->scaleBrush(2048, 4096);
        break;
    case Command::kHalveY:
        painter->scaleBrush(4096, 2048);
        break;
    case Command::kFlipX:
        painter->scaleBrush(-4096, 4096);
        break;
    case Command::kFlipY:
        painter->scaleBrush(4096, -4096);
        break;
    case Command::kRotate:
        // The angle is passed scaled by 65536, so 180 degrees becomes 11796480.
        painter->rotateBrush(angle() * 65536);
        break;
    case Command::kRotate90:
        painter->rotateBrush90();
        break;
    case Command::kOutline:
        painter->outlineBrush();
        break;
    case Command::kTrim:
        painter->trimBrush();
        break;
    }
}

void BrushTransformWindow::commandClicked(GuiObject* object, void* self) {
    auto* window = static_cast<BrushTransformWindow*>(self);
    // The button is found by comparing pointers; a click on a button not in commands_ runs
    // nothing.
    for (const CommandButton& c : window->commands_)
        if (c.button == object) window->run(c.command);
}

void BrushTransformWindow::arrowClicked(GuiObject* object, void* self) {
    auto* window = static_cast<BrushTransformWindow*>(self);
    // The up arrow adds 1 and any other sender subtracts 1; setAngle keeps the result in range.
    window->setAngle(window->angle() + (object == window->up_ ? 1 : -1));
}

void BrushTransformWindow::closeClicked(GuiObject*, void* self) {
    auto* window = static_cast<BrushTransformWindow*>(self);
    // Closes through the panel stack when there is one, otherwise closes the window directly.
    if (window->panels_)
        window->panels_->closePanel(window);
    else
        window->close();
}
