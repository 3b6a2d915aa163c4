// The tessil-convert tool, run as a separate process.

#include "FileTestSupport.h"

#include "base/DrawArea.h"
#include "files/IffSaver.h"
#include "palette/Palette.h"

#include <gtest/gtest.h>

namespace {

using namespace filetest;

std::string shellQuote(const std::string& s) {
    return "'" + s + "'";
}

struct Result {
    int status;
    std::string out, err;
};

Result convert(const ScratchDir& dir, const std::string& args) {
    Result r;
    std::string errPath = dir / "stderr.txt";
    r.status = run(std::string(TESSIL_CONVERT) + " " + args + " 2>" + shellQuote(errPath), &r.out);
    Bytes err = readFile(errPath);
    r.err.assign(err.begin(), err.end());
    return r;
}

// A Tessil-written ILBM picture with a random palette.
std::string savedIlbm(const ScratchDir& dir, const std::string& name, int w, int h) {
    Bytes pixels = randomBytes(size_t(w) * h, w * h);
    DrawArea area(pixels.data(), w, h);
    Bytes rgb = randomBytes(768, w);
    Palette pal(rgb.data(), 256, 8);
    area.set_palette(&pal);
    IffSaver saver;
    std::string path = dir / name;
    saver.setName(path.c_str());
    EXPECT_TRUE(saver.savePicture(area));
    return path;
}

TEST(TessilConvert, WithoutArgumentsPrintsUsage) {
    ScratchDir dir;
    Result r = convert(dir, "");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out.rfind("usage: tessil-convert", 0), 0u) << r.out;
    EXPECT_EQ(r.err, "");
}

TEST(TessilConvert, FailuresExitOneWithOneLine) {
    ScratchDir dir;
    std::string pic = savedIlbm(dir, "a.pic", 4, 4);
    writeFile(dir / "text.txt", Bytes{'h', 'e', 'l', 'l', 'o'});
    const std::string cases[] = {
        shellQuote(dir / "missing.pic") + " " + shellQuote(dir / "out.raw"),
        shellQuote(dir / "text.txt") + " " + shellQuote(dir / "out.raw"),
        shellQuote(pic) + " " + shellQuote(dir / "out.unknown"),
        shellQuote(pic) + " " + shellQuote(dir / "no/such/dir/out.pic"),
        "--from jpeg " + shellQuote(pic) + " " + shellQuote(dir / "out.raw"),
        "--size 10 -f raw " + shellQuote(pic) + " " + shellQuote(dir / "out.pic"),
        "--bits 7 " + shellQuote(pic) + " " + shellQuote(dir / "out.raw"),
        "--palette middle " + shellQuote(pic) + " " + shellQuote(dir / "out.raw"),
        "--frobnicate " + shellQuote(pic) + " " + shellQuote(dir / "out.raw"),
        "--to",
        shellQuote(pic),
        "-f raw -s 100x100 " + shellQuote(pic) + " " + shellQuote(dir / "out.pic"),
    };
    for (const std::string& args : cases) {
        SCOPED_TRACE(args);
        Result r = convert(dir, args);
        EXPECT_EQ(r.status, 1);
        ASSERT_FALSE(r.err.empty());
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
        EXPECT_EQ(r.err.rfind("tessil-convert: ", 0), 0u) << r.err;
    }
    EXPECT_FALSE(fs::exists(dir / "out.raw"));
    EXPECT_FALSE(fs::exists(dir / "out.pic"));
}

TEST(TessilConvert, RoundTripsIlbmByteExactly) {
    ScratchDir dir;
    std::string pic = savedIlbm(dir, "a.pic", 321, 7);
    // Straight through, through the other extension, and through a raw file at 8 bits per gun.
    ASSERT_EQ(convert(dir, shellQuote(pic) + " " + shellQuote(dir / "b.pic")).status, 0);
    ASSERT_EQ(convert(dir, shellQuote(dir / "b.pic") + " " + shellQuote(dir / "c.iff")).status, 0);
    ASSERT_EQ(convert(dir, "-b 8 -p behind " + shellQuote(dir / "c.iff") + " " +
                               shellQuote(dir / "d.raw"))
                  .status,
              0);
    ASSERT_EQ(convert(dir, "-f raw -s 321x7 -b 8 -p behind " + shellQuote(dir / "d.raw") + " " +
                               shellQuote(dir / "e.dat") + " --to pic")
                  .status,
              0);
    const Bytes original = readFile(pic);
    for (const char* name : {"b.pic", "c.iff", "e.dat"})
        EXPECT_EQ(readFile(dir / name), original) << name;
    EXPECT_EQ(readFile(dir / "d.raw").size(), 321u * 7 + 768);
}

TEST(TessilConvert, RoundTripsRawByteExactlyWithEverySetting) {
    const int w = 33, h = 9;
    struct Case {
        const char* options;
        size_t paletteBytes;
        int bits;
    };
    for (Case c : {Case{"-p none", 0, 6}, Case{"-p before -b 6", 768, 6},
                   Case{"--palette=behind --bits=8", 768, 8}, Case{"-p 1 -b 8", 768, 8}}) {
        SCOPED_TRACE(c.options);
        ScratchDir dir;
        Bytes original = randomBytes(w * h + c.paletteBytes, w, 256);
        // Palette bytes must be values that the gun width holds.
        const size_t palAt = std::string(c.options).find("behind") != std::string::npos ? w * h : 0;
        for (size_t i = 0; i < c.paletteBytes; i++) original[palAt + i] &= (1 << c.bits) - 1;
        writeFile(dir / "a.raw", original);
        std::string size = " -s " + std::to_string(w) + "x" + std::to_string(h) + " ";
        Result r = convert(dir, std::string("-f raw") + size + c.options + " " +
                                    shellQuote(dir / "a.raw") + " " + shellQuote(dir / "b.raw"));
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(readFile(dir / "b.raw"), original);
    }
}

TEST(TessilConvert, RawOutputSettingsCanDifferFromTheInput) {
    ScratchDir dir;
    std::string pic = savedIlbm(dir, "a.pic", 8, 2);
    ASSERT_EQ(
        convert(dir, "--out-palette none " + shellQuote(pic) + " " + shellQuote(dir / "a.raw"))
            .status,
        0);
    EXPECT_EQ(readFile(dir / "a.raw").size(), 16u);
    ASSERT_EQ(convert(dir, "-p none --out-palette behind --out-bits 8 -f raw -s 8x2 " +
                               shellQuote(dir / "a.raw") + " " + shellQuote(dir / "b.raw"))
                  .status,
              0);
    EXPECT_EQ(readFile(dir / "b.raw").size(), 16u + 768);
}

} // namespace
