/*
 * Holds the single window-system object and its frame-buffer and input plumbing. Screen writes go
 * through writeScreen, which in banked modes uses bankedCopy to split each run at bank ends, and
 * fillScreen builds on either path. pumpInput drains platform events into the pointer callback,
 * the key handler and the owning Screen. waitForInput and waitKeyByte block between pumps, bounded
 * by the tick clock and the wake time.
 */
#include "gui/WindowSystem.h"

#include "gui/Screen.h"

#include <algorithm>

// Created on first call and shared by every caller after that.
WindowSystem& windowSystem() {
    static WindowSystem system;
    return system;
}

WindowHooks& windowHooks() {
    return windowSystem().hooks();
}

// Offset o of the frame buffer lies in bank o / granularity at o mod
// granularity from the window address; a run that passes the window's end
// continues in the next bank.
void WindowSystem::bankedCopy(int x, int y, uint8_t* data, int n, bool toScreen) {
    // The run is cut wherever it crosses a bank end. With granularity 65536, 640 bytes per line, x
    // 0, y 102 and n 640, the offset 65280 falls in bank 0 at 65280, so 256 bytes go there and the
    // other 384 go to bank 1 at 0. The last bank stays selected; callers put theirs back with a
    // BankScope.
    platform::VideoDevice* dev = device_;
    int gran = display_.granularity;
    long offset = static_cast<long>(y) * display_.bytesPerLine + x;
    int bank = static_cast<int>(offset / gran);
    int pos = static_cast<int>(offset % gran);
    while (n > 0) {
        dev->selectBank(bank);
        int chunk = std::min(n, gran - pos);
        uint8_t* window = display_.frameBuffer + pos;
        if (toScreen)
            std::memcpy(window, data, static_cast<size_t>(chunk));
        else
            std::memcpy(data, window, static_cast<size_t>(chunk));
        data += chunk;
        n -= chunk;
        ++bank;
        pos = 0;
    }
}

void WindowSystem::fillScreen(int x, int y, uint8_t colour, int n) {
    if (display_.linear) {
        std::memset(display_.frameBuffer + static_cast<ptrdiff_t>(y) * display_.bytesPerLine + x,
                    colour, static_cast<size_t>(n));
        device_->markRowsChanged(y, y + 1);
        return;
    }
    // Banked modes send a 256-byte buffer of the colour in slices, so n 600 goes out as 256, 256
    // and 88 bytes.
    BankScope scope;
    uint8_t run[256];
    std::memset(run, colour, sizeof run);
    for (int done = 0; done < n;) {
        int chunk = std::min(n - done, static_cast<int>(sizeof run));
        writeScreen(x + done, y, run, chunk);
        done += chunk;
    }
}

void WindowSystem::pumpInput() {
    if (!device_) return;
    device_->pump();
    platform::InputEvent e;
    while (device_->nextEvent(e)) {
        ++activity_;
        switch (e.kind) {
        case platform::InputEvent::Kind::kPointer:
            if (mouse_.installed()) {
                mouse_.callback(e.x, e.y, e.dx, e.dy, buttons_);
            } else {
                mouse_.rawX = e.x;
                mouse_.rawY = e.y;
            }
            break;
        case platform::InputEvent::Kind::kButton: {
            int bit = 1 << e.button;
            int now = e.down ? (buttons_ | bit) : (buttons_ & ~bit);
            bool changed = now != buttons_;
            buttons_ = now;
            if (mouse_.installed()) mouse_.callback(e.x, e.y, 0, 0, buttons_);
            // Returning here leaves later events queued for the next pump, so a press and a
            // release in one batch reach separate polls.
            if (changed) return;
            break;
        }
        case platform::InputEvent::Kind::kScanByte:
            if (keys_.installed()) keys_.handleByte(e.byte);
            break;
        case platform::InputEvent::Kind::kQuit:
            if (owner_) owner_->quit();
            break;
        case platform::InputEvent::Kind::kClose:
            if (owner_) owner_->requestClose();
            break;
        }
    }
}

bool WindowSystem::waitForInput(int64_t limitNs) {
    if (!device_) return false;
    if (device_->hasEvents()) return true;
    int64_t ns = clock_.untilNextTick();
    if (limitNs >= 0 && limitNs < ns) ns = limitNs;
    if (wakeAt_ >= 0) ns = std::min(ns, wakeAt_ - clock_.nanoseconds());
    // Rounded up to whole milliseconds and held between 1 and 60. A wait of 1,500,001 ns becomes 2
    // ms. A wake time already past gives 0, which becomes 1.
    int ms = static_cast<int>((std::max<int64_t>(ns, 0) + 999999) / 1000000);
    return device_->waitForInput(std::clamp(ms, 1, 60));
}

int WindowSystem::waitKeyByte() {
    for (;;) {
        pumpInput();
        if (keys_.available()) return keys_.next();
        // Gives up with -1 as soon as the wait reports that no input can come.
        if (!waitForInput()) return -1;
    }
}

bool WindowSystem::tickPassed() {
    uint32_t now = clock_.ticks();
    bool passed = now != lastTickAsked_;
    lastTickAsked_ = now;
    return passed;
}
