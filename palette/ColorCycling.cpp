/*
 * Turns elapsed time into colour cycling: how many steps a range has moved, the shown palette with
 * each cycling range rotated, the wait until some range next steps, and which entries move. Each
 * range rotates only its filled slots, skipping empty ones, so its colours shift as a packed list.
 */
#include "palette/ColorCycling.h"

#include "palette/ColorRange.h"
#include "palette/Palette.h"
#include "palette/RangeSet.h"

#include <algorithm>
#include <cmath>

namespace cycling {

namespace {

constexpr int64_t kSecond = 1000000000;
constexpr int kStepsPerUnitRate = 60; // 16384 units of rate make 60 steps a second

// The colours of the filled slots, in slot order; the count.
int filledColours(const ColorRange& range, int colours[ColorRange::kSlots]) {
    int n = 0;
    for (int i = range.first(); i <= range.last(); ++i) {
        const int c = range.slot(i);
        if (c >= 0) colours[n++] = c;
    }
    return n;
}

} // namespace

// Example: rate 16384 over 1.5 s gives perSecond 983040, whole 983040, m 60, k 0, then 500000000 *
// 983040 / (16384 * 10^9) = 30, so 90 steps.
int64_t steps(int rate, int64_t elapsedNs) {
    if (rate <= 0 || elapsedNs <= 0) return 0;
    // floor(elapsed * rate * 60 / (16384 s)) without overflow: whole seconds first.
    const int64_t perSecond = int64_t(rate) * kStepsPerUnitRate; // steps * 16384 a second
    const int64_t q = elapsedNs / kSecond, r = elapsedNs % kSecond;
    const int64_t whole = q * perSecond;
    const int64_t m = whole / ColorRange::kRatePerSixtySteps;
    const int64_t k = whole % ColorRange::kRatePerSixtySteps;
    return m + (k * kSecond + r * perSecond) / (ColorRange::kRatePerSixtySteps * kSecond);
}

void compose(const Palette& stored, const RangeSet& ranges, int64_t elapsedNs, Palette& shown) {
    shown = stored;
    int colours[ColorRange::kSlots];
    for (int r = 0; r < RangeSet::kRanges; ++r) {
        const ColorRange& range = ranges.range(r);
        if (!range.cycles()) continue;
        const int n = filledColours(range, colours);
        // Only the remainder counts, since n steps bring the range back to its stored order.
        int shift = static_cast<int>(steps(range.rate(), elapsedNs) % n);
        // Backward turns a forward shift s into n - s: with 5 colours, 2 steps backward equal 3
        // forward.
        if (range.direction() == CycleDirection::kBackward) shift = (n - shift) % n;
        if (shift == 0) continue;
        // Forward: the entry of filled slot i shows what slot i - shift held in the stored palette.
        for (int i = 0; i < n; ++i) {
            // Example: n 4 and shift 1 make slot 0 show slot 3's stored colour and slot 1 show
            // slot 0's.
            const int from = i - shift < 0 ? i - shift + n : i - shift;
            shown.setColor(colours[i], stored.colorAt(colours[from]));
        }
    }
}

int64_t untilNextStep(const RangeSet& ranges, int64_t elapsedNs) {
    int64_t best = -1;
    for (int r = 0; r < RangeSet::kRanges; ++r) {
        const ColorRange& range = ranges.range(r);
        if (!range.cycles()) continue;
        // Period is nanoseconds per step: at rate 16384 it is 10^9 / 60, about 16.7 ms.
        const double period = double(ColorRange::kRatePerSixtySteps) * kSecond /
                              (double(range.rate()) * kStepsPerUnitRate);
        const int64_t next =
            static_cast<int64_t>(std::ceil(double(steps(range.rate(), elapsedNs) + 1) * period));
        // The wait is at least 1 ns, even when rounding puts the next step at or before now; with
        // no cycling range the result stays -1.
        const int64_t wait = std::max<int64_t>(1, next - elapsedNs);
        if (best < 0 || wait < best) best = wait;
    }
    return best;
}

bool movingEntries(const RangeSet& ranges, bool entries[256]) {
    std::fill(entries, entries + 256, false);
    bool any = false;
    for (int r = 0; r < RangeSet::kRanges; ++r) {
        const ColorRange& range = ranges.range(r);
        if (!range.cycles()) continue;
        for (int i = range.first(); i <= range.last(); ++i) {
            const int c = range.slot(i);
            // An entry moves when any cycling range holds it in a filled slot.
            if (c >= 0) entries[c] = any = true;
        }
    }
    return any;
}

} // namespace cycling
