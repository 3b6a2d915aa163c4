#pragma once

#include "gui/gadget/Gadget.h"

class ColorRange;

// A row of cells showing the slots of a colour range, from the slot first
// onwards; a filled slot shows its colour, an empty one a dot. A press runs
// the action; pressedSlot() tells which slot it hit.
class RangeStrip : public Gadget {
public:
    RangeStrip(GuiObject* parent, int x, int y, int cellWidth, int cellHeight, int first, int cells,
               ColorRange* range, int id = -1);
    ~RangeStrip() override;

    void handle() override;

    // first is clamped to 0 .. 512 - cells; both redraw.
    void setFirst(int n);
    void setRange(ColorRange* range);
    int first() const { return first_; }
    int cells() const { return cells_; }
    ColorRange* range() const { return range_; }
    // The slot of the last press (may lie past 511 near the end of the strip).
    int pressedSlot() const { return pressed_; }
    // The slot under a window position.
    int slotAt(int px, int py) const;

    void drawStrip();
    void redrawStrip();

private:
    static void drawHook(Window* window, void* self);

    int first_;
    int cellWidth_, cellHeight_;
    int cells_;
    ColorRange* range_;
    int pressed_ = -1;
};
