// The FONT format, the built-in GUI font and attaching fonts to handles.

#include <gtest/gtest.h>

#include "FontTestSupport.h"

#include "gui/font/BuiltinFont.h"
#include "gui/font/Font.h"
#include "gui/font/FontSheet.h"

#include <cstring>
#include <set>

namespace {

// Uses EXPECT rather than ASSERT because the helper returns a value, which gtest's ASSERT macros
// cannot do.
FontSheet builtinSheet() {
    const std::vector<uint8_t>& image = builtinFontImage();
    FontSheet sheet;
    EXPECT_TRUE(FontSheet::decode(image.data(), image.size(), sheet));
    return sheet;
}

TEST(BuiltinFont, ImageLayout) {
    const std::vector<uint8_t>& image = builtinFontImage();
    ASSERT_EQ(image.size(), 15520u);
    EXPECT_EQ(std::memcmp(image.data(), "FONT", 4), 0);
    // The u32 at offset 4 is the image size less the 8 bytes of magic and that field.
    EXPECT_EQ(fontfile::readU32(image.data() + 4), 15520u - 8);
    FontSheet sheet = builtinSheet();
    EXPECT_EQ(sheet.stripWidth, 1682u);
    EXPECT_EQ(sheet.height, 8u);
    uint32_t next = 0;
    // Each offset must equal the running sum of the widths before it. For example, if code 32 is 8
    // wide and codes 0..31 are empty, code 33 starts at 8.
    for (int code = 0; code < 256; ++code) {
        EXPECT_EQ(sheet.offsets[code], next) << "glyphs are packed in code order, code " << code;
        next += sheet.widths[code];
        // A width is zero exactly for the codes below 32.
        EXPECT_EQ(sheet.widths[code] == 0, code < 32) << code;
    }
    EXPECT_EQ(next, sheet.stripWidth);
    // Every strip pixel must be 0 or 1. ASSERT stops at the first bad byte instead of reporting
    // thousands.
    for (uint8_t v : sheet.strip) ASSERT_LE(v, 1);
}

TEST(BuiltinFont, WidthsOfTheNamedCharacters) {
    FontSheet sheet = builtinSheet();
    const std::pair<char, int> named[] = {{' ', 8}, {'!', 5}, {'.', 3}, {':', 3},
                                          {'I', 3}, {'i', 3}, {'l', 5}, {'m', 8},
                                          {'M', 8}, {'W', 8}, {'V', 9}, {'X', 9}};
    for (auto [c, w] : named) EXPECT_EQ(sheet.widths[static_cast<uint8_t>(c)], w) << c;
    for (char c = '0'; c <= '9'; ++c) EXPECT_EQ(sheet.widths[static_cast<uint8_t>(c)], 7u) << c;
    // Counts the 7-wide letters among the 52 upper and lower case letters; more than 26 must be 7
    // wide.
    int letters7 = 0, high8 = 0;
    for (char c = 'A'; c <= 'Z'; ++c) {
        letters7 += sheet.widths[static_cast<uint8_t>(c)] == 7;
        letters7 += sheet.widths[static_cast<uint8_t>(c - 'A' + 'a')] == 7;
    }
    for (int code = 128; code < 256; ++code) high8 += sheet.widths[code] == 8;
    EXPECT_GT(letters7, 52 / 2) << "most letters are 7 wide";
    EXPECT_GT(high8, 128 / 2) << "codes 128..255 are mostly 8 wide";
}

// Every printable code has ink and no two glyphs look the same, so a slip in
// the art (a glyph copied twice, an empty cell) shows here.
TEST(BuiltinFont, EveryGlyphIsDistinctAndInked) {
    FontSheet sheet = builtinSheet();
    // Glyphs are keyed by width and pixels, so a false second from insert means an earlier code
    // looks the same.
    std::set<std::pair<int, std::vector<uint8_t>>> seen;
    for (int code = 33; code < 256; ++code) {
        if (code == 0xFF) continue; // the no-break space
        GlyphBitmap g = sheet.glyph(code);
        bool ink = false;
        for (uint8_t v : g.pixels) ink = ink || v;
        EXPECT_TRUE(ink) << "code " << code;
        EXPECT_TRUE(seen.insert({g.width, g.pixels}).second) << "code " << code << " repeats";
    }
    for (int code : {0x20, 0xFF}) {
        GlyphBitmap g = sheet.glyph(code);
        for (uint8_t v : g.pixels) EXPECT_EQ(v, 0) << code;
    }
}

TEST(BuiltinFont, BoxDrawingJoinsAcrossCells) {
    FontSheet sheet = builtinSheet();
    // ─ reaches both edges on row 3, │ both edges on column 3, ═ on rows 2 and 4.
    GlyphBitmap h = sheet.glyph(0xC4), v = sheet.glyph(0xB3), d = sheet.glyph(0xCD);
    EXPECT_TRUE(h.at(0, 3) && h.at(7, 3));
    EXPECT_TRUE(v.at(3, 0) && v.at(3, 7));
    EXPECT_TRUE(d.at(0, 2) && d.at(7, 2) && d.at(0, 4) && d.at(7, 4));
}

// tinySheet's widths are 2 + 3 + 1, giving a strip width of 6. The strip is 6 * 4 bytes, and
// textWidth of "abc\x01" is 6 because code 1 adds 0.
TEST(FontSheet, EncodeDecodeRoundTrip) {
    FontSheet sheet = tinySheet();
    std::vector<uint8_t> image = sheet.encode();
    EXPECT_EQ(image.size(), fontfile::kStripOffset + 6u * 4);
    FontSheet back;
    ASSERT_TRUE(FontSheet::decode(image.data(), image.size(), back));
    EXPECT_EQ(back.stripWidth, 6u);
    EXPECT_EQ(back.widths, sheet.widths);
    EXPECT_EQ(back.offsets, sheet.offsets);
    EXPECT_EQ(back.strip, sheet.strip);
    EXPECT_EQ(back.textWidth("abc\x01"), 6);
}

TEST(FontSheet, DecodeRefusesBrokenImages) {
    std::vector<uint8_t> good = tinyFontImage();
    // Overwrites one u32 in a copy of the good image. Table entries take 8 bytes each, so 'b' * 8
    // reaches b's entry.
    auto with = [&](size_t at, uint32_t value) {
        std::vector<uint8_t> v = good;
        fontfile::writeU32(v.data() + at, value);
        return v;
    };
    struct Case {
        const char* name;
        std::vector<uint8_t> image;
    };
    std::vector<Case> cases = {
        {"empty", {}},
        {"wrong magic",
         [&] {
             auto v = good;
             v[3] = 'X';
             return v;
         }()},
        {"cut inside the table", std::vector<uint8_t>(good.begin(), good.begin() + 1000)},
        {"cut inside the strip", std::vector<uint8_t>(good.begin(), good.end() - 1)},
        {"glyph past the strip", with(fontfile::kTableOffset + 'b' * 8, 4)},
        {"huge height", with(12, 0xFFFFFFFF)},
        {"huge strip, no glyphs", with(8, 0x80000000)},
    };
    for (const Case& c : cases) {
        FontSheet out;
        EXPECT_FALSE(FontSheet::decode(c.image.data(), c.image.size(), out)) << c.name;
    }
    // Zero-width glyphs may point anywhere.
    std::vector<uint8_t> stray = with(fontfile::kTableOffset + 'z' * 8, 0xFFFFFFF0);
    FontSheet out;
    EXPECT_TRUE(FontSheet::decode(stray.data(), stray.size(), out));
}

TEST(FontAttach, ResultCodes) {
    const std::vector<uint8_t>& image = builtinFontImage();
    const long size = static_cast<long>(image.size());
    // The data starts "FONX", which differs from the "FONT" magic in its last byte.
    const uint8_t notFont[] = "FONX and more bytes";
    struct Case {
        const char* name;
        const uint8_t* image;
        long size;
        int result;
    };
    // A null image, size 0 and a negative size all give kFontNoImage; a wrong magic or an image
    // cut short gives kFontNotFont.
    const Case cases[] = {
        {"no image", nullptr, size, kFontNoImage},
        {"size 0", image.data(), 0, kFontNoImage},
        {"negative size", image.data(), -1, kFontNoImage},
        {"wrong magic", notFont, sizeof notFont, kFontNotFont},
        {"cut inside the strip", image.data(), size - 100, kFontNotFont},
        {"the built-in font", image.data(), size, kFontOk},
    };
    for (const Case& c : cases) {
        Font font;
        EXPECT_EQ(fontAttachEmbedded(&font, c.image, c.size), c.result) << c.name;
        if (c.result == kFontOk) {
            // Once attached, data points at the caller's image itself. fontRelease nulls the
            // pointer but leaves the embedded image in place.
            EXPECT_EQ(font.data, image.data()) << "the image is used in place";
            EXPECT_EQ(font.height, 8);
            EXPECT_EQ(font.glyphWidth('W'), 8);
            EXPECT_EQ(font.glyphWidth(5), 0);
            fontRelease(&font);
            EXPECT_EQ(font.data, nullptr);
            EXPECT_EQ(builtinFontImage().size(), 15520u) << "the embedded image is not freed";
        } else {
            EXPECT_EQ(font.data, nullptr) << c.name;
        }
    }
}

} // namespace
