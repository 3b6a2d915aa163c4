// The BDF converter, on a small BDF font written here.

#include <gtest/gtest.h>

#include "FontTestSupport.h"

#include "gui/font/TextToolFont.h"
#include "tools/bdf2fnt/BdfFont.h"
#include "tools/bdf2fnt/FontScale.h"

#include <sys/wait.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Ascent 5, descent 1. 'A' sits on the baseline, 'g' drops below it, é is
// Unicode U+00E9 (code page 850 82h), the euro sign has no code page 850
// code, '/' has ink right of its advance and 'j' left of its origin.
const char* kTinyBdf = R"(STARTFONT 2.1
COMMENT a 6-pixel test face
FONT -tessil-tiny-medium-r-normal--6-60-75-75-c-40-iso10646-1
SIZE 6 75 75
FONTBOUNDINGBOX 4 6 -1 -1
STARTPROPERTIES 4
FONT_ASCENT 5
FONT_DESCENT 1
CHARSET_REGISTRY "ISO10646"
CHARSET_ENCODING "1"
ENDPROPERTIES
CHARS 6
STARTCHAR A
ENCODING 65
SWIDTH 666 0
DWIDTH 4 0
BBX 3 5 0 0
BITMAP
40
A0
E0
A0
A0
ENDCHAR
STARTCHAR g
ENCODING 103
DWIDTH 4 0
BBX 3 4 0 -1
BITMAP
E0
A0
E0
20
ENDCHAR
STARTCHAR eacute
ENCODING 233
DWIDTH 4 0
BBX 3 3 0 0
BITMAP
20
E0
E0
ENDCHAR
STARTCHAR Euro
ENCODING 8364
DWIDTH 4 0
BBX 3 3 0 0
BITMAP
E0
C0
E0
ENDCHAR
STARTCHAR slash
ENCODING 47
DWIDTH 2 0
BBX 3 2 0 1
BITMAP
20
C0
ENDCHAR
STARTCHAR j
ENCODING 106
DWIDTH 2 0
BBX 2 2 -1 -1
BITMAP
40
80
ENDCHAR
ENDFONT
)";

// Draws a glyph as strings of '#' (any nonzero pixel) and '.' over the full sheet height, using
// the glyph's own width, for comparison with Rows literals.
std::vector<std::string> art(const FontSheet& sheet, int code) {
    GlyphBitmap g = sheet.glyph(code);
    std::vector<std::string> rows;
    for (uint32_t y = 0; y < sheet.height; ++y) {
        std::string row;
        for (int x = 0; x < g.width; ++x) row += g.at(x, y) ? '#' : '.';
        rows.push_back(row);
    }
    return rows;
}

using Rows = std::vector<std::string>;

// Height 6 is ascent 5 plus descent 1, so row 0 is the top of the ascent. 'g' has a BBX y of -1,
// which puts its last row on row 5, the descent row.
TEST(Bdf, ConvertsGlyphsOntoTheBaseline) {
    BdfConversion out;
    std::string error;
    ASSERT_TRUE(convertBdf(kTinyBdf, BdfOptions{}, out, error)) << error;
    EXPECT_EQ(out.sheet.height, 6u);
    EXPECT_EQ(out.glyphs, 5);
    EXPECT_EQ(out.skipped, 1) << "the euro sign";
    EXPECT_EQ(art(out.sheet, 'A'), (Rows{".#..", "#.#.", "###.", "#.#.", "#.#.", "...."}));
    EXPECT_EQ(art(out.sheet, 'g'), (Rows{"....", "....", "###.", "#.#.", "###.", "..#."}));
    EXPECT_EQ(art(out.sheet, 0x82), (Rows{"....", "....", "..#.", "###.", "###.", "...."}));
    EXPECT_EQ(art(out.sheet, '/'), (Rows{"...", "...", "..#", "##.", "...", "..."}))
        << "widened to hold ink past the advance";
    EXPECT_EQ(art(out.sheet, 'j'), (Rows{"..", "..", "..", "..", "#.", ".."}))
        << "ink left of the origin is cut";
    EXPECT_EQ(out.sheet.widths[' '], 0u) << "codes without a glyph";
    // The strip width sums A 4, g 4, é 4, '/' widened from 2 to 3 and 'j' 2, which makes 17.
    EXPECT_EQ(out.sheet.stripWidth, 4u + 4 + 4 + 3 + 2);
}

// ink 12 replaces the pixel value of every glyph; A's top ink pixel is at (1, 0).
TEST(Bdf, MappingsAndInk) {
    // Raw: encoding 233 is taken as code 233 (Ú in code page 850), 8364 is out of range.
    BdfConversion out;
    std::string error;
    BdfOptions raw;
    raw.mapping = BdfMapping::kRaw;
    raw.ink = 12;
    ASSERT_TRUE(convertBdf(kTinyBdf, raw, out, error)) << error;
    EXPECT_EQ(out.sheet.widths[233], 4u);
    EXPECT_EQ(out.sheet.widths[0x82], 0u);
    EXPECT_EQ(out.sheet.glyph('A').at(1, 0), 12);
    // Without a registry the encodings are taken raw.
    std::string noRegistry = kTinyBdf;
    // Erasing the registry line makes the default mapping act like kRaw, so encoding 233 lands on
    // code 233.
    noRegistry.erase(noRegistry.find("CHARSET_REGISTRY"),
                     std::string("CHARSET_REGISTRY \"ISO10646\"\n").size());
    ASSERT_TRUE(convertBdf(noRegistry, BdfOptions{}, out, error)) << error;
    EXPECT_EQ(out.sheet.widths[233], 4u);
}

// replaced() alters only the first occurrence of its pattern in a fresh copy, so each case breaks
// the font in one place.
TEST(Bdf, RefusesWhatItCannotRead) {
    std::string font = kTinyBdf;
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string s = font;
        s.replace(s.find(from), from.size(), to);
        return s;
    };
    struct Case {
        const char* name;
        std::string text;
        const char* message;
    };
    // Each case names a fragment that the error text must contain. "too many rows" declares 4 rows
    // where 5 follow.
    const Case cases[] = {
        {"not BDF", "hello\n", "STARTFONT"},
        {"no ENDFONT", font.substr(0, font.find("ENDFONT")), "ENDFONT"},
        {"bad hex", replaced("A0\nE0\nA0", "A0\nZZ\nA0"), "bad hex row"},
        {"too many rows", replaced("BBX 3 5 0 0", "BBX 3 4 0 0"), "more bitmap rows"},
        {"broken BBX", replaced("BBX 3 5 0 0", "BBX 3 five"), "BBX"},
        {"huge BBX", replaced("BBX 3 5 0 0", "BBX 3 99999 0 0"), "out of range"},
        {"no ENDCHAR", replaced("ENDCHAR\nSTARTCHAR g", "STARTCHAR g"), "ENDCHAR"},
        {"no height", replaced("FONT_ASCENT 5\nFONT_DESCENT 1", "FONT_ASCENT 0\nFONT_DESCENT 0"),
         "height"},
    };
    for (const Case& c : cases) {
        BdfConversion out;
        std::string error;
        EXPECT_FALSE(convertBdf(c.text, BdfOptions{}, out, error)) << c.name;
        // Checks the message as well as the failure, so a font refused for the wrong reason still
        // fails the test.
        EXPECT_NE(error.find(c.message), std::string::npos) << c.name << ": " << error;
    }
}

// The program end to end: the written FONT file loads in the text tool.
TEST(Bdf, CommandLine) {
    std::string bdf =
        writeTemp("tiny.bdf", std::vector<uint8_t>(kTinyBdf, kTinyBdf + std::strlen(kTinyBdf)));
    std::string fnt = tempPath("tiny.fnt");
    // BDF2FNT_PATH is a macro that gives the path of the converter program.
    std::string tool = BDF2FNT_PATH;
    // With --ink 3, A's top pixel and é's top pixel, (2, 2) at code 0x82, both read 3.
    ASSERT_EQ(std::system((tool + " --ink 3 " + bdf + " " + fnt + " > /dev/null").c_str()), 0);
    TextToolFont font;
    ASSERT_TRUE(font.load(fnt.c_str()));
    EXPECT_EQ(font.height(), 6);
    EXPECT_EQ(font.pixel('A', 1, 0), 3);
    EXPECT_EQ(font.pixel(0x82, 2, 2), 3);

    // Returns the exit code of a normal exit and -1 otherwise, such as when the program is killed
    // by a signal.
    auto status = [&](const std::string& args) {
        int rc = std::system((tool + " " + args + " > /dev/null 2>&1").c_str());
        return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    };
    // Usage errors exit 2: no arguments, or an ink of 0. Errors in the input file exit 1: a
    // missing file, or one that is not BDF.
    EXPECT_EQ(status(""), 2);
    EXPECT_EQ(status("--ink 0 " + bdf + " " + fnt), 2);
    EXPECT_EQ(status(tempPath("missing.bdf") + " " + fnt), 1);
    std::string notBdf = writeTemp("not.bdf", {'h', 'i', '\n'});
    EXPECT_EQ(status(notBdf + " " + fnt), 1);
}

TEST(FontScale, ScalesAndEmboldens) {
    std::vector<GlyphBitmap> glyphs(fontfile::kGlyphCount);
    glyphs['d'] = glyphArt({"#.", ".#"}); // a diagonal step
    glyphs['e'] = glyphArt({"##", "##"});
    FontSheet sheet = FontSheet::pack(2, glyphs);
    FontSheet big = scaleFont2x(sheet);
    EXPECT_EQ(big.height, 4u);
    // This is not plain pixel doubling, which would give "##..", "##..", "..##", "..##"; the step
    // becomes a diagonal edge instead.
    EXPECT_EQ(art(big, 'd'), (Rows{"##..", "#.#.", ".#.#", "..##"}));
    EXPECT_EQ(art(big, 'e'), (Rows{"####", "####", "####", "####"}));
    FontSheet bigger = scaleFont3x(sheet);
    EXPECT_EQ(bigger.height, 6u);
    EXPECT_EQ(art(bigger, 'e'), Rows(6, "######"));
    FontSheet bold = emboldenFont(sheet);
    // Emboldening adds one column and sets the pixel right of each ink pixel, so "#." becomes
    // "##." and ".#" becomes ".##".
    EXPECT_EQ(art(bold, 'd'), (Rows{"##.", ".##"}));
    EXPECT_EQ(bold.widths['x'], 0u) << "empty glyphs keep their width";
}

} // namespace
