/*
 * Checks ColorRange, whose 512 slots each hold a colour 0..255 or -1 for empty, between first and
 * last bounds, with scans that step through filled slots to neighbouring colours, find slots and
 * positions, and pick the middle or the closest brightness; set_run, flip and clear rewrite the
 * slots in bulk. RangeSet holds 16 ranges, keeps one current, and writes its address into the
 * pointer handed over by its owner. rangeOf builds ranges from consecutive slots.
 */
#include "palette/ColorRange.h"
#include "palette/Palette.h"
#include "palette/RangeSet.h"

#include <gtest/gtest.h>

#include <climits>
#include <initializer_list>

namespace {

// A range with the given colours in consecutive slots from slot start.
ColorRange rangeOf(int start, std::initializer_list<int> colours) {
    ColorRange r;
    int s = start;
    for (int c : colours) r.setSlot(s++, c);
    return r;
}

TEST(ColorRange, StartsEmpty) {
    ColorRange r;
    // An empty range keeps inverted bounds, first 511 and last 0, so the first setSlot narrows
    // both onto its slot; queries on it give -1 or the colour asked about.
    EXPECT_EQ(r.first(), 511);
    EXPECT_EQ(r.last(), 0);
    for (int i = 0; i < 512; i++) ASSERT_EQ(r.slot(i), -1);
    EXPECT_EQ(r.find(0), -1);
    EXPECT_EQ(r.find(-1), -1);
    EXPECT_EQ(r.next(7), 7);
    EXPECT_EQ(r.previousWrapped(7), 7);
    EXPECT_EQ(r.middle(1, 2), 1);
    EXPECT_EQ(r.position(7), -1);
    EXPECT_EQ(r.atPosition(0), -1);
    EXPECT_EQ(r.closestBrightness(Palette(256), 0), -1);
}

TEST(ColorRange, SetSlotWidensBoundsEvenWhenEmptying) {
    ColorRange r;
    r.setSlot(100, 5);
    EXPECT_EQ(r.first(), 100);
    EXPECT_EQ(r.last(), 100);
    // Even clearing a slot widens the bounds to include it; only recomputeBounds shrinks them to
    // the filled slots, or back to 511 and 0 when none is filled.
    r.setSlot(300, -1);
    EXPECT_EQ(r.first(), 100);
    EXPECT_EQ(r.last(), 300);
    r.recomputeBounds();
    EXPECT_EQ(r.first(), 100);
    EXPECT_EQ(r.last(), 100);
    r.setSlot(100, -1);
    r.recomputeBounds();
    EXPECT_EQ(r.first(), 511);
    EXPECT_EQ(r.last(), 0);
}

TEST(ColorRange, SlotsOutsideTheRangeAndBadColoursAreRefused) {
    ColorRange r;
    // Slots outside 0..511 are ignored altogether, and colour 256 leaves slot 3 empty.
    r.setSlot(-1, 5);
    r.setSlot(512, 5);
    EXPECT_EQ(r, ColorRange());
    EXPECT_EQ(r.slot(-1), -1);
    EXPECT_EQ(r.slot(512), -1);
    r.setSlot(3, 256);
    EXPECT_EQ(r.slot(3), -1);
}

TEST(ColorRange, EmptySlotsInsideTheBoundsAreSkipped) {
    ColorRange r = rangeOf(10, {1, 2, 3});
    r.setSlot(50, 9);
    r.setSlot(50, -1); // leaves last at 50
    EXPECT_EQ(r.find(3), 12);
    // next stops at colour 3 in slot 12, the last filled slot, though the bound reaches 50;
    // nextWrapped goes round to colour 1.
    EXPECT_EQ(r.next(3), 3);
    EXPECT_EQ(r.nextWrapped(3), 1);
}

TEST(ColorRange, NeighbourScansAtTheEdges) {
    // Gaps between filled slots are skipped.
    ColorRange r;
    r.setSlot(5, 40);
    r.setSlot(8, 41);
    r.setSlot(9, 42);
    r.setSlot(20, 43);
    struct Case {
        int k, next, previous, nextWrapped, previousWrapped;
    };
    // At the ends next and previous return the colour itself while the wrapped scans go round; a
    // colour not in the range (99) comes back unchanged from each scan.
    for (Case c : {Case{40, 41, 40, 41, 43}, Case{41, 42, 40, 42, 40}, Case{43, 43, 42, 40, 42},
                   Case{99, 99, 99, 99, 99}}) {
        EXPECT_EQ(r.next(c.k), c.next) << c.k;
        EXPECT_EQ(r.previous(c.k), c.previous) << c.k;
        EXPECT_EQ(r.nextWrapped(c.k), c.nextWrapped) << c.k;
        EXPECT_EQ(r.previousWrapped(c.k), c.previousWrapped) << c.k;
    }
    // A single colour wraps onto itself.
    ColorRange one = rangeOf(0, {7});
    EXPECT_EQ(one.nextWrapped(7), 7);
    EXPECT_EQ(one.previousWrapped(7), 7);
}

TEST(ColorRange, ScansUseTheFirstSlotOfARepeatedColour) {
    // Colour 1 fills slots 0 and 2, and scans start from slot 0: next gives 2 from slot 1,
    // previousWrapped goes round to 3.
    ColorRange r = rangeOf(0, {1, 2, 1, 3});
    EXPECT_EQ(r.find(1), 0);
    EXPECT_EQ(r.next(1), 2);
    EXPECT_EQ(r.previousWrapped(1), 3);
    EXPECT_EQ(r.position(1), 0);
    EXPECT_EQ(r.position(3), 3);
}

TEST(ColorRange, Middle) {
    ColorRange r = rangeOf(0, {10, 11, 12, 13, 14});
    // Both colours become slots, and the colour at the middle slot is returned in either argument
    // order; if a colour is missing the first argument comes back, and an empty middle slot gives
    // -1.
    EXPECT_EQ(r.middle(10, 14), 12);
    EXPECT_EQ(r.middle(14, 10), 12);
    EXPECT_EQ(r.middle(10, 13), 11); // (0 + 3) div 2
    EXPECT_EQ(r.middle(10, 99), 10);
    EXPECT_EQ(r.middle(99, 10), 99);
    r.setSlot(2, -1);
    EXPECT_EQ(r.middle(10, 14), -1);
}

TEST(ColorRange, PositionAndAtPositionCountFilledSlots) {
    ColorRange r;
    r.setSlot(3, 50);
    r.setSlot(10, 60);
    r.setSlot(11, 70);
    // Positions count filled slots only, so slot 10 is position 1.
    EXPECT_EQ(r.position(50), 0);
    EXPECT_EQ(r.position(60), 1);
    EXPECT_EQ(r.position(70), 2);
    EXPECT_EQ(r.position(80), -1);
    // Positions below 0 clamp to the first filled colour and positions past the end to the last,
    // even at INT_MIN and INT_MAX.
    EXPECT_EQ(r.atPosition(INT_MIN), 50);
    EXPECT_EQ(r.atPosition(-1), 50);
    EXPECT_EQ(r.atPosition(0), 50);
    EXPECT_EQ(r.atPosition(1), 60);
    EXPECT_EQ(r.atPosition(2), 70);
    EXPECT_EQ(r.atPosition(3), 70);
    EXPECT_EQ(r.atPosition(INT_MAX), 70);
}

TEST(ColorRange, ClosestBrightness) {
    Palette p(256);
    // Colours differing only in red, so brightness follows red; 2 and 4 share a colour, and 2 wins
    // because its slot comes first.
    p.setColor(1, Color(100, 0, 0));
    p.setColor(2, Color(200, 0, 0));
    p.setColor(3, Color(300, 0, 0));
    p.setColor(4, Color(200, 0, 0));
    ColorRange r = rangeOf(0, {3, 2, 4, 1});
    EXPECT_EQ(r.closestBrightness(p, 210), 2); // 4 is as close, but not closer
    EXPECT_EQ(r.closestBrightness(p, 0), 1);
    EXPECT_EQ(r.closestBrightness(p, 1000000), 3);
    EXPECT_EQ(r.closestBrightness(p, INT_MAX), 3);
}

TEST(ColorRange, SetRun) {
    ColorRange r;
    // The colours 20 and 10 give the ascending run 10..20 across slots 100..110; the order of the
    // two colour arguments does not change it.
    r.set_run(100, 20, 10);
    EXPECT_EQ(r.first(), 100);
    EXPECT_EQ(r.last(), 110);
    for (int i = 0; i <= 10; i++) EXPECT_EQ(r.slot(100 + i), 10 + i);
    EXPECT_EQ(r.slot(111), -1);
}

TEST(ColorRange, SetRunStopsAtTheLastSlot) {
    ColorRange r;
    // Slots 505..511 take colours 10..16 and the rest of the run is dropped, so 16 is now the last
    // colour.
    r.set_run(505, 10, 20);
    for (int i = 0; i < 7; i++) EXPECT_EQ(r.slot(505 + i), 10 + i);
    EXPECT_EQ(r.first(), 505);
    EXPECT_EQ(r.last(), 511);
    EXPECT_EQ(r.next(16), 16);
    EXPECT_EQ(r.nextWrapped(16), 10);
    // Runs that start outside the slots write only what lies inside.
    ColorRange s;
    // Slots -3..2 would take 0..5; only slots 0..2 are written, with 3, 4 and 5.
    s.set_run(-3, 0, 5);
    EXPECT_EQ(s.first(), 0);
    EXPECT_EQ(s.last(), 2);
    EXPECT_EQ(s.slot(0), 3);
    ColorRange t;
    t.set_run(600, 0, 5);
    // Slots beyond 511, including INT_MAX, write nothing and leave the range equal to an empty
    // one.
    t.set_run(INT_MAX, INT_MIN, INT_MAX);
    EXPECT_EQ(t, ColorRange());
    // Bounds widen to cover every slot, yet each computed colour is negative and slot 511 stays
    // empty.
    t.set_run(0, INT_MIN, INT_MAX); // colours outside 0..255 leave slots empty
    EXPECT_EQ(t.first(), 0);
    EXPECT_EQ(t.last(), 511);
    EXPECT_EQ(t.slot(511), -1);
}

TEST(ColorRange, FlipMirrorsTheSlots) {
    ColorRange r;
    r.set_run(0, 100, 109);
    // Slot i moves to 511 - i and the bounds are mirrored with it; a second flip restores the run.
    r.flip();
    for (int i = 0; i < 10; i++) EXPECT_EQ(r.slot(511 - i), 100 + i);
    EXPECT_EQ(r.slot(501), -1);
    EXPECT_EQ(r.first(), 502);
    EXPECT_EQ(r.last(), 511);
    r.flip();
    EXPECT_EQ(r.first(), 0);
    EXPECT_EQ(r.last(), 9);
    EXPECT_EQ(r.slot(0), 100);
}

TEST(ColorRange, ClearEmptiesEverything) {
    ColorRange r;
    r.set_run(0, 0, 255);
    r.clear();
    EXPECT_EQ(r, ColorRange());
}

TEST(RangeSet, TellsTheOwnerItsCurrentRange) {
    ColorRange* current = nullptr;
    RangeSet set(&current);
    // Construction makes range 0 current and writes its address into the owner's pointer.
    EXPECT_EQ(set.currentNumber(), 0);
    EXPECT_EQ(current, &set.range(0));
    for (int i = 0; i < 16; i++) EXPECT_EQ(set.range(i), ColorRange());

    set.select(5);
    EXPECT_EQ(current, &set.range(5));
    struct Case {
        int asked, got;
    };
    // Numbers are clamped into 0..15, and the owner's pointer follows each selection.
    for (Case c : {Case{16, 15}, Case{-1, 0}, Case{INT_MAX, 15}, Case{INT_MIN, 0}, Case{9, 9}}) {
        set.select(c.asked);
        EXPECT_EQ(set.currentNumber(), c.got) << c.asked;
        EXPECT_EQ(current, &set.range(c.got)) << c.asked;
    }

    current = nullptr;
    // attach writes the current range's address into the owner's pointer again.
    set.attach();
    EXPECT_EQ(current, &set.range(9));
    EXPECT_EQ(&set.current(), &set.range(9));
}

TEST(RangeSet, WorksWithoutOwner) {
    // Without an owner, select and attach still work and keep the selection.
    RangeSet set;
    set.select(3);
    set.attach();
    EXPECT_EQ(set.currentNumber(), 3);
}

} // namespace
