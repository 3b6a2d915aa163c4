/*
 * Each window keeps a singly linked queue of heap messages. postMessage appends a copy at the
 * tail, takeMessage hands the head back as a unique_ptr, and freeMessages drains the queue through
 * takeMessage, so each message is deleted once.
 */
#include "gui/GuiMessage.h"

#include "gui/WindowRec.h"
#include "gui/WindowSystem.h"

#include <new>

void postMessage(WindowRec* window, const GuiMessage& message) {
    if (!window) return;
    std::unique_ptr<GuiMessage> copy;
    try {
        copy = std::make_unique<GuiMessage>(message);
    } catch (const std::bad_alloc&) {
        return;
    }
    // The caller's own link is not carried into the queue; the copy becomes the new tail.
    copy->next = nullptr;
    windowSystem().noteActivity();
    GuiMessage** tail = &window->messages;
    while (*tail) tail = &(*tail)->next;
    *tail = copy.release(); // the queue's links own the messages until takeMessage
}

std::unique_ptr<GuiMessage> takeMessage(WindowRec* window) {
    std::unique_ptr<GuiMessage> first(window->messages);
    if (first) {
        window->messages = first->next;
        first->next = nullptr;
    }
    return first;
}

void freeMessages(WindowRec* window) {
    while (takeMessage(window)) {
    }
}
