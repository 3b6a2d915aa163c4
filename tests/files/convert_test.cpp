// The tessil-convert tool, run as a separate process.

#include "FileTestSupport.h"

#include "base/DrawArea.h"
#include "files/IffSaver.h"
#include "files/KitLoaders.h"
#include "files/KitSavers.h"
#include "files/kit/GifAnimation.h"
#include "palette/Palette.h"
#include "palette/RangeSet.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

using namespace filetest;

// Single quotes keep a path with spaces as one shell argument.
std::string shellQuote(const std::string& s) {
    return "'" + s + "'";
}

// status is run's value: the exit status, or -1 when the process did not end normally. out is
// captured standard output, and err is standard error read back from a file.
struct Result {
    int status;
    std::string out, err;
};

// Runs the converter; wrapper is a command line put in front of it.
Result convert(const ScratchDir& dir, const std::string& args, const std::string& wrapper = "") {
    // Standard error goes to a file because run captures only standard output. The shell's 2>
    // truncates that file, so err holds only this run's messages.
    Result r;
    std::string errPath = dir / "stderr.txt";
    // The wrapper text is placed before the converter command, so it can be a prefix program such
    // as time or shell commands ending in a semicolon.
    r.status = run(wrapper + std::string(TESSIL_CONVERT) + " " + args + " 2>" +
                       shellQuote(errPath),
                   &r.out);
    Bytes err = readFile(errPath);
    r.err.assign(err.begin(), err.end());
    return r;
}

// Runs the converter under /usr/bin/time; *peakKb gets its peak resident memory.
Result convertMeasured(const ScratchDir& dir, const std::string& args, long* peakKb) {
    // time -f %M writes the peak resident set in kilobytes to the -o file, and atol reads its
    // leading digits, giving 0 if the file is empty.
    std::string timePath = dir / "time.txt";
    Result r = convert(dir, args, "/usr/bin/time -f %M -o " + shellQuote(timePath) + " ");
    Bytes t = readFile(timePath);
    *peakKb = std::atol(std::string(t.begin(), t.end()).c_str());
    return r;
}

// A kit-written picture of the given format with random pixels and palette.
template <class Saver> std::string savedKit(const ScratchDir& dir, const std::string& name, int w,
                                            int h) {
    // Seeds come from the sizes (w + h for the pixels, h for the palette), so equal sizes give
    // equal pictures.
    Bytes pixels = randomBytes(size_t(w) * h, w + h);
    DrawArea area(pixels.data(), w, h);
    Bytes rgb = randomBytes(768, h);
    Palette pal(rgb.data(), 256, 8);
    area.set_palette(&pal);
    Saver saver;
    std::string path = dir / name;
    saver.setName(path.c_str());
    EXPECT_TRUE(saver.savePicture(area));
    return path;
}

// A Tessil-written ILBM picture with a random palette.
std::string savedIlbm(const ScratchDir& dir, const std::string& name, int w, int h) {
    // This uses seeds different from savedKit's (w * h for the pixels, w for the palette) and
    // saves through IffSaver instead of a kit saver.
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
    // rfind with position 0 is a prefix test: the usage text must start standard output.
    EXPECT_EQ(r.out.rfind("usage: tessil-convert", 0), 0u) << r.out;
    EXPECT_EQ(r.err, "");
}

TEST(TessilConvert, FailuresExitOneWithOneLine) {
    ScratchDir dir;
    std::string pic = savedIlbm(dir, "a.pic", 4, 4);
    writeFile(dir / "text.txt", Bytes{'h', 'e', 'l', 'l', 'o'});
    // The cases cover a missing input, an unrecognised input, an unknown output extension, a
    // missing directory, a wrong --from, a malformed --size, invalid --bits and --palette values,
    // an unknown option, --to without a value, a single path, and a raw file too short for
    // 100x100.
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
        // The first newline must be the last character, so each failure prints exactly one line.
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
        EXPECT_EQ(r.err.rfind("tessil-convert: ", 0), 0u) << r.err;
    }
    // No failure may leave an output file behind.
    EXPECT_FALSE(fs::exists(dir / "out.raw"));
    EXPECT_FALSE(fs::exists(dir / "out.pic"));
}

TEST(TessilConvert, RoundTripsIlbmByteExactly) {
    ScratchDir dir;
    // 321 is odd and not a multiple of 16, so the ILBM rows need padding.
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
    // The raw file holds 321 * 7 index bytes plus 256 entries × 3 palette bytes.
    EXPECT_EQ(readFile(dir / "d.raw").size(), 321u * 7 + 768);
}

// Colour cycles stay in IFF files that pass through the converter.
TEST(TessilConvert, KeepsColourCyclesFromIlbmToIlbm) {
    ScratchDir dir;
    Bytes pixels = randomBytes(5 * 4, 3);
    DrawArea area(pixels.data(), 5, 4);
    RangeSet ranges;
    // The saved file carries range 2's cycle settings, and the converted file must equal it byte
    // for byte, so the cycle data pass through unchanged.
    ranges.range(2).set_run(0, 16, 31);
    ranges.range(2).setRate(8192);
    ranges.range(2).setDirection(CycleDirection::kBackward);
    IffSaver saver;
    std::string pic = dir / "cycles.pic";
    saver.setName(pic.c_str());
    saver.setRanges(&ranges);
    ASSERT_TRUE(saver.savePicture(area));
    ASSERT_EQ(convert(dir, shellQuote(pic) + " " + shellQuote(dir / "out.iff")).status, 0);
    EXPECT_EQ(readFile(dir / "out.iff"), readFile(pic));
}

TEST(TessilConvert, RoundTripsRawByteExactlyWithEverySetting) {
    const int w = 33, h = 9;
    struct Case {
        const char* options;
        size_t paletteBytes;
        int bits;
    };
    // The four cases are no palette at 6 bits, a palette before at 6 bits, behind at 8 bits in the
    // --opt=value form, and "-p 1" at 8 bits.
    for (Case c : {Case{"-p none", 0, 6}, Case{"-p before -b 6", 768, 6},
                   Case{"--palette=behind --bits=8", 768, 8}, Case{"-p 1 -b 8", 768, 8}}) {
        SCOPED_TRACE(c.options);
        ScratchDir dir;
        Bytes original = randomBytes(w * h + c.paletteBytes, w, 256);
        // Palette bytes must be values that the gun width holds.
        const size_t palAt = std::string(c.options).find("behind") != std::string::npos ? w * h : 0;
        // At 6 bits the mask is 63, so each palette byte stays within what a 6-bit gun holds and
        // survives reading and writing unchanged.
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
    // --out-palette none leaves only the 8 * 2 index bytes.
    EXPECT_EQ(readFile(dir / "a.raw").size(), 16u);
    ASSERT_EQ(convert(dir, "-p none --out-palette behind --out-bits 8 -f raw -s 8x2 " +
                               shellQuote(dir / "a.raw") + " " + shellQuote(dir / "b.raw"))
                  .status,
              0);
    // The input is read without a palette, and the output gets a 768-byte palette behind at 8
    // bits.
    EXPECT_EQ(readFile(dir / "b.raw").size(), 16u + 768);
}

// A picture header of 16384 x 16384 (2^28 pixels, the default limit) with run-length data
// that would fill it: a few megabytes of file that would cost hundreds of megabytes of memory.
Bytes pcxBomb(size_t keepRuns) {
    // The 16-bit header fields are little-endian: 0x3FFF is the last column and row, and 0x4000 is
    // the line length.
    Bytes b(128, 0);
    b[0] = 10, b[1] = 5, b[2] = 1, b[3] = 8;
    b[8] = b[10] = 0xFF, b[9] = b[11] = 0x3F; // window 0..16383
    b[65] = 1;
    b[66] = 0, b[67] = 0x40; // 16384 bytes per line
    // Each 0xFF byte is a PCX run of 63 copies (its low six bits) of the byte that follows.
    for (size_t i = 0; i < keepRuns; i++) b.insert(b.end(), {0xFF, uint8_t(i)});
    return b;
}

Bytes targaBomb(size_t keepPackets) {
    Bytes b(18, 0);
    // Width and height are 0x4000 little-endian, with 24 bits per pixel and descriptor bit 0x20
    // for a top-down origin.
    b[2] = 10; // run-length true colour
    b[12] = 0, b[13] = 0x40, b[14] = 0, b[15] = 0x40;
    b[16] = 24, b[17] = 0x20;
    // Each packet 0xFF is a run of 128 pixels of the following three colour bytes.
    for (size_t i = 0; i < keepPackets; i++) b.insert(b.end(), {0xFF, uint8_t(i), 2, 3});
    return b;
}

// Hostile files are refused before their pictures are allocated: the converter's peak memory
// stays far below the picture's size, and it says why.
TEST(TessilConvert, RefusesPictureBombsWithoutAllocatingThem) {
    ScratchDir dir;
    // 2^28 / 63 = 4260880.25, so 4260881 runs fill the picture, and 2^28 / 128 = 2097152 packets
    // do the same. The files stay a few megabytes: about 8.5 MB of runs and 8 MiB of packets.
    const size_t fullPcxRuns = (size_t(1) << 28) / 63 + 1, fullTargaPackets = (size_t(1) << 28) / 128;
    // One hundred runs short, so the data end before the picture is full.
    writeFile(dir / "pcx-bomb.pcx", pcxBomb(fullPcxRuns - 100));
    writeFile(dir / "tga-bomb.tga", targaBomb(fullTargaPackets - 1));
    // Complete data, refused only because --max-pixels 1000000 is below 2^28.
    writeFile(dir / "tga-full.tga", targaBomb(fullTargaPackets));
    // A GIF and an ILBM that declare 65535 x 65535 pixels.
    Bytes gif = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0, 0, 0, 0, 255, 255, 255,
                 0x2C, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 2, 2, 0x4C, 0x01, 0, 0x3B};
    writeFile(dir / "huge.gif", gif);
    IffBuilder iff("ILBM");
    iff.chunk("BMHD", bmhd(65535, 65535, 8, 1));
    iff.chunk("BODY", Bytes(64, 0));
    writeFile(dir / "huge.pic", iff.bytes());
    // 268435456 is 2^28, the limit this message reports for these files.
    const std::string over = "picture larger than the limit 268435456 pixels";
    struct Case {
        const char* options;
        const char* input;
        std::string reason;
    };
    const Case cases[] = {
        {"", "pcx-bomb.pcx", "truncated PCX run-length data"},
        {"-f tga", "tga-bomb.tga", "truncated Targa run-length data"},
        {"-f tga --max-pixels 1000000", "tga-full.tga",
         "picture larger than the limit 1000000 pixels"},
        {"", "huge.gif", over},
        {"", "huge.pic", over},
        {"-f raw -s 20000x20000", "huge.pic", over},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        long peakKb = 0;
        Result r = convertMeasured(dir, std::string(c.options) + " " + shellQuote(dir / c.input) +
                                            " " + shellQuote(dir / "out.gif"),
                                   &peakKb);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, "tessil-convert: " + dir / c.input + ": " + c.reason + "\n");
        // The file itself, plus the program (and the sanitizers' share in their builds).
        EXPECT_LT(peakKb, 96 * 1024);
    }
}

TEST(TessilConvert, TruncatedAndBrokenFilesSayWhy) {
    ScratchDir dir;
    // cut keeps all but the last drop bytes of a saved file.
    auto cut = [&](const std::string& path, const std::string& name, size_t drop) {
        Bytes b = readFile(path);
        b.resize(b.size() - drop);
        writeFile(dir / name, b);
    };
    cut(savedKit<GifSaver>(dir, "a.gif", 64, 64), "lzw.gif", 1000);
    // 769 bytes is the trailing 8-bit PCX palette together with its marker byte.
    cut(savedKit<PcxSaver>(dir, "a.pcx", 64, 64), "nopalette.pcx", 769);
    cut(savedIlbm(dir, "a.pic", 64, 64), "body.pic", 100);
    cut(savedKit<TgaSaver>(dir, "a.tga", 64, 64), "short.tga", 100);
    writeFile(dir / "text.ppm", Bytes{'P', '3', '\n', '1', ' ', '1', '\n', '1', '\n', '1', '\n'});
    writeFile(dir / "text.txt", Bytes{'h', 'e', 'l', 'l', 'o'});
    struct Case {
        const char* options;
        const char* input;
        const char* reason;
    };
    const Case cases[] = {
        {"", "lzw.gif", "truncated LZW data"},
        {"", "nopalette.pcx", "PCX palette missing"},
        {"", "body.pic", "truncated BODY chunk"},
        {"-f tga", "short.tga", "Targa data too short for its size"},
        {"", "text.ppm", "The PBM/PGM/PPM ascii file format type is not supported."},
        {"", "text.txt", "format not recognised (name it with --from)"},
        {"", "missing.gif", "cannot open: No such file or directory"},
        {"-f raw -s 100x100", "a.gif", "file too short: 10768 bytes needed for 100x100 and the palette"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        Result r = convert(dir, std::string(c.options) + " " + shellQuote(dir / c.input) + " " +
                                    shellQuote(dir / "out.pcx"));
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, "tessil-convert: " + dir / c.input + ": " + c.reason + "\n");
    }
    // None of the failures may leave the output file behind.
    EXPECT_FALSE(fs::exists(dir / "out.pcx"));
}

// A write that fails prints the system's reason and leaves the previous file as it was.
TEST(TessilConvert, FailedWritesPrintTheSystemsReasonAndKeepTheOldFile) {
    ScratchDir dir;
    const std::string pic = savedIlbm(dir, "a.pic", 200, 200);
    for (const char* format : {"gif", "pcx", "tga", "ppm", "pic", "raw"}) {
        SCOPED_TRACE(format);
        // Writes to /dev/full fail with ENOSPC whatever the format.
        Result full = convert(dir, std::string("--to ") + format + " " + shellQuote(pic) +
                                       " /dev/full");
        EXPECT_EQ(full.status, 1);
        EXPECT_EQ(full.err, "tessil-convert: /dev/full: cannot write: No space left on device\n");

        // A file size limit makes the write of the new file fail part way.
        const std::string out = dir / (std::string("old.") + format);
        const Bytes old = {'o', 'l', 'd'};
        writeFile(out, old);
        // trap '' XFSZ ignores the signal, so an oversized write fails with EFBIG instead of
        // killing the converter; ulimit -f 16 caps the file far below a 200x200 picture.
        Result big = convert(dir, shellQuote(pic) + " " + shellQuote(out),
                             "trap '' XFSZ; ulimit -f 16; ");
        EXPECT_EQ(big.status, 1);
        EXPECT_EQ(big.err, "tessil-convert: " + out + ": cannot write: File too large\n");
        // The old content must survive a failed replacement.
        EXPECT_EQ(readFile(out), old);
    }
    size_t files = 0;
    // This counts every entry in the directory.
    for (const auto& e : fs::directory_iterator(dir.path())) files += e.path().filename() != "";
    EXPECT_EQ(files, 1u + 6 + 1) << "a.pic, the six old files and stderr.txt; no temporary file";
}

// A palette file gives a raw picture without palette its colours.
TEST(TessilConvert, PaletteFileColoursRawInput) {
    ScratchDir dir;
    writeFile(dir / "a.raw", Bytes{0, 1, 2, 255});
    Bytes pal(768, 0);
    // Red is i & 63 and blue is 63 - (i & 63): pixel 255 gives red 63 and blue 0, which become 252
    // and 0 in the PPM.
    for (int i = 0; i < 256; i++) pal[3 * i] = uint8_t(i & 63), pal[3 * i + 2] = uint8_t(63 - (i & 63));
    writeFile(dir / "six.pal", pal);
    Result r = convert(dir, "-f raw -s 2x2 -p none --palette-file " + shellQuote(dir / "six.pal") +
                                " " + shellQuote(dir / "a.raw") + " " + shellQuote(dir / "a.ppm"));
    ASSERT_EQ(r.status, 0) << r.err;
    Ppm ppm;
    ASSERT_TRUE(parsePpm(readFile(dir / "a.ppm"), ppm));
    // Six bits per gun: each byte times four.
    EXPECT_EQ(ppm.rgb, (Bytes{0, 0, 252, 4, 0, 248, 8, 0, 244, 252, 0, 0}));

    // 700 bytes is under the 768 that 256 three-byte entries need.
    writeFile(dir / "short.pal", Bytes(700, 0));
    r = convert(dir, "-f raw -s 2x2 -p none --palette-file " + shellQuote(dir / "short.pal") + " " +
                         shellQuote(dir / "a.raw") + " " + shellQuote(dir / "b.ppm"));
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "tessil-convert: " + dir / "short.pal" +
                         ": palette file shorter than 768 bytes\n");
}

} // namespace

// --frames: numbered pictures become an animated GIF in the first one's palette (another
// palette's colours are kept through the nearest entry), and an animated GIF becomes
// numbered pictures; without --frames only the first image is converted.
TEST(ConvertFrames, BuildsAndSplitsAnimatedGifs) {
    ScratchDir dir;
    auto q = [](const std::string& path) { return "'" + path + "'"; };
    Bytes rgb = randomBytes(768, 7);
    Palette palette(rgb.data(), 256, 8);
    Palette reversed(256);
    // Entry i of reversed is entry 255 - i of palette, so index 255 - p in reversed shows the same
    // colour as p in palette.
    for (int i = 0; i < 256; ++i) reversed.setColor(i, palette.colorAt(255 - i));
    std::vector<Bytes> frames;
    for (int f = 0; f < 3; ++f) {
        Bytes pixels = randomBytes(size_t(13) * 9, 100 + f);
        frames.push_back(pixels);
        DrawArea area(pixels.data(), 13, 9);
        area.set_palette(&palette);
        PcxSaver saver;
        const std::string name = dir / ("f-00" + std::to_string(f) + ".pcx");
        saver.setName(name.c_str());
        ASSERT_TRUE(saver.savePicture(area));
    }
    // The same picture as frame 1 in the reversed palette.
    {
        Bytes pixels = frames[1];
        for (uint8_t& p : pixels) p = uint8_t(255 - p);
        DrawArea area(pixels.data(), 13, 9);
        area.set_palette(&reversed);
        PcxSaver saver;
        saver.setName((dir / "other.pcx").c_str());
        ASSERT_TRUE(saver.savePicture(area));
    }

    // f-###.pcx matches f-000 to f-002. GIF delays are in hundredths of a second, so rate 20 gives
    // 100 / 20 = 5.
    Result r = convert(dir, "--frames --rate 20 " + q(dir / "f-###.pcx") + " " +
                                q(dir / "anim.gif"));
    ASSERT_EQ(r.status, 0) << r.err;
    GifAnimation anim;
    ASSERT_TRUE(GifAnimationCodec::decode(readFile(dir / "anim.gif"), anim));
    ASSERT_EQ(anim.frames.size(), 3u);
    for (int f = 0; f < 3; ++f) EXPECT_EQ(anim.frames[f], frames[f]) << f;
    EXPECT_EQ(anim.delays[0], 5);

    // other.pcx shows frame 1's colours in the reversed palette, and mapping them to the nearest
    // entries of the first palette must give frame 1's indices.
    r = convert(dir, "--frames " + q(dir / "f-000.pcx") + " " +
                         q(dir / "other.pcx") + " " + q(dir / "two.gif"));
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_TRUE(GifAnimationCodec::decode(readFile(dir / "two.gif"), anim));
    ASSERT_EQ(anim.frames.size(), 2u);
    EXPECT_EQ(anim.frames[1], frames[1]) << "the same colours in the first palette";

    // Split: a run of '#' or, without one, "-NNN" before the extension.
    ASSERT_EQ(convert(dir, "--frames " + q(dir / "anim.gif") + " " +
                               q(dir / "out-##.pcx")).status, 0);
    ASSERT_EQ(convert(dir, "--frames " + q(dir / "anim.gif") + " " +
                               q(dir / "plain.pcx")).status, 0);
    for (int f = 0; f < 3; ++f) {
        for (const std::string& name : {"out-0" + std::to_string(f) + ".pcx",
                                       "plain-00" + std::to_string(f) + ".pcx"}) {
            PcxLoader loader;
            loader.setName((dir / name).c_str());
            std::unique_ptr<DrawArea> back(loader.loadPicture());
            ASSERT_TRUE(back) << name;
            EXPECT_EQ(Bytes(back->pixels(), back->pixels() + 13 * 9), frames[f]) << name;
        }
    }
    // Exactly three frames come out, so no fourth number is written.
    EXPECT_FALSE(fs::exists(dir / "out-03.pcx"));

    // Without --frames: the first image, as ever.
    ASSERT_EQ(convert(dir, q(dir / "anim.gif") + " " + q(dir / "first.pcx")).status, 0);
    EXPECT_TRUE(fs::exists(dir / "first.pcx"));
    EXPECT_FALSE(fs::exists(dir / "first-000.pcx"));

    // Refusals.
    savedKit<PcxSaver>(dir, "big.pcx", 14, 9);
    // A 14x9 picture after a 13x9 first one is refused, and the message names both sizes.
    r = convert(dir, "--frames " + q(dir / "f-000.pcx") + " " + q(dir / "big.pcx") +
                         " " + q(dir / "bad.gif"));
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "tessil-convert: " + dir / "big.pcx" + ": 14x9 differs from the first picture's 13x9\n");
    // When no file matches the pattern, the message names the first name tried, none-00.pcx.
    r = convert(dir, "--frames " + q(dir / "none-##.pcx") + " " + q(dir / "bad.gif"));
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "tessil-convert: " + dir / "none-##.pcx" + ": no numbered files (" +
                         dir / "none-00.pcx" + ")\n");
    // No output is written when frames are refused.
    EXPECT_FALSE(fs::exists(dir / "bad.gif"));
}
