#pragma once

#include "gui/gadget/Gadget.h"

// A proportional gadget with a knob that moves in both directions; its action
// runs whenever the knob moves.
class Slider : public Gadget {
public:
    Slider(GuiObject* parent, int x, int y, int width, int height, int knobWidth, int knobHeight,
           int positionsX, int positionsY, int positionX, int positionY, int id = -1);

    void handle() override;

    int horizontalPosition() const { return prop_.positionX; }
    int verticalPosition() const { return prop_.positionY; }
    int horizontalPositions() const { return prop_.positionsX; }
    int verticalPositions() const { return prop_.positionsY; }
    // Each clamps and places the knob, and redraws while the window is open.
    // A number of positions below 1 counts as 1.
    void setHorizontalPosition(int position);
    void setVerticalPosition(int position);
    void setHorizontalPositions(int count);
    void setVerticalPositions(int count);
    const PropInfo& prop() const { return prop_; }

protected:
    PropInfo prop_;
};
