// The menu strip: while the right button is held after going down on the top
// pixel row, a bar across the screen shows the menu titles, and the pull-down
// of the title under the pointer lists its items.

#include "gui/menu/MenuStrip.h"

#include "gui/GuiMessage.h"
#include "gui/Screen.h"
#include "gui/ScreenRec.h"
#include "gui/WindowGraphics.h"
#include "gui/WindowRec.h"
#include "gui/WindowSystem.h"
#include "gui/font/Font.h"
#include "gui/font/TextContext.h"

#include <algorithm>

namespace {

// The bar and the open pull-down of one right-button press.
struct MenuSession {
    MenuStrip* strip = nullptr;
    Font* font = nullptr;
    int fontHeight = 0;
    // Opened across the top of the screen for the whole press and closed before runMenuStrip
    // returns.
    WindowRec bar;
    // Holds an open window only while pullOpen is true.
    WindowRec pull;
    bool pullOpen = false;
    // Changing the selected menu also clears highlighted, so an item of another menu is never
    // kept.
    Menu* selected = nullptr;
    MenuItem* highlighted = nullptr;

    // The font height plus two pixels above and below; title boxes use the same height.
    int itemHeight() const { return fontHeight + 4; }
};

// Resets the record first so nothing from an earlier open carries over; the clip edges are
// inclusive, so a 100-pixel-wide window clips at 99.
void setPlainWindow(WindowRec& w, ScreenRec* screen, int x, int y, int width, int height) {
    w = WindowRec();
    w.x = x;
    w.y = y;
    w.width = width;
    w.height = height;
    w.clipRight = width - 1;
    w.clipBottom = height - 1;
    w.kind = kWindowPlain;
    w.screen = screen;
}

TextContext textContext(MenuSession& s, WindowRec* w, int alignment, int pen, int fieldWidth) {
    TextContext ctx;
    ctx.window = w;
    ctx.font = s.font;
    ctx.alignment = alignment;
    ctx.textPen = static_cast<uint8_t>(pen);
    ctx.fieldWidth = fieldWidth;
    ctx.fieldHeight = s.itemHeight();
    return ctx;
}

// Uses the bar's context only for the font, so the same measure serves pull-down labels and
// shortcuts.
int widthOf(MenuSession& s, const char* text) {
    TextContext ctx = textContext(s, &s.bar, kTextLeft, 1, 0);
    return textWidth(&ctx, text);
}

// The titles from left to right, the selected one inverted; each box's place
// is kept in its menu for the hit test.
void drawBar(MenuSession& s) {
    WindowRec* bar = &s.bar;
    const PenTable& pens = windowSystem().pens();
    windowFill(bar, 0);
    windowRaisedFrame(bar);
    // Titles start 19 pixels in, 16 apart: a 40-pixel title gets a 48-wide box from 19 to 66, and
    // the next box starts at 83.
    int x = 19;
    for (Menu* m = s.strip->menus; m; m = m->next) {
        m->boxX = x;
        m->boxY = 3;
        m->boxWidth = widthOf(s, m->title) + 8;
        m->boxHeight = s.fontHeight + 4;
        bool selected = m == s.selected;
        windowFilledRect(bar, pens[selected ? 3 : 0], m->boxX, m->boxY, m->boxX + m->boxWidth - 1,
                         m->boxY + m->boxHeight - 1);
        TextContext ctx = textContext(s, bar, kTextCentre, selected ? 2 : 1, m->boxWidth);
        drawText(&ctx, m->title, m->boxX, m->boxY);
        x += m->boxWidth + 16;
    }
    windowRefresh(bar);
}

void drawPullDown(MenuSession& s) {
    WindowRec* p = &s.pull;
    const PenTable& pens = windowSystem().pens();
    windowFill(p, 0);
    windowRaisedFrame(p);
    for (MenuItem* item = s.selected->items; item; item = item->next) {
        if (item->separator) {
            // A separator is two lines near the middle of its row; with font height 8 they are at
            // item->y + 5 and + 6.
            int y = item->y + (s.fontHeight + 2) / 2;
            windowLine(p, pens[3], 3, y, p->width - 4, y);
            windowLine(p, pens[2], 3, y + 1, p->width - 4, y + 1);
            continue;
        }
        bool highlighted = item == s.highlighted;
        if (highlighted)
            windowFilledRect(p, pens[3], 3, item->y, p->width - 4, item->y + s.fontHeight + 3);
        int pen = highlighted ? 2 : 1;
        TextContext label = textContext(s, p, kTextLeft, pen, p->width - 24);
        drawText(&label, item->label, 19, item->y);
        TextContext shortcut = textContext(s, p, kTextRight, pen, p->width - 24);
        drawText(&shortcut, item->shortcut, 19, item->y);
    }
    windowRefresh(p);
}

// Opens the pull-down of the selected menu under its title box.
void openPullDown(MenuSession& s) {
    Menu* m = s.selected;
    // Each item needs its label plus shortcut plus 40 pixels of margin and gap; the height adds a
    // 3-pixel frame above and below, so three rows at font height 8 give 6 + 3 * 12 = 42.
    int count = 0, width = 6;
    for (MenuItem* item = m->items; item; item = item->next, ++count)
        width = std::max(width, widthOf(s, item->label) + widthOf(s, item->shortcut) + 40);
    setPlainWindow(s.pull, s.bar.screen, s.bar.x + m->boxX, s.bar.y + m->boxY + m->boxHeight, width,
                   6 + count * s.itemHeight());
    if (windowOpen(&s.pull) != kWindowOk) return; // no memory: the menu stays shut
    s.pullOpen = true;
    int k = 0;
    // Rows are placed only once the window is open: item k starts at 3 + k * row height,
    // separators included.
    for (MenuItem* item = m->items; item; item = item->next, ++k) item->y = 3 + k * s.itemHeight();
    drawPullDown(s);
}

void closePullDown(MenuSession& s) {
    if (!s.pullOpen) return;
    windowClose(&s.pull);
    s.pullOpen = false;
}

// Follows the pointer (screen pixels): selects the title under it and
// highlights the item under it.
void track(MenuSession& s, int px, int py) {
    for (Menu* m = s.strip->menus; m; m = m->next) {
        int x0 = s.bar.x + m->boxX, y0 = s.bar.y + m->boxY;
        // The bottom test includes y0 + boxHeight, the row where the pull-down begins, so moving
        // straight down from a title keeps it selected.
        if (x0 <= px && px < x0 + m->boxWidth && y0 <= py && py <= y0 + m->boxHeight) {
            if (m != s.selected) {
                s.selected = m;
                s.highlighted = nullptr;
                drawBar(s);
                // The old pull-down is closed first, so at most one is open at a time.
                closePullDown(s);
                openPullDown(s);
            }
            break;
        }
    }
    if (!s.pullOpen) return;

    const WindowRec& p = s.pull;
    // The 3-pixel frame does not count; outside the inner area the highlight is dropped, so a
    // release there picks nothing.
    bool inner =
        p.x + 3 <= px && px < p.x + p.width - 3 && p.y + 3 <= py && py < p.y + p.height - 3;
    if (inner) {
        for (MenuItem* item = s.selected->items; item; item = item->next) {
            if (p.y + item->y <= py && py < p.y + item->y + s.itemHeight()) {
                if (item != s.highlighted) {
                    s.highlighted = item;
                    drawPullDown(s);
                }
                break;
            }
        }
    } else if (s.highlighted) {
        s.highlighted = nullptr;
        drawPullDown(s);
    }
}

} // namespace

MenuItem* runMenuStrip(WindowRec* w) {
    WindowSystem& ws = windowSystem();
    const PollState& poll = ws.poll();
    MenuStrip* strip = w ? w->menuStrip : nullptr;
    if (!strip || !poll.rightPressed || !w->screen) return nullptr;
    if (!strip->triggers(poll.x, poll.y)) return nullptr;
    // The strip's own font comes first, the screen's font after it.
    Font* font = strip->font ? strip->font : w->screen->font;
    if (!font || !font->data) return nullptr;

    MenuSession s;
    s.strip = strip;
    s.font = font;
    s.fontHeight = font->height;
    // The bar is 10 pixels taller than the font: 3 above each title box, the box of fontHeight +
    // 4, and 3 below.
    setPlainWindow(s.bar, w->screen, 0, 0, w->screen->width, s.fontHeight + 10);
    if (windowOpen(&s.bar) != kWindowOk) return nullptr;
    int savedMode = font->mode;
    // Titles and items are drawn transparently over the filled boxes; the old mode is put back
    // right after the loop.
    font->mode = kFontTransparent;
    drawBar(s);

    // The whole press happens here, reading the pointer directly.
    bool released = false;
    MouseState& mouse = ws.mouse();
    // Tracking comes before the release test, so the pointer position at release decides the pick;
    // a quit request or the end of input leaves the loop without a pick.
    for (;;) {
        track(s, mouse.x, mouse.y);
        if (!mouse.right) {
            released = true;
            break;
        }
        if (ws.owner() && ws.owner()->quitRequested()) break;
        if (!ws.waitForInput()) break; // no more input can come
        ws.pumpInput();
    }

    font->mode = savedMode;
    // Keys typed during the press are dropped so they do not reach the window afterwards.
    ws.keys().flush();
    closePullDown(s);
    windowClose(&s.bar);

    MenuItem* picked = released ? s.highlighted : nullptr;
    if (picked && picked->separator) picked = nullptr;
    // The item is returned even when the window's mask does not ask for the message; the posted
    // position is relative to the window.
    if (picked && (w->mask & kMaskMenuPick)) {
        GuiMessage m;
        m.messageClass = MENU_PICK;
        m.menuItem = picked;
        m.x = mouse.x - w->x;
        m.y = mouse.y - w->y;
        postMessage(w, m);
    }
    return picked;
}

void installMenuHook() {
    // Each MenuStripObject calls this, and each call stores the same function.
    windowHooks().menuStrip = runMenuStrip;
}
