// The text tool's fonts and text object, and the fonts shipped in assets/fonts.

#include <gtest/gtest.h>

#include "FontTestSupport.h"

#include "base/DrawArea.h"
#include "gui/font/TextToolFont.h"
#include "gui/font/TextToolText.h"
#include "tools/bdf2fnt/TextToolFonts.h"

#include <fstream>
#include <iterator>

namespace {

// Height 3: 'x' 2 wide with colour values, 'y' 1 wide, code 2 width 0.
std::vector<uint8_t> colourFontImage() {
    // Unset codes keep a default GlyphBitmap, which is how code 2 ends up 0 wide.
    std::vector<GlyphBitmap> glyphs(fontfile::kGlyphCount);
    // Pixels run row by row, 2 wide and 3 high, so 'x' holds the rows {7, 0}, {0, 8} and {9, 9}
    // that the pixel cases below read back.
    glyphs['x'] = GlyphBitmap{2, {7, 0, 0, 8, 9, 9}};
    glyphs['y'] = GlyphBitmap{1, {4, 4, 4}};
    return FontSheet::pack(3, glyphs).encode();
}

// The state a new font has, and that a failed load must bring back.
void expectEmpty(const TextToolFont& font, const char* name) {
    EXPECT_EQ(font.height(), 0) << name;
    // ASSERT stops at the first wrong code instead of reporting up to 256 failures.
    for (int code = 0; code < 256; ++code) ASSERT_EQ(font.glyphWidth(code), 0) << name;
    EXPECT_EQ(font.pixel('x', 0, 0), -1) << name;
}

TEST(TextToolFont, StartsEmpty) {
    TextToolFont font;
    expectEmpty(font, "new");
}

TEST(TextToolFont, LoadsAndReadsPixels) {
    TextToolFont font;
    ASSERT_TRUE(font.load(writeTemp("colour.fnt", colourFontImage()).c_str()));
    EXPECT_EQ(font.height(), 3);
    EXPECT_EQ(font.glyphWidth('x'), 2);
    EXPECT_EQ(font.glyphWidth(2), 0);
    struct Case {
        int code, x, y, value;
    };
    // Besides the in-glyph reads, these cases give -1 for negative coordinates, for x past a
    // glyph's own width ('y' is 1 wide), for y at the height, for the 0-wide code 2, and for codes
    // outside 0..255.
    const Case cases[] = {
        {'x', 0, 0, 7},   {'x', 1, 1, 8},   {'x', 1, 2, 9},  {'y', 0, 2, 4},
        {'x', -1, 0, -1}, {'x', 0, -1, -1}, {'x', 2, 0, -1}, {'x', 0, 3, -1},
        {'y', 1, 0, -1},  {2, 0, 0, -1},    {-1, 0, 0, -1},  {256, 0, 0, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(font.pixel(c.code, c.x, c.y), c.value) << c.code << " " << c.x << "," << c.y;
    EXPECT_EQ(font.glyphWidth(-1), 0);
    EXPECT_EQ(font.glyphWidth(256), 0);
}

TEST(TextToolFont, LoadFailures) {
    std::vector<uint8_t> good = colourFontImage();
    // cut keeps the first n bytes; with overwrites one 32-bit field at a byte offset in a copy of
    // the good image.
    auto cut = [&](size_t n) { return std::vector<uint8_t>(good.begin(), good.begin() + n); };
    auto with = [&](size_t at, uint32_t value) {
        std::vector<uint8_t> v = good;
        fontfile::writeU32(v.data() + at, value);
        return v;
    };
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    // "glyph past the strip" rewrites the table entry of 'y', at 8 bytes per code, and the last
    // case puts a huge value in the field at offset 8.
    std::vector<Case> cases = {
        {"empty file", {}},
        {"three bytes of magic", {'F', 'O', 'N'}},
        {"wrong magic",
         [&] {
             auto v = good;
             v[0] = 'P';
             return v;
         }()},
        {"cut in the header", cut(10)},
        {"cut in the glyph table", cut(fontfile::kStripOffset - 3)},
        {"cut inside the strip", cut(good.size() - 1)},
        {"no strip at all", cut(fontfile::kStripOffset)},
        {"glyph past the strip", with(fontfile::kTableOffset + 'y' * 8, 3)},
        {"strip larger than any file", with(8, 0x7FFFFFFF)},
    };
    for (const Case& c : cases) {
        TextToolFont font;
        // Loading a good font first shows that a failed load also drops glyphs that were already
        // there.
        ASSERT_TRUE(font.load(writeTemp("good.fnt", good).c_str()));
        EXPECT_FALSE(font.load(writeTemp("bad.fnt", c.bytes).c_str())) << c.name;
        expectEmpty(font, c.name);

        TextToolText text;
        // Text is set so that a null render can only come from the missing font.
        text.setText("xy");
        // Reads the same bad.fnt that writeTemp just wrote.
        EXPECT_FALSE(text.loadFont(tempPath("bad.fnt").c_str())) << c.name;
        EXPECT_EQ(text.font(), nullptr) << c.name;
        EXPECT_EQ(text.render(), nullptr) << c.name;
    }
    TextToolFont font;
    EXPECT_FALSE(font.load(tempPath("does-not-exist.fnt").c_str()));
    // A null path fails like a missing file.
    EXPECT_FALSE(font.load(nullptr));
}

TEST(TextToolText, RendersGlyphValuesSideBySide) {
    TextToolText text;
    EXPECT_EQ(text.render(), nullptr) << "no font, no text";
    ASSERT_TRUE(text.loadFont(writeTemp("colour.fnt", colourFontImage()).c_str()));
    EXPECT_EQ(text.textWidth(), 0);
    EXPECT_EQ(text.render(), nullptr) << "no text";
    // Widths 1 + 0 + 2 give 3: the 0-wide code 2 adds no column.
    text.setText("y\x02x");
    EXPECT_EQ(text.textWidth(), 3);
    EXPECT_EQ(text.height(), 3);
    std::unique_ptr<DrawArea> area = text.render();
    ASSERT_NE(area, nullptr);
    ASSERT_EQ(area->Width(), 3);
    ASSERT_EQ(area->Height(), 3);
    // Column 0 is 'y' in pen 4, and columns 1 and 2 are the rows of 'x'.
    const int expected[3][3] = {{4, 7, 0}, {4, 0, 8}, {4, 9, 9}};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(area->getPixel(x, y), expected[y][x]) << x << "," << y;

    text.setText("\x02\x02");
    // Two 0-wide glyphs give a width of 0, and that renders nothing.
    EXPECT_EQ(text.render(), nullptr) << "only width-0 glyphs";
    text.setText(nullptr);
    EXPECT_EQ(text.text(), nullptr);
    EXPECT_EQ(text.textWidth(), 0);
    // A failed load leaves no font behind.
    text.setText("x");
    EXPECT_FALSE(text.loadFont(tempPath("missing.fnt").c_str()));
    EXPECT_EQ(text.height(), 0);
    EXPECT_EQ(text.render(), nullptr);
}

std::vector<uint8_t> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened reads as an empty vector, so the comparison below fails instead
    // of throwing.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The shipped fonts load in the text tool and are what mkfonts makes from the
// current built-in face (run mkfonts assets/fonts after changing the glyph art).
TEST(ShippedFonts, MatchTheGeneratorAndRender) {
    std::vector<ShippedFont> fonts = makeTextToolFonts();
    ASSERT_EQ(fonts.size(), 3u);
    const int heights[] = {16, 16, 24};
    for (size_t i = 0; i < fonts.size(); ++i) {
        std::string path = std::string(TESSIL_SOURCE_DIR) + "/assets/fonts/" + fonts[i].fileName;
        // Byte for byte against a fresh encode of the generator's sheet.
        EXPECT_EQ(readFile(path), fonts[i].sheet.encode()) << path << " is out of date";
        TextToolText text;
        ASSERT_TRUE(text.loadFont(path.c_str())) << path;
        EXPECT_EQ(text.height(), heights[i]);
        // The bytes above 7Fh draw glyphs from the upper half of the 256 codes as well.
        text.setText("Tessil \x82\x99 \xC9\xCD\xBB");
        std::unique_ptr<DrawArea> area = text.render();
        ASSERT_NE(area, nullptr);
        EXPECT_EQ(area->Height(), heights[i]);
        int ink = 0;
        for (int y = 0; y < area->Height(); ++y)
            for (int x = 0; x < area->Width(); ++x) ink += area->getPixel(x, y) == 1;
        // More than 100 pen-1 pixels is the test's bar for having drawn real glyphs.
        EXPECT_GT(ink, 100);
    }
}

} // namespace
