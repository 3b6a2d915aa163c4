#pragma once

#include "gui/DisplayRec.h"
#include "gui/KeyQueue.h"
#include "gui/MouseState.h"
#include "gui/PenTable.h"
#include "gui/WindowHooks.h"
#include "platform/TickClock.h"
#include "platform/VideoDevice.h"

#include <cstdint>
#include <cstring>

class Screen;
struct GuiMessage;
struct ScreenRec;
struct WindowRec;

// What the poll keeps from one turn to the next.
struct PollState {
    int x = 0, y = 0;   // pointer snapshot
    int dx = 0, dy = 0; // motion snapshot
    int moved = 0;
    int left = 0, right = 0;
    int leftHeld = 0, rightHeld = 0;       // latches
    int leftPressed = 0, rightPressed = 0; // the latch went up in this poll
    WindowRec* active = nullptr;
    GuiMessage* current = nullptr; // the message being dispatched
};

// The window system's state: one screen at a time, with its display, pens,
// palette shadow, pointer, keyboard, tick timer and poll state.
class WindowSystem {
public:
    ScreenRec* screen = nullptr; // the current screen
    Screen* owner = nullptr;     // the Screen object that opened it
    DisplayRec display;
    platform::VideoDevice* device = nullptr;
    PenTable pens;
    uint8_t paletteShadow[256][3] = {};
    MouseState mouse;
    KeyQueue keys;
    platform::TickClock clock;
    uint32_t lastTickAsked = 0;
    PollState poll;
    WindowHooks hooks;
    // Counts input events taken and messages posted, so that the run loop can
    // tell an idle step.
    uint32_t activity = 0;

    // Frame-buffer access that works in linear and banked modes and reports
    // the rows it changes. Callers keep the run inside the screen, and hold a
    // BankScope around a routine's writes so that the bank that was current
    // before is selected again at its end.
    void writeScreen(int x, int y, const uint8_t* src, int n) {
        if (display.linear) {
            std::memcpy(display.frameBuffer + static_cast<ptrdiff_t>(y) * display.bytesPerLine + x,
                        src, static_cast<size_t>(n));
        } else {
            bankedCopy(x, y, const_cast<uint8_t*>(src), n, true);
        }
        device->markRowsChanged(y, y + 1);
    }
    void readScreen(int x, int y, uint8_t* dst, int n) {
        if (display.linear) {
            std::memcpy(dst,
                        display.frameBuffer + static_cast<ptrdiff_t>(y) * display.bytesPerLine + x,
                        static_cast<size_t>(n));
        } else {
            bankedCopy(x, y, dst, n, false);
        }
    }
    void fillScreen(int x, int y, uint8_t colour, int n);
    // Marks rows y0..y1-1 changed without writing (for writers that used the
    // frame buffer directly).
    void rowsChanged(int y0, int y1) {
        if (device) device->markRowsChanged(y0, y1);
    }

    // Moves what the platform delivered into the pointer and the keyboard
    // handler. Stops after a button change, so that every press and release
    // is seen by a poll of its own.
    void pumpInput();
    // Waits for input or the next tick when nothing is queued, and no longer than
    // limitNs when that is not negative. False when no more input can come (the
    // headless display with nothing injected).
    bool waitForInput(int64_t limitNs = -1);
    // The next key byte, pumping input until one is queued; -1 when no more
    // input can come.
    int waitKeyByte();
    // Whether a tick has passed since the last time this was asked.
    bool tickPassed();

private:
    void bankedCopy(int x, int y, uint8_t* data, int n, bool toScreen);

    int buttons_ = 0; // the platform's button state
};

WindowSystem& windowSystem();

// Remembers the current bank and selects it again when it ends.
class BankScope {
public:
    BankScope() {
        const WindowSystem& ws = windowSystem();
        if (ws.device && !ws.display.linear) bank_ = ws.device->currentBank();
    }
    ~BankScope() {
        const WindowSystem& ws = windowSystem();
        if (bank_ >= 0 && ws.device) ws.device->selectBank(bank_);
    }
    BankScope(const BankScope&) = delete;
    BankScope& operator=(const BankScope&) = delete;

private:
    int bank_ = -1;
};
