/*
 * Tests the Preferences text format and its two records: current, which is in force, and edit,
 * which the setters change until use() copies it over. parse captures stdout, because every token
 * that is not understood is printed there. PreferencesFile gives each test its own temporary
 * directory. The tests cover key case, repeated keys, partial numbers, saturation, token clipping,
 * index bounds, a random-input run guarded by sentinels, saving and rereading, and use and
 * previous.
 */
#include "base/Preferences.h"
#include "palette/DefaultPalette.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

struct Parsed {
    PreferencesRecord record;
    std::string output; // what went to stdout
};

// fflush pushes any C stdio output still in its buffer into the capture before it is collected.
Parsed parse(const std::string& text) {
    Parsed p;
    testing::internal::CaptureStdout();
    Preferences::parse(text.data(), text.size(), p.record);
    std::fflush(stdout);
    p.output = testing::internal::GetCapturedStdout();
    return p;
}

// The report has no line end, so the expected output for several tokens is plain concatenation.
std::string unknown(const std::string& token) {
    return "Unknown preferences chunk " + token;
}

class PreferencesFile : public testing::Test {
protected:
    void SetUp() override {
        // The name includes the process id and the test name, so parallel runs and separate tests
        // never share files. TearDown removes the whole directory.
        dir_ = fs::temp_directory_path() /
               ("tessil_prefs_" + std::to_string(::getpid()) + "_" +
                testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string path() const { return (dir_ / "tessil.cfg").string(); }
    // The temporary stream is closed at the end of the statement, so the file is complete before
    // any reader opens it.
    void writeFile(const std::string& text) const { std::ofstream(path()) << text; }
    std::string readFile() const {
        std::ifstream in(path());
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    fs::path dir_;
};

// The default pattern is the diagonal: cell (row, c) is 1 only where row == c.
TEST(PreferencesRecord, Defaults) {
    PreferencesRecord r;
    EXPECT_EQ(r.screen_width, 800);
    EXPECT_EQ(r.screen_height, 600);
    EXPECT_EQ(r.buffer_width, 320);
    EXPECT_EQ(r.buffer_height, 200);
    EXPECT_EQ(r.undobuffer_size, 1024);
    EXPECT_EQ(r.min_drawarea_percent, 33);
    EXPECT_EQ(r.max_brush_size, 10);
    EXPECT_EQ(r.palette, defaultPalette());
    for (int row = 0; row < 8; row++) {
        for (int c = 0; c < 8; c++) EXPECT_EQ(r.pattern[row][c], row == c ? 1 : 0);
    }
}

TEST(PreferencesRead, SingleLineChangesOnlyItsSetting) {
    Parsed p = parse("SCREEN_WIDTH: 1024\n");
    PreferencesRecord expected;
    expected.screen_width = 1024;
    EXPECT_EQ(p.record, expected);
    EXPECT_EQ(p.output, "");
}

TEST(PreferencesRead, EveryKeyInAnyCase) {
    // Keys match in any case. Palette components are shifted left by 8, so 255 becomes 65280.
    // Setting pattern row 2 leaves the other rows on their diagonal.
    Parsed p = parse("Screen_Height: 1 screen_width: 2 BUFFER_HEIGHT: 3 buffer_Width: 4\n"
                     "UndoBuffer_Size: 5 MIN_DRAWAREA_PERCENT: 6 max_brush_SIZE: 7\n"
                     "PaLeTtE: 5 255 0 0\nPATTERN: 2 1 1 1 1 1 1 1 1\n");
    PreferencesRecord expected;
    expected.screen_height = 1;
    expected.screen_width = 2;
    expected.buffer_height = 3;
    expected.buffer_width = 4;
    expected.undobuffer_size = 5;
    expected.min_drawarea_percent = 6;
    expected.max_brush_size = 7;
    expected.palette.setColor(5, Color(65280, 0, 0));
    for (int c = 0; c < 8; c++) expected.pattern[2][c] = 1;
    EXPECT_EQ(p.record, expected);
    EXPECT_EQ(p.record.pattern[3][3], 1); // other rows keep their cells
    EXPECT_EQ(p.output, "");
}

TEST(PreferencesRead, KeysRepeatAndTheLastWins) {
    // The later entries win. For the palette, 2 << 8 gives 512.
    Parsed p = parse("max_brush_size: 3 palette: 1 1 1 1 max_brush_size: 4 palette: 1 2 2 2");
    EXPECT_EQ(p.record.max_brush_size, 4);
    EXPECT_EQ(p.record.palette.colorAt(1), Color(512, 512, 512));
}

TEST(PreferencesRead, UnknownChunksAreReportedFoldedWithoutLineEnd) {
    // Unknown tokens are printed in lower case. "screen_width" without a colon is not a key, so it
    // and its number are both reported, and parsing then goes on to max_brush_size.
    Parsed p = parse("Colour: 3\nscreen_width 5 max_brush_size: 2\n");
    EXPECT_EQ(p.output, unknown("colour:") + unknown("3") + unknown("screen_width") + unknown("5"));
    EXPECT_EQ(p.record.max_brush_size, 2);
}

TEST(PreferencesRead, NumbersThatFailToReadAreLeftForTheNextToken) {
    struct Case {
        const char* text;
        int width;
        std::string output;
    };
    // A number takes the longest numeric prefix and leaves the rest as the next token: "12ab"
    // gives 12 and reports "ab", and "0x10" gives 0 and reports "x10". A sign alone fails, and the
    // token is reported. A key at the end of the text keeps its default.
    for (const Case& c :
         {Case{"screen_width: abc", 800, unknown("abc")},
          Case{"screen_width: -x", 800, unknown("-x")},
          Case{"screen_width: + 5", 800, unknown("+") + unknown("5")},
          Case{"screen_width: 12ab", 12, unknown("ab")},
          Case{"screen_width: 0x10", 0, unknown("x10")}, Case{"screen_width: +7", 7, ""},
          Case{"screen_width: -0", 0, ""}, Case{"screen_width:", 800, ""}}) {
        Parsed p = parse(c.text);
        EXPECT_EQ(p.record.screen_width, c.width) << c.text;
        EXPECT_EQ(p.output, c.output) << c.text;
    }
}

TEST(PreferencesRead, HugeNumbersSaturate) {
    // Out-of-range values clamp to INT_MAX or INT_MIN. For the palette, INT_MAX << 8 and -1 << 8
    // both keep 0xff00, and 256 << 8 keeps 0. For the pattern, 258 keeps 2, and -1 and INT_MAX
    // keep 0xff.
    Parsed p = parse("screen_width: 99999999999999999999999 screen_height: -99999999999\n"
                     "buffer_width: 2147483647 buffer_height: -2147483648\n"
                     "palette: 7 99999999999 -1 256\n"
                     "pattern: 0 258 -1 99999999999 0 0 0 0 0\n");
    EXPECT_EQ(p.record.screen_width, INT_MAX);
    EXPECT_EQ(p.record.screen_height, INT_MIN);
    EXPECT_EQ(p.record.buffer_width, INT_MAX);
    EXPECT_EQ(p.record.buffer_height, INT_MIN);
    // Each component keeps the low 16 bits of value << 8.
    EXPECT_EQ(p.record.palette.colorAt(7), Color(0xff00, 0xff00, 0));
    // Each cell keeps the low byte of its value.
    EXPECT_EQ(p.record.pattern[0][0], 2);
    EXPECT_EQ(p.record.pattern[0][1], 0xff);
    EXPECT_EQ(p.record.pattern[0][2], 0xff);
    EXPECT_EQ(p.output, "");
}

TEST(PreferencesRead, EntriesOutsideTheRecordAreIgnored) {
    // Indices outside 0..255 for the palette or 0..7 for the pattern use up their numbers without
    // a report. The record is unchanged, and the key after them is still read.
    for (const char* text : {"palette: 256 1 2 3", "palette: -1 1 2 3", "palette: 2147483647 1 2 3",
                             "pattern: 8 1 1 1 1 1 1 1 1", "pattern: -1 1 1 1 1 1 1 1 1",
                             "pattern: 99999999999 1 1 1 1 1 1 1 1"}) {
        Parsed p = parse(std::string(text) + " max_brush_size: 4");
        PreferencesRecord expected;
        expected.max_brush_size = 4;
        EXPECT_EQ(p.record, expected) << text;
        EXPECT_EQ(p.output, "") << text; // the numbers were read, not reported
    }
}

TEST(PreferencesRead, ShortEntries) {
    // A palette entry needs all four numbers; pattern cells are taken up to the first failure.
    Parsed p = parse("palette: 5 1 2 x pattern: 3 1 0 y pattern:");
    PreferencesRecord expected;
    expected.pattern[3][0] = 1;
    expected.pattern[3][1] = 0;
    EXPECT_EQ(p.record, expected);
    EXPECT_EQ(p.output, unknown("x") + unknown("y"));
}

TEST(PreferencesRead, LongTokensAreClippedAt255Characters) {
    // The first token, 255 As followed by "screen_width:", is cut after 255 characters. The
    // cut-off remainder then parses as the key. The 600 bs split into 255 + 255 + 90.
    Parsed p = parse(std::string(255, 'A') + "screen_width: 5 " + std::string(600, 'b'));
    EXPECT_EQ(p.record.screen_width, 5);
    EXPECT_EQ(p.output, unknown(std::string(255, 'a')) + unknown(std::string(255, 'b')) +
                            unknown(std::string(255, 'b')) + unknown(std::string(90, 'b')));
}

TEST(PreferencesRead, RandomBytesTouchOnlyTheRecord) {
    // The fixed seed makes each run the same. Odd rounds use arbitrary bytes, and even rounds draw
    // from an alphabet heavy in key characters, including an embedded NUL. Every third round
    // begins with "pattern:" to drive row indexing. The sentinels around the record catch any
    // write outside it.
    std::mt19937 random(12345);
    const char alphabet[] = "0123456789-+ \n\tpalettrnscreen_width:PATTERN:\x00\xff";
    for (int round = 0; round < 300; round++) {
        std::string text(random() % 400, '\0');
        for (char& ch : text) {
            ch = round % 2 ? char(random()) : alphabet[random() % (sizeof alphabet - 1)];
        }
        if (round % 3 == 0) text = "pattern: " + text;
        struct Guarded {
            uint64_t before = 0x0123456789abcdefull;
            PreferencesRecord record;
            uint64_t after = 0xfedcba9876543210ull;
        } g;
        testing::internal::CaptureStdout();
        Preferences::parse(text.data(), text.size(), g.record);
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(g.before, 0x0123456789abcdefull);
        EXPECT_EQ(g.after, 0xfedcba9876543210ull);
        EXPECT_EQ(g.record.palette.count(), 256);
    }
}

// A missing file prints nothing and leaves both records at their defaults, the same as the default
// constructor.
TEST_F(PreferencesFile, MissingFileLeavesDefaults) {
    testing::internal::CaptureStdout();
    Preferences prefs(path().c_str());
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(prefs.current(), PreferencesRecord());
    EXPECT_EQ(prefs.edit(), PreferencesRecord());
    EXPECT_EQ(Preferences().current(), PreferencesRecord());
}

// Keys not in the file keep their defaults. patternCell returns 0 for any row or column outside
// 0..7. getPalette gives the 2-entry palette 256 entries, and entry 3 reads 1, 2 and 3 shifted
// left by 8.
TEST_F(PreferencesFile, ConstructionReadsTheFileIntoBothRecords) {
    writeFile("screen_width: 1024\nscreen_height: 768\nmax_brush_size: 20\npalette: 3 1 2 3\n"
              "pattern: 7 1 1 0 0 1 1 0 0\n");
    Preferences prefs(path().c_str());
    EXPECT_EQ(prefs.screenWidth(), 1024);
    EXPECT_EQ(prefs.screenHeight(), 768);
    EXPECT_EQ(prefs.bufferWidth(), 320);
    EXPECT_EQ(prefs.bufferHeight(), 200);
    EXPECT_EQ(prefs.undoBufferSize(), 1024);
    EXPECT_EQ(prefs.minDrawAreaPercent(), 33);
    EXPECT_EQ(prefs.maxBrushSize(), 20);
    EXPECT_EQ(prefs.patternCell(7, 0), 1);
    EXPECT_EQ(prefs.patternCell(7, 7), 0);
    EXPECT_EQ(prefs.patternCell(8, 0), 0);
    EXPECT_EQ(prefs.patternCell(0, -1), 0);
    Palette palette(2);
    prefs.getPalette(palette);
    EXPECT_EQ(palette.count(), 256);
    EXPECT_EQ(palette.colorAt(3), Color(256, 512, 768));
    EXPECT_EQ(prefs.edit(), prefs.current());
}

// Settings go to the file in a fixed order: 7 scalar lines, 256 palette lines and 8 pattern lines.
// Each palette line holds the index followed by the high byte of each component. Each pattern line
// holds the row index followed by 8 cells, so row 0 shows the cleared cell 0 and the set cell 7.
TEST_F(PreferencesFile, SaveWritesTheEditCopyInTheFileFormat) {
    Preferences prefs;
    prefs.setScreenSize(1024, 768);
    prefs.setUndoBufferSize(4096);
    prefs.setMinDrawAreaPercent(50);
    prefs.setMaxBrushSize(16);
    prefs.setPatternCell(0, 0, false);
    prefs.setPatternCell(0, 7, true);
    prefs.setPatternCell(9, 9, true); // ignored
    ASSERT_TRUE(prefs.save(path().c_str()));
    EXPECT_EQ(prefs.current(), PreferencesRecord()); // "Use" was never pressed

    std::string text = readFile();
    EXPECT_TRUE(text.starts_with("screen_width: 1024\nscreen_height: 768\nundobuffer_size: 4096\n"
                                 "buffer_width: 320\nbuffer_height: 200\n"
                                 "min_drawarea_percent: 50\nmax_brush_size: 16\n"
                                 "palette: 0 0 0 0\npalette: 1 7 7 7\npalette: 2 14 14 14\n"
                                 "palette: 3 21 21 21\npalette: 4 28 28 28\npalette: 5 35 35 35\n"
                                 "palette: 6 42 42 42\npalette: 7 49 49 49\npalette: 8 57 57 57\n"
                                 "palette: 9 64 64 64\npalette: 10 71 71 71\n"
                                 "palette: 11 78 78 78\npalette: 12 85 85 85\n"));
    EXPECT_NE(text.find("palette: 255 207 60 60\npattern: 0 0 0 0 0 0 0 0 1\n"
                        "pattern: 1 0 1 0 0 0 0 0 0\n"),
              std::string::npos);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 7 + 256 + 8);
    EXPECT_TRUE(text.ends_with("pattern: 7 0 0 0 0 0 0 0 1\n"));

    testing::internal::CaptureStdout();
    Preferences reread(path().c_str());
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(reread.current(), prefs.edit());
}

// Every component is a multiple of 256, so the 8-bit text form loses nothing. Negative values,
// extreme values and a non-default pixel limit all read back equal.
TEST_F(PreferencesFile, SavedRecordReadsBackEqual) {
    PreferencesRecord r;
    r.screen_width = -3;
    r.buffer_height = INT_MAX;
    r.undobuffer_size = INT_MIN;
    for (int i = 0; i < 256; i++) {
        r.palette.setColor(
            i, Color(uint16_t(i << 8), uint16_t((255 - i) << 8), uint16_t(i * 7 % 256 << 8)));
    }
    for (int row = 0; row < 8; row++) {
        for (int c = 0; c < 8; c++) r.pattern[row][c] = (row + c) % 3 == 0;
    }
    r.maxPicturePixels = 12345;
    FILE* out = std::fopen(path().c_str(), "w");
    ASSERT_TRUE(out);
    EXPECT_TRUE(Preferences::write(out, r));
    std::fclose(out);
    PreferencesRecord back;
    FILE* in = std::fopen(path().c_str(), "r");
    ASSERT_TRUE(in);
    Preferences::read(in, back);
    std::fclose(in);
    EXPECT_EQ(back, r);
}

// The picture pixel limit is written only when it differs from the default, so that files of
// default settings stay as older versions wrote them; files without the key read as default.
TEST_F(PreferencesFile, PixelLimitIsWrittenOnlyWhenChanged) {
    // A negative limit read from a file falls back to the default of 1 << 28, as -3 shows.
    PreferencesRecord r;
    FILE* out = std::fopen(path().c_str(), "w");
    ASSERT_TRUE(out);
    EXPECT_TRUE(Preferences::write(out, r));
    std::fclose(out);
    std::ifstream in(path());
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text.find("max_picture_pixels"), std::string::npos);
    EXPECT_EQ(Preferences(path().c_str()).maxPicturePixels(), 1 << 28);

    writeFile("max_picture_pixels: 5000\n");
    EXPECT_EQ(Preferences(path().c_str()).maxPicturePixels(), 5000);
    writeFile("max_picture_pixels: -3\n");
    EXPECT_EQ(Preferences(path().c_str()).maxPicturePixels(), 1 << 28);
}

// save returns false for a path whose directory does not exist, for a directory and for a null
// path.
TEST_F(PreferencesFile, SaveFailsWhenTheFileCannotBeOpened) {
    Preferences prefs;
    EXPECT_FALSE(prefs.save((dir_ / "missing" / "tessil.cfg").c_str()));
    EXPECT_FALSE(prefs.save(dir_.c_str()));
    EXPECT_FALSE(prefs.save(nullptr));
}

// use() works with no hooks attached. Once hooks are attached, use() copies edit to current,
// passes the new undo-buffer size to its hook and redraws once. previous() throws away the edit
// changes that were never used.
TEST(Preferences, UseAppliesTheEditCopyAndPreviousRestoresIt) {
    Preferences prefs;
    int resizedTo = 0, redraws = 0;
    prefs.use(); // no hooks attached yet
    prefs.attachUndoBuffer([&](int size) { resizedTo = size; });
    prefs.attachScreenRedraw([&] { redraws++; });

    prefs.setScreenSize(640, 480);
    prefs.setUndoBufferSize(2048);
    EXPECT_EQ(prefs.screenWidth(), 800);
    prefs.use();
    EXPECT_EQ(prefs.screenWidth(), 640);
    EXPECT_EQ(prefs.screenHeight(), 480);
    EXPECT_EQ(prefs.undoBufferSize(), 2048);
    EXPECT_EQ(resizedTo, 2048);
    EXPECT_EQ(redraws, 1);

    prefs.setMaxBrushSize(99);
    prefs.setPatternCell(4, 4, false);
    prefs.previous();
    EXPECT_EQ(prefs.edit(), prefs.current());
    EXPECT_EQ(prefs.edit().max_brush_size, 10);
}

// The file name is appended to the directory string as given, so an empty directory gives the bare
// name.
TEST(Preferences, FilePathFollowsTheProgramDirectory) {
    EXPECT_EQ(Preferences::filePath("/opt/tessil/"), "/opt/tessil/tessil.cfg");
    EXPECT_EQ(Preferences::filePath(""), "tessil.cfg");
}

} // namespace
