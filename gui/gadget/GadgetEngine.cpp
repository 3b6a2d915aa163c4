// The gadget engine: one step per poll for the active window. It tracks the
// left button over the gadgets, drags knobs, edits the active entry with the
// keyboard and reports what happened as gadget messages.
//
// Per gadget kind, with "held" the poll's left latch:
//   press (held, none active)  button/repeat: active + selected; toggle: flips
//                              at once; knob: grabbed; entry: editing starts
//   held with an active one    button: selected while over it; repeat: repeats
//                              by ticks; knob: follows; entry: caret follows,
//                              a new press outside ends editing
//   not held                   button: GADGET_UP when released over it;
//                              knob: GADGET_UP; entry: one key per step

#include "gui/GuiMessage.h"
#include "gui/KeyQueue.h"
#include "gui/WindowRec.h"
#include "gui/WindowSystem.h"
#include "gui/gadget/GadgetEngineState.h"
#include "gui/gadget/GadgetRec.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace {

// Scan codes the entries act on.
constexpr int kKeyEscape = 0x01;
constexpr int kKeyBackspace = 0x0E;
constexpr int kKeyTab = 0x0F;
constexpr int kKeyEnter = 0x1C;
constexpr int kKeyPadMinus = 0x4A;
constexpr int kKeyPadPlus = 0x4E;
constexpr int kKeyHome = 0x47; // after E0h
constexpr int kKeyLeft = 0x4B;
constexpr int kKeyRight = 0x4D;
constexpr int kKeyEnd = 0x4F;
constexpr int kKeyDelete = 0x53;

// Half-open, in screen coordinates: window position plus gadget position.
bool under(const WindowRec* w, const GadgetRec* g, int px, int py) {
    int gx = w->x + g->x, gy = w->y + g->y;
    return gx <= px && px < gx + g->width && gy <= py && py < gy + g->height;
}

// Also takes in the pixel just past the right and bottom edges.
bool underInclusive(const WindowRec* w, const GadgetRec* g, int px, int py) {
    int gx = w->x + g->x, gy = w->y + g->y;
    return gx <= px && px <= gx + g->width && gy <= py && py <= gy + g->height;
}

// Any class other than the three named ones uses the move bit.
uint16_t maskBit(int messageClass) {
    switch (messageClass) {
    case GADGET_DOWN:
        return kMaskGadgetDown;
    case GADGET_UP:
        return kMaskGadgetUp;
    case GADGET_LEAVE:
        return kMaskGadgetLeave;
    default:
        return kMaskGadgetMove;
    }
}

void post(WindowRec* w, int messageClass, GadgetRec* g) {
    // The window's mask drops classes it has not asked for. Coordinates are made window-relative:
    // poll x 150 in a window at x 100 gives 50.
    if (!(w->mask & maskBit(messageClass))) return;
    const PollState& p = windowSystem().poll();
    GuiMessage m;
    m.messageClass = messageClass;
    m.qualifier =
        static_cast<uint8_t>((p.left ? kQualLeftButton : 0) | (p.right ? kQualRightButton : 0));
    m.gadget = g;
    m.x = p.x - w->x;
    m.y = p.y - w->y;
    postMessage(w, m);
}

void redraw(GadgetRec* g) {
    gadgetDraw(g, 1);
}

// Leaves the entry: no cursor, text prepared (an integer entry shows its value
// again), no active gadget.
void endEditing(WindowRec* w, GadgetRec* g, StringInfo* s) {
    s->cursor = -1;
    gadgetPrepare(g, 1);
    redraw(g);
    w->activeGadget = nullptr;
}

// The entry's text as a number, as far as it forms one: hexadecimal after a
// leading "$", else decimal. Out-of-range values are clamped.
int parseValue(const char* text) {
    // Cleared so that an ERANGE left by an earlier call is not taken for this one. Examples: "$FF"
    // gives 255, "12abc" gives 12, "abc" gives 0, and a decimal beyond INT_MAX gives INT_MAX.
    errno = 0;
    if (text[0] == '$') {
        unsigned long v = std::strtoul(text + 1, nullptr, 16);
        if (errno == ERANGE || v > UINT_MAX) v = UINT_MAX;
        return static_cast<int>(static_cast<unsigned>(v));
    }
    long v = std::strtol(text, nullptr, 10);
    return static_cast<int>(std::clamp<long>(v, INT_MIN, INT_MAX));
}

// Step 1: a press with no active gadget.
void pressStarts(WindowRec* w, int px, int py) {
    GadgetEngineState& engine = gadgetEngineState();
    WindowSystem& ws = windowSystem();
    for (GadgetRec* g = w->gadgets; g; g = g->next) {
        // Walks the window's list in order; a gadget with no area is never hit.
        if (g->width <= 0 || g->height <= 0 || !under(w, g, px, py)) continue;
        // A disabled gadget under the pointer ends the scan with nothing active, so the next held
        // step scans again.
        if (g->state & kGadgetDisabled) return;
        bool became = false;
        switch (g->kind) {
        case kGadgetProp: {
            PropInfo* p = propInfo(g);
            if (!p) break;
            int kx = w->x + g->x + p->knobX, ky = w->y + g->y + p->knobY;
            if (kx <= px && px < kx + p->knobWidth && ky <= py && py < ky + p->knobHeight) {
                // The grab offset keeps the knob where it was taken: for a knob at 40 pressed at
                // 45, the pointer stays 5 pixels right of the knob's left edge while dragging. A
                // press beside the knob activates nothing.
                engine.grabX = px - kx;
                engine.grabY = py - ky;
                w->activeGadget = g;
            }
            break;
        }
        case kGadgetButton:
        case kGadgetRepeat:
            w->activeGadget = g;
            g->state |= kGadgetSelected;
            redraw(g);
            if (g->kind == kGadgetRepeat) {
                engine.repeatCountdown = engine.repeatDelay;
                ws.tickPassed(); // ticks count from the press
            }
            became = true;
            break;
        case kGadgetToggle:
            // gadgetState makes gadgetEngineStep skip the rest of this press, so a toggle flips
            // once per press and gets no drag handling.
            w->gadgetState = 1;
            w->activeGadget = g;
            if (g->state & kGadgetSelected) {
                g->state &= ~kGadgetSelected;
                redraw(g);
                if (g->activation & kGadgetReportsUp) {
                    post(w, GADGET_UP, g);
                    // Deselecting reports only GADGET_UP, returning before the GADGET_DOWN below.
                    return;
                }
            } else {
                g->state |= kGadgetSelected;
                redraw(g);
            }
            became = true;
            break;
        case kGadgetText:
        case kGadgetInteger:
            if (StringInfo* s = stringInfo(g)) {
                w->activeGadget = g;
                // Keys typed before the press are dropped. caretRequest makes the next drawEntry
                // move the cursor to the pointer.
                ws.keys().flush();
                s->cursor = 0;
                gadgetPrepare(g, 1);
                engine.caretRequest = true;
                redraw(g);
                became = true;
            }
            break;
        default:
            break;
        }
        // The first gadget that reports its press ends the scan.
        if (became && (g->activation & kGadgetReportsDown)) {
            post(w, GADGET_DOWN, g);
            return;
        }
    }
    // A press on no gadget is consumed as well, so dragging onto a gadget with the button held
    // does not activate it.
    if (!w->activeGadget) w->gadgetState = 1;
}

void dragKnob(WindowRec* w, GadgetRec* g, PropInfo* p, int px, int py) {
    const GadgetEngineState& engine = gadgetEngineState();
    int oldX = p->knobX, oldY = p->knobY;
    // The knob is clamped to its travel, the gadget size minus the knob size, or to 0 when the
    // knob is larger.
    if (g->direction & kPropHorizontal)
        p->knobX =
            std::clamp(px - w->x - g->x - engine.grabX, 0, std::max(g->width - p->knobWidth, 0));
    if (g->direction & kPropVertical)
        p->knobY =
            std::clamp(py - w->y - g->y - engine.grabY, 0, std::max(g->height - p->knobHeight, 0));
    // The nearest position: trunc(knob * (positions - 1) / travel + 0.5).
    auto nearest = [](int knob, int positions, int travel) {
        if (travel <= 0 || positions <= 1) return 0;
        long long a = static_cast<long long>(knob) * (positions - 1);
        // Example: knob 33, 11 positions, travel 60 gives (660 + 60) / 120 = 6, so 5.5 rounds up.
        return static_cast<int>((2 * a + travel) / (2LL * travel));
    };
    if (g->direction & kPropHorizontal)
        p->positionX = nearest(p->knobX, p->positionsX, g->width - p->knobWidth);
    if (g->direction & kPropVertical)
        p->positionY = nearest(p->knobY, p->positionsY, g->height - p->knobHeight);
    // Positions are always updated, but a redraw and GADGET_MOVE follow only when the knob moved
    // by a pixel.
    if (p->knobX != oldX || p->knobY != oldY) {
        redraw(g);
        if (g->activation & kGadgetReportsMove) post(w, GADGET_MOVE, g);
    }
}

// Step 2: the left button stays down over an active gadget.
void pressContinues(WindowRec* w, GadgetRec* g, int px, int py) {
    GadgetEngineState& engine = gadgetEngineState();
    const PollState& poll = windowSystem().poll();
    switch (g->kind) {
    case kGadgetButton:
    case kGadgetRepeat: {
        bool over = under(w, g, px, py);
        // The button shows as pressed only while the pointer is over it.
        if (over != ((g->state & kGadgetSelected) != 0)) {
            g->state ^= kGadgetSelected;
            redraw(g);
        }
        // With repeatDelay 3, the countdown uses three ticks and the fourth tick posts the first
        // repeat; each later repeat waits repeatInterval ticks plus one.
        if (g->kind == kGadgetRepeat && windowSystem().tickPassed()) {
            if (engine.repeatCountdown > 0) {
                --engine.repeatCountdown;
            } else {
                engine.repeatCountdown = engine.repeatInterval;
                post(w, GADGET_DOWN, g);
            }
        }
        break;
    }
    case kGadgetProp:
        if (PropInfo* p = propInfo(g)) dragKnob(w, g, p, px, py);
        break;
    case kGadgetText:
    case kGadgetInteger: {
        StringInfo* s = stringInfo(g);
        if (!s) break;
        // An entry stays active after release, so a new press arrives here: inside, edges
        // included, it moves the caret; outside, it ends editing.
        if (poll.leftPressed) {
            if (underInclusive(w, g, px, py)) {
                engine.caretRequest = true;
                redraw(g);
            } else {
                endEditing(w, g, s);
                // GADGET_LEAVE is posted only when the up-report flag is set.
                if (g->activation & kGadgetReportsUp) post(w, GADGET_LEAVE, g);
            }
        } else if (poll.moved) {
            // While the button is held, moving the pointer drags the caret.
            engine.caretRequest = true;
            redraw(g);
        }
        break;
    }
    default:
        break;
    }
}

// One queued key for the active entry.
void editWithKey(WindowRec* w, GadgetRec* g, StringInfo* s) {
    KeyQueue& keys = windowSystem().keys();
    if (!keys.available()) return;
    uint8_t qualifier = keys.qualifier();
    int first = keys.next();
    int prefix = 0, code = first;
    // A prefix byte pairs with the code that follows it, and a missing second byte reads as 0.
    // Pause-prefixed keys match no branch and are dropped.
    if (first == kPrefixExtended || first == kPrefixPause || first == kPrefixCharacter) {
        prefix = first;
        int second = keys.next();
        code = second < 0 ? 0 : second;
    }
    char* text = s->buffer;
    // Clamped first so that every memmove below stays within the length and the terminator. The
    // buffer must hold limit + 1 bytes.
    s->length = std::clamp(s->length, 0, s->limit);
    s->cursor = std::clamp(s->cursor, 0, s->length);
    const bool reportsUp = g->activation & kGadgetReportsUp;

    if (prefix == kPrefixExtended) {
        switch (code) {
        case kKeyHome:
            s->cursor = 0;
            break;
        case kKeyLeft:
            if (s->cursor >= 1) --s->cursor;
            break;
        case kKeyRight:
            if (s->cursor < s->length) ++s->cursor;
            break;
        case kKeyEnd:
            s->cursor = s->length;
            break;
        case kKeyDelete:
            if (s->cursor < s->length) {
                // Moves the tail together with its terminator: "abc" with cursor 1 becomes "ac".
                std::memmove(text + s->cursor, text + s->cursor + 1,
                             static_cast<size_t>(s->length - s->cursor));
                --s->length;
            }
            break;
        default:
            break;
        }
        redraw(g);
    } else if (prefix == 0) {
        // These change value for either entry kind, before the switch reports it.
        if (code == kKeyPadMinus) --s->value;
        if (code == kKeyPadPlus) ++s->value;
        switch (code) {
        case kKeyEscape:
            endEditing(w, g, s);
            if (reportsUp) post(w, GADGET_LEAVE, g);
            break;
        case kKeyBackspace:
            if (s->cursor >= 1) {
                // Also moves the terminator: "abc" with cursor 3 becomes "ab".
                std::memmove(text + s->cursor - 1, text + s->cursor,
                             static_cast<size_t>(s->length - s->cursor + 1));
                s->length = std::max(s->length - 1, 0);
                --s->cursor;
                redraw(g);
            }
            break;
        case kKeyTab: {
            // Editing ends before the next entry is activated; with Shift, the previous entry is
            // activated instead.
            endEditing(w, g, s);
            GadgetRec* to = (qualifier & kQualShift) ? s->previousEntry : s->nextEntry;
            if (to) gadgetActivateEntry(to);
            break;
        }
        case kKeyEnter:
            // Only an integer entry takes its value from the text, and only on Enter.
            if (g->kind == kGadgetInteger) s->value = parseValue(text);
            endEditing(w, g, s);
            if (reportsUp) post(w, GADGET_UP, g);
            break;
        case kKeyPadMinus:
        case kKeyPadPlus:
            // Unlike Enter, this reports the value without ending editing.
            gadgetPrepare(g, 1);
            redraw(g);
            if (reportsUp) post(w, GADGET_UP, g);
            break;
        default:
            break;
        }
    } else if (prefix == kPrefixCharacter) {
        uint8_t c = keys.translate(static_cast<uint8_t>(code));
        // A full buffer or a code that translates to 0 inserts nothing, but the entry is still
        // redrawn.
        if (s->length < s->limit && c != 0) {
            std::memmove(text + s->cursor + 1, text + s->cursor,
                         static_cast<size_t>(s->length - s->cursor));
            text[s->cursor] = static_cast<char>(c);
            ++s->length;
            ++s->cursor;
            text[s->length] = '\0';
        }
        redraw(g);
    }
}

// Step 3: the left button is up.
void released(WindowRec* w) {
    // Cleared so that the next press starts a new scan.
    w->gadgetState = 0;
    GadgetRec* g = w->activeGadget;
    if (!g) return;
    switch (g->kind) {
    case kGadgetProp:
        w->activeGadget = nullptr;
        if (g->activation & kGadgetReportsUp) post(w, GADGET_UP, g);
        break;
    case kGadgetButton:
        // Released over it: GADGET_UP now, inactive in the next step.
        if (g->state & kGadgetSelected) {
            g->state &= ~kGadgetSelected;
            redraw(g);
            if (g->activation & kGadgetReportsUp) post(w, GADGET_UP, g);
        } else {
            w->activeGadget = nullptr;
        }
        break;
    case kGadgetRepeat:
        g->state &= ~kGadgetSelected;
        redraw(g);
        // A repeat gadget drops out at once and posts nothing on release.
        w->activeGadget = nullptr;
        break;
    case kGadgetText:
    case kGadgetInteger:
        // An entry stays active while the button is up and takes one queued key per step; an entry
        // without a buffer is dropped.
        if (StringInfo* s = stringInfo(g); s && s->buffer)
            editWithKey(w, g, s);
        else
            w->activeGadget = nullptr;
        break;
    default:
        // Toggles and other kinds stop being active at release.
        w->activeGadget = nullptr;
        break;
    }
}

} // namespace

void gadgetEngineStep(WindowRec* w) {
    const PollState& poll = windowSystem().poll();
    // The checks run in order: release first, then a consumed press is ignored, then a new or
    // continuing press is handled.
    if (!poll.leftHeld) {
        released(w);
        return;
    }
    if (w->gadgetState) return; // the rest of a consumed press
    if (!w->activeGadget)
        pressStarts(w, poll.x, poll.y);
    else
        pressContinues(w, w->activeGadget, poll.x, poll.y);
}
