#pragma once

#include "palette/ColorRange.h"

// The 16 colour ranges of one picture buffer and the one that is current. The owner is the
// draw settings' current-range pointer: the set stores the address of its current range there
// on construction, on select and on attach. It may be null.
class RangeSet {
public:
    static constexpr int kRanges = 16;

    explicit RangeSet(ColorRange** owner = nullptr);
    // The owner holds a pointer into the set, so a set is never copied.
    RangeSet(const RangeSet&) = delete;
    RangeSet& operator=(const RangeSet&) = delete;

    int currentNumber() const { return current_; }
    ColorRange& current() { return ranges_[current_]; }
    // Makes range n current, n clamped to 0..15, and tells the owner.
    void select(int n);
    // Tells the owner the current range again (when the buffer becomes the active one).
    void attach();
    // Range n, n clamped to 0..15.
    ColorRange& range(int n);
    const ColorRange& range(int n) const;

private:
    static int clampIndex(int n);

    ColorRange ranges_[kRanges];
    int current_ = 0;
    ColorRange** owner_;
};
