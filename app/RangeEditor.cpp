/*
 * Builds the panel that edits the painter's current colour range and its cycling. A strip shows a
 * window of the range's slots, and a scroller moves that window. The arrows and the number entry
 * choose one of 16 ranges, wrapping at both ends. Flip and Clear change the range in place. The
 * cycling row sets the direction and a rate in steps per second, and starts or stops cycling.
 * Gadget changes go straight to the painter's range. refreshRange and refreshCycling copy the
 * range back into the gadgets.
 */
#include "app/RangeEditor.h"

#include "app/Application.h"
#include "app/ColorCycling.h"
#include "base/painter/Painter.h"
#include "gui/Screen.h"
#include "gui/gadget/ArrowButton.h"
#include "gui/gadget/Button.h"
#include "gui/gadget/ColorGrid.h"
#include "gui/gadget/RangeStrip.h"
#include "gui/gadget/Scroller.h"
#include "gui/gadget/Slider.h"
#include "gui/gadget/TextEntry.h"
#include "gui/gadget/ToolButton.h"
#include "gui/icons/Icons.h"
#include "gui/panel/PanelStack.h"
#include "palette/ColorRange.h"

#include <algorithm>

namespace {

// Ranges are numbered 0..15 inside the code and 1..16 in the number entry.
constexpr int kRanges = 16;
constexpr int kCellWidth = 15;
constexpr int kCellHeight = 29;

// The mark inside the chosen direction's button, in pens.
constexpr uint8_t kChosenMark[6 * 4] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
                                        1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};

template <void (RangeEditor::*Method)()> void call(GuiObject*, void* self) {
    (static_cast<RangeEditor*>(self)->*Method)();
}

} // namespace

RangeEditor::RangeEditor(Screen* screen, PanelStack* panels, const ColorGrid* selection)
    : ToolWindow(screen, panels, kHeight, nullptr, false, 0, 0), selection_(selection) {
    const int w = screen->width();

    close_ = std::make_unique<Button>(this, 5, 5, 30, 30);
    const Icon& corner = icon(IconId::kCorner);
    close_->setImage(corner.pixels, corner.width, corner.height);
    close_->setAction(
        [](GuiObject*, void* self) {
            auto* re = static_cast<RangeEditor*>(self);
            if (re->panelStack()) re->panelStack()->closePanel(re);
        },
        this);

    // The visible cell count grows with the screen width: 43 cells at 800 pixels, 34 at 640. It
    // stays between 1 and the range's slot count.
    const int cells = std::clamp(w * 43 / 800, 1, ColorRange::kSlots);
    strip_ = std::make_unique<RangeStrip>(this, 50, 5, kCellWidth, kCellHeight, 0, cells,
                                          painter ? &painter->currentRange() : nullptr);
    strip_->setAction(call<&RangeEditor::stripPressed>, this);
    scroller_ = std::make_unique<Scroller>(this, 50, 39, cells * kCellWidth, 16, 32, 16,
                                           ColorRange::kSlots - cells + 1, 1, 0, 0);
    scroller_->setAction(
        [](GuiObject* o, void* self) {
            // The scroller's horizontal position becomes the strip's first visible slot.
            static_cast<RangeEditor*>(self)->strip()->setFirst(
                static_cast<Scroller*>(o)->horizontalPosition());
        },
        this);

    const int arrowX = w * 710 / 800;
    up_ = std::make_unique<ArrowButton>(this, ArrowDirection::kUp, arrowX, 5, 18, 14);
    up_->setAction(
        [](GuiObject*, void* self) {
            auto* re = static_cast<RangeEditor*>(self);
            // Going past either end is wrapped by chooseRange. Without a painter, both arrows
            // choose range 0.
            re->chooseRange(painter ? painter->rangeNumber() + 1 : 0);
        },
        this);
    down_ = std::make_unique<ArrowButton>(this, ArrowDirection::kDown, arrowX, 20, 18, 14);
    down_->setAction(
        [](GuiObject*, void* self) {
            auto* re = static_cast<RangeEditor*>(self);
            re->chooseRange(painter ? painter->rangeNumber() - 1 : 0);
        },
        this);
    number_ = std::make_unique<IntegerEntry>(this, w * 738 / 800, 5, 40, 16, 3, 1, 10);
    number_->setAction(
        [](GuiObject* o, void* self) {
            // The entry shows 1-based numbers, so 1 is subtracted to get the range number.
            static_cast<RangeEditor*>(self)->chooseRange(static_cast<IntegerEntry*>(o)->value() -
                                                         1);
        },
        this);

    flip_ = std::make_unique<Button>(this, 50, 60, 60, 15);
    flip_->setLabel("Flip");
    flip_->setAction(call<&RangeEditor::flip>, this);
    clear_ = std::make_unique<Button>(this, 112, 60, 60, 15);
    clear_->setLabel("Clear");
    clear_->setAction(call<&RangeEditor::clear>, this);

    // Cycling: direction, rate, start and stop (a row that fits a 640-pixel screen).
    directions_ = std::make_unique<RadioGroup>(this);
    const char* const directionNames[3] = {"Off", "Fwd", "Back"};
    // Each button's id is its index, cast back to a CycleDirection. directionButton() indexes the
    // array by that value, so the order Off, Fwd, Back must match the enum's order.
    for (int i = 0; i < 3; ++i) {
        directionButtons_[i] =
            std::make_unique<ToolButton>(directions_.get(), 182 + 46 * i, 62, 12, 10, i);
        directionButtons_[i]->setLabel(directionNames[i]);
        directionButtons_[i]->addSelectedLook(0, kChosenMark, 6, 4);
        directionButtons_[i]->setAction(
            [](GuiObject* o, void* self) {
                static_cast<RangeEditor*>(self)->setDirection(
                    static_cast<CycleDirection>(static_cast<ToolButton*>(o)->id()));
            },
            this);
    }
    rateField_ = std::make_unique<IntegerEntry>(this, 360, 60, 30, 16, 2, 0, 10);
    rateField_->setLeftLabel("Rate:", 34);
    rateField_->setMinimum(0);
    rateField_->setMaximum(kMaxStepsPerSecond);
    rateField_->setAction(
        [](GuiObject* o, void* self) {
            static_cast<RangeEditor*>(self)->setStepsPerSecond(
                static_cast<IntegerEntry*>(o)->value());
        },
        this);
    rateSlider_ =
        std::make_unique<Slider>(this, 394, 60, 122, 15, 12, 15, kMaxStepsPerSecond + 1, 1, 0, 0);
    rateSlider_->setAction(
        [](GuiObject* o, void* self) {
            static_cast<RangeEditor*>(self)->setStepsPerSecond(
                static_cast<Slider*>(o)->horizontalPosition());
        },
        this);
    cycle_ = std::make_unique<Button>(this, 522, 60, 60, 15);
    cycle_->setLabel("Cycle");
    cycle_->setAction(
        [](GuiObject*, void*) {
            if (application) application->toggleCycling();
        },
        nullptr);
    // Makes the direction, rate and label match the current range before the panel is first shown.
    refreshCycling();
}

// Clamps the steps to 0..kMaxStepsPerSecond and scales by kRatePerSixtySteps / 60. The + 30 rounds
// to the nearest unit instead of truncating.
int RangeEditor::rateFromSteps(int steps) {
    steps = std::clamp(steps, 0, kMaxStepsPerSecond);
    return (steps * ColorRange::kRatePerSixtySteps + 30) / 60;
}

int RangeEditor::stepsFromRate(int rate) {
    // The inverse of rateFromSteps: adding half the divisor rounds to the nearest step, and the
    // result is clamped to the slider's range.
    return std::clamp((rate * 60 + ColorRange::kRatePerSixtySteps / 2) /
                          ColorRange::kRatePerSixtySteps,
                      0, kMaxStepsPerSecond);
}

ToolButton* RangeEditor::directionButton(CycleDirection direction) const {
    return directionButtons_[static_cast<int>(direction)].get();
}

void RangeEditor::setDirection(CycleDirection direction) {
    if (!painter) return;
    painter->currentRange().setDirection(direction);
    refreshCycling();
}

void RangeEditor::setStepsPerSecond(int steps) {
    if (!painter) return;
    ColorRange& range = painter->currentRange();
    // A rate read from a file that shows as this number of steps is kept as it is.
    if (stepsFromRate(range.rate()) != std::clamp(steps, 0, kMaxStepsPerSecond))
        range.setRate(rateFromSteps(steps));
    refreshCycling();
}

void RangeEditor::refreshCycling() {
    if (!painter) return;
    const ColorRange& range = painter->currentRange();
    ToolButton* chosen = directionButton(range.direction());
    // The group is cleared and the chosen button selected only when the selection differs from the
    // range.
    if (!chosen->isSelected()) {
        directions_->unselectAll();
        chosen->select();
    }
    const int steps = stepsFromRate(range.rate());
    // The field and the slider are only written when they differ from the range's rate, so each
    // shows the value the other set.
    if (rateField_->value() != steps) rateField_->setValue(steps);
    if (rateSlider_->horizontalPosition() != steps) rateSlider_->setHorizontalPosition(steps);
    // The Cycle button reads Stop only while an application exists and its cycling is running.
    const bool running = application && application->cycling() && application->cycling()->running();
    cycle_->setLabel(running ? "Stop" : "Cycle");
}

RangeEditor::~RangeEditor() = default;

void RangeEditor::refreshRange() {
    if (!painter) return;
    number_->setValue(painter->rangeNumber() + 1);
    strip_->setRange(&painter->currentRange());
    refreshCycling();
}

void RangeEditor::redraw() {
    // The painter's current range may have changed since the strip was pointed at it, so it is
    // fetched again before drawing.
    if (painter) strip_->setRange(&painter->currentRange());
    ToolWindow::redraw();
}

void RangeEditor::chooseRange(int n) {
    // Wraps at both ends: 16 becomes 0 and -1 becomes 15.
    if (n > kRanges - 1) n = 0;
    if (n < 0) n = kRanges - 1;
    if (painter) painter->selectRange(n);
    refreshRange();
}

void RangeEditor::flip() {
    if (!painter) return;
    painter->currentRange().flip();
    // The range is changed in place, so only the strip needs redrawing.
    strip_->redrawStrip();
}

void RangeEditor::clear() {
    if (!painter) return;
    painter->currentRange().clear();
    strip_->redrawStrip();
}

void RangeEditor::stripPressed() {
    if (!painter) return;
    const int s = strip_->pressedSlot();
    // A press outside any slot gives an index outside 0..kSlots - 1 and is ignored.
    if (s < 0 || s >= ColorRange::kSlots) return;
    ColorRange& range = painter->currentRange();
    strip_->setRange(&range);
    // An empty slot (-1) gets a run, and a filled slot is emptied. The run spans the colour grid's
    // selection, or just the foreground pen when no grid was given.
    if (range.slot(s) == -1) {
        const int start = selection_ ? selection_->selectionStart() : painter->fg();
        const int end = selection_ ? selection_->selectionEnd() : painter->fg();
        range.set_run(s, start, end);
    } else {
        range.setSlot(s, -1);
    }
}
