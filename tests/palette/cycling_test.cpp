// Colour cycling: steps by rate and time, the rotated palette, the next step's time, and
// the ranges that files can carry.

#include "palette/ColorCycling.h"
#include "palette/ColorRange.h"
#include "palette/Palette.h"
#include "palette/RangeSet.h"

#include <gtest/gtest.h>

namespace {

// Elapsed times below count kSecond units to a second, so 10^9 units make one second.
constexpr int64_t kSecond = 1000000000;

// Entry i is (i, 255 - i, i / 2) in 8 bits.
Palette rampPalette() {
    // Every entry has a different red value, so any shown entry can be traced back to the stored
    // entry it came from. Components are 16-bit, with the 8-bit value in the high byte.
    Palette p(256);
    for (int i = 0; i < 256; ++i) p.setColor(i, Color(i * 256, (255 - i) * 256, i / 2 * 256));
    return p;
}

// The cases fit steps = floor(rate × 60 × elapsed / (16384 × kSecond)). 8192 gives 30 a second.
// 2730 over a day gives 2730 × 60 × 86400 / 16384 = 863789.06, so 863789. A zero rate or a
// negative time gives no steps.
TEST(Cycling, StepsFollowRateAndTime) {
    struct Case {
        int rate;
        int64_t elapsed;
        int64_t steps;
    } cases[] = {
        {16384, kSecond, 60},
        {8192, kSecond, 30},
        {8192, kSecond / 30 - 1, 0},
        {8192, kSecond / 30 + 1, 1},
        {273, kSecond, 0},
        {273, 2 * kSecond, 1}, // 273 is just under 1 a second
        {0, 100 * kSecond, 0},
        {16384, -5, 0},
        {16384, 36000 * kSecond, 2160000}, // ten hours: no overflow
        {2730, 24 * 3600 * kSecond, 863789},
    };
    for (const Case& c : cases) {
        // Names the failing case's rate and time in gtest's output.
        SCOPED_TRACE(testing::Message() << c.rate << " at " << c.elapsed);
        EXPECT_EQ(cycling::steps(c.rate, c.elapsed), c.steps);
    }
}

// Eight colours 40..47 in slots 3..10 at 30 steps a second: after one second 30 steps, which
// is 6 places round the range.
TEST(Cycling, ComposeRotatesOnlyTheRangeAndLeavesTheStoredPalette) {
    const Palette stored = rampPalette();
    // Kept to show that compose writes only to its output palette.
    const Palette before = stored;
    RangeSet ranges;
    // range returns a reference into the set, so the settings below are what compose later reads.
    ColorRange& r = ranges.range(4);
    r.set_run(3, 40, 47);
    // 30 steps a second, so one second gives 30 steps, and 30 mod 8 = 6 places.
    r.setRate(8192);
    Palette shown;

    r.setDirection(CycleDirection::kForward);
    cycling::compose(stored, ranges, kSecond, shown);
    // Forward, each colour moves six entries up: entry 40 shows stored entry 42, since (0 - 6 + 8)
    // % 8 = 2.
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(shown.colorAt(40 + i), stored.colorAt(40 + (i - 6 + 8) % 8)) << i;
    for (int i : {0, 39, 48, 255}) EXPECT_EQ(shown.colorAt(i), stored.colorAt(i));
    EXPECT_EQ(stored, before);

    r.setDirection(CycleDirection::kBackward);
    cycling::compose(stored, ranges, kSecond, shown);
    // Backward, the shift runs the other way: entry 40 shows stored entry 46.
    for (int i = 0; i < 8; ++i) EXPECT_EQ(shown.colorAt(40 + i), stored.colorAt(40 + (i + 6) % 8));

    // A whole number of turns, no direction, no rate: the stored palette.
    r.setDirection(CycleDirection::kForward);
    // Eight steps is one full turn of eight colours. The + 1 is needed because 8 × kSecond / 30
    // truncates to 266666666, which gives only 7 steps.
    cycling::compose(stored, ranges, 8 * kSecond / 30 + 1, shown);
    EXPECT_EQ(shown, stored);
    r.setDirection(CycleDirection::kOff);
    cycling::compose(stored, ranges, kSecond, shown);
    EXPECT_EQ(shown, stored);
    r.setDirection(CycleDirection::kForward);
    r.setRate(0);
    cycling::compose(stored, ranges, kSecond, shown);
    EXPECT_EQ(shown, stored);
}

// Filled slots count in slot order, whatever the gaps and the colours' order.
TEST(Cycling, RotationRunsOverTheFilledSlotsInSlotOrder) {
    const Palette stored = rampPalette();
    RangeSet ranges;
    // Filled slots 0, 5 and 200 hold entries 9, 2 and 7. One step forward puts each slot's colour
    // into the next filled slot's entry, and the last wraps to the first.
    ColorRange& r = ranges.range(0);
    r.setSlot(0, 9);
    r.setSlot(5, 2);
    r.setSlot(200, 7);
    r.setRate(16384);
    r.setDirection(CycleDirection::kForward);
    Palette shown;
    // kSecond / 60 alone truncates to 16666666, which is 0.99999996 of a step at 60 a second.
    cycling::compose(stored, ranges, kSecond / 60 + 1, shown); // one step
    EXPECT_EQ(shown.colorAt(2), stored.colorAt(9));
    EXPECT_EQ(shown.colorAt(7), stored.colorAt(2));
    EXPECT_EQ(shown.colorAt(9), stored.colorAt(7));
}

TEST(Cycling, NextStepAndMovingEntries) {
    RangeSet ranges;
    bool moving[256];
    // With no cycling range there is no next step, signalled by -1, and no moving entry.
    EXPECT_EQ(cycling::untilNextStep(ranges, 0), -1);
    EXPECT_FALSE(cycling::movingEntries(ranges, moving));

    ranges.range(1).set_run(0, 10, 12);
    ranges.range(1).setRate(8192); // a step every 1/30 s
    ranges.range(1).setDirection(CycleDirection::kBackward);
    ranges.range(2).set_run(0, 20, 20); // one colour never moves
    ranges.range(2).setRate(16384);
    ranges.range(2).setDirection(CycleDirection::kForward);
    // 33333334 is the first time at which the 30-a-second range has made a step. The 60-a-second
    // range would give a shorter wait, so its single colour is left out.
    EXPECT_EQ(cycling::untilNextStep(ranges, 0), kSecond / 30 + 1);
    // From one step to two at 30 a second: 66666667 - 33333334 = 33333333.
    EXPECT_EQ(cycling::untilNextStep(ranges, kSecond / 30 + 1), kSecond / 30);
    const int64_t wait = cycling::untilNextStep(ranges, kSecond + 10);
    EXPECT_GT(wait, 0);
    // The wait lands exactly on the next step; one unit sooner, the count is unchanged.
    EXPECT_EQ(cycling::steps(8192, kSecond + 10 + wait), cycling::steps(8192, kSecond + 10) + 1);
    EXPECT_EQ(cycling::steps(8192, kSecond + 9 + wait), cycling::steps(8192, kSecond + 10));

    ASSERT_TRUE(cycling::movingEntries(ranges, moving));
    // Entry 20 lies in a cycling range but has nothing to rotate with, so only 10..12 are marked.
    for (int i = 0; i < 256; ++i) EXPECT_EQ(moving[i], i >= 10 && i <= 12) << i;
}

TEST(ColorRangeCycling, RateIsClampedAndClearKeepsTheCyclingSettings) {
    ColorRange r;
    r.setRate(-3);
    // setRate clamps to 0..kMaxRate.
    EXPECT_EQ(r.rate(), 0);
    r.setRate(40000);
    EXPECT_EQ(r.rate(), ColorRange::kMaxRate);
    r.setDirection(CycleDirection::kBackward);
    r.set_run(0, 1, 5);
    EXPECT_TRUE(r.cycles());
    // clear empties the slots, so the range stops cycling, but its rate and direction survive.
    r.clear();
    EXPECT_FALSE(r.cycles());
    EXPECT_EQ(r.rate(), ColorRange::kMaxRate);
    EXPECT_EQ(r.direction(), CycleDirection::kBackward);
}

TEST(ColorRangeCycling, ContiguousRunIsOneUnbrokenAscendingRun) {
    struct Case {
        const char* what;
        std::vector<std::pair<int, int>> slots; // slot, colour
        bool run;
        int low, high;
    } cases[] = {
        {"run from slot 0", {{0, 32}, {1, 33}, {2, 34}}, true, 32, 34},
        {"run further on", {{100, 7}, {101, 8}}, true, 7, 8},
        {"one colour", {{5, 200}}, true, 200, 200},
        {"empty", {}, false, 0, 0},
        {"gap between slots", {{0, 1}, {2, 2}}, false, 0, 0},
        {"colours skip", {{0, 1}, {1, 3}}, false, 0, 0},
        {"descending", {{0, 5}, {1, 4}}, false, 0, 0},
        {"repeated colour", {{0, 5}, {1, 5}}, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ColorRange r;
        for (auto [slot, colour] : c.slots) r.setSlot(slot, colour);
        // -1 marks bounds not yet written; they are compared only when a run is expected.
        int low = -1, high = -1;
        EXPECT_EQ(r.contiguousRun(low, high), c.run);
        if (c.run) {
            EXPECT_EQ(low, c.low);
            EXPECT_EQ(high, c.high);
        }
    }
    // Emptying a slot leaves the bounds wide; the run is what is filled.
    ColorRange r;
    // Slots 0..9 hold colours 10..19. Emptying slot 9 leaves 10..18 in slots 0..8, which is still
    // a run.
    r.set_run(0, 10, 19);
    r.setSlot(9, -1);
    int low, high;
    EXPECT_TRUE(r.contiguousRun(low, high));
    EXPECT_EQ(high, 18);
}

} // namespace
