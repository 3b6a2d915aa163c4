/*
 * Shows cells_ consecutive slots of a ColorRange, from first_ onwards, as cells in one row, each
 * filled with the slot's colour or marked with a dot when the slot is empty. The constructor
 * clamps the cell sizes to at least 1 and the cell count to 1 .. kSlots, and registers a redraw
 * hook that the destructor removes. A press stores the slot under the pointer through slotAt and
 * then runs the action, which reads it with pressedSlot; setFirst and setRange both redraw.
 */
#include "gui/gadget/RangeStrip.h"

#include "gui/GuiMessage.h"
#include "gui/Window.h"
#include "gui/WindowGraphics.h"
#include "gui/WindowSystem.h"
#include "palette/ColorRange.h"

#include <algorithm>

RangeStrip::RangeStrip(GuiObject* parent, int x, int y, int cellWidth, int cellHeight, int first,
                       int cells, ColorRange* range, int id)
    : Gadget(parent, x, y, std::max(cells, 1) * std::max(cellWidth, 1), std::max(cellHeight, 1),
             kGadgetButton, id),
      first_(0), cellWidth_(std::max(cellWidth, 1)), cellHeight_(std::max(cellHeight, 1)),
      cells_(std::clamp(cells, 1, ColorRange::kSlots)), range_(range) {
    gadget_.activation = kGadgetReportsDown;
    // first_ is declared before cells_, so it is clamped here, after cells_ holds its clamped
    // count; first_ + cells_ then never passes kSlots.
    first_ = std::clamp(first, 0, ColorRange::kSlots - cells_);
    if (window()) window()->addRedrawHook(drawHook, this);
}

RangeStrip::~RangeStrip() {
    if (window()) window()->removeRedrawHook(drawHook, this);
}

void RangeStrip::drawHook(Window*, void* self) {
    static_cast<RangeStrip*>(self)->drawStrip();
}

int RangeStrip::slotAt(int px, int py) const {
    // Cell column plus row times the count of cells: first 10, cells 8 wide, pointer 20 pixels
    // into the strip gives 10 + 2 = 12.
    return first_ + (px - gadget_.x) / cellWidth_ + ((py - gadget_.y) / cellHeight_) * cells_;
}

void RangeStrip::handle() {
    GuiMessage* m = messageForMe();
    if (!m || m->messageClass != GADGET_DOWN || !window()) return;
    const PollState& poll = windowSystem().poll();
    // The poll position is made relative to the window before looking up the slot.
    pressed_ = slotAt(poll.x - window()->x(), poll.y - window()->y());
    callAction();
    redrawStrip();
}

void RangeStrip::setFirst(int n) {
    first_ = std::clamp(n, 0, ColorRange::kSlots - cells_);
    redrawStrip();
}

void RangeStrip::setRange(ColorRange* range) {
    range_ = range;
    redrawStrip();
}

void RangeStrip::drawStrip() {
    if (!windowOpen()) return;
    WindowRec* w = window()->windowRec();
    const PenTable& pens = windowSystem().pens();
    const int x = gadget_.x, y = gadget_.y, width = gadget_.width, height = gadget_.height;
    // The frame lies outside the cells.
    windowRectangle(w, pens[1], x - 1, y - 1, x + width + 1, y + height + 1);
    for (int i = 0; i < cells_; ++i) {
        const int s = first_ + i;
        const int x0 = x + i * cellWidth_, x1 = x0 + cellWidth_ - 1, y1 = y + cellHeight_ - 1;
        windowFilledRect(w, pens[1], x0, y, x1, y1);
        // Without a range every cell shows as empty; a negative slot value also counts as empty.
        const int colour = range_ ? range_->slot(s) : -1;
        if (colour < 0) {
            windowPlot(w, pens[2], x0 + cellWidth_ / 2, y + cellHeight_ / 2);
            continue;
        }
        // Cells of 2 pixels or less on a side get no colour fill, only the lines along their top
        // and left edges.
        if (cellWidth_ > 2 && cellHeight_ > 2)
            windowFilledRect(w, colour, x0 + 1, y + 1, x1 - 1, y1 - 1);
        windowLine(w, pens[2], x0 + 1, y + 1, x1 - 1, y + 1);
        windowLine(w, pens[2], x0 + 1, y + 1, x0 + 1, y1 - 1);
    }
}

void RangeStrip::redrawStrip() {
    if (!windowOpen()) return;
    drawStrip();
    window()->refresh();
}
