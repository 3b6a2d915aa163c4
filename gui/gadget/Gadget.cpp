/*
 * Ties a GuiObject to one GadgetRec: the constructor fills the record in window coordinates and
 * adds it with gadgetAdd, and the destructor removes it. The helpers read the window system's
 * current poll, or redraw and set state bits on that record.
 */
#include "gui/gadget/Gadget.h"

#include "gui/GuiMessage.h"
#include "gui/Window.h"
#include "gui/WindowSystem.h"

Gadget::Gadget(GuiObject* parent, int x, int y, int width, int height, int32_t kind, int id)
    : GuiObject(x, y, parent, id) {
    gadget_.x = x;
    gadget_.y = y;
    gadget_.width = width;
    gadget_.height = height;
    gadget_.kind = kind;
    // Without a window the record has no window either, and the drawing code then skips it.
    gadget_.window = window() ? window()->windowRec() : nullptr;
    gadgetAdd(&gadget_);
}

Gadget::~Gadget() {
    gadgetRemove(&gadget_);
}

GuiMessage* Gadget::currentMessage() {
    return windowSystem().poll().current;
}

GuiMessage* Gadget::messageForMe() {
    GuiMessage* m = currentMessage();
    return m && m->gadget == &gadget_ ? m : nullptr;
}

bool Gadget::windowOpen() const {
    return window() && window()->isOpen();
}

void Gadget::redrawGadget() {
    if (!windowOpen()) return;
    // A count of 1 limits both calls to this record rather than the chain after it.
    gadgetPrepare(&gadget_, 1);
    gadgetDraw(&gadget_, 1);
}

void Gadget::setState(uint8_t bit, bool on) {
    if (on)
        gadget_.state |= bit;
    else
        gadget_.state &= static_cast<uint8_t>(~bit);
}
