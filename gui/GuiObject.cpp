#include "gui/GuiObject.h"

GuiObject::GuiObject(int x, int y, GuiObject* parent, int id)
    : x_(x), y_(y), parent_(parent), id_(id) {
    if (parent) {
        window_ = parent->window();
        parent->addChild(this);
    }
}

GuiObject::~GuiObject() {
    if (parent_) parent_->removeChild(this);
    // Children that outlive this object must not reach back into it.
    for (TyReadOnlyIterator<GuiObject*> i(children_); i; ++i) (*i)->parent_ = nullptr;
}

void GuiObject::forgetWindow(const Window* w) {
    if (window_ == w) window_ = nullptr;
    for (TyReadOnlyIterator<GuiObject*> i(children_); i; ++i) (*i)->forgetWindow(w);
}

void GuiObject::handle() {
    // By index, so that a child may add or remove children while it is handled.
    for (int i = 0; i < children_.size(); ++i) children_[i]->handle();
}

void GuiObject::addChild(GuiObject* child) {
    children_.append(child);
}

void GuiObject::removeChild(GuiObject* child) {
    for (TyIterator<GuiObject*> it(children_); it; ++it) {
        if (*it == child) {
            it.remove_current();
            return;
        }
    }
}
