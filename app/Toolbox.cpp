/*
 * Builds the always-present tool panel and routes its clicks to the painter and to other panels.
 * Each gadget is owned by gadgets_, in creation order, while raw pointers to the ones the program
 * needs again are kept in members. Clicks arrive through static callbacks that receive the Toolbox
 * as their data pointer: gridPicked passes the grid's selection to the painter and the palette
 * window, toolChosen turns a tool button's id and look into a painter tool, and openerClicked runs
 * the function set for that button. The pointer coordinates are cached in x_, y_ and
 * coordinatesValid_, and drawCoordinates repaints them both when they change and from a redraw
 * hook.
 */
#include "app/Toolbox.h"

#include "app/AboutRequester.h"
#include "app/Application.h"
#include "app/BrushTransformWindow.h"
#include "app/BuiltinBrushWindow.h"
#include "app/DrawModeWindow.h"
#include "app/PaletteWindow.h"
#include "app/PictureView.h"
#include "app/RangeEditor.h"
#include "app/TempBrushWindow.h"
#include "base/painter/Painter.h"
#include "gui/WindowGraphics.h"
#include "gui/WindowRec.h"
#include "gui/font/TextContext.h"
#include "gui/gadget/ArrowButton.h"
#include "gui/gadget/Button.h"
#include "gui/gadget/ColorGrid.h"
#include "gui/gadget/ToolButton.h"
#include "gui/icons/Icons.h"
#include "gui/panel/PanelStack.h"

#include <algorithm>
#include <cstdio>

// The constructor does not set this; the destructor clears it only when it still points at the
// toolbox being destroyed.
Toolbox* toolbox = nullptr;

namespace {

// The grid shows 32 by 2 cells at a time; the arrow buttons scroll it.
constexpr int kGridColumns = 32;
constexpr int kGridRows = 2;
// The iconId passed to addButton when a button gets no image.
constexpr int kNoIcon = -1;

// Which tool a button state stands for; ids of the tool buttons.
enum ToolButtonId { kFreehandId = 1, kLineId, kCurveId, kRectangleId, kCircleId, kFloodId, kBrushId };

// Does nothing when either the window or the global panel stack is missing.
void showPanelOf(Window* window) {
    if (window && panelStack) panelStack->showPanel(window);
}

} // namespace

Toolbox::Toolbox(Screen* screen, PanelStack* panels)
    : ToolWindow(screen, panels, kHeight, nullptr, false, 0, 0) {
    const int w = width();
    // Cells scale with the window width, for example 800 * 20 / 800 = 20 or 640 * 20 / 800 = 16;
    // the floor of 1 keeps cells from vanishing on a very narrow window.
    const int cellWidth = std::max(w * 20 / 800, 1);

    auto grid = std::make_unique<ColorGrid>(this, 30, 5, cellWidth, 15, 0, kGridColumns, kGridRows);
    grid_ = grid.get();
    grid_->setAction(gridPicked, this);
    gadgets_.push_back(std::move(grid));
    // The arrows sit beyond the grid's 32 columns, for example at 20 * 32 + 32 = 672 when cells
    // are 20 wide.
    const int arrowX = cellWidth * kGridColumns + 32;
    auto up = std::make_unique<ArrowButton>(this, ArrowDirection::kUp, arrowX, 6, 18, 14);
    // Both arrow actions get the grid itself as their data pointer, so they scroll it without
    // going through the toolbox.
    up->setAction([](GuiObject*, void* g) { static_cast<ColorGrid*>(g)->scrollUp(); }, grid_);
    up_ = up.get();
    gadgets_.push_back(std::move(up));
    auto down = std::make_unique<ArrowButton>(this, ArrowDirection::kDown, arrowX, 21, 18, 14);
    down->setAction([](GuiObject*, void* g) { static_cast<ColorGrid*>(g)->scrollDown(); },
                    grid_);
    down_ = down.get();
    gadgets_.push_back(std::move(down));

    // A ghosted placeholder with no image.
    addButton(5, 10, kNoIcon, 21, 22)->disable();

    // About and solo are placed from the right edge, so they follow the window width.
    about_ = addButton(w - 108, 70, static_cast<int>(IconId::kAbout), 104, 29);
    about_->setAction([](GuiObject*, void*) { showAbout(); }, nullptr);
    solo_ = addButton(w - 35, 5, static_cast<int>(IconId::kSolo));
    solo_->setAction(
        [](GuiObject*, void*) {
            if (::panelStack) ::panelStack->toggleSolo();
        },
        nullptr);

    clear_ = addButton(5, 38, static_cast<int>(IconId::kClear));
    clear_->setAction(
        [](GuiObject*, void*) {
            // Without a painter the button does nothing; after a clear the view is refreshed when
            // there is one.
            if (!painter) return;
            painter->clear();
            if (pictureView) pictureView->refresh();
        },
        nullptr);

    // Each opener button starts ghosted and is enabled only by setOpener; all of them share
    // openerClicked, which tells them apart by pointer through openerButtons_.
    auto opener = [this](Opener which, int x, int y, IconId id) {
        Button* b = addButton(x, y, static_cast<int>(id));
        b->setAction(openerClicked, this);
        openerButtons_[static_cast<int>(which)] = b;
        b->disable();
    };
    opener(Opener::kBuffers, 37, 38, IconId::kBuffers);
    opener(Opener::kAnimation, 5, 70, IconId::kAnimation);
    opener(Opener::kText, 333, 38, IconId::kText);
    opener(Opener::kPreferences, 433, 38, IconId::kPreferences);
    opener(Opener::kHelp, 433, 70, IconId::kHelp);

    // The panel buttons reach their windows through globals; showPanelOf ignores any that are
    // still null.
    palette_ = addButton(73, 38, static_cast<int>(IconId::kPalette));
    palette_->setAction([](GuiObject*, void*) { showPanelOf(paletteWindow); }, nullptr);
    range_ = addButton(73, 70, static_cast<int>(IconId::kRange));
    range_->setAction(
        [](GuiObject*, void*) {
            if (application) showPanelOf(application->rangeEditor());
        },
        nullptr);
    brushTransform_ = addButton(397, 38, static_cast<int>(IconId::kBrushTransform));
    brushTransform_->setAction(
        [](GuiObject*, void*) {
            if (application) showPanelOf(application->brushTransformPanel());
        },
        nullptr);
    drawMode_ = addButton(205, 70, static_cast<int>(IconId::kDrawMode));
    drawMode_->setAction([](GuiObject*, void*) { showPanelOf(drawModeWindow); }, nullptr);
    brushes_ = addButton(237, 70, static_cast<int>(IconId::kBrushes));
    brushes_->setAction([](GuiObject*, void*) { showPanelOf(builtinBrushWindow); }, nullptr);

    // Right-click is enabled so that one button can do both jobs: a right click redoes, a left
    // click undoes, and the application's palette is refreshed after either.
    undo_ = addButton(465, 38, static_cast<int>(IconId::kUndo));
    undo_->enableRightClick();
    undo_->setAction(
        [](GuiObject* object, void*) {
            if (!painter) return;
            if (static_cast<Button*>(object)->lastClickWasRight())
                painter->redo();
            else
                painter->undo();
            if (application) application->refreshPalette();
        },
        nullptr);
    // A second ghosted placeholder.
    addButton(465, 70, kNoIcon)->disable();

    // The radio group must exist before any addTool call, because each ToolButton is created
    // inside group_.
    auto group = std::make_unique<RadioGroup>(this);
    group_ = group.get();
    gadgets_.push_back(std::move(group));
    auto pic = [](IconId i) { return static_cast<int>(i); };
    // Looks are numbered in list order, so here look 0 is freehand, 1 connected and 2 filled area,
    // the same states toolChosen reads back through normalLook.
    freehand_ = addTool(109, 38, kFreehandId, {pic(IconId::kFreehand), pic(IconId::kConnected), pic(IconId::kFilledArea)});
    // Only the line tool exists: further states would show a tool that is not in force.
    line_ = addTool(141, 38, kLineId, {pic(IconId::kLine)});
    curve_ = addTool(173, 38, kCurveId, {pic(IconId::kCurve)});
    rectangle_ = addTool(205, 38, kRectangleId, {pic(IconId::kRectangle), pic(IconId::kFilledRectangle)});
    circle_ = addTool(237, 38, kCircleId, {pic(IconId::kCircle), pic(IconId::kFilledCircle)});
    // Placeholders get id -1 and no looks; toolChosen's default case ignores them.
    addTool(269, 38, -1, {})->disable();
    floodFill_ = addTool(301, 38, kFloodId, {pic(IconId::kFloodFill)});
    brush_ = addTool(365, 38, kBrushId, {pic(IconId::kBrushRectangle), pic(IconId::kBrushArea)});
    // Three more ghosted tool placeholders in the lower row.
    for (int x : {109, 141, 173}) addTool(x, 70, -1, {})->disable();
    freehand_->select();

    // The hook repaints the coordinate box whenever the window is redrawn; the destructor removes
    // it again.
    addRedrawHook(drawHook, this);
}

Toolbox::~Toolbox() {
    // The hook is removed first so that no redraw can reach drawCoordinates on a toolbox that is
    // being torn down.
    removeRedrawHook(drawHook, this);
    if (toolbox == this) toolbox = nullptr;
    while (!gadgets_.empty()) gadgets_.pop_back();
}

// The button is handed to gadgets_; the returned raw pointer stays valid as long as the toolbox.
// With kNoIcon the button has no image.
Button* Toolbox::addButton(int x, int y, int iconId, int width, int height) {
    auto b = std::make_unique<Button>(this, x, y, width, height);
    if (iconId != kNoIcon) {
        const Icon& art = icon(static_cast<IconId>(iconId));
        b->setImage(art.pixels, art.width, art.height);
    }
    Button* raw = b.get();
    gadgets_.push_back(std::move(b));
    return raw;
}

// Every tool button is 30 by 30, belongs to group_ and reports to toolChosen; look k is the k-th
// icon in iconIds.
ToolButton* Toolbox::addTool(int x, int y, int id, std::initializer_list<int> iconIds) {
    auto b = std::make_unique<ToolButton>(group_, x, y, 30, 30, id);
    int look = 0;
    for (int i : iconIds) {
        const Icon& art = icon(static_cast<IconId>(i));
        b->addLooks(look++, art.pixels, art.width, art.height);
    }
    b->setAction(toolChosen, this);
    ToolButton* raw = b.get();
    gadgets_.push_back(std::move(b));
    return raw;
}

// Every gadget in creation order except the radio group.
std::vector<GuiObject*> Toolbox::gadgets() const {
    std::vector<GuiObject*> out;
    for (const auto& g : gadgets_)
        if (g.get() != group_) out.push_back(g.get());
    return out;
}

// An empty function ghosts the button, and openerClicked then skips it; a callable one enables it.
void Toolbox::setOpener(Opener which, std::function<void()> open) {
    const int i = static_cast<int>(which);
    openers_[i] = std::move(open);
    if (openers_[i])
        openerButtons_[i]->enable();
    else
        openerButtons_[i]->disable();
}

// The window pointer is captured by value and is used only when the button is clicked.
void Toolbox::setPanel(Opener which, Window* window) {
    if (window)
        setOpener(which, [window] { showPanelOf(window); });
    else
        setOpener(which, nullptr);
}

// Searches the kCount opener buttons for the one clicked and runs its function if one is set.
void Toolbox::openerClicked(GuiObject* object, void* self) {
    auto* box = static_cast<Toolbox*>(self);
    for (int i = 0; i < static_cast<int>(Opener::kCount); ++i)
        if (box->openerButtons_[i] == object && box->openers_[i]) box->openers_[i]();
}

// ---- Colours

void Toolbox::gridPicked(GuiObject*, void* self) {
    // The selection start becomes the painter's foreground and the marked cell its background; the
    // end of the selection is passed only to the palette window.
    auto* box = static_cast<Toolbox*>(self);
    const int start = box->grid_->selectionStart(), end = box->grid_->selectionEnd();
    const int marked = box->grid_->marked();
    if (painter) {
        painter->setFg(start);
        painter->setBg(marked);
    }
    if (paletteWindow) {
        paletteWindow->selectColours(start, end);
        paletteWindow->setBackground(marked);
    }
}

void Toolbox::selectColours(int start, int end) {
    // Scrolls first so that the start cell is visible; with end == -1 the end is left as
    // setSelection set it.
    grid_->scrollToShow(start);
    grid_->setSelection(start);
    if (end != -1) grid_->setSelectionEnd(end);
}

void Toolbox::showBackground(int colour) {
    grid_->setMarked(colour);
}

void Toolbox::readSelection(int* start, int* end) const {
    // Either pointer may be null, and that output is then skipped.
    if (start) *start = grid_->selectionStart();
    if (end) *end = grid_->selectionEnd();
}

// ---- Tools

void Toolbox::showTool(ToolButton* button, int state) {
    // A null button is ignored; the group is cleared before the button's look is switched to
    // state.
    if (!button) return;
    group_->unselectAll();
    button->setLooks(state);
}

// The button's look changes even without a painter; state 0 selects the plain tool and any other
// state the filled one.
void Toolbox::showRectangle(int state) {
    showTool(rectangle_, state);
    if (!painter) return;
    if (state == 0)
        painter->selectRectangle();
    else
        painter->selectFilledRectangle();
}

void Toolbox::showCircle(int state) {
    showTool(circle_, state);
    if (!painter) return;
    if (state == 0)
        painter->selectCircle();
    else
        painter->selectFilledCircle();
}

void Toolbox::cycleBrushButton() {
    // A second press flips the look: a selected button showing look 0 moves to 1, while an
    // unselected one keeps the look it already shows.
    int state = brush_->normalLook();
    if (brush_->isSelected()) state = 1 - state;
    showTool(brush_, state);
    if (!painter) return;
    if (state == 0)
        painter->selectBrushRectangle();
    else
        painter->selectBrushArea();
}

// A click on a tool button: the tool its state stands for. A right press on
// the brush button opens the temporary brushes instead.
void Toolbox::toolChosen(GuiObject* object, void*) {
    // Only addTool installs this action, so the object is always a ToolButton. Without a painter
    // nothing happens, not even the right-click panel.
    auto* button = static_cast<ToolButton*>(object);
    if (!painter) return;
    const int state = button->normalLook();
    switch (button->id()) {
    case kFreehandId:
        if (state == 0)
            painter->selectFreehand();
        else if (state == 1)
            painter->selectConnectedDraw();
        else
            painter->selectFilledArea();
        break;
    case kLineId:
        painter->selectLine();
        break;
    case kCurveId:
        painter->selectCurve();
        break;
    case kRectangleId:
        if (state == 0)
            painter->selectRectangle();
        else
            painter->selectFilledRectangle();
        break;
    case kCircleId:
        if (state == 0)
            painter->selectCircle();
        else
            painter->selectFilledCircle();
        break;
    case kFloodId:
        painter->selectFloodFill();
        break;
    case kBrushId:
        // A right click is checked before the look, so it opens the panel whatever the state.
        if (button->lastClickWasRight()) {
            showPanelOf(tempBrushWindow);
        } else if (state == 0) {
            painter->selectBrushRectangle();
        } else {
            painter->selectBrushArea();
        }
        break;
    default:
        break;
    }
}

// ---- Coordinates

void Toolbox::setCoordinates(int x, int y) {
    // Repeated reports of the same position cause no repaint.
    if (coordinatesValid_ && x == x_ && y == y_) return;
    x_ = x;
    y_ = y;
    coordinatesValid_ = true;
    drawCoordinates();
}

void Toolbox::clearCoordinates() {
    // Only the first clear after a valid position repaints the box.
    if (!coordinatesValid_) return;
    coordinatesValid_ = false;
    drawCoordinates();
}

void Toolbox::drawHook(Window*, void* self) {
    static_cast<Toolbox*>(self)->drawCoordinates();
}

void Toolbox::drawCoordinates() {
    // While the window is closed nothing is drawn, but the values are kept and the redraw hook
    // shows them later.
    if (!isOpen()) return;
    WindowRec* w = windowRec();
    const int left = coordinatesLeft();
    // The box is cleared with colour 0 first, so a shorter text leaves no old digits behind; while
    // the position is invalid the box stays blank.
    windowFillExclusive(w, 0, left, kCoordinatesTop, left + kCoordinatesWidth,
                        kCoordinatesTop + kCoordinatesHeight);
    if (coordinatesValid_) {
        char text[32];
        // Two ints with ", " need at most 11 + 2 + 11 characters plus the terminator, which fits
        // in 32.
        std::snprintf(text, sizeof text, "%d, %d", x_, y_);
        windowText(w, left, kCoordinatesTop, kCoordinatesWidth, 0, 1, kTextLeft, text);
    }
    // The whole box is refreshed in both cases.
    windowRefreshRect(w, left, kCoordinatesTop, kCoordinatesWidth, kCoordinatesHeight);
}
