#include "app/RangeEditor.h"

#include "base/painter/Painter.h"
#include "gui/Screen.h"
#include "gui/gadget/ArrowButton.h"
#include "gui/gadget/Button.h"
#include "gui/gadget/ColorGrid.h"
#include "gui/gadget/RangeStrip.h"
#include "gui/gadget/Scroller.h"
#include "gui/gadget/TextEntry.h"
#include "gui/icons/Icons.h"
#include "gui/panel/PanelStack.h"
#include "palette/ColorRange.h"

#include <algorithm>

namespace {

constexpr int kRanges = 16;
constexpr int kCellWidth = 15;
constexpr int kCellHeight = 29;

template <void (RangeEditor::*Method)()> void call(GuiObject*, void* self) {
    (static_cast<RangeEditor*>(self)->*Method)();
}

} // namespace

RangeEditor::RangeEditor(Screen* screen, PanelStack* panels, const ColorGrid* selection)
    : ToolWindow(screen, panels, kHeight, nullptr, false, 0, 0), selection_(selection) {
    const int w = screen->width();

    close_ = std::make_unique<Button>(this, 5, 5, 30, 30);
    const Icon& corner = icon(IconId::Corner);
    close_->setImage(corner.pixels, corner.width, corner.height);
    close_->setAction(
        [](GuiObject*, void* self) {
            auto* re = static_cast<RangeEditor*>(self);
            if (re->panelStack()) re->panelStack()->closePanel(re);
        },
        this);

    const int cells = std::clamp(w * 43 / 800, 1, ColorRange::kSlots);
    strip_ = std::make_unique<RangeStrip>(this, 50, 5, kCellWidth, kCellHeight, 0, cells,
                                          painter ? &painter->current_range() : nullptr);
    strip_->setAction(call<&RangeEditor::stripPressed>, this);
    scroller_ = std::make_unique<Scroller>(this, 50, 39, cells * kCellWidth, 16, 32, 16,
                                           ColorRange::kSlots - cells + 1, 1, 0, 0);
    scroller_->setAction(
        [](GuiObject* o, void* self) {
            static_cast<RangeEditor*>(self)->strip()->set_first(
                static_cast<Scroller*>(o)->horizontalPosition());
        },
        this);

    const int arrowX = w * 710 / 800;
    up_ = std::make_unique<ArrowButton>(this, ArrowDirection::Up, arrowX, 5, 18, 14);
    up_->setAction(
        [](GuiObject*, void* self) {
            auto* re = static_cast<RangeEditor*>(self);
            re->chooseRange(painter ? painter->range_number() + 1 : 0);
        },
        this);
    down_ = std::make_unique<ArrowButton>(this, ArrowDirection::Down, arrowX, 20, 18, 14);
    down_->setAction(
        [](GuiObject*, void* self) {
            auto* re = static_cast<RangeEditor*>(self);
            re->chooseRange(painter ? painter->range_number() - 1 : 0);
        },
        this);
    number_ = std::make_unique<IntegerEntry>(this, w * 738 / 800, 5, 40, 16, 3, 1, 10);
    number_->setAction(
        [](GuiObject* o, void* self) {
            static_cast<RangeEditor*>(self)->chooseRange(static_cast<IntegerEntry*>(o)->value() -
                                                         1);
        },
        this);

    flip_ = std::make_unique<Button>(this, 50, 60, 60, 15);
    flip_->setLabel("Flip");
    flip_->setAction(call<&RangeEditor::flip>, this);
    clear_ = std::make_unique<Button>(this, 112, 60, 60, 15);
    clear_->setLabel("Clear");
    clear_->setAction(call<&RangeEditor::clear>, this);
}

RangeEditor::~RangeEditor() = default;

void RangeEditor::refresh_range() {
    if (!painter) return;
    number_->setValue(painter->range_number() + 1);
    strip_->set_range(&painter->current_range());
}

void RangeEditor::redraw() {
    if (painter) strip_->set_range(&painter->current_range());
    ToolWindow::redraw();
}

void RangeEditor::chooseRange(int n) {
    if (n > kRanges - 1) n = 0;
    if (n < 0) n = kRanges - 1;
    if (painter) painter->select_range(n);
    refresh_range();
}

void RangeEditor::flip() {
    if (!painter) return;
    painter->current_range().flip();
    strip_->redrawStrip();
}

void RangeEditor::clear() {
    if (!painter) return;
    painter->current_range().clear();
    strip_->redrawStrip();
}

void RangeEditor::stripPressed() {
    if (!painter) return;
    const int s = strip_->pressedSlot();
    if (s < 0 || s >= ColorRange::kSlots) return;
    ColorRange& range = painter->current_range();
    strip_->set_range(&range);
    if (range.slot(s) == -1) {
        const int start = selection_ ? selection_->selection_start() : painter->fg();
        const int end = selection_ ? selection_->selection_end() : painter->fg();
        range.set_run(s, start, end);
    } else {
        range.set_slot(s, -1);
    }
}
