// The poll: the message-producing half of an event-loop step.

#include "gui/EventPoll.h"

#include "gui/GuiMessage.h"
#include "gui/ScreenRec.h"
#include "gui/WindowRec.h"
#include "gui/WindowSystem.h"
#include "gui/menu/MenuStrip.h"

#include <algorithm>
#include <cstdlib>

namespace {

WindowRec* windowUnderPointer(ScreenRec* screen, int px, int py) {
    for (WindowRec* w = screen->windows; w; w = w->next)
        if (w->x <= px && px <= w->x + w->width && w->y <= py && py <= w->y + w->height) return w;
    return nullptr;
}

GuiMessage messageFor(const WindowRec* w, int messageClass, uint8_t qualifier) {
    const PollState& p = windowSystem().poll();
    GuiMessage m;
    m.messageClass = messageClass;
    m.qualifier = qualifier;
    m.x = p.x - w->x;
    m.y = p.y - w->y;
    m.dx = p.dx;
    m.dy = p.dy;
    return m;
}

void buttonMessages(WindowRec* w, int down, uint8_t& latch, uint8_t qualifier) {
    if (down && !latch) {
        latch = 1;
        postMessage(w, messageFor(w, BUTTON_DOWN, qualifier));
    } else if (!down && latch) {
        latch = 0;
        postMessage(w, messageFor(w, BUTTON_UP, qualifier));
    }
}

// Moves w to (nx, ny): the strips it uncovers are refreshed on the windows
// behind it, then w is refreshed whole at its new place.
void moveWindow(WindowRec* w, int nx, int ny) {
    int dx = nx - w->x, dy = ny - w->y;
    int cw = std::min(std::abs(dx), w->width), ch = std::min(std::abs(dy), w->height);
    if (dx > 0)
        windowExposeBehind(w, 0, 0, cw, w->height);
    else if (dx < 0)
        windowExposeBehind(w, w->width - cw, 0, cw, w->height);
    if (dy > 0)
        windowExposeBehind(w, 0, 0, w->width, ch);
    else if (dy < 0)
        windowExposeBehind(w, 0, w->height - ch, w->width, ch);
    w->x = nx;
    w->y = ny;
    windowRefresh(w);
}

// Drags w by its title bar while the left button is held.
void titleBarDrag(WindowRec* w) {
    WindowSystem& ws = windowSystem();
    int grabX = ws.poll().x - w->x, grabY = ws.poll().y - w->y;
    for (;;) {
        ws.pumpInput();
        MouseState& mouse = ws.mouse();
        mouse.moved = 0;
        int nx = mouse.x - grabX, ny = mouse.y - grabY;
        bool moving = nx != w->x || ny != w->y;
        if (moving) moveWindow(w, nx, ny);
        if (!mouse.left) break;
        if (!moving && !ws.waitForInput()) break; // no more input can come
    }
}

} // namespace

void pollScreen(ScreenRec* screen) {
    WindowSystem& ws = windowSystem();
    PollState& p = ws.poll();
    ws.pumpInput();

    // 1. Snapshot.
    MouseState& mouse = ws.mouse();
    p.moved = mouse.moved;
    p.x = mouse.x;
    p.y = mouse.y;
    p.dx = mouse.dx;
    p.dy = mouse.dy;
    p.left = mouse.left;
    p.right = mouse.right;
    mouse.moved = 0;
    mouse.dx = mouse.dy = 0;

    // 2. Latches and pressed edges.
    p.leftPressed = p.rightPressed = 0;
    if (p.leftHeld && !p.left)
        p.leftHeld = 0;
    else if (!p.leftHeld && p.left)
        p.leftHeld = p.leftPressed = 1;
    if (p.rightHeld && !p.right)
        p.rightHeld = 0;
    else if (!p.rightHeld && p.right)
        p.rightHeld = p.rightPressed = 1;

    if (!screen) return;

    // 3. Activation follows the pointer.
    if (p.leftPressed || (screen->flags & kScreenActivateUnderPointer)) {
        WindowRec* under = windowUnderPointer(screen, p.x, p.y);
        windowActivate(under ? under : screen->windows);
    }

    // 4.
    WindowRec* w = p.active;
    if (!w) return;

    // 5. Buttons, with the window's own latches. A right press that opens the
    // menus belongs to them: the window hears neither it nor its release.
    const bool menuPress = p.rightPressed && w->menuStrip && ws.hooks().menuStrip &&
                           w->menuStrip->triggers(p.x, p.y);
    if (w->mask & kMaskButtons) {
        buttonMessages(w, p.left, w->leftLatch, kQualLeftButton);
        if (!menuPress) buttonMessages(w, p.right, w->rightLatch, kQualRightButton);
    }

    // 6. Motion.
    if ((w->mask & kMaskPointerMove) && p.moved) {
        uint8_t q =
            static_cast<uint8_t>((p.left ? kQualLeftButton : 0) | (p.right ? kQualRightButton : 0));
        GuiMessage m = messageFor(w, POINTER_MOVE, q);
        m.edgeX = (p.x == mouse.minX && p.dx < 0) || (p.x == mouse.maxX && p.dx > 0);
        m.edgeY = (p.y == mouse.minY && p.dy < 0) || (p.y == mouse.maxY && p.dy > 0);
        postMessage(w, m);
    }

    // 7. Keys, unless an entry gadget takes them.
    bool entryActive = ws.hooks().gadgetTakesKeys && ws.hooks().gadgetTakesKeys(w);
    if (!entryActive) {
        if (!(w->mask & kMaskKey)) {
            ws.keys().flush();
        } else if (ws.keys().available()) {
            int first = ws.keys().next();
            uint8_t prefix = 0, code = static_cast<uint8_t>(first);
            if (first == kPrefixExtended || first == kPrefixPause || first == kPrefixCharacter) {
                prefix = static_cast<uint8_t>(first);
                // A full queue may have dropped the second byte.
                int second = ws.keys().next();
                code = second < 0 ? 0 : static_cast<uint8_t>(second);
            }
            GuiMessage m = messageFor(w, KEY, ws.keys().qualifier());
            m.keyPrefix = prefix;
            m.keyCode = code;
            postMessage(w, m);
        }
    }

    // 8. Gadgets.
    if ((w->mask & (kMaskGadgetDown | kMaskGadgetUp | kMaskGadgetLeave)) && ws.hooks().gadgetEngine)
        ws.hooks().gadgetEngine(w);

    // 9. Menus.
    if (w->menuStrip && ws.hooks().menuStrip) {
        ws.hooks().menuStrip(w);
        windowActivate(w);
    }

    // 10. Title-bar drag.
    if (w->kind == kWindowTitled && p.leftPressed && !w->activeGadget && w->bitmap) {
        int th = windowTitleHeight(w);
        if (w->x + 3 < p.x && p.x < w->x + w->width - 4 && w->y + 3 < p.y && p.y < w->y + th)
            titleBarDrag(w);
    }
}
