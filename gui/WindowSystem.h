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
#include <utility>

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
    // The current screen and the Screen object that opened it; null without one.
    ScreenRec* screen() const { return screen_; }
    void setScreen(ScreenRec* screen) { screen_ = screen; }
    Screen* owner() const { return owner_; }
    void setOwner(Screen* owner) { owner_ = owner; }
    // The display's platform device, null while no screen is open.
    platform::VideoDevice* device() const { return device_; }
    void setDevice(platform::VideoDevice* device) { device_ = device; }

    DisplayRec& display() { return display_; }
    const DisplayRec& display() const { return display_; }
    PenTable& pens() { return pens_; }
    const PenTable& pens() const { return pens_; }
    // Palette entry index (0..255) as the screen last got it: three bytes red, green, blue.
    uint8_t* paletteShadow(int index) { return paletteShadow_[index]; }
    const uint8_t* paletteShadow(int index) const { return paletteShadow_[index]; }
    MouseState& mouse() { return mouse_; }
    const MouseState& mouse() const { return mouse_; }
    KeyQueue& keys() { return keys_; }
    const KeyQueue& keys() const { return keys_; }
    platform::TickClock& clock() { return clock_; }
    // Replaces the tick clock and installs it; the ticks so far count as seen.
    void useClock(platform::TickClock clock) {
        clock_ = std::move(clock);
        clock_.install();
        lastTickAsked_ = clock_.ticks();
    }
    PollState& poll() { return poll_; }
    const PollState& poll() const { return poll_; }
    void resetPoll() { poll_ = PollState(); }
    WindowHooks& hooks() { return hooks_; }
    // The clock time (nanoseconds) by which an idle wait ends at the latest, for work that
    // is due then (the next frame of a playback); -1 for none.
    int64_t wakeAt() const { return wakeAt_; }
    void setWakeAt(int64_t ns) { wakeAt_ = ns; }
    // Counts input events taken and messages posted, so that the run loop can
    // tell an idle step.
    uint32_t activity() const { return activity_; }
    void noteActivity() { ++activity_; }

    // Frame-buffer access that works in linear and banked modes and reports
    // the rows it changes. Callers keep the run inside the screen, and hold a
    // BankScope around a routine's writes so that the bank that was current
    // before is selected again at its end.
    void writeScreen(int x, int y, const uint8_t* src, int n) {
        if (display_.linear) {
            std::memcpy(display_.frameBuffer + static_cast<ptrdiff_t>(y) * display_.bytesPerLine + x,
                        src, static_cast<size_t>(n));
        } else {
            bankedCopy(x, y, const_cast<uint8_t*>(src), n, true);
        }
        device_->markRowsChanged(y, y + 1);
    }
    void readScreen(int x, int y, uint8_t* dst, int n) {
        if (display_.linear) {
            std::memcpy(dst,
                        display_.frameBuffer + static_cast<ptrdiff_t>(y) * display_.bytesPerLine + x,
                        static_cast<size_t>(n));
        } else {
            bankedCopy(x, y, dst, n, false);
        }
    }
    void fillScreen(int x, int y, uint8_t colour, int n);
    // Marks rows y0..y1-1 changed without writing (for writers that used the
    // frame buffer directly).
    void rowsChanged(int y0, int y1) {
        if (device_) device_->markRowsChanged(y0, y1);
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

    ScreenRec* screen_ = nullptr;
    Screen* owner_ = nullptr;
    DisplayRec display_;
    platform::VideoDevice* device_ = nullptr; // the screen's, not owned
    PenTable pens_;
    uint8_t paletteShadow_[256][3] = {};
    MouseState mouse_;
    KeyQueue keys_;
    platform::TickClock clock_;
    uint32_t lastTickAsked_ = 0;
    int64_t wakeAt_ = -1;
    PollState poll_;
    WindowHooks hooks_;
    uint32_t activity_ = 0;
    int buttons_ = 0; // the platform's button state
};

WindowSystem& windowSystem();

// Remembers the current bank and selects it again when it ends.
class BankScope {
public:
    BankScope() {
        const WindowSystem& ws = windowSystem();
        if (ws.device() && !ws.display().linear) bank_ = ws.device()->currentBank();
    }
    ~BankScope() {
        const WindowSystem& ws = windowSystem();
        if (bank_ >= 0 && ws.device()) ws.device()->selectBank(bank_);
    }
    BankScope(const BankScope&) = delete;
    BankScope& operator=(const BankScope&) = delete;

private:
    int bank_ = -1;
};
