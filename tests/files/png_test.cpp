// PNG through the format layer: exact round trips, files written by Pillow and ImageMagick,
// Tessil's files read by them, broken and oversized files, and tessil-convert.

#include "FileTestSupport.h"

#include "base/DrawArea.h"
#include "files/KitLoaders.h"
#include "files/PictureFormats.h"
#include "files/PngLoader.h"
#include "files/PngSaver.h"
#include "files/UniversalLoader.h"
#include "files/kit/KitImage.h"
#include "palette/Palette.h"
#include "platform/PngWriter.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <memory>
#include <sys/resource.h>
#include <unistd.h>

namespace {

using namespace filetest;

// Pillow is the system Python's; a python3 earlier on PATH may lack it.
const char* const kPython = "/usr/bin/python3";

// The palette as 768 bytes of 8-bit red, green, blue.
Bytes paletteOf(const DrawArea& area) {
    Bytes rgb;
    for (int i = 0; i < 256; i++) {
        Color c = area.palette()->colorAt(i);
        rgb.insert(rgb.end(),
                   {uint8_t(c.red() >> 8), uint8_t(c.green() >> 8), uint8_t(c.blue() >> 8)});
    }
    return rgb;
}

std::unique_ptr<DrawArea> loadPng(const std::string& path, std::string* why = nullptr) {
    PngLoader loader;
    loader.setName(path.c_str());
    std::unique_ptr<DrawArea> area(loader.loadPicture());
    if (why) *why = loader.failure();
    return area;
}

bool savePng(const DrawArea& area, const std::string& path, std::string* why = nullptr) {
    PngSaver saver;
    saver.setName(path.c_str());
    bool saved = saver.savePicture(area);
    if (why) *why = saver.failure();
    return saved;
}

// Runs a command and gives its standard output as bytes; a failure fails the test.
Bytes output(const std::string& command) {
    std::string out;
    EXPECT_EQ(run(command + " 2>/dev/null", &out), 0) << command;
    return Bytes(out.begin(), out.end());
}

// Pillow's view of a palette PNG: 768 palette bytes (black beyond its own), then the indices.
Bytes pillowIndexed(const std::string& path) {
    return output(std::string(kPython) +
                  " -c 'import sys\nfrom PIL import Image\n"
                  "im = Image.open(sys.argv[1])\nassert im.mode == \"P\"\n"
                  "p = bytes(im.getpalette()[:768])\n"
                  "sys.stdout.buffer.write(p + bytes(768 - len(p)) + "
                  "im.tobytes())' " +
                  shellQuote(path));
}

// ImageMagick's view of any PNG as 8-bit RGB, alpha flattened onto black.
Bytes magickRgb(const std::string& path) {
    return output("convert " + shellQuote(path) +
                  " -background black -alpha remove -alpha off -depth 8 rgb:-");
}

void putChunk(Bytes& png, const char* type, const Bytes& data) {
    putBe32(png, uint32_t(data.size()));
    const size_t start = png.size();
    putId(png, type);
    png.insert(png.end(), data.begin(), data.end());
    putBe32(png, platform::crc32(png.data() + start, png.size() - start));
}

// A palette PNG that claims width x height but holds only a few bytes of compressed data.
Bytes forgedPng(uint32_t width, uint32_t height) {
    Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes ihdr;
    putBe32(ihdr, width);
    putBe32(ihdr, height);
    ihdr.insert(ihdr.end(), {8, 3, 0, 0, 0});
    putChunk(png, "IHDR", ihdr);
    putChunk(png, "PLTE", Bytes(6, 0x80));
    // A zlib stream of a few stored zero bytes: far less than the picture needs.
    putChunk(png, "IDAT",
             {0x78, 0x01, 0x01, 0x04, 0x00, 0xFB, 0xFF, 0, 0, 0, 0, 0, 0x04, 0x00, 0x01});
    putChunk(png, "IEND", {});
    return png;
}

} // namespace

TEST(Png, RoundTripsKeepIndicesAndPalette) {
    ScratchDir dir;
    for (auto [w, h] : {std::pair{1, 1}, {2, 3}, {321, 7}, {7, 321}, {64, 64}, {1000, 3}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        auto picture = randomPicture(w, h, unsigned(w * 31 + h));
        const std::string path = dir / "round.png";
        std::string why;
        ASSERT_TRUE(savePng(*picture, path, &why)) << why;
        auto back = loadPng(path, &why);
        ASSERT_TRUE(back) << why;
        EXPECT_EQ(back->Width(), w);
        EXPECT_EQ(back->Height(), h);
        EXPECT_EQ(indicesOf(*back), indicesOf(*picture));
        EXPECT_EQ(paletteOf(*back), paletteOf(*picture));

        // The file is what it says: colour type 3, 8 bits, a PLTE of all 256 entries.
        Bytes file = readFile(path);
        EXPECT_EQ(file[24], 8);
        EXPECT_EQ(file[25], 3);
        EXPECT_EQ(be32At(file, 33), 768u);
    }
}

TEST(Png, UniversalLoaderAndFormatTableFindPng) {
    ScratchDir dir;
    auto picture = randomPicture(17, 9, 5);
    ASSERT_TRUE(savePng(*picture, dir / "picture.dat"));
    std::vector<std::unique_ptr<PictureLoader>> loaders;
    UniversalLoader universal;
    for (const PictureFormat& format : pictureFormats()) {
        loaders.emplace_back(format.newLoader());
        universal.add(loaders.back().get());
    }
    universal.setName((dir / "picture.dat").c_str());
    EXPECT_TRUE(dynamic_cast<PngLoader*>(universal.choose()));
    std::unique_ptr<DrawArea> back(universal.loadPicture());
    ASSERT_TRUE(back);
    EXPECT_EQ(indicesOf(*back), indicesOf(*picture));
    EXPECT_STREQ(pictureFormatOfFile("a/b.PNG")->name, "PNG");
}

TEST(Png, TessilFilesDecodeInPillowAndImageMagick) {
    ScratchDir dir;
    for (auto [w, h, colours] : {std::tuple{1, 1, 256}, {321, 7, 256}, {97, 64, 37}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        auto picture = randomPicture(w, h, unsigned(w + colours), colours);
        const std::string path = dir / "tessil.png";
        ASSERT_TRUE(savePng(*picture, path));
        Bytes expected = paletteOf(*picture);
        Bytes indices = indicesOf(*picture);
        expected.insert(expected.end(), indices.begin(), indices.end());
        EXPECT_TRUE(pillowIndexed(path) == expected) << "Pillow sees other indices or palette";
        EXPECT_TRUE(magickRgb(path) == rgbOf(*picture)) << "ImageMagick sees other colours";
    }
}

namespace {

// Writes a picture of 37 x 23 pixels in Pillow: mode P with `colours` colours of a fixed random
// palette, then converted to the mode asked for (P, L, LA, RGB, RGBA). The alpha takes three
// levels, so that the flattened picture of up to 80 colours keeps no more than 256.
// usage: make.py MODE COLOURS BITS OUT   (BITS: 0, or 1, 2, 4 for a packed palette PNG)
const char* const kMakeScript = R"(import random, sys
from PIL import Image
mode, colours, bits, out = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), sys.argv[4]
rng = random.Random(11)
w, h = 37, 23
im = Image.new("P", (w, h))
im.putpalette([rng.randrange(256) for _ in range(3 * colours)])
im.putdata([(x * 7 + y * 13 + (x * y) % 5) % colours for y in range(h) for x in range(w)])
if mode != "P":
    im = im.convert("RGB").convert(mode[0] if mode == "LA" else mode.replace("A", ""))
    if mode.endswith("A"):
        alpha = Image.new("L", (w, h))
        alpha.putdata([(0, 90, 255)[(x + 2 * y) % 3] for y in range(h) for x in range(w)])
        im.putalpha(alpha)
im.save(out, **({"bits": bits} if bits else {}))
)";

struct ToolCase {
    const char* what;
    std::string command; // makes OUT; SRC is an 8-bit palette PNG of 200 colours from Pillow
    int colourType;      // what the file must be, to be the case it claims
    int bitDepth;
    bool interlaced;
    bool indexed;  // Tessil keeps Pillow's indices and palette
    int tolerance; // per component, where two roundings meet (alpha over black, 16 to 8 bits)
};

} // namespace

TEST(Png, ToolFilesLoadToThePixelsTheToolsDecode) {
    ScratchDir dir;
    writeFile(dir / "make.py", Bytes(kMakeScript, kMakeScript + std::strlen(kMakeScript)));
    const std::string make = std::string(kPython) + " " + shellQuote(dir / "make.py") + " ";
    const std::string src = shellQuote(dir / "src.png");
    ASSERT_EQ(run(make + "P 200 0 " + src), 0);
    ASSERT_EQ(run(make + "RGBA 80 0 " + shellQuote(dir / "srca.png")), 0);
    const std::string srca = shellQuote(dir / "srca.png");

    const ToolCase cases[] = {
        {"Pillow palette 8-bit", make + "P 200 0 OUT", 3, 8, false, true, 0},
        {"Pillow palette 4-bit", make + "P 16 4 OUT", 3, 4, false, true, 0},
        {"Pillow palette 2-bit", make + "P 4 2 OUT", 3, 2, false, true, 0},
        {"Pillow palette 1-bit", make + "P 2 1 OUT", 3, 1, false, true, 0},
        {"Pillow grey", make + "L 200 0 OUT", 0, 8, false, false, 0},
        {"Pillow grey+alpha", make + "LA 200 0 OUT", 4, 8, false, false, 1},
        {"Pillow RGB", make + "RGB 200 0 OUT", 2, 8, false, false, 0},
        {"Pillow RGBA", make + "RGBA 80 0 OUT", 6, 8, false, false, 1},
        {"ImageMagick palette interlaced", "convert " + src + " -interlace PNG png8:OUT", 3, 8,
         true, false, 0},
        {"ImageMagick grey 2-bit", "convert " + src + " -colorspace Gray -depth 2 png:OUT", 0, 2,
         false, false, 0},
        {"ImageMagick grey 16-bit", "convert " + src + " -colorspace Gray -depth 16 png:OUT", 0, 16,
         false, false, 1},
        {"ImageMagick RGB 16-bit", "convert " + src + " PNG48:OUT", 2, 16, false, false, 0},
        {"ImageMagick RGBA 16-bit", "convert " + srca + " PNG64:OUT", 6, 16, false, false, 1},
        {"ImageMagick RGB interlaced", "convert " + src + " -interlace PNG PNG24:OUT", 2, 8, true,
         false, 0},
        {"ImageMagick RGBA interlaced", "convert " + srca + " -interlace PNG PNG32:OUT", 6, 8, true,
         false, 1},
    };
    for (const ToolCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string out = dir / "out.png";
        std::remove(out.c_str());
        std::string command = c.command;
        command.replace(command.find("OUT"), 3, shellQuote(out));
        ASSERT_EQ(run(command), 0) << command;
        const Bytes file = readFile(out);
        ASSERT_GT(file.size(), 29u);
        EXPECT_EQ(file[25], c.colourType);
        EXPECT_EQ(file[24], c.bitDepth);
        EXPECT_EQ(file[28], c.interlaced ? 1 : 0);

        std::string why;
        auto area = loadPng(out, &why);
        ASSERT_TRUE(area) << why;
        ASSERT_EQ(area->Width(), 37);
        ASSERT_EQ(area->Height(), 23);
        const Bytes expected = magickRgb(out);
        const Bytes got = rgbOf(*area);
        ASSERT_EQ(got.size(), expected.size());
        int worst = 0;
        for (size_t i = 0; i < got.size(); i++)
            worst = std::max(worst, std::abs(got[i] - expected[i]));
        EXPECT_LE(worst, c.tolerance);
        if (c.indexed) {
            Bytes mine = paletteOf(*area);
            Bytes indices = indicesOf(*area);
            mine.insert(mine.end(), indices.begin(), indices.end());
            EXPECT_TRUE(pillowIndexed(out) == mine) << "indices or palette differ from Pillow's";
        }
    }
}

TEST(Png, BrokenAndOversizedFilesFailCleanly) {
    ScratchDir dir;
    auto picture = randomPicture(64, 64, 3, 7); // compresses well: IDAT is short
    ASSERT_TRUE(savePng(*picture, dir / "good.png"));
    const Bytes good = readFile(dir / "good.png");
    const size_t idat = 8 + 25 + 12 + 768; // signature, IHDR, PLTE
    ASSERT_EQ(std::string(good.begin() + idat + 4, good.begin() + idat + 8), "IDAT");
    const uint32_t idatLength = be32At(good, idat);

    auto flip = [&](size_t at) {
        Bytes b = good;
        b[at] ^= 0x40;
        return b;
    };
    auto cut = [&](size_t n) { return Bytes(good.begin(), good.begin() + n); };
    const struct {
        const char* what;
        Bytes file;
    } cases[] = {
        {"empty file", {}},
        {"signature only", cut(8)},
        {"bad IHDR CRC", flip(8 + 21)},
        {"bad PLTE CRC", flip(8 + 25 + 8 + 767 + 4)},
        {"bad IDAT data", flip(idat + 8 + idatLength / 2)},
        {"bad IDAT CRC", flip(idat + 8 + idatLength)},
        {"IDAT cut in half", cut(idat + 8 + idatLength / 2)},
        {"no IEND", cut(good.size() - 12)},
        {"zero width", forgedPng(0, 5)},
        {"huge size", forgedPng(100000, 100000)},
        {"width over the longest side", forgedPng(KitImage::kMaxSide + 1, 1)},
        {"decompression bomb", forgedPng(16000, 16000)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(dir / "bad.png", c.file);
        std::string why;
        EXPECT_FALSE(loadPng(dir / "bad.png", &why));
        EXPECT_FALSE(why.empty());
    }
    std::string why;
    writeFile(dir / "bomb.png", forgedPng(16000, 16000));
    EXPECT_FALSE(loadPng(dir / "bomb.png", &why));
    EXPECT_EQ(why, "PNG data too short for its picture size");

    // A good file over the pixel limit is refused before it is decoded.
    const int64_t limit = KitImage::pixelLimit();
    KitImage::setPixelLimit(64 * 63);
    EXPECT_FALSE(loadPng(dir / "good.png", &why));
    EXPECT_NE(why.find("larger than the limit"), std::string::npos) << why;
    KitImage::setPixelLimit(limit);
    EXPECT_TRUE(loadPng(dir / "good.png"));
}

TEST(Png, FailedSaveKeepsTheOldFileAndLeavesNoTemporary) {
    ScratchDir dir;
    auto picture = randomPicture(20, 10, 9);
    std::string why;
    EXPECT_FALSE(savePng(*picture, dir / "missing/dir/x.png", &why));
    EXPECT_NE(why.find("cannot create"), std::string::npos) << why;

    // A write that fails midway (the file size limit) leaves the old file as it was.
    const std::string path = dir / "x.png";
    ASSERT_TRUE(savePng(*picture, path));
    const Bytes before = readFile(path);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{2000, 2000};
        setrlimit(RLIMIT_FSIZE, &limit);
        _exit(savePng(*randomPicture(320, 200, 12), path) ? 1 : 0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the save reports failure";
    EXPECT_EQ(readFile(path), before);
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(dir.path())) left.push_back(e.path().filename());
    EXPECT_EQ(left, std::vector<std::string>{"x.png"});
}

TEST(Png, ConvertReadsAndWritesPng) {
    ScratchDir dir;
    auto picture = randomPicture(33, 21, 4);
    ASSERT_TRUE(savePng(*picture, dir / "a.png"));
    const std::string tool = TESSIL_CONVERT;
    ASSERT_EQ(run(tool + " " + shellQuote(dir / "a.png") + " " + shellQuote(dir / "b.gif")), 0);
    ASSERT_EQ(run(tool + " " + shellQuote(dir / "b.gif") + " " + shellQuote(dir / "c.png")), 0);
    auto back = loadPng(dir / "c.png");
    ASSERT_TRUE(back);
    EXPECT_EQ(indicesOf(*back), indicesOf(*picture));
    EXPECT_EQ(paletteOf(*back), paletteOf(*picture));
}
