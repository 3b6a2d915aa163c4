/*
 * Shows entries_ as rows in a sunken box, one row every rowHeight_ pixels, starting from the entry
 * first_. Drawing is reached through a window redraw hook that the constructor registers and the
 * destructor removes, and through redrawList, which also refreshes the window. A press maps the
 * pointer's height to a row, leaves that entry as the only one selected, runs the action and
 * redraws. first_ is kept within 0 .. count - visibleRows_ by setFirstVisible and contentsChanged,
 * whereas inserting, clearing, selecting and changing pens never redraw.
 */
#include "gui/gadget/ListView.h"

#include "gui/GuiMessage.h"
#include "gui/ScreenRec.h"
#include "gui/Window.h"
#include "gui/WindowGraphics.h"
#include "gui/WindowSystem.h"
#include "gui/font/Font.h"
#include "gui/font/TextContext.h"

#include <algorithm>

namespace {
constexpr int kDefaultFontHeight = 8; // the built-in GUI font

// Falls back to 8 pixels when there is no window, screen or screen font.
int screenFontHeight(Window* w) {
    WindowRec* rec = w ? w->windowRec() : nullptr;
    if (rec && rec->screen && rec->screen->font) return rec->screen->font->height;
    return kDefaultFontHeight;
}
} // namespace

ListView::ListView(GuiObject* parent, int x, int y, int width, int height, int rowSpacing, int id)
    : Gadget(parent, x, y, width, height, kGadgetButton, id), rowSpacing_(rowSpacing) {
    gadget_.activation = kGadgetReportsDown;
    // Row height is the spacing plus the font height, at least 1 so the division in handle cannot
    // be by zero: spacing 2 with an 8-pixel font gives 10. The 6 pixels taken off the height are
    // the box's borders, so a height of 106 holds 10 rows.
    rowHeight_ = std::max(rowSpacing + screenFontHeight(window()), 1);
    visibleRows_ = std::max((height - 6) / rowHeight_, 0);
    if (window()) window()->addRedrawHook(drawHook, this);
}

ListView::~ListView() {
    if (window()) window()->removeRedrawHook(drawHook, this);
}

void ListView::drawHook(Window*, void* self) {
    static_cast<ListView*>(self)->drawList();
}

void ListView::handle() {
    GuiMessage* m = messageForMe();
    if (!m || m->messageClass != GADGET_DOWN || !window()) return;
    // Converts the pointer to a row inside the 2-pixel border: gadget y 20 in a window at y 50
    // with the pointer at 87 and rows of 10 gives (87 - 50 - 20 - 2) / 10 = 1.
    int r = (windowSystem().poll().y - window()->y() - gadget_.y - 2) / rowHeight_;
    if (r < 0 || r >= visibleRows_ || first_ + r >= entries_.size()) return;
    // Clearing every entry first leaves the clicked entry selected alone, which is what
    // selectedIndex reports to the action.
    for (TyIterator<Entry> it(entries_); it; ++it) (*it).selected = false;
    entries_[first_ + r].selected = true;
    callAction();
    redrawList();
}

void ListView::setFirstVisible(int index) {
    // The top limit keeps the last page full: 25 entries with 10 rows allow 0 .. 15, and fewer
    // entries than rows allow only 0.
    first_ = std::clamp(index, 0, std::max(entries_.size() - visibleRows_, 0));
    redrawList();
}

void ListView::contentsChanged() {
    // Re-clamps first_ because removed entries may leave it past the last full page.
    first_ = std::clamp(first_, 0, std::max(entries_.size() - visibleRows_, 0));
    redrawList();
}

void ListView::insertEntry(int index, const char* text, int pen) {
    Entry e;
    e.text = text ? text : "";
    e.pen = pen;
    // A negative index inserts at the front; an index at or past the end appends.
    if (index < 0) index = 0;
    if (index >= entries_.size()) {
        entries_.append(e);
        return;
    }
    TyIterator<Entry> it(entries_);
    for (int i = 0; i < index; ++i) ++it;
    it.insert_before_current(e);
}

void ListView::clear() {
    entries_.clear();
    // Neither clear nor insertEntry redraws; callers follow up with contentsChanged.
    first_ = 0;
}

int ListView::selectedIndex() const {
    int i = 0;
    for (TyReadOnlyIterator<Entry> it(entries_); it; ++it, ++i)
        if ((*it).selected) return i;
    return -1;
}

const char* ListView::text(int index) const {
    return valid(index) ? entries_[index].text.c_str() : nullptr;
}

void ListView::select(int index) {
    // Unlike a click, this leaves other selections in place, so several entries can be selected at
    // once.
    if (valid(index)) entries_[index].selected = true;
}

void ListView::deselect(int index) {
    if (valid(index)) entries_[index].selected = false;
}

bool ListView::isSelected(int index) const {
    return valid(index) && entries_[index].selected;
}

void ListView::setTextPen(int index, int pen) {
    if (valid(index)) entries_[index].pen = pen;
}

int ListView::textPen(int index) const {
    // An invalid index reads as pen 0.
    return valid(index) ? entries_[index].pen : 0;
}

void ListView::drawList() {
    if (!windowOpen()) return;
    WindowRec* w = window()->windowRec();
    const PenTable& pens = windowSystem().pens();
    const int x = gadget_.x, y = gadget_.y, width = gadget_.width, height = gadget_.height;
    windowFilledRect(w, pens[2], x + 2, y + 2, x + width - 5, y + height - 5);
    // The sunken box.
    windowFilledRect(w, pens[2], x, y, x + width - 1, y + height - 1);
    windowRectangle(w, pens[1], x + 1, y + 1, x + width - 2, y + height - 2);
    windowSunkenBox(w, x, y, width - 1, height - 1);

    int r = 0;
    TyIterator<Entry> it(entries_);
    // Skips the entries above the first visible one before drawing rows.
    for (int i = 0; it && i < first_; ++i) ++it;
    for (; it && r < visibleRows_; ++it, ++r) {
        const Entry& e = *it;
        // Half the spacing plus 3 places the text inside its row: y 20, spacing 2, row 1 of height
        // 10 gives 20 + 10 + 1 + 3 = 34.
        int ty = y + r * rowHeight_ + rowSpacing_ / 2 + 3;
        if (e.selected) {
            // A selected row is marked by an exclusive fill over its whole height and drawn with
            // fixed pens instead of its own pen.
            windowFillExclusive(w, 5, x + 2, y + 2 + r * rowHeight_, x + width - 3,
                                y + 2 + (r + 1) * rowHeight_);
            windowText(w, x + 3, ty, width - 6, 5, 2, kTextLeft, e.text.c_str());
        } else {
            windowText(w, x + 3, ty, width - 6, 2, e.pen, kTextLeft, e.text.c_str());
        }
    }
}

void ListView::redrawList() {
    if (!windowOpen()) return;
    drawList();
    window()->refresh();
}
