/*
 * A tool panel that shows and sets the painter's draw settings. The constructor lays out a corner
 * close button, a Replace toggle, eight mode buttons in a group and two fill-style toggles, using
 * advance to step through four-row columns. The button callbacks write the painter's settings.
 * update reads those settings back and corrects each button's selection. The global drawModeWindow
 * pointer lets other code reach the window through updateDrawModeWindow while it exists.
 */
#include "app/DrawModeWindow.h"

#include "base/draw/DrawSettings.h"
#include "base/painter/Painter.h"
#include "gui/gadget/Button.h"
#include "gui/gadget/ToolButton.h"
#include "gui/icons/Icons.h"
#include "gui/panel/PanelStack.h"

#include <cstdint>

// Null until assigned. The destructor resets it when it names the window being destroyed, so
// updateDrawModeWindow then does nothing.
DrawModeWindow* drawModeWindow = nullptr;

void updateDrawModeWindow() {
    if (drawModeWindow) drawModeWindow->update();
}

namespace {

// Layout in pixels: columns 100 apart, rows 12 apart, four rows per column.
constexpr int kColumnStep = 100;
constexpr int kRowStep = 12;
constexpr int kRows = 4;
constexpr int kButtonWidth = 20;
constexpr int kButtonHeight = 10;

constexpr int kLitWidth = 12;
constexpr int kLitHeight = 4;
// The bar shown in a selected button. LitToggle copies it and the mode buttons get it through
// addSelectedLook, so both kinds look alike when on.
constexpr uint8_t kLitBar[kLitWidth * kLitHeight] = {
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
};

struct ModeEntry {
    const char* label;
    DrawMode mode;
};
// In the order of their buttons, down the columns.
constexpr ModeEntry kModes[] = {
    {"Matte", DrawMode::kMatte},       {"Color", DrawMode::kColor},   {"Range", DrawMode::kRange},
    {"Cycle", DrawMode::kCycle},       {"Smooth", DrawMode::kSmooth}, {"Smooth2", DrawMode::kSmooth2},
    {"Colorize", DrawMode::kColorize}, {"Smear", DrawMode::kSmear},
};

// A toggle that shows the same dark bar as the mode buttons while it is on.
class LitToggle : public ToggleButton {
public:
    // The bar is copied into the button's own pixels_ so that selectedImage_ points at storage
    // that lives as long as the button. It is centred at x = (20 - 12) / 2 + 1 = 5 and y = (10 -
    // 4) / 2 + 1 = 4. With gadget_.image cleared, the button shows an image only while selected.
    LitToggle(GuiObject* parent, int x, int y)
        : ToggleButton(parent, x, y, kButtonWidth, kButtonHeight) {
        pixels_.assign(kLitBar, kLitBar + kLitWidth * kLitHeight);
        selectedImage_ = GuiImage();
        selectedImage_.x = (kButtonWidth - kLitWidth) / 2 + 1;
        selectedImage_.y = (kButtonHeight - kLitHeight) / 2 + 1;
        selectedImage_.pitch = selectedImage_.visibleWidth = kLitWidth;
        selectedImage_.height = selectedImage_.visibleHeight = kLitHeight;
        selectedImage_.mode = kCopyPens;
        selectedImage_.pixels = pixels_.data();
        gadget_.image = nullptr;
        gadget_.selectedImage = &selectedImage_;
    }
};

} // namespace

// Traced from nextX_ 50 and nextY_ 5: Replace sits at (50,5). Matte, Color, Range and Cycle fill x
// 150 at y 5, 17, 29 and 41, and Smooth to Smear fill x 250. BrushWrap and Pattern land at (350,5)
// and (350,17). The final update matches the buttons to the painter from the start.
DrawModeWindow::DrawModeWindow(Screen* screen, PanelStack* panels)
    : ToolWindow(screen, panels, kHeight, nullptr, false, 0, 0) {
    auto corner = std::make_unique<Button>(this, 5, 5, 30, 30);
    const Icon& picture = icon(IconId::kCorner);
    corner->setImage(picture.pixels, picture.width, picture.height);
    corner->setAction(closeClicked, this);
    corner_ = corner.get();
    gadgets_.push_back(std::move(corner));

    // The group is pushed before the mode buttons that take it as parent, so the destructor's
    // reverse order removes those buttons first.
    auto group = std::make_unique<RadioGroup>(this);
    group_ = group.get();
    gadgets_.push_back(std::move(group));

    // Places a LitToggle at the next free spot, advances the spot and returns a raw pointer;
    // gadgets_ keeps ownership.
    auto toggle = [this](const char* label, GuiObject::Action action) {
        auto button = std::make_unique<LitToggle>(this, nextX_, nextY_);
        button->setRightLabel(label);
        button->setAction(action, this);
        ToggleButton* raw = button.get();
        gadgets_.push_back(std::move(button));
        advance();
        return raw;
    };

    replace_ = toggle("Replace", replaceToggled);
    nextX_ += kColumnStep; // Replace stands alone in its column
    nextY_ = 5;
    // Each mode button's id is its DrawMode's number, which modeButton and modeChosen rely on to
    // map between button and mode.
    for (const ModeEntry& entry : kModes) {
        auto button = std::make_unique<ToolButton>(group_, nextX_, nextY_, kButtonWidth,
                                                   kButtonHeight, static_cast<int>(entry.mode));
        button->setLabel(entry.label);
        // The mode in force shows a dark bar in its button.
        button->addSelectedLook(0, kLitBar, kLitWidth, kLitHeight);
        button->setAction(modeChosen, this);
        modes_.push_back(button.get());
        gadgets_.push_back(std::move(button));
        advance();
    }
    brushWrap_ = toggle("BrushWrap", fillToggled);
    pattern_ = toggle("Pattern", fillToggled);
    update();
}

// Popping from the back removes gadgets in reverse creation order.
DrawModeWindow::~DrawModeWindow() {
    if (drawModeWindow == this) drawModeWindow = nullptr;
    while (!gadgets_.empty()) gadgets_.pop_back();
}

void DrawModeWindow::advance() {
    nextY_ += kRowStep;
    // Example: from y 41 the step gives 53, which equals 5 + 4 * 12, so the next button starts a
    // new column at y 5.
    if (nextY_ >= 5 + kRows * kRowStep) {
        nextY_ = 5;
        nextX_ += kColumnStep;
    }
}

ToolButton* DrawModeWindow::modeButton(DrawMode mode) const {
    for (ToolButton* button : modes_)
        if (button->id() == static_cast<int>(mode)) return button;
    return nullptr;
}

// Only buttons whose state differs are touched. If the mode has no button, every mode button ends
// up unselected.
void DrawModeWindow::update() {
    if (!painter) return;
    ToolButton* current = modeButton(painter->drawMode());
    for (ToolButton* button : modes_)
        if (button != current && button->isSelected()) button->unselect();
    if (current && !current->isSelected()) current->select();

    auto show = [](ToggleButton* button, bool on) {
        if (button->isSelected() == on) return;
        if (on)
            button->select();
        else
            button->deselect();
    };
    show(replace_, painter->replace());
    // Both toggles are read from the one fill style, so at most one of them ends up on.
    show(brushWrap_, painter->fillStyle() == FillStyle::kBrushWrap);
    show(pattern_, painter->fillStyle() == FillStyle::kPattern);
}

// update runs first so the base refresh copies buttons that already show the painter's settings.
void DrawModeWindow::refresh() {
    update();
    ToolWindow::refresh();
}

// An id that drawModeFromNumber rejects changes nothing.
void DrawModeWindow::modeChosen(GuiObject* object, void*) {
    if (!painter) return;
    if (std::optional<DrawMode> mode = drawModeFromNumber(object->id())) painter->setDrawMode(*mode);
}

void DrawModeWindow::replaceToggled(GuiObject* object, void*) {
    if (!painter) return;
    if (static_cast<ToggleButton*>(object)->isSelected())
        painter->replaceOn();
    else
        painter->replaceOff();
}

// BrushWrap and Pattern exclude each other: the fill style is one of them or
// neither, and the buttons always show which.
void DrawModeWindow::fillToggled(GuiObject* object, void* self) {
    // self is the window given to setAction. Example: with Pattern on, clicking BrushWrap on sets
    // kBrushWrap and update turns Pattern off; clicking BrushWrap off instead gives kPlain.
    auto* window = static_cast<DrawModeWindow*>(self);
    if (!painter) return;
    auto* button = static_cast<ToggleButton*>(object);
    const FillStyle style = button == window->brushWrap_ ? FillStyle::kBrushWrap : FillStyle::kPattern;
    painter->setFillStyle(button->isSelected() ? style : FillStyle::kPlain);
    window->update();
}

// Goes through the panel stack when the window has one, otherwise closes the window directly.
void DrawModeWindow::closeClicked(GuiObject*, void* self) {
    auto* window = static_cast<DrawModeWindow*>(self);
    if (window->panels_)
        window->panels_->closePanel(window);
    else
        window->close();
}
