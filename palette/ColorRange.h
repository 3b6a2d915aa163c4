#pragma once

#include <cstdint>

class Palette;

// Which way a range's colours travel while cycling: forward moves each colour to the next
// filled slot (towards higher slots), backward to the previous one.
enum class CycleDirection { kOff, kForward, kBackward };

// An ordered run of palette indices in 512 slots, used by the Range, Cycle, Smooth2 and
// Colorize draw modes. A slot holds a colour 0..255 or -1 when empty. first..last bounds
// the slots that the scans look at; an empty range has first = 511 and last = 0.
class ColorRange {
public:
    static constexpr int kSlots = 512;
    // Cycling rates count as in IFF files: 16384 is 60 steps a second.
    static constexpr int kRatePerSixtySteps = 16384;
    static constexpr int kMaxRate = 16384;

    ColorRange() { clear(); }

    void clear();
    // first := lowest filled slot (511 when none), last := highest filled slot (0 when none).
    void recomputeBounds();

    int first() const { return first_; }
    int last() const { return last_; }
    // Value of slot i; -1 for an empty slot or a slot number outside 0..511.
    int slot(int i) const { return valid(i) ? slots_[i] : -1; }
    // Writes one slot and widens first..last to include it, even when value is -1.
    // A value outside 0..255 empties the slot.
    void setSlot(int i, int value);
    // Slots i, i+1, ... get the colours min(a,b) .. max(a,b); slots beyond 511 are not written.
    void set_run(int i, int a, int b);
    // Mirrors the slots end for end and recomputes the bounds.
    void flip();

    // Lowest slot in first..last holding colour k, or -1.
    int find(int k) const;
    // Colour of the next (previous) filled slot after (before) k's slot; k when k is not in
    // the range or nothing follows (precedes).
    int next(int k) const;
    int previous(int k) const;
    // As next and previous, but wrapping round from last to first (first to last).
    int nextWrapped(int k) const;
    int previousWrapped(int k) const;
    // Value of the slot half way between the slots of k1 and k2 (-1 when that slot is empty);
    // k1 when either colour is missing.
    int middle(int k1, int k2) const;
    // Number of filled slots before the first slot holding k, or -1 when k is missing.
    int position(int k) const;
    // Colour of the filled slot at position n (n < 0 counts as 0), the last filled one when
    // there are fewer; -1 for an empty range.
    int atPosition(int n) const;
    // The range's colour whose brightness in palette is closest to value; -1 when empty.
    int closestBrightness(const Palette& palette, int value) const;

    // Cycling speed, 0..kMaxRate (16384 = 60 steps a second); clear() keeps it.
    int rate() const { return rate_; }
    void setRate(int rate);
    CycleDirection direction() const { return direction_; }
    void setDirection(CycleDirection direction) { direction_ = direction; }
    // True when the range moves while cycling runs: a direction, a rate and two filled slots.
    bool cycles() const;
    // When the filled slots are one unbroken run of slots holding the colours low, low+1 ..
    // high, sets low and high and answers true (the form cycling ranges take in files).
    bool contiguousRun(int& low, int& high) const;

    bool operator==(const ColorRange& other) const = default;

private:
    static bool valid(int i) { return i >= 0 && i < kSlots; }
    bool filled(int i) const { return slots_[i] != -1; }

    int16_t slots_[kSlots];
    int first_;
    int last_;
    int rate_ = 0;
    CycleDirection direction_ = CycleDirection::kOff;
};
