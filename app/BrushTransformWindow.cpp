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
constexpr int kInitialAngle = 180;

struct Layout {
    int x, y, width;
    const char* text;
    BrushTransformWindow::Command command;
};
using C = BrushTransformWindow::Command;
constexpr Layout kCommands[] = {
    {50, 5, kWide, "Restore", C::Restore},   {150, 22, kWide, "Double", C::Double},
    {212, 22, kNarrow, "X", C::DoubleX},     {244, 22, kNarrow, "Y", C::DoubleY},
    {150, 39, kWide, "Halve", C::Halve},     {212, 39, kNarrow, "X", C::HalveX},
    {244, 39, kNarrow, "Y", C::HalveY},      {340, 5, kNarrow, "X", C::FlipX},
    {372, 5, kNarrow, "Y", C::FlipY},        {528, 5, kWide, "Rotate", C::Rotate},
    {450, 39, kWide, "90 deg", C::Rotate90}, {529, 22, kWide, "Outline", C::Outline},
    {529, 39, kWide, "Trim", C::Trim},
};

struct Disabled {
    int x, y, width;
    const char* text;
};
constexpr Disabled kDisabled[] = {
    {214, 5, kWide, "Adjust"}, {340, 22, kNarrow, "X"}, {372, 22, kNarrow, "Y"},
    {340, 39, kNarrow, "X"},   {372, 39, kNarrow, "Y"}, {450, 22, kWide, "Adjust"},
};

// Left labels: text, the button it stands beside, and the field's width.
struct Label {
    const char* text;
    int x, y, width;
};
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
    const Icon& picture = icon(IconId::BrushTransform);
    close->setImage(picture.pixels, picture.width, picture.height);
    close->setAction(closeClicked, this);
    close_ = close.get();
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
    for (const Label& label : kLabels)
        for (Button* b : all)
            if (b->gadgetRec()->x == label.x && b->gadgetRec()->y == label.y)
                b->setLeftLabel(label.text, label.width);

    auto field = std::make_unique<IntegerEntry>(this, 450, 5, 40, 16, 5, kInitialAngle, 10);
    field->setMinimum(0);
    field->setMaximum(359);
    angle_ = field.get();
    gadgets_.push_back(std::move(field));
    auto up = std::make_unique<ArrowButton>(this, ArrowDirection::Up, 492, 5, 18, 14);
    auto down = std::make_unique<ArrowButton>(this, ArrowDirection::Down, 510, 5, 18, 14);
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
    for (const CommandButton& c : commands_)
        if (c.command == command) return c.button;
    return nullptr;
}

int BrushTransformWindow::angle() const {
    return angle_->value();
}

void BrushTransformWindow::setAngle(int degrees) {
    angle_->setValue(std::clamp(degrees, 0, 359));
}

void BrushTransformWindow::run(Command command) {
    if (!painter) return;
    switch (command) {
    case Command::Restore:
        painter->restore_brush();
        break;
    case Command::Double:
        painter->scale_brush(8192, 8192);
        break;
    case Command::DoubleX:
        painter->scale_brush(8192, 4096);
        break;
    case Command::DoubleY:
        painter->scale_brush(4096, 8192);
        break;
    case Command::Halve:
        painter->scale_brush(2048, 2048);
        break;
    case Command::HalveX:
        painter->scale_brush(2048, 4096);
        break;
    case Command::HalveY:
        painter->scale_brush(4096, 2048);
        break;
    case Command::FlipX:
        painter->scale_brush(-4096, 4096);
        break;
    case Command::FlipY:
        painter->scale_brush(4096, -4096);
        break;
    case Command::Rotate:
        painter->rotate_brush(angle() * 65536);
        break;
    case Command::Rotate90:
        painter->rotate_brush_90();
        break;
    case Command::Outline:
        painter->outline_brush();
        break;
    case Command::Trim:
        painter->trim_brush();
        break;
    }
}

void BrushTransformWindow::commandClicked(GuiObject* object, void* self) {
    auto* window = static_cast<BrushTransformWindow*>(self);
    for (const CommandButton& c : window->commands_)
        if (c.button == object) window->run(c.command);
}

void BrushTransformWindow::arrowClicked(GuiObject* object, void* self) {
    auto* window = static_cast<BrushTransformWindow*>(self);
    window->setAngle(window->angle() + (object == window->up_ ? 1 : -1));
}

void BrushTransformWindow::closeClicked(GuiObject*, void* self) {
    auto* window = static_cast<BrushTransformWindow*>(self);
    if (window->panels_)
        window->panels_->closePanel(window);
    else
        window->close();
}
