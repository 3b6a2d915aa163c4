/*
 * Holds sixteen ranges and a current index, clamped to 0..15. Construction and select route
 * through attach, so the owner's pointer follows the current range.
 */
#include "palette/RangeSet.h"

#include <algorithm>

RangeSet::RangeSet(ColorRange** owner) : owner_(owner) {
    attach();
}

int RangeSet::clampIndex(int n) {
    return std::clamp(n, 0, kRanges - 1);
}

void RangeSet::select(int n) {
    current_ = clampIndex(n);
    attach();
}

void RangeSet::attach() {
    // With a null owner only the set's own current index changes.
    if (owner_) *owner_ = &ranges_[current_];
}

ColorRange& RangeSet::range(int n) {
    return ranges_[clampIndex(n)];
}

const ColorRange& RangeSet::range(int n) const {
    return ranges_[clampIndex(n)];
}
