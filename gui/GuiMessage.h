#pragma once

#include <cstdint>
#include <memory>

struct GadgetRec;
struct MenuItem;
struct WindowRec;

// Message classes; each is enabled by one bit of a window's event mask.
enum GuiMessageClass : int {
    KEY = 1,
    GADGET_DOWN = 2,
    GADGET_UP = 4,
    MENU_PICK = 8,
    GADGET_LEAVE = 16,
    BUTTON_DOWN = 32,
    BUTTON_UP = 64,
    GADGET_MOVE = 128,
    POINTER_MOVE = 1024,
};

// Event mask bits.
constexpr uint16_t kMaskKey = 1 << 0;
constexpr uint16_t kMaskGadgetDown = 1 << 1;
constexpr uint16_t kMaskGadgetUp = 1 << 2;
constexpr uint16_t kMaskMenuPick = 1 << 3;
constexpr uint16_t kMaskGadgetLeave = 1 << 4;
constexpr uint16_t kMaskButtons = 1 << 5;
constexpr uint16_t kMaskGadgetMove = 1 << 7;
constexpr uint16_t kMaskPointerMove = 1 << 10;
constexpr uint16_t kDefaultWindowMask = 0x00BF;

// Qualifier bits of button and motion messages.
constexpr uint8_t kQualLeftButton = 0x10;
constexpr uint8_t kQualRightButton = 0x01;

// Key prefixes.
constexpr uint8_t kPrefixExtended = 0xE0;
constexpr uint8_t kPrefixPause = 0xE1;
constexpr uint8_t kPrefixCharacter = 0xFF;

// One event for a window.
struct GuiMessage {
    int32_t messageClass = 0;
    uint8_t qualifier = 0;
    uint8_t keyPrefix = 0;
    uint8_t keyCode = 0;
    GadgetRec* gadget = nullptr;
    MenuItem* menuItem = nullptr;
    GuiMessage* next = nullptr;
    int32_t x = 0, y = 0; // relative to the window's top left corner
    int32_t dx = 0, dy = 0;
    uint8_t edgeX = 0; // the pointer stands at its left or right limit and pushes outwards
    uint8_t edgeY = 0; // the same for the top or bottom limit
};

// Appends a copy of message to window's queue; nothing for no window. When no
// memory is left the message is lost.
void postMessage(WindowRec* window, const GuiMessage& message);
// Unlinks and hands over the first message of window's queue; null when it is empty.
std::unique_ptr<GuiMessage> takeMessage(WindowRec* window);
// Frees every message of window's queue.
void freeMessages(WindowRec* window);
