#pragma once

#include "gui/panel/ToolWindow.h"
#include "palette/ColorRange.h"

#include <memory>

class ArrowButton;
class Button;
class ColorGrid;
class IntegerEntry;
class RangeStrip;
class RadioGroup;
class Scroller;
class Slider;
class ToolButton;

// The range panel: the slots of the current buffer's current colour range as
// a strip of cells. A press on an empty cell fills slots from there with the
// colour selection of the grid it follows; a press on a filled cell empties
// it. Arrows and a number field choose the range (1..16, wrapping). Under the
// strip: the range's cycling direction (off, forward, backward) and rate in
// steps a second, and the button that starts and stops colour cycling.
class RangeEditor : public ToolWindow {
public:
    static constexpr int kHeight = 80;

    // selection: the colour grid whose selection fills the slots.
    RangeEditor(Screen* screen, PanelStack* panels, const ColorGrid* selection);
    ~RangeEditor() override;

    // The number field and the strip from the painter's current range.
    void refreshRange();
    // Chooses range n (0..15; one past either end wraps round).
    void chooseRange(int n);
    void flip();
    void clear();
    // The current range's cycling direction and rate in steps a second (0..60).
    void setDirection(CycleDirection direction);
    void setStepsPerSecond(int steps);
    // The direction, rate and cycle button as they are now.
    void refreshCycling();
    void setSelectionGrid(const ColorGrid* grid) { selection_ = grid; }
    // Draws the range that is current now (buffers may have come and gone).
    void redraw() override;

    RangeStrip* strip() const { return strip_.get(); }
    Scroller* scroller() const { return scroller_.get(); }
    IntegerEntry* numberField() const { return number_.get(); }
    ToolButton* directionButton(CycleDirection direction) const;
    IntegerEntry* rateField() const { return rateField_.get(); }
    Slider* rateSlider() const { return rateSlider_.get(); }
    Button* cycleButton() const { return cycle_.get(); }

    static constexpr int kMaxStepsPerSecond = 60;
    // Rates (16384 = 60 steps a second) and whole steps a second, rounded.
    static int rateFromSteps(int steps);
    static int stepsFromRate(int rate);

private:
    void stripPressed();

    const ColorGrid* selection_;
    std::unique_ptr<Button> close_;
    std::unique_ptr<RangeStrip> strip_;
    std::unique_ptr<Scroller> scroller_;
    std::unique_ptr<ArrowButton> up_, down_;
    std::unique_ptr<IntegerEntry> number_;
    std::unique_ptr<Button> flip_, clear_;
    std::unique_ptr<RadioGroup> directions_;
    std::unique_ptr<ToolButton> directionButtons_[3]; // off, forward, backward
    std::unique_ptr<IntegerEntry> rateField_;
    std::unique_ptr<Slider> rateSlider_;
    std::unique_ptr<Button> cycle_;
};
