/*
 * Wraps the plain menu records of MenuStrip.h in GuiObjects so that menus can be built and torn
 * down like other gadgets. The strip object owns a MenuStrip and hangs it on the window's
 * WindowRec, each menu object owns a Menu appended to its strip's list, and each item object owns
 * a MenuItem appended to its menu's list. The owned strings keep alive the text that the records
 * point at. Destructors unlink the records only while the parent object still exists, and items
 * act when runMenuStrip posts a MENU_PICK for their record.
 */
#include "gui/menu/MenuObjects.h"

#include "gui/GuiMessage.h"
#include "gui/ScreenRec.h"
#include "gui/Window.h"
#include "gui/WindowSystem.h"

namespace {

// Walks to the null link at the end, so the list keeps creation order, which is the order on the
// bar or in the pull-down.
template <typename T> void appendRecord(T*& head, T* record) {
    T** link = &head;
    while (*link) link = &(*link)->next;
    *link = record;
}

// Holding the link that points at the record means removing the head needs no special case; a
// record not in the list is left alone.
template <typename T> void unlinkRecord(T*& head, T* record) {
    for (T** link = &head; *link; link = &(*link)->next) {
        if (*link == record) {
            *link = record->next;
            return;
        }
    }
}

// A null argument stays null so the record can tell "none" apart; otherwise the pointer goes into
// the object's own string and lives as long as the object.
const char* textOrNone(const std::string& text, const char* given) {
    return given ? text.c_str() : nullptr;
}

} // namespace

MenuStripObject::MenuStripObject(Window* window) : GuiObject(0, 0, window, -1) {
    WindowRec* rec = window->windowRec();
    strip_.font = rec->screen ? rec->screen->font : nullptr;
    strip_.triggerX = 0;
    strip_.triggerY = 0;
    // The trigger row is sized once, from the window's width at construction.
    strip_.triggerWidth = window->width();
    strip_.triggerHeight = 1;
    // From here the window system's menu hook finds this strip through the window record.
    rec->menuStrip = &strip_;
    installMenuHook();
}

MenuStripObject::~MenuStripObject() {
    // The parent is gone already when the window was destroyed first.
    if (parent_ && window_->windowRec()->menuStrip == &strip_)
        window_->windowRec()->menuStrip = nullptr;
}

MenuObject::MenuObject(MenuStripObject* strip, const char* title)
    : GuiObject(0, 0, strip, -1), title_(title ? title : "") {
    menu_.title = textOrNone(title_, title);
    appendRecord(strip->strip()->menus, &menu_);
}

MenuObject::~MenuObject() {
    if (parent_) unlinkRecord(static_cast<MenuStripObject*>(parent_)->strip()->menus, &menu_);
}

MenuItemObject::MenuItemObject(MenuObject* menu, const char* label, const char* shortcut)
    : GuiObject(0, 0, menu, -1), label_(label ? label : ""), shortcut_(shortcut ? shortcut : "") {
    item_.label = textOrNone(label_, label);
    item_.shortcut = textOrNone(shortcut_, shortcut);
    // Only a null label makes a separator; an empty string is still a labelled item.
    item_.separator = label ? 0 : 1;
    appendRecord(menu->menu()->items, &item_);
}

MenuItemObject::~MenuItemObject() {
    if (parent_) unlinkRecord(static_cast<MenuObject*>(parent_)->menu()->items, &item_);
}

void MenuItemObject::handle() {
    const GuiMessage* m = windowSystem().poll().current;
    if (m && m->messageClass == MENU_PICK && m->menuItem == &item_) callAction();
}
