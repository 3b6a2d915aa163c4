#pragma once

#include "gui/panel/ToolWindow.h"

#include <memory>

class ArrowButton;
class Button;
class ColorGrid;
class IntegerEntry;
class RadioGroup;
class Slider;
class ToolButton;

// The palette panel: the palette as a grid of cells that chooses the
// foreground (left button, Alt extends the selection) and background (right
// button) colours, sliders and number fields for the foreground entry's red,
// green and blue in 64 levels, and the pending operations Copy, Swap, Spread
// and the two remaps, each carried out against the next colour picked.
class PaletteWindow : public ToolWindow {
public:
    static constexpr int kHeight = 130;
    static constexpr int kLevels = 64;

    PaletteWindow(Screen* screen, PanelStack* panels);
    ~PaletteWindow() override;

    // The sliders, number fields, swatch and colour number from the painter's
    // foreground colour.
    void refreshComponents();
    // Makes start the foreground colour, carries out the pending operations
    // against it, and shows start..end selected (end -1: start alone).
    void selectColours(int start, int end);
    // The painter's background colour, marked in the grid.
    void setBackground(int k);

    // The operations of the buttons; each waits for the next pick.
    void pressCopy() { copyFrom_ = currentFg(); }
    void pressSwap() { swapWith_ = currentFg(); }
    void pressSpread() { spreadFrom_ = currentFg(); }
    void pressRemapCopy() { remapCopyFrom_ = currentFg(); }
    void pressRemapSwap() { remapSwapWith_ = currentFg(); }
    // Sets component 0 (red), 1 (green) or 2 (blue) of the foreground entry
    // to level v, clamped to 0..63, and shows it in the slider and the field.
    void setComponentLevel(int component, int level);

    // Load and save a palette through the window's file requesters.
    void loadPalette();
    void savePalette();

    // The toolbox's grid, kept showing the same selection.
    void setPartnerGrid(ColorGrid* grid) { partnerGrid_ = grid; }

    ColorGrid* grid() const { return grid_.get(); }
    Slider* slider(int component) const { return sliders_[component].get(); }
    IntegerEntry* field(int component) const { return fields_[component].get(); }
    int pendingSpread() const { return spreadFrom_; }
    int pendingCopy() const { return copyFrom_; }
    int pendingSwap() const { return swapWith_; }
    int pendingRemapCopy() const { return remapCopyFrom_; }
    int pendingRemapSwap() const { return remapSwapWith_; }

private:
    static int currentFg();
    static void drawTexts(Window* window, void* self);
    void drawInfo();
    void gridPicked();
    // After entries of the palette changed: the GUI pens follow the new colours.
    static void paletteEdited();

    int spreadFrom_ = -1;
    int copyFrom_ = -1;
    int swapWith_ = -1;
    int remapCopyFrom_ = -1;
    int remapSwapWith_ = -1;
    ColorGrid* partnerGrid_ = nullptr;

    std::unique_ptr<Button> close_, load_, save_;
    std::unique_ptr<ColorGrid> grid_;
    std::unique_ptr<ArrowButton> scrollUp_, scrollDown_;
    std::unique_ptr<Slider> sliders_[3];
    std::unique_ptr<IntegerEntry> fields_[3];
    std::unique_ptr<RadioGroup> models_;
    std::unique_ptr<ToolButton> modelButtons_[3];
    std::unique_ptr<Button> copy_, swap_, spread_, default_, undo_;
    std::unique_ptr<Button> remapCopy_, remapSwap_;
};

// The palette window of the run (none outside it).
extern PaletteWindow* paletteWindow;
