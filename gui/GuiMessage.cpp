#include "gui/GuiMessage.h"

#include "gui/WindowRec.h"
#include "gui/WindowSystem.h"

#include <new>

void postMessage(WindowRec* window, const GuiMessage& message) {
    if (!window) return;
    GuiMessage* copy;
    try {
        copy = new GuiMessage(message);
    } catch (const std::bad_alloc&) {
        return;
    }
    copy->next = nullptr;
    windowSystem().noteActivity();
    GuiMessage** tail = &window->messages;
    while (*tail) tail = &(*tail)->next;
    *tail = copy;
}

GuiMessage* takeMessage(WindowRec* window) {
    GuiMessage* first = window->messages;
    if (first) {
        window->messages = first->next;
        first->next = nullptr;
    }
    return first;
}

void freeMessages(WindowRec* window) {
    while (GuiMessage* m = takeMessage(window)) delete m;
}
