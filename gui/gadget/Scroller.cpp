/*
 * Builds a slider that gives up room at its far end for arrow buttons, then moves the knob by one
 * position whenever an arrow fires. The constructor shrinks the slider, creates the arrows with
 * this scroller as their parent and hooks up their static callbacks. Each callback casts the
 * context pointer back to the scroller and calls step. handle serves the knob first and then the
 * arrows.
 */
#include "gui/gadget/Scroller.h"

#include <algorithm>

// The slider loses two knob widths (or heights) only when the knob is smaller than that side. For
// example, width 200 and knobWidth 16 give a 168-pixel slider, with the left arrow at x + 168 and
// the right arrow at x + 184.
Scroller::Scroller(GuiObject* parent, int x, int y, int width, int height, int knobWidth,
                   int knobHeight, int positionsX, int positionsY, int positionX, int positionY,
                   int id)
    : Slider(parent, x, y, knobWidth < width ? width - 2 * knobWidth : width,
             knobHeight < height ? height - 2 * knobHeight : height, knobWidth, knobHeight,
             positionsX, positionsY, positionX, positionY, id) {
    if (knobWidth < width) {
        left_ = std::make_unique<ArrowButton>(this, ArrowDirection::kLeft, x + width - 2 * knobWidth,
                                              y, knobWidth, knobHeight, 1);
        right_ = std::make_unique<ArrowButton>(this, ArrowDirection::kRight, x + width - knobWidth,
                                               y, knobWidth, knobHeight, 1);
        left_->setAction(stepLeft, this);
        right_->setAction(stepRight, this);
    }
    if (knobHeight < height) {
        up_ = std::make_unique<ArrowButton>(this, ArrowDirection::kUp, x,
                                            y + height - 2 * knobHeight, knobWidth, knobHeight, 1);
        down_ = std::make_unique<ArrowButton>(this, ArrowDirection::kDown, x,
                                              y + height - knobHeight, knobWidth, knobHeight, 1);
        up_->setAction(stepUp, this);
        down_->setAction(stepDown, this);
    }
}

Scroller::~Scroller() = default;

void Scroller::handle() {
    Slider::handle();
    GuiObject::handle(); // the arrows
}

// Adds the step to the position without any bound check of its own, re-prepares the gadget so the
// knob follows, redraws, and calls the action as a knob move would.
void Scroller::step(int dx, int dy) {
    prop_.positionX += dx;
    prop_.positionY += dy;
    gadgetPrepare(&gadget_, 1);
    redrawGadget();
    callAction();
}

void Scroller::stepLeft(GuiObject*, void* self) {
    static_cast<Scroller*>(self)->step(-1, 0);
}
void Scroller::stepRight(GuiObject*, void* self) {
    static_cast<Scroller*>(self)->step(1, 0);
}
void Scroller::stepUp(GuiObject*, void* self) {
    static_cast<Scroller*>(self)->step(0, -1);
}
void Scroller::stepDown(GuiObject*, void* self) {
    static_cast<Scroller*>(self)->step(0, 1);
}

// Scales in 64 bits so the product cannot overflow int; for example, height 150 at 40 percent
// gives a knob 60 pixels high.
void Scroller::setKnobHeightPercent(int percent) {
    percent = std::clamp(percent, 0, 100);
    prop_.knobHeight = static_cast<int>(static_cast<long long>(gadget_.height) * percent / 100);
    gadgetPrepare(&gadget_, 1);
    redrawGadget();
}
