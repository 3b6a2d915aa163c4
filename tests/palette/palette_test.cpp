/*
 * Checks the colour and palette primitives: Color's brightness, palettes built from packed bytes,
 * deep copies, and per-entry edits that ignore out-of-range indices. It also covers linear spreads
 * between two entries, nearest-colour search with its tie and coarse-distance rules, and the
 * built-in default palette. Components are 16-bit throughout, and an 8-bit value sits in the high
 * byte. Each test builds its own palette, so no state passes between tests.
 */
#include "palette/Color.h"
#include "palette/DefaultPalette.h"
#include "palette/Palette.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

// Shifts each 8-bit value into the high byte, so 255 becomes 65280, not 65535.
Color rgb8(int r, int g, int b) {
    return Color(static_cast<uint16_t>(r << 8), static_cast<uint16_t>(g << 8),
                 static_cast<uint16_t>(b << 8));
}

TEST(Color, DefaultIsBlackAndBrightnessIsVectorLength) {
    EXPECT_EQ(Color(), Color(0, 0, 0));
    EXPECT_EQ(Color().brightness(), 0);
    // Brightness is the truncated length sqrt(r² + g² + b²): 65535 × sqrt(3) = 113509.45 gives
    // 113509.
    EXPECT_EQ(Color(65535, 65535, 65535).brightness(), 113509);
    EXPECT_EQ(rgb8(255, 255, 255).brightness(), 113068); // 65280 * sqrt(3) = 113068.28
    EXPECT_EQ(Color(3, 4, 0).brightness(), 5);
    EXPECT_EQ(Color(1, 1, 1).brightness(), 1); // truncated, not rounded
}

TEST(Palette, FromBytesScalesByBitsPerGun) {
    // Three bytes per entry. With 8 bits a gun each byte is scaled by 256 (1 → 256); with 6 bits
    // it is scaled by 1024 (63 → 64512).
    const uint8_t bytes[] = {1, 2, 3, 63, 0, 255};
    Palette eight(bytes, 2, 8);
    ASSERT_EQ(eight.count(), 2);
    EXPECT_EQ(eight.colorAt(0), Color(256, 512, 768));
    EXPECT_EQ(eight.colorAt(1), Color(63 * 256, 0, 65280));
    Palette six(bytes, 2, 6);
    EXPECT_EQ(six.colorAt(0), Color(1024, 2048, 3072));
    EXPECT_EQ(six.colorAt(1).red(), 63 * 1024);
}

TEST(Palette, CopiesAreDeep) {
    Palette a(4);
    a.setColor(1, Color(1, 2, 3));
    Palette b(a);
    Palette c(16);
    // Assignment replaces all sixteen entries with a's four, as the count check shows.
    c = a;
    a.setColor(1, Color(9, 9, 9));
    EXPECT_EQ(b.count(), 4);
    EXPECT_EQ(c.count(), 4);
    EXPECT_EQ(b.colorAt(1), Color(1, 2, 3));
    EXPECT_EQ(c.colorAt(1), Color(1, 2, 3));
}

TEST(Palette, EntryOperations) {
    Palette p(8);
    p.setColor(2, Color(10, 20, 30));
    p.setColor(5, Color(40, 50, 60));
    // The source comes first: entry 7 takes entry 2's colour.
    p.copyEntry(2, 7);
    EXPECT_EQ(p.colorAt(7), Color(10, 20, 30));
    p.swapEntries(2, 5);
    EXPECT_EQ(p.colorAt(2), Color(40, 50, 60));
    EXPECT_EQ(p.colorAt(5), Color(10, 20, 30));
}

TEST(Palette, IndicesOutsideTheEntriesAreIgnored) {
    Palette p(4);
    p.setColor(1, Color(1, 1, 1));
    Palette before = p;
    p.setColor(-1, Color(5, 5, 5));
    p.setColor(4, Color(5, 5, 5));
    p.copyEntry(1, 4);
    p.copyEntry(-3, 1);
    p.swapEntries(1, 99);
    p.spread(-1, 3);
    // Index 4 is one past the last entry, so this spread is dropped as a whole and entries 0..3
    // stay unchanged.
    p.spread(0, 4);
    EXPECT_EQ(p, before);
    // Reading past either end gives black rather than failing.
    EXPECT_EQ(p.colorAt(4), Color());
    EXPECT_EQ(p.colorAt(-1), Color());
}

TEST(Palette, SpreadBlendsTheEntriesBetweenWithTruncation) {
    // Both argument orders must give the same result.
    for (auto [a, b] : {std::pair{10, 13}, std::pair{13, 10}}) {
        Palette p(256);
        p.setColor(13, Color(1024, 0, 65535));
        // Entries between the ends are overwritten by the blend, so this value is lost.
        p.setColor(12, Color(7, 7, 7));
        p.spread(a, b);
        EXPECT_EQ(p.colorAt(10), Color());
        // A third of the way gives 1024 / 3 = 341.3 and 65535 / 3 = 21845. Two thirds gives 682.7,
        // truncated to 682.
        EXPECT_EQ(p.colorAt(11), Color(341, 0, 21845));
        EXPECT_EQ(p.colorAt(12), Color(682, 0, 43690));
        EXPECT_EQ(p.colorAt(13), Color(1024, 0, 65535));
        EXPECT_EQ(p.colorAt(14), Color());
    }
}

TEST(Palette, SpreadOfAdjacentOrEqualEntriesChangesNothing) {
    Palette p = defaultPalette();
    const Palette before = p;
    p.spread(40, 41);
    p.spread(41, 40);
    p.spread(40, 40);
    EXPECT_EQ(p, before);
}

TEST(Palette, SpreadAcrossTheWholePalette) {
    Palette p(256);
    p.setColor(255, Color(65535, 65535, 65535));
    // Steps of 65535 / 255 = 257 are exact, so entry i has red i × 257.
    p.spread(0, 255);
    for (int i = 0; i < 256; i++) EXPECT_EQ(p.colorAt(i).red(), i * 257) << i;
}

TEST(Palette, NearestPrefersTheLowerIndexOnTies) {
    Palette p(8);
    p.setColor(3, Color(5000, 6000, 7000));
    p.setColor(6, Color(5000, 6000, 7000));
    // Entries 3 and 6 are equal, and the lower index wins.
    EXPECT_EQ(p.nearest(Color(5000, 6000, 7000)), 3);
    // Entries 0, 1, 2, 4, 5 and 7 are black: black itself picks 0.
    EXPECT_EQ(p.nearest(Color()), 0);
    // An empty palette has no nearest entry, signalled by -1.
    EXPECT_EQ(Palette(0).nearest(Color()), -1);
}

TEST(Palette, NearestUsesTheCoarseDistance) {
    // Differences below 8 in a component count as 0, so entry 0 (off by 7) ties with the
    // exact entry 1 and wins.
    Palette p(2);
    p.setColor(0, Color(1000, 1000, 1007));
    p.setColor(1, Color(1000, 1000, 1000));
    EXPECT_EQ(p.nearest(Color(1000, 1000, 1000)), 0);
    // Off by 8 gives a distance of 1: the exact entry wins.
    p.setColor(0, Color(1000, 1000, 1008));
    EXPECT_EQ(p.nearest(Color(1000, 1000, 1000)), 1);
    // Extreme components stay within range.
    p.setColor(0, Color(65535, 65535, 65535));
    p.setColor(1, Color(0, 0, 1));
    EXPECT_EQ(p.nearest(Color(0, 0, 0)), 1);
    // Entry 0 differs only by 535 in blue, while entry 1 differs by about 65535 in each component.
    EXPECT_EQ(p.nearest(Color(65535, 65535, 65000)), 0);
}

TEST(DefaultPalette, RampsAndInterfaceColours) {
    Palette p = defaultPalette();
    ASSERT_EQ(p.count(), 256);
    struct Case {
        int index, r, g, b;
    };
    for (Case c :
         {Case{0, 0, 0, 0}, Case{31, 0xdd, 0xdd, 0xdd}, Case{32, 0x16, 0x00, 0x13},
          Case{63, 0xff, 0x54, 0x45}, Case{95, 0xc3, 0xff, 0xed}, Case{127, 0xde, 0xff, 0xff},
          Case{128, 0x1b, 0x18, 0x00}, Case{191, 0xa3, 0xaa, 0xff}, Case{223, 0xff, 0xcb, 0xaf},
          Case{249, 0xf7, 0x72, 0x00}, Case{250, 141, 141, 141}, Case{251, 0, 0, 0},
          Case{252, 255, 255, 255}, Case{253, 99, 99, 99}, Case{254, 74, 91, 207},
          Case{255, 207, 60, 60}}) {
        // Spot-checks selected entries against their expected 8-bit values.
        EXPECT_EQ(p.colorAt(c.index), rgb8(c.r, c.g, c.b)) << c.index;
    }
    // Every component is an 8-bit value shifted left by 8.
    for (int i = 0; i < 256; i++) {
        Color c = p.colorAt(i);
        EXPECT_EQ((c.red() | c.green() | c.blue()) & 0xff, 0) << i;
    }
}

} // namespace
