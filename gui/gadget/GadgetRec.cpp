// The gadget list of a window, preparing gadgets for drawing, and the hooks
// through which the window system reaches the gadgets.

#include "gui/gadget/GadgetRec.h"

#include "gui/WindowHooks.h"
#include "gui/WindowRec.h"
#include "gui/gadget/GadgetEngineState.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// Clamps each position into 0 .. positions - 1 (0 when there are no positions) and each knob side
// to at least 10 but never past the gadget's own side. The knob offset spreads the positions over
// the free track: width 100, knob 20, 5 positions, position 2 gives 2 * 80 / 4 = 40. The product
// is taken in long long so that large position counts cannot overflow int.
void prepareProp(GadgetRec* g, PropInfo* p) {
    p->knobX = p->knobY = 0;
    p->positionX = std::max(std::min(p->positionX, p->positionsX - 1), 0);
    p->positionY = std::max(std::min(p->positionY, p->positionsY - 1), 0);
    p->knobWidth = std::max(std::min(std::max(p->knobWidth, 10), g->width), 0);
    p->knobHeight = std::max(std::min(std::max(p->knobHeight, 10), g->height), 0);
    if ((g->direction & kPropHorizontal) && p->knobWidth > 2 && p->positionsX > 1)
        p->knobX = static_cast<int>(static_cast<long long>(p->positionX) *
                                    (g->width - p->knobWidth) / (p->positionsX - 1));
    if ((g->direction & kPropVertical) && p->knobHeight >= 3 && p->positionsY > 1)
        p->knobY = static_cast<int>(static_cast<long long>(p->positionY) *
                                    (g->height - p->knobHeight) / (p->positionsY - 1));
}

// The value as text in the entry's base, cut to the limit.
void formatValue(StringInfo* s) {
    // Sixteen bytes fit the longest output, "-2147483648" or "$FFFFFFFF" with its terminator; in
    // base 16 a negative value prints as its unsigned bit pattern, so -1 becomes "$FFFFFFFF".
    char text[16];
    if (s->base == 16)
        std::snprintf(text, sizeof text, "$%X", static_cast<unsigned>(s->value));
    else
        std::snprintf(text, sizeof text, "%d", s->value);
    // Cuts the text to limit characters, so with the terminator at most limit + 1 bytes are
    // written into the buffer.
    int n = std::min(static_cast<int>(std::strlen(text)), s->limit);
    std::memcpy(s->buffer, text, static_cast<size_t>(n));
    s->buffer[n] = '\0';
}

void prepareEntry(GadgetRec* g, StringInfo* s) {
    // A negative limit returns before formatValue, whose copy length would otherwise go negative.
    if (!s->buffer || s->limit < 0) return;
    if (g->kind == kGadgetInteger) formatValue(s);
    // strnlen reads at most limit bytes, so an unterminated buffer still gets its terminator at
    // index limit or before. A cursor past the new length is pulled back to it, while -1 (not
    // editing) stays.
    int n = static_cast<int>(strnlen(s->buffer, static_cast<size_t>(s->limit)));
    s->buffer[n] = '\0';
    s->length = n;
    if (s->cursor > n) s->cursor = n;
}

// Whole-window redraw hook: it prepares every gadget first, so knobs and entry texts match their
// values before anything is drawn.
void drawAllGadgets(WindowRec* w) {
    gadgetPrepare(w->gadgets, -1);
    gadgetDrawQuiet(w->gadgets, -1);
}

// Keys go to the gadgets only while the active gadget is an entry whose info is set.
bool entryTakesKeys(WindowRec* w) {
    return w->activeGadget && stringInfo(w->activeGadget);
}

} // namespace

GadgetEngineState& gadgetEngineState() {
    // Created on first use; every window shares this one state.
    static GadgetEngineState state;
    return state;
}

void setGadgetRepeat(int delay, int interval) {
    gadgetEngineState().repeatDelay = delay;
    gadgetEngineState().repeatInterval = interval;
}

// Overwrites the three hooks on each call, so calling it again only sets the same functions.
void installGadgetHooks() {
    WindowHooks& hooks = windowHooks();
    hooks.drawGadgets = drawAllGadgets;
    hooks.gadgetEngine = gadgetEngineStep;
    hooks.gadgetTakesKeys = entryTakesKeys;
}

void gadgetAdd(GadgetRec* g) {
    // Hooks are installed even for a gadget with no window, which is then not linked anywhere.
    installGadgetHooks();
    if (!g->window) return;
    g->next = g->window->gadgets;
    g->window->gadgets = g;
}

void gadgetRemove(GadgetRec* g) {
    WindowRec* w = g->window;
    if (!w) return;
    // Walking the links through pointers removes the head like any other gadget; a gadget not in
    // the list leaves it unchanged, but its next is still cleared.
    for (GadgetRec** link = &w->gadgets; *link; link = &(*link)->next) {
        if (*link == g) {
            *link = g->next;
            break;
        }
    }
    g->next = nullptr;
    if (w->activeGadget == g) w->activeGadget = nullptr;
}

void gadgetPrepare(GadgetRec* g, int count) {
    // A count of -1 does not reach 0 by counting down, so the loop stops only at the end of the
    // list; 0 prepares nothing. Gadgets other than proportional ones and entries, and any with no
    // info, are passed over.
    for (; g && count != 0; g = g->next, --count) {
        if (PropInfo* p = propInfo(g))
            prepareProp(g, p);
        else if (StringInfo* s = stringInfo(g))
            prepareEntry(g, s);
    }
}

void gadgetActivateEntry(GadgetRec* g) {
    StringInfo* s = g ? stringInfo(g) : nullptr;
    // Does nothing when the window already has an active gadget, so it never takes the focus from
    // another entry.
    if (!s || !g->window || g->window->activeGadget) return;
    g->window->activeGadget = g;
    s->cursor = 0;
    gadgetDraw(g, 1);
}
