#pragma once

#include <cstdint>

// Bits of the modifier byte (KeyQueue::qualifier(), a key message's qualifier).
constexpr uint8_t kQualShift = 0x60; // left or right Shift

// The keyboard handler and its queue. Scan code bytes arrive one at a time, as
// read from the keyboard controller's port; presses are queued (with FFh
// before keys that type a character, E0h/E1h before extended keys and Pause),
// releases only change the modifier state.
class KeyQueue {
public:
    static constexpr int kCapacity = 15;
    static constexpr int kLayoutBytes = 384; // plain, shifted and AltGr tables of 128

    // The program's own layout 0 (code page 850 characters by scan code).
    static const uint8_t* layout0();

    KeyQueue();

    // Clears the key and prefix state and the queue, and selects the layout
    // (a 384-byte table; null selects layout 0).
    void install(const uint8_t* layout = nullptr);
    void remove();
    bool installed() const { return installed_; }

    // One byte from the keyboard controller.
    void handleByte(uint8_t code);

    int available() const { return count_; }
    // Removes and returns the oldest byte; -1 when the queue is empty.
    int next();
    void flush() { count_ = 0; }

    // Modifier byte: bit 6 left Shift, 5 right Shift, 4 Ctrl, 3 right Ctrl,
    // 2 Alt, 1 AltGr, 0 Caps Lock.
    uint8_t qualifier() const;
    // The character of a scan code in the selected layout; 0 for releases and
    // keys without one.
    uint8_t translate(uint8_t scanCode) const;

    bool leftShift = false, rightShift = false, ctrl = false, rightCtrl = false;
    bool alt = false, altGr = false, capsLock = false;

private:
    enum class Prefix { kNone, kE0, kE1 };
    void queue(uint8_t byte);
    bool hasCharacter(uint8_t scanCode) const;

    uint8_t buffer_[16] = {};
    int count_ = 0;
    Prefix prefix_ = Prefix::kNone;
    bool secondE0_ = false;
    int pauseCountdown_ = 0;
    const uint8_t* layout_;
    bool installed_ = false;
};
