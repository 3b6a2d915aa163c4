/*
 * Wraps a proportional gadget whose knob data lives in the slider's own PropInfo. Each setter
 * writes a field, calls gadgetPrepare so the knob matches the new values, and then redraws.
 */
#include "gui/gadget/Slider.h"

#include "gui/GuiMessage.h"

#include <algorithm>

Slider::Slider(GuiObject* parent, int x, int y, int width, int height, int knobWidth,
               int knobHeight, int positionsX, int positionsY, int positionX, int positionY, int id)
    : Gadget(parent, x, y, width, height, kGadgetProp, id) {
    gadget_.activation = kGadgetBevelled | kGadgetReportsMove;
    gadget_.direction = kPropHorizontal | kPropVertical;
    prop_.knobWidth = knobWidth;
    prop_.knobHeight = knobHeight;
    prop_.positionsX = positionsX;
    prop_.positionsY = positionsY;
    prop_.positionX = positionX;
    prop_.positionY = positionY;
    // The gadget record points into this object, so a copied or moved slider would leave that
    // pointer aimed at the old prop_.
    gadget_.info = &prop_;
    gadgetPrepare(&gadget_, 1);
}

void Slider::handle() {
    GuiMessage* m = messageForMe();
    if (m && m->messageClass == GADGET_MOVE) callAction();
}

void Slider::setHorizontalPosition(int position) {
    prop_.positionX = position;
    gadgetPrepare(&gadget_, 1);
    redrawGadget();
}

void Slider::setVerticalPosition(int position) {
    prop_.positionY = position;
    gadgetPrepare(&gadget_, 1);
    redrawGadget();
}

// A count below 1 is raised to 1, so the knob always has at least one position.
void Slider::setHorizontalPositions(int count) {
    prop_.positionsX = std::max(count, 1);
    gadgetPrepare(&gadget_, 1);
    redrawGadget();
}

void Slider::setVerticalPositions(int count) {
    prop_.positionsY = std::max(count, 1);
    gadgetPrepare(&gadget_, 1);
    redrawGadget();
}
