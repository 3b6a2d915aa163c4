/*
 * Builds text and number fields over a string gadget whose character buffer the entry owns. handle
 * reacts to the end-of-editing message. Side labels are drawn through a window redraw hook that
 * the constructor adds and the destructor removes. IntegerEntry reuses the text constructor with
 * the integer kind and clamps the value on each Enter.
 */
#include "gui/gadget/TextEntry.h"

#include "gui/GuiMessage.h"
#include "gui/Window.h"

#include <algorithm>
#include <cstring>

TextEntry::TextEntry(GuiObject* parent, int x, int y, int width, int height, int limit,
                     const char* text, int alignment, int id)
    : TextEntry(parent, x, y, width, height, limit, text, alignment, kGadgetText, id) {}

TextEntry::TextEntry(GuiObject* parent, int x, int y, int width, int height, int limit,
                     const char* text, int alignment, int32_t kind, int id)
    : Gadget(parent, x, y, width, height, kind, id) {
    gadget_.activation = kGadgetBevelled | kGadgetReportsUp;
    limit = std::max(limit, 0);
    // One byte past the limit never receives text, so strncpy always leaves a terminated string. A
    // negative limit becomes 0, which gives a one-byte empty buffer.
    buffer_.assign(static_cast<size_t>(limit) + 1, '\0');
    info_.buffer = buffer_.data();
    info_.limit = limit;
    // Only the two low bits are kept for the alignment.
    info_.flags = alignment & 3;
    gadget_.info = &info_;
    if (text) std::strncpy(info_.buffer, text, static_cast<size_t>(limit));
    gadgetPrepare(&gadget_, 1);
    // The hook is passed this pointer, so the destructor must remove it before the entry is gone.
    if (window()) window()->addRedrawHook(drawLabels, this);
}

TextEntry::~TextEntry() {
    if (window()) window()->removeRedrawHook(drawLabels, this);
}

void TextEntry::drawLabels(Window* window, void* self) {
    TextEntry* e = static_cast<TextEntry*>(self);
    e->labels_.draw(window, e->gadget_, true);
}

void TextEntry::handle() {
    GuiMessage* m = messageForMe();
    if (m && m->messageClass == GADGET_UP) callAction();
}

void TextEntry::setText(const char* text) {
    // Clears the whole buffer first, so shorter new text leaves no trace of the old text and the
    // last byte stays a terminator.
    std::memset(info_.buffer, 0, buffer_.size());
    if (text) std::strncpy(info_.buffer, text, static_cast<size_t>(info_.limit));
    gadgetPrepare(&gadget_, 1);
    redrawGadget();
}

void TextEntry::setRightLabel(const char* text) {
    labels_.setRight(text);
}

void TextEntry::setLeftLabel(const char* text, int width) {
    labels_.setLeft(text, width);
}

void TextEntry::setNextEntry(TextEntry* entry) {
    info_.nextEntry = entry ? entry->gadgetRec() : nullptr;
}

void TextEntry::setPreviousEntry(TextEntry* entry) {
    info_.previousEntry = entry ? entry->gadgetRec() : nullptr;
}

void TextEntry::activate() {
    gadgetActivateEntry(&gadget_);
}

void TextEntry::disable() {
    setState(kGadgetDisabled, true);
    redrawGadget();
}

void TextEntry::enable() {
    setState(kGadgetDisabled, false);
    redrawGadget();
}

IntegerEntry::IntegerEntry(GuiObject* parent, int x, int y, int width, int height, int limit,
                           int value, int base, int id)
    : TextEntry(parent, x, y, width, height, limit, nullptr, 0, kGadgetInteger, id) {
    // The base constructor has already prepared the gadget once, without the value, so the gadget
    // is prepared again here.
    info_.value = value;
    // Any base other than 16 becomes 10.
    info_.base = base == 16 ? 16 : 10;
    gadgetPrepare(&gadget_, 1);
}

bool IntegerEntry::clampValue() {
    int v = info_.value;
    if (hasMinimum_ && v < minimum_) v = minimum_;
    if (hasMaximum_ && v > maximum_) v = maximum_;
    bool changed = v != info_.value;
    info_.value = v;
    return changed;
}

void IntegerEntry::handle() {
    GuiMessage* m = messageForMe();
    if (!m || m->messageClass != GADGET_UP) return;
    // Redraws only when clamping changed the value; the action is called either way.
    if (clampValue()) {
        gadgetPrepare(&gadget_, 1);
        redrawGadget();
    }
    callAction();
}

void IntegerEntry::setValue(int value) {
    info_.value = value;
    clampValue();
    gadgetPrepare(&gadget_, 1);
    redrawGadget();
}

void IntegerEntry::setMinimum(int minimum) {
    hasMinimum_ = true;
    minimum_ = minimum;
}

void IntegerEntry::setMaximum(int maximum) {
    hasMaximum_ = true;
    maximum_ = maximum;
}
