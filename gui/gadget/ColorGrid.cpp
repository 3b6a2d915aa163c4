/*
 * Shows a run of palette colours as a grid of cells, read left to right and top to bottom from
 * first_, and fills each cell with its own colour index used as a pen. handle turns a right press
 * into the marked colour and a left GADGET_DOWN into a selection change, runs the action, then
 * redraws. The setters and scroll methods change the same fields and redraw through redrawGrid,
 * and the window's redraw hook repaints the grid whenever the window is redrawn.
 */
#include "gui/gadget/ColorGrid.h"

#include "gui/GuiMessage.h"
#include "gui/ScreenRec.h"
#include "gui/Window.h"
#include "gui/WindowGraphics.h"
#include "gui/WindowSystem.h"

#include <algorithm>

namespace {
constexpr uint8_t kAltHeld = 0x04; // bit 2 of the keyboard's modifier byte
}

// Sizes and counts below 1 are raised to 1. This keeps colourAt and the scroll arithmetic free of
// division by zero, and makes the gadget at least one cell large.
ColorGrid::ColorGrid(GuiObject* parent, int x, int y, int cellWidth, int cellHeight, int first,
                     int columns, int rows, int id)
    : Gadget(parent, x, y, std::max(columns, 1) * std::max(cellWidth, 1),
             std::max(rows, 1) * std::max(cellHeight, 1), kGadgetButton, id),
      first_(first), cellWidth_(std::max(cellWidth, 1)), cellHeight_(std::max(cellHeight, 1)),
      columns_(std::max(columns, 1)), rows_(std::max(rows, 1)) {
    gadget_.activation = kGadgetReportsDown; // no bevel: the grid draws itself
    if (window()) window()->addRedrawHook(drawHook, this);
}

ColorGrid::~ColorGrid() {
    if (window()) window()->removeRedrawHook(drawHook, this);
}

void ColorGrid::drawHook(Window*, void* self) {
    static_cast<ColorGrid*>(self)->drawGrid();
}

int ColorGrid::colourAt(int px, int py) const {
    // Example: gadget at (20, 30), 10 x 10 cells, 8 columns, first_ 16: the point (45, 52) is
    // column 2, row 2, so the colour is 16 + 2 + 16 = 34.
    return first_ + (px - gadget_.x) / cellWidth_ + ((py - gadget_.y) / cellHeight_) * columns_;
}

bool ColorGrid::inside(int px, int py) const {
    return gadget_.x <= px && px < right() && gadget_.y <= py && py < bottom();
}

void ColorGrid::handle() {
    GuiMessage* m = currentMessage();
    if (!m || !window()) return;
    if (m->messageClass == BUTTON_DOWN && !(m->qualifier & kQualLeftButton) &&
        (m->qualifier & kQualRightButton)) {
        if (!inside(m->x, m->y)) return;
        // Set before the action so the action can read which button picked through rightPick. A
        // right press outside the grid changes nothing.
        rightPick_ = 1;
        marked_ = std::clamp(colourAt(m->x, m->y), 0, 255);
        callAction();
        redrawGrid();
        return;
    }
    if (m->gadget != &gadget_ || m->messageClass != GADGET_DOWN) return;
    const PollState& poll = windowSystem().poll();
    // The position comes from the current poll in screen coordinates and is moved into window
    // coordinates.
    const int px = poll.x - window()->x(), py = poll.y - window()->y();
    rightPick_ = 0;
    // The gadget's rectangle is the grid, so the colour is a cell of it; clamp for safety.
    const int k = std::clamp(colourAt(px, py), 0, 255);
    if (!(windowSystem().keys().qualifier() & kAltHeld)) selectionStart_ = k;
    selectionEnd_ = k;
    callAction();
    redrawGrid();
}

void ColorGrid::setSelection(int k) {
    if (selectionStart_ == k && selectionEnd_ == k) return;
    selectionStart_ = selectionEnd_ = k;
    redrawGrid();
}

void ColorGrid::setSelectionEnd(int k) {
    if (selectionEnd_ == k) return;
    selectionEnd_ = k;
    redrawGrid();
}

void ColorGrid::setMarked(int k) {
    if (marked_ == k) return;
    marked_ = k;
    redrawGrid();
}

void ColorGrid::scrollUp() {
    first_ = std::max(first_ - columns_, 0);
    redrawGrid();
}

void ColorGrid::scrollDown() {
    first_ += columns_;
    // Example with 8 columns and 4 rows (32 cells): from first_ 224 the step to 232 would reach
    // past 255, so first_ goes back to 224.
    if (first_ + columns_ * rows_ >= 256) first_ = std::max(256 - columns_ * rows_, 0);
    redrawGrid();
}

void ColorGrid::scrollToShow(int k) {
    const int shown = columns_ * rows_;
    if (k < 0 || k > 255 || (k >= first_ && k < first_ + shown)) return;
    // Scrolls by whole rows: the target is the row start of k, minus the rows above it when
    // scrolling down so that k lands on the bottom row. Example with 8 columns, 4 rows, first_ 0
    // and k 100: 96 - 24 = 72, so 72..103 are shown.
    first_ = std::clamp(k / columns_ * columns_ - (k < first_ ? 0 : shown - columns_), 0,
                        std::max(256 - shown, 0));
    redrawGrid();
}

void ColorGrid::drawGrid() {
    if (!windowOpen()) return;
    WindowRec* w = window()->windowRec();
    const PenTable& pens = windowSystem().pens();
    const int left = gadget_.x, top = gadget_.y;
    // A frame one pixel outside the gadget, around all the cells.
    windowRectangle(w, pens[1], left - 1, top - 1, right() + 1, bottom() + 1);
    // Ordered so that a selection made from right to left still covers its range.
    const int low = std::min(selectionStart_, selectionEnd_);
    const int high = std::max(selectionStart_, selectionEnd_);
    for (int j = 0; j < rows_; ++j) {
        for (int i = 0; i < columns_; ++i) {
            const int k = first_ + j * columns_ + i;
            const int x0 = left + i * cellWidth_, y0 = top + j * cellHeight_;
            const int x1 = x0 + cellWidth_ - 1, y1 = y0 + cellHeight_ - 1;
            // Cells past colour 255 are blanked with pen 0.
            if (k > 255) {
                windowFilledRect(w, pens[0], x0, y0, x1, y1);
                continue;
            }
            // Cells of 2 pixels or less in either direction show only their border.
            if (cellWidth_ > 2 && cellHeight_ > 2)
                windowFilledRect(w, k, x0 + 1, y0 + 1, x1 - 1, y1 - 1);
            // The selection border takes precedence over the marked border.
            const int border = k >= low && k <= high ? pens[2] : k == marked_ ? pens[4] : pens[1];
            windowRectangle(w, border, x0, y0, x1, y1);
        }
    }
}

void ColorGrid::redrawGrid() {
    if (!windowOpen()) return;
    drawGrid();
    window()->refresh();
}
