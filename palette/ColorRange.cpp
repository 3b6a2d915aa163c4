/*
 * Stores a range as 512 slots plus a first..last window that always covers every filled slot.
 * Edits widen the window, and only recomputeBounds and flip shrink it back to the exact bounds.
 * Most lookups, such as find and the neighbour, middle, brightness and cycling queries, scan only
 * that window. position, atPosition and the tail check in contiguousRun walk all 512 slots. The
 * neighbour and middle queries first call find, so they see only the lowest slot holding a colour
 * that appears twice.
 */
#include "palette/ColorRange.h"

#include "palette/Palette.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <utility>

void ColorRange::clear() {
    std::fill(std::begin(slots_), std::end(slots_), int16_t(-1));
    // The bounds are inverted so that every first..last loop runs zero times, and the first
    // write's min and max narrow them to that slot.
    first_ = kSlots - 1;
    last_ = 0;
}

void ColorRange::recomputeBounds() {
    first_ = kSlots - 1;
    last_ = 0;
    for (int i = 0; i < kSlots; i++) {
        if (filled(i)) {
            first_ = std::min(first_, i);
            last_ = i;
        }
    }
}

void ColorRange::setSlot(int i, int value) {
    if (!valid(i)) return;
    // setSlot(7, 300) empties slot 7 but still widens the window to include slot 7.
    slots_[i] = static_cast<int16_t>(value >= 0 && value <= 255 ? value : -1);
    first_ = std::min(first_, i);
    last_ = std::max(last_, i);
}

void ColorRange::set_run(int i, int a, int b) {
    if (b < a) std::swap(a, b);
    // Slot i + n gets colour a + n; only the slots 0..511 that the run covers are written.
    const int64_t length = int64_t(b) - a + 1;
    // A negative i skips the missing slots. For i = -2, slot 0 gets a + 2.
    const int64_t start = std::max<int64_t>(i, 0);
    const int64_t end = std::min<int64_t>(int64_t(i) + length, kSlots);
    if (start >= end) return;
    for (int64_t s = start; s < end; s++) {
        int64_t colour = a + (s - i);
        // Colours of the run outside 0..255 leave their slots empty, but the window still spans
        // them.
        slots_[s] = static_cast<int16_t>(colour >= 0 && colour <= 255 ? colour : -1);
    }
    first_ = std::min(first_, int(start));
    last_ = std::max(last_, int(end - 1));
}

void ColorRange::flip() {
    // Slot 0 trades with 511, 1 with 510, and so on, so filled slots move and the old bounds no
    // longer hold.
    for (int i = 0; i < kSlots / 2; i++) std::swap(slots_[i], slots_[kSlots - 1 - i]);
    recomputeBounds();
}

int ColorRange::find(int k) const {
    for (int i = first_; i <= last_; i++) {
        // The filled check stops k = -1 from matching an empty slot.
        if (slots_[i] == k && filled(i)) return i;
    }
    return -1;
}

int ColorRange::next(int k) const {
    int i = find(k);
    // A colour that is not in the range comes back unchanged, the same as having no neighbour.
    if (i < 0) return k;
    for (int j = i + 1; j <= last_; j++) {
        if (filled(j)) return slots_[j];
    }
    return k;
}

int ColorRange::previous(int k) const {
    int i = find(k);
    if (i < 0) return k;
    for (int j = i - 1; j >= first_; j--) {
        if (filled(j)) return slots_[j];
    }
    return k;
}

int ColorRange::nextWrapped(int k) const {
    int i = find(k);
    if (i < 0) return k;
    for (int j = i + 1; j <= last_; j++) {
        if (filled(j)) return slots_[j];
    }
    // When k's slot is the only filled one, the wrap lands on k's own slot and gives k back.
    for (int j = first_; j <= last_; j++) {
        if (filled(j)) return slots_[j];
    }
    return k;
}

int ColorRange::previousWrapped(int k) const {
    int i = find(k);
    if (i < 0) return k;
    for (int j = i - 1; j >= first_; j--) {
        if (filled(j)) return slots_[j];
    }
    for (int j = last_; j >= first_; j--) {
        if (filled(j)) return slots_[j];
    }
    return k;
}

int ColorRange::middle(int k1, int k2) const {
    int i = find(k1);
    int j = find(k2);
    if (i < 0 || j < 0) return k1;
    // For slots i = 4 and j = 9 this reads slot 6, which may be empty and so give -1.
    return slots_[(i + j) / 2];
}

int ColorRange::position(int k) const {
    // Without this guard the first empty slot would match -1.
    if (k == -1) return -1;
    int passed = 0;
    for (int i = 0; i < kSlots; i++) {
        // The match is tested before counting, so the count excludes k's own slot. With filled
        // slots 3, 5 and 8 and k in slot 8, the answer is 2.
        if (slots_[i] == k) return passed;
        if (filled(i)) passed++;
    }
    return -1;
}

int ColorRange::atPosition(int n) const {
    if (n < 0) n = 0;
    int lastColour = -1;
    for (int i = 0; i < kSlots; i++) {
        if (!filled(i)) continue;
        // With filled slots 2, 4 and 9, atPosition(1) returns slot 4's colour, and atPosition(5)
        // runs out and returns slot 9's.
        if (n == 0) return slots_[i];
        n--;
        lastColour = slots_[i];
    }
    return lastColour;
}

int ColorRange::closestBrightness(const Palette& palette, int value) const {
    int best = -1;
    int64_t bestBrightness = -1000000;
    for (int i = first_; i <= last_; i++) {
        if (!filled(i)) continue;
        int k = slots_[i];
        int64_t b = palette.colorAt(k).brightness();
        // The test is strict, so on equal distances the lower slot's colour stays.
        if (std::llabs(b - value) < std::llabs(value - bestBrightness)) {
            best = k;
            bestBrightness = b;
        }
    }
    return best;
}

void ColorRange::setRate(int rate) {
    rate_ = std::clamp(rate, 0, kMaxRate);
}

bool ColorRange::cycles() const {
    if (direction_ == CycleDirection::kOff || rate_ <= 0) return false;
    int filledSlots = 0;
    // Counting stops at two, the only number that matters.
    for (int i = first_; i <= last_ && filledSlots < 2; i++)
        if (filled(i)) ++filledSlots;
    return filledSlots >= 2;
}

bool ColorRange::contiguousRun(int& low, int& high) const {
    int start = -1;
    for (int i = first_; i <= last_; i++) {
        if (filled(i)) {
            start = i;
            break;
        }
    }
    if (start < 0) return false;
    int end = start;
    while (end + 1 < kSlots && filled(end + 1) && slots_[end + 1] == slots_[end] + 1) ++end;
    for (int i = end + 1; i < kSlots; i++)
        if (filled(i)) return false;
    low = slots_[start];
    high = slots_[end];
    return true;
}
