/*
 * Builds and runs the palette panel: a colour grid with scroll arrows, red, green and blue sliders
 * paired with number fields, file buttons, and the pending-operation buttons. A grid pick goes
 * through gridPicked to selectColours. That sets the painter's foreground, carries out any pending
 * Copy, Swap, Spread or remap against it, then brings the sliders, fields, swatch and partner grid
 * into line. Slider and field changes go through setComponentLevel to the painter's red, green or
 * blue, and make the application rematch its pens. Most work needs the global painter and is
 * skipped without it.
 */
#include "app/PaletteWindow.h"

#include "app/Application.h"
#include "app/FileCommands.h"
#include "base/painter/Painter.h"
#include "gui/Screen.h"
#include "gui/Window.h"
#include "gui/WindowGraphics.h"
#include "gui/WindowSystem.h"
#include "gui/font/TextContext.h"
#include "gui/gadget/ArrowButton.h"
#include "gui/gadget/Button.h"
#include "gui/gadget/ColorGrid.h"
#include "gui/gadget/Slider.h"
#include "gui/gadget/TextEntry.h"
#include "gui/gadget/ToolButton.h"
#include "gui/icons/Icons.h"
#include "gui/panel/PanelStack.h"

#include <algorithm>
#include <cstdio>

PaletteWindow* paletteWindow = nullptr;

namespace {

constexpr int kGridColumns = 32;
constexpr int kGridRows = 4;
// Top rows of the three component rows, shared by the sliders, the fields and the drawn labels so
// they line up.
constexpr int kComponentY[3] = {70, 89, 108};
const char* const kComponentLabels[3] = {"R:", "G:", "B:"};

// Turns a PaletteWindow member into a gadget action; the gadget's data pointer must be the window
// itself.
template <void (PaletteWindow::*Method)()> void call(GuiObject*, void* self) {
    (static_cast<PaletteWindow*>(self)->*Method)();
}

// All 30 by 30 icon buttons sit on the top row at y 5.
std::unique_ptr<Button> iconButton(PaletteWindow* w, int x, IconId id) {
    auto b = std::make_unique<Button>(w, x, 5, 30, 30);
    const Icon& art = icon(id);
    b->setImage(art.pixels, art.width, art.height);
    return b;
}

std::unique_ptr<Button> textButton(PaletteWindow* w, int x, int y, const char* label) {
    auto b = std::make_unique<Button>(w, x, y, 60, 15);
    b->setLabel(label);
    return b;
}

} // namespace

PaletteWindow::PaletteWindow(Screen* screen, PanelStack* panels)
    : ToolWindow(screen, panels, kHeight, nullptr, false, 0, 0) {
    const int w = screen->width();

    close_ = iconButton(this, 5, IconId::kCorner);
    close_->setAction(
        [](GuiObject*, void* self) {
            auto* pw = static_cast<PaletteWindow*>(self);
            if (pw->panelStack()) pw->panelStack()->closePanel(pw);
        },
        this);
    load_ = iconButton(this, 50, IconId::kDiskLoad);
    load_->setAction(call<&PaletteWindow::loadPalette>, this);
    save_ = iconButton(this, 82, IconId::kDiskSave);
    save_->setAction(call<&PaletteWindow::savePalette>, this);

    // The cell width scales with the screen width, never below 1. It is 18 pixels on an 800-pixel
    // screen, and 14 on a 640-pixel one (640*18/800 is 14.4, cut to 14).
    const int cellWidth = std::max(w * 18 / 800, 1);
    grid_ = std::make_unique<ColorGrid>(this, 120, 5, cellWidth, 10, 0, kGridColumns, kGridRows);
    grid_->setAction(call<&PaletteWindow::gridPicked>, this);
    // The arrows sit just right of the grid: 32*18+124 is 700 on an 800-pixel screen.
    const int arrowX = kGridColumns * cellWidth + 124;
    scrollUp_ = std::make_unique<ArrowButton>(this, ArrowDirection::kUp, arrowX, 10, 18, 14);
    // The arrow actions get the grid, not the window, as their data.
    scrollUp_->setAction([](GuiObject*, void* g) { static_cast<ColorGrid*>(g)->scrollUp(); },
                         grid_.get());
    scrollDown_ = std::make_unique<ArrowButton>(this, ArrowDirection::kDown, arrowX, 25, 18, 14);
    scrollDown_->setAction([](GuiObject*, void* g) { static_cast<ColorGrid*>(g)->scrollDown(); },
                           grid_.get());

    for (int c = 0; c < 3; ++c) {
        // Each slider carries its component as its id, which the action reads back to know which
        // colour to set.
        sliders_[c] = std::make_unique<Slider>(this, 135, kComponentY[c], 300, 16, 16, 16, kLevels,
                                               1, 0, 0, c);
        sliders_[c]->setAction(
            [](GuiObject* o, void* self) {
                auto* s = static_cast<Slider*>(o);
                static_cast<PaletteWindow*>(self)->setComponentLevel(s->id(),
                                                                     s->horizontalPosition());
            },
            this);
        // The fields carry the component as their id too, so a slider and its field both end in
        // setComponentLevel.
        fields_[c] = std::make_unique<IntegerEntry>(this, 440, kComponentY[c], 40, 16, 5, 0, 10, c);
        fields_[c]->setAction(
            [](GuiObject* o, void* self) {
                auto* f = static_cast<IntegerEntry*>(o);
                static_cast<PaletteWindow*>(self)->setComponentLevel(f->id(), f->value());
            },
            this);
    }
    // Links the fields in a ring: moving on from blue returns to red, and moving back from red
    // goes to blue.
    for (int c = 0; c < 3; ++c) {
        fields_[c]->setNextEntry(fields_[(c + 1) % 3].get());
        fields_[c]->setPreviousEntry(fields_[(c + 2) % 3].get());
    }

    // Colour models other than RGB are not offered: the buttons are shown disabled.
    models_ = std::make_unique<RadioGroup>(this);
    const char* const modelNames[3] = {"HSV", "RGB", "CMY"};
    for (int i = 0; i < 3; ++i) {
        modelButtons_[i] = std::make_unique<ToolButton>(models_.get(), 130 + 60 * i, 50, 20, 10);
        modelButtons_[i]->setLabel(modelNames[i]);
        modelButtons_[i]->disable();
    }

    copy_ = textButton(this, 50, 40, "Copy");
    copy_->setAction(call<&PaletteWindow::pressCopy>, this);
    swap_ = textButton(this, 50, 57, "Swap");
    swap_->setAction(call<&PaletteWindow::pressSwap>, this);
    spread_ = textButton(this, 50, 74, "Spread");
    spread_->setAction(call<&PaletteWindow::pressSpread>, this);
    default_ = textButton(this, 50, 91, "Default");
    // Default and Undo get no action and stay disabled.
    default_->disable();
    undo_ = textButton(this, 50, 108, "Undo");
    undo_->disable();
    remapCopy_ = textButton(this, w - 65, 74, "Copy");
    remapCopy_->setAction(call<&PaletteWindow::pressRemapCopy>, this);
    remapSwap_ = textButton(this, w - 65, 91, "Swap");
    remapSwap_->setAction(call<&PaletteWindow::pressRemapSwap>, this);

    // Paired with removeRedrawHook in the destructor, using the same function and data.
    addRedrawHook(drawTexts, this);
    // Needs the sliders and fields made above.
    refreshComponents();
}

PaletteWindow::~PaletteWindow() {
    removeRedrawHook(drawTexts, this);
}

int PaletteWindow::currentFg() {
    return painter ? painter->fg() : 0;
}

// Redraw hook; self is the PaletteWindow given to addRedrawHook. Draws the fixed labels, then the
// swatch and number.
void PaletteWindow::drawTexts(Window* window, void* self) {
    if (!window->isOpen()) return;
    WindowRec* w = window->windowRec();
    for (int c = 0; c < 3; ++c)
        windowText(w, 120, kComponentY[c] + 1, 15, 0, 1, kTextLeft, kComponentLabels[c]);
    windowText(w, window->width() - 63, 57, 63, 0, 1, kTextLeft, "Remap");
    static_cast<PaletteWindow*>(self)->drawInfo();
}

// The swatch of the selection's start colour and the foreground colour's number.
void PaletteWindow::drawInfo() {
    if (!isOpen()) return;
    WindowRec* w = windowRec();
    const int right = width() - 10; // 790 on an 800-pixel screen
    // A frame in GUI pen 1, filled just inside it with the palette entry at the selection's start.
    windowRectangle(w, windowSystem().pens()[1], right - 69, 4, right + 1, 44);
    windowFilledRect(w, grid_->selectionStart(), right - 68, 5, right, 43);
    char number[16];
    std::snprintf(number, sizeof number, "%d", currentFg());
    windowText(w, 500, 87, 40, 0, 1, kTextLeft, number);
}

void PaletteWindow::refreshComponents() {
    if (!painter) return;
    const int values[3] = {painter->red(), painter->green(), painter->blue()};
    for (int c = 0; c < 3; ++c) {
        // Maps a painter value to one of 64 levels: 32768*64/65536 is 32, and 65535 gives 63.
        const int level = values[c] * kLevels / 65536;
        sliders_[c]->setHorizontalPosition(level);
        fields_[c]->setValue(level);
    }
    // A closed window gets the new gadget values, but nothing is drawn.
    if (isOpen()) {
        drawInfo();
        refresh();
    }
}

void PaletteWindow::setComponentLevel(int component, int level) {
    if (!painter || component < 0 || component > 2) return;
    // A typed value such as 80 becomes 63, and -5 becomes 0.
    level = std::clamp(level, 0, kLevels - 1);
    // The slider and field are set only when they differ, so the gadget that reported the change
    // is left as it is.
    if (sliders_[component]->horizontalPosition() != level)
        sliders_[component]->setHorizontalPosition(level);
    if (fields_[component]->value() != level) fields_[component]->setValue(level);
    // Each level is 1024 units. Level 63 gives 64512, and 64512*64/65536 gives 63 back in
    // refreshComponents.
    const int value = level * 65536 / kLevels;
    if (component == 0)
        painter->setRed(value);
    else if (component == 1)
        painter->setGreen(value);
    else
        painter->setBlue(value);
    paletteEdited();
}

void PaletteWindow::selectColours(int start, int end) {
    if (!painter) return;
    // Start is clamped to a palette index before it becomes the foreground and the target of the
    // operations.
    start = std::clamp(start, 0, 255);
    painter->setFg(start);
    bool paletteChanged = false;
    // Pending operations, each against start, in a fixed order.
    if (spreadFrom_ != -1) {
        // Example: Spread pressed with foreground 3, then a pick of 10, spreads from 3 to 10. Each
        // operation clears its pending value, so it runs once.
        painter->spread(spreadFrom_, start);
        spreadFrom_ = -1;
        paletteChanged = true;
    }
    if (copyFrom_ != -1) {
        painter->copyColour(copyFrom_, start);
        copyFrom_ = -1;
        paletteChanged = true;
    }
    if (swapWith_ != -1) {
        painter->exchangeEntries(swapWith_, start);
        swapWith_ = -1;
        paletteChanged = true;
    }
    // The remaps do not count as palette changes, so on their own they do not rematch the pens.
    if (remapCopyFrom_ != -1) {
        painter->replaceColour(remapCopyFrom_, start);
        remapCopyFrom_ = -1;
    }
    if (remapSwapWith_ != -1) {
        painter->exchangeColours(remapSwapWith_, start);
        remapSwapWith_ = -1;
    }
    if (paletteChanged) paletteEdited();
    grid_->scrollToShow(start);
    grid_->setSelection(start);
    // An end of -1 leaves the selection at start alone.
    if (end != -1) grid_->setSelectionEnd(std::clamp(end, 0, 255));
    refreshComponents();
    // The partner grid is touched only when either end of the selection differs.
    if (partnerGrid_ && (partnerGrid_->selectionStart() != grid_->selectionStart() ||
                         partnerGrid_->selectionEnd() != grid_->selectionEnd())) {
        partnerGrid_->scrollToShow(grid_->selectionStart());
        partnerGrid_->setSelection(grid_->selectionStart());
        partnerGrid_->setSelectionEnd(grid_->selectionEnd());
    }
}

void PaletteWindow::setBackground(int k) {
    if (!painter) return;
    painter->setBg(k);
    grid_->setMarked(k);
    if (partnerGrid_) partnerGrid_->setMarked(k);
}

void PaletteWindow::gridPicked() {
    // Both choices are read back from the grid after the pick: the selection becomes the
    // foreground, and the marked cell becomes the background.
    selectColours(grid_->selectionStart(), grid_->selectionEnd());
    setBackground(grid_->marked());
}

void PaletteWindow::paletteEdited() {
    // Without an application, nothing is rematched.
    if (application) application->rematchPens();
}

// The palette file requesters; the palette refresh after a load updates this window.
void PaletteWindow::loadPalette() {
    ::loadPalette();
}

void PaletteWindow::savePalette() {
    ::savePalette();
}
