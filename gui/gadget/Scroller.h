#pragma once

#include "gui/gadget/ArrowButton.h"
#include "gui/gadget/Slider.h"

#include <memory>

// A slider with repeating arrow buttons at its far end: left and right when
// the knob is narrower than the scroller, up and down when it is lower. The
// arrows step the position by one and call the scroller's action.
class Scroller : public Slider {
public:
    Scroller(GuiObject* parent, int x, int y, int width, int height, int knobWidth, int knobHeight,
             int positionsX, int positionsY, int positionX, int positionY, int id = -1);
    ~Scroller() override;

    void handle() override;

    // The knob's height as a percentage of the proportional part (at most 100).
    void setKnobHeightPercent(int percent);

    ArrowButton* leftArrow() { return left_.get(); }
    ArrowButton* rightArrow() { return right_.get(); }
    ArrowButton* upArrow() { return up_.get(); }
    ArrowButton* downArrow() { return down_.get(); }

private:
    static void stepLeft(GuiObject*, void* self);
    static void stepRight(GuiObject*, void* self);
    static void stepUp(GuiObject*, void* self);
    static void stepDown(GuiObject*, void* self);
    void step(int dx, int dy);

    std::unique_ptr<ArrowButton> left_, right_, up_, down_;
};
