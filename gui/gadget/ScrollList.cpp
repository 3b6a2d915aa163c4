/*
 * Gives a ListView 15 pixels less width and places a Scroller in the freed strip at its right.
 * Moving the scroller runs scrolled, which copies the scroller's vertical position into first_ and
 * redraws; setFirstVisible and contentsChanged push first_ back to the scroller.
 */
#include "gui/gadget/ScrollList.h"

#include <algorithm>

namespace {
constexpr int kScrollerWidth = 15;
}

ScrollList::ScrollList(GuiObject* parent, int x, int y, int width, int height, int rowSpacing,
                       int id)
    : ListView(parent, x, y, width - kScrollerWidth, height, rowSpacing, id) {
    scroller_ = std::make_unique<Scroller>(this, x + width - kScrollerWidth, y, kScrollerWidth,
                                           height, kScrollerWidth, kScrollerWidth, 1, 1, 0, 0);
    scroller_->setAction(scrolled, this);
    // Called from this constructor, so the scroller gets its positions and knob height from the
    // start.
    contentsChanged();
}

ScrollList::~ScrollList() = default;

void ScrollList::handle() {
    ListView::handle();
    GuiObject::handle(); // the scroller
}

void ScrollList::scrolled(GuiObject*, void* self) {
    ScrollList* list = static_cast<ScrollList*>(self);
    list->first_ = std::clamp(list->scroller_->verticalPosition(), 0,
                              std::max(list->count() - list->visibleRows_, 0));
    list->redrawList();
}

void ScrollList::setFirstVisible(int index) {
    ListView::setFirstVisible(index);
    scroller_->setVerticalPosition(first_);
}

void ScrollList::contentsChanged() {
    int n = count();
    // One position for each possible first row: 25 entries with 10 rows give 16 positions and a
    // knob 10 * 100 / 25 = 40 percent high.
    scroller_->setVerticalPositions(n - visibleRows_ + 1);
    scroller_->setKnobHeightPercent(n > 0 ? visibleRows_ * 100 / n : 100);
    ListView::contentsChanged();
    // Set after ListView has clamped first_, so the knob matches the rows drawn.
    scroller_->setVerticalPosition(first_);
}
