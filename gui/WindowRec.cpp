/*
 * Manages window records on a screen: the screen keeps a singly linked list from front to back
 * through next, and the window system's poll state holds the active record. windowOpen pushes a
 * record on the front and draws it; windowClose unlinks it and repaints what it covered on the
 * windows that remain. Activation changes go through windowUpdateActivationMarks, which keeps each
 * record's active bit in step with the poll state and redraws the title bars that change.
 */
#include "gui/WindowRec.h"

#include "gui/GuiMessage.h"
#include "gui/ScreenRec.h"
#include "gui/WindowGraphics.h"
#include "gui/WindowSystem.h"

#include <new>

int windowOpen(WindowRec* w) {
    ScreenRec* screen = w->screen;
    if (!screen) return kWindowNoScreen;
    size_t bytes = static_cast<size_t>(w->width > 0 ? w->width : 0) *
                   static_cast<size_t>(w->height > 0 ? w->height : 0);
    try {
        // Zero or negative sizes give a one-byte buffer, so an open window always has a non-null
        // bitmap.
        w->bitmap = new uint8_t[bytes ? bytes : 1];
    } catch (const std::bad_alloc&) {
        w->bitmap = nullptr;
        return kWindowNoMemory;
    }
    w->next = screen->windows;
    screen->windows = w;
    w->clipLeft = 0;
    w->clipTop = 0;
    w->clipRight = w->width - 1;
    w->clipBottom = w->height - 1;
    w->messages = nullptr;
    w->leftLatch = w->rightLatch = 0;
    w->hiddenForRefresh = 0;
    if (w->flags & kWindowCentre) {
        w->x = (screen->width - w->width) / 2;
        w->y = (screen->height - w->height) / 2;
    }
    if (w->flags & kWindowActive) windowSystem().poll().active = w;
    windowFill(w, 0);
    windowDrawFrame(w);
    windowUpdateActivationMarks(screen);
    return kWindowOk;
}

void windowClose(WindowRec* w) {
    ScreenRec* screen = w->screen;
    freeMessages(w);
    bool listed = false;
    if (screen) {
        // Walking the links by address removes the record wherever it stands in the list without a
        // separate previous pointer.
        for (WindowRec** link = &screen->windows; *link; link = &(*link)->next) {
            if (*link == w) {
                *link = w->next;
                listed = true;
                break;
            }
        }
    }
    delete[] w->bitmap;
    w->bitmap = nullptr;
    w->next = nullptr;
    // A record not on its screen's list gets no repaint and no activation hand-off.
    if (!listed) return;
    for (WindowRec* r = screen->windows; r; r = r->next)
        windowRefreshRect(r, w->x - r->x, w->y - r->y, w->width, w->height);
    WindowSystem& ws = windowSystem();
    if (ws.poll().active == w) {
        // Activation passes to the new front window, or to none when the list is empty.
        ws.poll().active = screen->windows;
        windowUpdateActivationMarks(screen);
        if (ws.poll().active) windowRefreshTitleBar(ws.poll().active);
    }
}

void windowExposeBehind(WindowRec* w, int x, int y, int width, int height) {
    uint8_t hidden = w->hiddenForRefresh;
    // The previous value is restored afterwards, so nested calls keep the outer mark.
    w->hiddenForRefresh = 1;
    for (WindowRec* r = w->next; r; r = r->next)
        windowRefreshRect(r, w->x + x - r->x, w->y + y - r->y, width, height);
    w->hiddenForRefresh = hidden;
}

WindowRec* activeWindow() {
    return windowSystem().poll().active;
}

void windowActivate(WindowRec* w) {
    WindowSystem& ws = windowSystem();
    if (ws.poll().active == w) return;
    ws.poll().active = w;
    if (w) {
        windowUpdateActivationMarks(w->screen);
        windowRefreshTitleBar(w);
    } else if (ws.screen()) {
        windowUpdateActivationMarks(ws.screen());
    }
}

void windowUpdateActivationMarks(ScreenRec* screen) {
    if (!screen) return;
    WindowRec* active = windowSystem().poll().active;
    for (WindowRec* w = screen->windows; w; w = w->next) {
        if (w == active) {
            w->flags |= kWindowActive;
            // The active window's bar is only redrawn here, not refreshed; windowActivate and
            // windowClose refresh it themselves.
            windowDrawTitleBar(w);
        } else if (w->flags & kWindowActive) {
            w->flags &= ~kWindowActive;
            windowDrawTitleBar(w);
            windowRefreshTitleBar(w);
        }
    }
}

namespace {
int fontHeightOf(const WindowRec* w) {
    const WindowHooks& hooks = windowSystem().hooks();
    if (hooks.fontHeight && w->screen && w->screen->font) return hooks.fontHeight(w->screen->font);
    return 8; // the built-in GUI font
}
} // namespace

int windowTitleHeight(const WindowRec* w) {
    int h = fontHeightOf(w);
    // A font 8 high gives 20; a font 14 high gives 24.
    return h <= 10 ? 20 : h + 10;
}

void windowDrawFrame(WindowRec* w) {
    if (w->kind == kWindowTitled) {
        windowRaisedFrame(w);
        windowDrawTitleBar(w);
    }
    if (windowSystem().hooks().drawGadgets) windowSystem().hooks().drawGadgets(w);
}

void windowDrawTitleBar(WindowRec* w) {
    if (w->kind != kWindowTitled || !w->bitmap) return;
    bool active = w->flags & kWindowActive;
    int fillPen = active ? 5 : 3;
    int th = windowTitleHeight(w);
    // The bar sits inside the frame's two rings: for a 20-high title it fills x 3 to width - 4 and
    // rows 3 to 17.
    windowFilledRect(w, windowSystem().pens()[fillPen], 3, 3, w->width - 4, th - 3);
    if (windowSystem().hooks().drawTitleText)
        windowSystem().hooks().drawTitleText(w, active ? 2 : 0, fillPen);
}

void windowRefreshTitleBar(WindowRec* w) {
    if (w->kind != kWindowTitled) return;
    int h = fontHeightOf(w);
    // For an 8-high font this refreshes rows 2 to 17 and x 2 to width - 4, covering the fill drawn
    // by windowDrawTitleBar.
    windowRefreshRect(w, 2, 2, w->width - 5, h <= 10 ? 16 : h + 6);
}
