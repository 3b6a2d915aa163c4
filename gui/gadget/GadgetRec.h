#pragma once

#include <cstdint>

class Font;
struct GuiImage;
struct WindowRec;

// Gadget kinds.
enum GadgetKind : int32_t {
    kGadgetButton = 0,
    kGadgetToggle = 1,
    kGadgetRepeat = 2,
    kGadgetProp = 3,
    kGadgetText = 4,
    kGadgetInteger = 5,
};

// Activation byte.
constexpr uint8_t kGadgetBevelled = 0x01;    // without it only the images and the label are drawn
constexpr uint8_t kGadgetReportsDown = 0x10; // GADGET_DOWN
constexpr uint8_t kGadgetReportsUp = 0x20;   // GADGET_UP (and GADGET_LEAVE for entries)
constexpr uint8_t kGadgetReportsMove = 0x40; // GADGET_MOVE

// Direction byte of proportional gadgets.
constexpr uint8_t kPropHorizontal = 0x10;
constexpr uint8_t kPropVertical = 0x20;

// State byte.
constexpr uint8_t kGadgetFlat = 0x02; // no bevel lines
constexpr uint8_t kGadgetSelected = 0x10;
constexpr uint8_t kGadgetDisabled = 0x20; // drawn ghosted, ignored by the engine

// The knob of a proportional gadget; knob positions are relative to the gadget.
struct PropInfo {
    int knobX = 0, knobY = 0;
    int knobWidth = 0, knobHeight = 0;
    int positionsX = 0, positionsY = 0; // number of positions
    int positionX = 0, positionY = 0;
};

struct GadgetRec;

// The text of an entry gadget.
struct StringInfo {
    char* buffer = nullptr; // limit + 1 bytes, owned by the entry object
    int limit = 0;
    int length = 0;
    int value = 0;                  // integer entries
    int base = 10;                  // 10, or 16 (shown with a leading "$")
    int flags = 0;                  // bits 0 and 1: text alignment
    int cursor = -1;                // -1 while not editing
    Font* font = nullptr;           // none: the screen font
    GadgetRec* nextEntry = nullptr; // the Tab chain
    GadgetRec* previousEntry = nullptr;
};

// One gadget in its window's gadget list.
struct GadgetRec {
    int x = 0, y = 0; // relative to the window
    int width = 0, height = 0;
    int32_t kind = kGadgetButton;
    uint8_t activation = 0;
    uint8_t direction = 0;
    uint8_t state = 0;
    const char* label = nullptr; // drawn centred in the gadget
    GuiImage* image = nullptr;   // drawn at the gadget's corner
    GuiImage* selectedImage = nullptr;
    Font* font = nullptr; // of the label; none: the screen font
    void* info = nullptr; // PropInfo for proportional gadgets, StringInfo for entries
    WindowRec* window = nullptr;
    GadgetRec* next = nullptr;
};

inline bool isEntryGadget(const GadgetRec* g) {
    return g->kind == kGadgetText || g->kind == kGadgetInteger;
}
inline PropInfo* propInfo(GadgetRec* g) {
    return g->kind == kGadgetProp ? static_cast<PropInfo*>(g->info) : nullptr;
}
inline StringInfo* stringInfo(GadgetRec* g) {
    return isEntryGadget(g) ? static_cast<StringInfo*>(g->info) : nullptr;
}

// Adds the gadget at the front of its window's list (so the engine meets the
// newest gadget first) and makes sure the window system runs the engine.
void gadgetAdd(GadgetRec* g);
// Takes the gadget out of its window's list; a window whose active gadget it
// was has none afterwards.
void gadgetRemove(GadgetRec* g);

// For count gadgets from g along the list (-1: all): proportional gadgets get
// their knob clamped and placed from their positions, integer entries their
// text from their value, entries their length and cursor fixed.
void gadgetPrepare(GadgetRec* g, int count);
// Draws count gadgets from g into the window bitmap and copies each bevelled
// gadget larger than 6x6 to the screen.
void gadgetDraw(GadgetRec* g, int count);
// The same without copying anything to the screen (for whole-window redraws).
void gadgetDrawQuiet(GadgetRec* g, int count);
// Makes an entry the window's active gadget with its cursor at 0, when the
// window has none, and draws it.
void gadgetActivateEntry(GadgetRec* g);

// One step of the engine for window w (run by the poll for the active window).
void gadgetEngineStep(WindowRec* w);

// Registers the engine, the gadget drawing and the key rule with the window
// system. Adding a gadget does this.
void installGadgetHooks();

// Repeat buttons: the ticks before the first repeat and between repeats
// (8 and 0 at start).
void setGadgetRepeat(int delay, int interval);
