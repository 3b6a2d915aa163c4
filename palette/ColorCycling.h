#pragma once

#include <cstdint>

class Palette;
class RangeSet;

// Colour cycling as the screen shows it: the stored palette with the colours of each cycling
// range rotated by the steps the range has made since cycling started. The stored palette and
// the ranges are only read. Times are nanoseconds since cycling started.
namespace cycling {

// Steps a range of the given rate (16384 = 60 a second) has made after elapsedNs.
int64_t steps(int rate, int64_t elapsedNs);

// shown := stored, then for every cycling range of ranges (in number order) the entries of its
// filled slots take the colours of the slots steps() before (forward) or after (backward) them,
// counted round the range's filled slots.
void compose(const Palette& stored, const RangeSet& ranges, int64_t elapsedNs, Palette& shown);

// Nanoseconds from elapsedNs until some cycling range makes its next step (at least 1); -1
// when no range cycles.
int64_t untilNextStep(const RangeSet& ranges, int64_t elapsedNs);

// entries[i] := whether a cycling range of ranges moves palette entry i. True when any does.
bool movingEntries(const RangeSet& ranges, bool entries[256]);

} // namespace cycling
