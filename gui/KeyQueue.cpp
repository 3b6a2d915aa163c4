/*
 * Turns keyboard controller bytes into a byte queue and a set of modifier flags, and maps scan
 * codes to characters through a 384-byte layout. handleByte is a small state machine over the E0h
 * and E1h prefixes: modifier bytes update the public flags, presses go through queue(), and
 * releases stop after their flag update. hasCharacter and translate read the same layout, with
 * plain entries at offset 0, shifted at 128 and AltGr at 256; next() drains the queue oldest
 * first.
 */
#include "gui/KeyQueue.h"

#include <cstring>

namespace {

struct LayoutKey {
    uint8_t scan;
    uint8_t plain, shifted, altGr;
};

// Layout 0, code page 850.
const LayoutKey kLayout0Keys[] = {
    {0x02, '1', '!', 0},   {0x03, '2', '"', 0x40}, {0x04, '3', '#', 0x9C}, {0x05, '4', 0xCF, '$'},
    {0x06, '5', '%', 0},   {0x07, '6', '&', 0},    {0x08, '7', '/', '{'},  {0x09, '8', '(', '['},
    {0x0A, '9', ')', ']'}, {0x0B, '0', '=', '}'},  {0x0C, '+', '?', '\\'}, {0x0D, '\\', '|', 0},
    {0x10, 'q', 'Q', 0},   {0x11, 'w', 'W', 0},    {0x12, 'e', 'E', 0},    {0x13, 'r', 'R', 0},
    {0x14, 't', 'T', 0},   {0x15, 'y', 'Y', 0},    {0x16, 'u', 'U', 0},    {0x17, 'i', 'I', 0},
    {0x18, 'o', 'O', 0},   {0x19, 'p', 'P', 0},    {0x1A, 0x86, 0x8F, 0},  {0x1B, 0xF9, '^', '~'},
    {0x1E, 'a', 'A', 0},   {0x1F, 's', 'S', 0},    {0x20, 'd', 'D', 0},    {0x21, 'f', 'F', 0},
    {0x22, 'g', 'G', 0},   {0x23, 'h', 'H', 0},    {0x24, 'j', 'J', 0},    {0x25, 'k', 'K', 0},
    {0x26, 'l', 'L', 0},   {0x27, 0x94, 0x99, 0},  {0x28, 0x84, 0x8E, 0},  {0x29, 0xB8, 0xA9, 0},
    {0x2B, '\'', '*', 0},  {0x2C, 'z', 'Z', 0},    {0x2D, 'x', 'X', 0},    {0x2E, 'c', 'C', 0},
    {0x2F, 'v', 'V', 0},   {0x30, 'b', 'B', 0},    {0x31, 'n', 'N', 0},    {0x32, 'm', 'M', 0},
    {0x33, ',', ';', 0},   {0x34, '.', ':', 0},    {0x35, '-', '_', 0},    {0x39, ' ', ' ', ' '},
    {0x56, '<', '>', '|'},
};

// Scan codes absent from kLayout0Keys keep 0 in all three tables, so hasCharacter is false for
// them and translate returns 0.
struct Layout0 {
    uint8_t table[KeyQueue::kLayoutBytes] = {};
    Layout0() {
        for (const LayoutKey& k : kLayout0Keys) {
            table[k.scan] = k.plain;
            table[128 + k.scan] = k.shifted;
            table[256 + k.scan] = k.altGr;
        }
    }
};

} // namespace

const uint8_t* KeyQueue::layout0() {
    // Built on the first call and shared by every KeyQueue after that.
    static const Layout0 layout;
    return layout.table;
}

KeyQueue::KeyQueue() : layout_(layout0()) {}

void KeyQueue::install(const uint8_t* layout) {
    leftShift = rightShift = ctrl = rightCtrl = alt = altGr = capsLock = false;
    prefix_ = Prefix::kNone;
    secondE0_ = false;
    pauseCountdown_ = 0;
    count_ = 0;
    layout_ = layout ? layout : layout0();
    installed_ = true;
}

void KeyQueue::remove() {
    installed_ = false;
    // Only the queue is emptied; the modifier flags keep their values until the next install().
    count_ = 0;
}

void KeyQueue::queue(uint8_t byte) {
    // When 15 bytes are waiting, later bytes are dropped, so a two-byte entry can lose its second
    // byte.
    if (count_ < kCapacity) buffer_[count_++] = byte;
}

int KeyQueue::next() {
    if (count_ == 0) return -1;
    int first = buffer_[0];
    std::memmove(buffer_, buffer_ + 1, static_cast<size_t>(count_ - 1));
    --count_;
    return first;
}

bool KeyQueue::hasCharacter(uint8_t scan) const {
    if (scan & 0x80) return false;
    return layout_[scan] != 0 || ((leftShift || rightShift) && layout_[128 + scan] != 0) ||
           (altGr && layout_[256 + scan] != 0);
}

void KeyQueue::handleByte(uint8_t code) {
    bool press = !(code & 0x80);
    switch (prefix_) {
    case Prefix::kE0:
        if (secondE0_) {
            if (press) {
                queue(0xE0);
                queue(code);
            }
            secondE0_ = false;
            prefix_ = Prefix::kNone;
            return;
        }
        // The prefix stays E0 here, so in E0 2A E0 37 the next E0 sets secondE0_ and 37 is then
        // queued as E0 37.
        if (code == 0x2A) return; // fake shift before Print Screen
        if (code == 0xE0) {
            secondE0_ = true;
            return;
        }
        if (code == 0x1D || code == 0x9D) rightCtrl = press;
        if (code == 0x38 || code == 0xB8) altGr = press;
        if (press) {
            queue(0xE0);
            queue(code);
        }
        prefix_ = Prefix::kNone;
        return;
    case Prefix::kE1:
        // Pause sends E1 and five more bytes (1D 45 E1 9D C5); the countdown swallows all five,
        // the inner E1 included, and E1 1D is queued once after the last.
        if (--pauseCountdown_ == 0) {
            queue(0xE1);
            queue(0x1D);
            prefix_ = Prefix::kNone;
        }
        return;
    case Prefix::kNone:
        break;
    }
    switch (code) {
    case 0xE0:
        prefix_ = Prefix::kE0;
        secondE0_ = false;
        return;
    case 0xE1:
        prefix_ = Prefix::kE1;
        pauseCountdown_ = 5;
        return;
    case 0x1D:
    case 0x9D:
        ctrl = press;
        break;
    case 0x2A:
    case 0xAA:
        leftShift = press;
        break;
    case 0x36:
    case 0xB6:
        rightShift = press;
        break;
    case 0x38:
    case 0xB8:
        alt = press;
        break;
    case 0x3A:
    case 0xBA:
        capsLock = press;
        break;
    default:
        break;
    }
    // Modifier presses fall through and are queued too; every release ends here. Caps Lock follows
    // whether the key is held and does not toggle.
    if (!press) return;
    // Example: a press of 1E, whose plain entry is non-zero, queues FF 1E; a key with no entry in
    // any active table queues only its code.
    if (hasCharacter(code)) queue(0xFF);
    queue(code);
}

uint8_t KeyQueue::qualifier() const {
    // Example: left Shift held together with Caps Lock gives 40h | 01h = 41h.
    return static_cast<uint8_t>((leftShift << 6) | (rightShift << 5) | (ctrl << 4) |
                                (rightCtrl << 3) | (alt << 2) | (altGr << 1) | capsLock);
}

uint8_t KeyQueue::translate(uint8_t scanCode) const {
    if (scanCode & 0x80) return 0;
    // Shift wins over AltGr; a scan code below 80h keeps each offset inside its 128-byte table.
    if (leftShift || rightShift) return layout_[128 + scanCode];
    if (altGr) return layout_[256 + scanCode];
    return layout_[scanCode];
}
