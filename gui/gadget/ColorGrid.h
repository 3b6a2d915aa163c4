#pragma once

#include "gui/gadget/Gadget.h"

// The palette as a grid of colour cells. A left click sets the selection to
// the colour under the pointer (with Alt held only its end moves); a right
// click marks the colour. Both run the action afterwards.
class ColorGrid : public Gadget {
public:
    ColorGrid(GuiObject* parent, int x, int y, int cellWidth, int cellHeight, int first,
              int columns, int rows, int id = -1);
    ~ColorGrid() override;

    void handle() override;

    int selectionStart() const { return selectionStart_; }
    int selectionEnd() const { return selectionEnd_; }
    int marked() const { return marked_; }
    int first() const { return first_; }
    // 1 after a right-button pick, 0 after a left-button pick.
    int rightPick() const { return rightPick_; }
    // Each redraws the grid unless nothing changed.
    void setSelection(int k);
    void setSelectionEnd(int k);
    void setMarked(int k);
    // One row of cells up or down, kept inside 0..255.
    void scrollUp();
    void scrollDown();
    // Scrolls by whole rows until colour k is shown; redraws when it scrolled.
    void scrollToShow(int k);

    // The colour under a window position (not checked against the bounds).
    int colourAt(int px, int py) const;
    int right() const { return gadget_.x + columns_ * cellWidth_; }
    int bottom() const { return gadget_.y + rows_ * cellHeight_; }

    // Draws the grid into the window bitmap (while open); redrawGrid also
    // copies it to the screen.
    void drawGrid();
    void redrawGrid();

private:
    static void drawHook(Window* window, void* self);
    bool inside(int px, int py) const;

    int first_;
    int cellWidth_, cellHeight_;
    int columns_, rows_;
    int marked_ = 0;
    int selectionStart_ = 0, selectionEnd_ = 0;
    int rightPick_ = 0;
};
