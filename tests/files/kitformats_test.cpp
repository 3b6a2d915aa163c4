// The loaders and savers of GIF, PCX, Targa and PBM/PGM/PPM: round trips through
// the format layer, recognition by the universal loader, colour reduction of
// true-colour files, failures, and tessil-convert's files in netpbm and ImageMagick.

#include "FileTestSupport.h"

#include "base/DrawArea.h"
#include "base/Preferences.h"
#include "files/IffLoader.h"
#include "files/IffSaver.h"
#include "files/KitLoaders.h"
#include "files/KitSavers.h"
#include "files/UniversalLoader.h"
#include "files/kit/KitImage.h"
#include "files/kit/PnmWriter.h"
#include "palette/Palette.h"

#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <functional>
#include <memory>
#include <set>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace filetest;

// What a P5 file of area shows: each pixel's grey level, as red, green and blue.
Bytes greyOf(const DrawArea& area) {
    Bytes rgb = rgbOf(area);
    for (size_t i = 0; i < rgb.size(); i += 3)
        rgb[i] = rgb[i + 1] = rgb[i + 2] = PnmWriter::grey(rgb[i], rgb[i + 1], rgb[i + 2]);
    return rgb;
}

template <class Saver> bool save(const DrawArea& area, const std::string& path) {
    Saver saver;
    saver.setName(path.c_str());
    return saver.savePicture(area);
}

template <class Loader> std::unique_ptr<DrawArea> load(const std::string& path) {
    Loader loader;
    loader.setName(path.c_str());
    return std::unique_ptr<DrawArea>(loader.loadPicture());
}

// Runs a tool that writes a PNM picture to standard output and parses it as P6
// (ppmtoppm turns greymaps and bitmaps into pixmaps).
bool decodeToPpm(const std::string& command, const ScratchDir& dir, Ppm& ppm) {
    std::string out = dir / "decoded.ppm";
    if (run(command + " 2>/dev/null | ppmtoppm > " + shellQuote(out) + " 2>/dev/null") != 0)
        return false;
    return parsePpm(readFile(out), ppm);
}

struct MappedFormat {
    const char* name;
    std::function<bool(const DrawArea&, const std::string&)> save;
    std::function<std::unique_ptr<DrawArea>(const std::string&)> load;
};

const MappedFormat kMapped[] = {
    {"gif", save<GifSaver>, load<GifLoader>},
    {"pcx", save<PcxSaver>, load<PcxLoader>},
    {"tga", save<TgaSaver>, load<TgaLoader>},
};

TEST(KitFormats, GifPcxAndTargaRoundTripIndicesAndPalette) {
    for (const MappedFormat& f : kMapped) {
        for (auto [w, h] : {std::pair{1, 1}, {37, 13}, {320, 200}}) {
            SCOPED_TRACE(testing::Message() << f.name << " " << w << "x" << h);
            ScratchDir dir;
            std::string path = dir / (std::string("pic.") + f.name);
            auto picture = randomPicture(w, h, unsigned(w * h));
            ASSERT_TRUE(f.save(*picture, path));
            auto loaded = f.load(path);
            ASSERT_TRUE(loaded);
            ASSERT_EQ(loaded->Width(), w);
            ASSERT_EQ(loaded->Height(), h);
            EXPECT_EQ(indicesOf(*loaded), indicesOf(*picture));
            ASSERT_TRUE(loaded->palette());
            EXPECT_EQ(*loaded->palette(), *picture->palette());
        }
    }
}

TEST(KitFormats, PaletteComponentsAreKeptAtEightBitsAndAMissingPaletteIsBlack) {
    DrawArea area(5, 3);
    area.setPixel(4, 2, 200);
    Palette fine(256);
    fine.setColor(200, Color(0x12ff, 0xab01, 0x00fe));
    for (const MappedFormat& f : kMapped) {
        SCOPED_TRACE(f.name);
        ScratchDir dir;
        std::string path = dir / "pic";
        area.set_palette(&fine);
        ASSERT_TRUE(f.save(area, path));
        auto loaded = f.load(path);
        ASSERT_TRUE(loaded);
        EXPECT_EQ(loaded->palette()->colorAt(200), Color(0x1200, 0xab00, 0x0000));

        area.set_palette(nullptr);
        ASSERT_TRUE(f.save(area, path));
        loaded = f.load(path);
        ASSERT_TRUE(loaded);
        EXPECT_EQ(loaded->getPixel(4, 2), 200);
        EXPECT_EQ(*loaded->palette(), Palette(256));
    }
}

TEST(KitFormats, PbmSaverWritesAGreymapThatLoadsBackGrey) {
    ScratchDir dir;
    auto colour = randomPicture(41, 9, 5);
    // A grey picture keeps its colours; a coloured one becomes its grey levels.
    auto grey = randomPicture(41, 9, 6);
    Palette ramp(256);
    for (int i = 0; i < 256; i++) ramp.setColor(i, Color(i * 256, i * 256, i * 256));
    grey->set_palette(&ramp);
    for (const DrawArea* picture : {colour.get(), grey.get()}) {
        for (const char* name : {"pic.pgm", "pic.pbm", "pic.ppm"}) {
            SCOPED_TRACE(name);
            std::string path = dir / name;
            ASSERT_TRUE(save<PbmSaver>(*picture, path));
            EXPECT_EQ(readFile(path)[1], '5');
            auto loaded = load<PbmLoader>(path);
            ASSERT_TRUE(loaded);
            EXPECT_EQ(rgbOf(*loaded), greyOf(*picture));
            for (int i = 0; i < 256; i++) {
                Color c = loaded->palette()->colorAt(i);
                EXPECT_TRUE(c.red() == c.green() && c.green() == c.blue()) << "entry " << i;
            }
        }
    }
    EXPECT_EQ(rgbOf(*load<PbmLoader>(dir / "pic.pgm")), rgbOf(*grey));
}

// A smooth true-colour picture of far more than 256 colours.
Ppm gradient(int w, int h) {
    Ppm ppm{w, h, {}};
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++)
            ppm.rgb.insert(ppm.rgb.end(), {uint8_t(x * 255 / (w - 1)), uint8_t(y * 255 / (h - 1)),
                                           uint8_t((x + y) * 127 / (w + h))});
    return ppm;
}

double psnr(const Bytes& a, const Bytes& b) {
    double sum = 0;
    for (size_t i = 0; i < a.size(); i++) sum += (double(a[i]) - b[i]) * (double(a[i]) - b[i]);
    return 10 * std::log10(255.0 * 255.0 * double(a.size()) / std::max(sum, 1e-9));
}

TEST(KitFormats, TrueColourFilesLoadAsAtMost256Colours) {
    ScratchDir dir;
    const Ppm original = gradient(160, 120);
    writeFile(dir / "true.ppm", ppmBytes(original));
    {
        std::set<uint32_t> colours;
        for (size_t i = 0; i < original.rgb.size(); i += 3)
            colours.insert(uint32_t(original.rgb[i]) << 16 | original.rgb[i + 1] << 8 |
                           original.rgb[i + 2]);
        ASSERT_GT(colours.size(), 10000u);
    }
    // The same picture as a 24-bit PPM, Targa and PCX.
    ASSERT_EQ(run("ppmtotga -rgb " + shellQuote(dir / "true.ppm") + " > " +
                  shellQuote(dir / "true.tga") + " 2>/dev/null"),
              0);
    ASSERT_EQ(run("ppmtopcx -24bit " + shellQuote(dir / "true.ppm") + " > " +
                  shellQuote(dir / "true.pcx") + " 2>/dev/null"),
              0);
    const std::pair<std::string, std::unique_ptr<DrawArea>> cases[] = {
        {"ppm", load<PbmLoader>(dir / "true.ppm")},
        {"tga", load<TgaLoader>(dir / "true.tga")},
        {"pcx", load<PcxLoader>(dir / "true.pcx")},
    };
    for (const auto& [name, area] : cases) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(area);
        std::set<int> used;
        for (int y = 0; y < area->Height(); y++)
            for (int x = 0; x < area->Width(); x++) used.insert(area->getPixel(x, y));
        EXPECT_GT(used.size(), 200u);
        EXPECT_LE(used.size(), 256u);
        EXPECT_GT(psnr(rgbOf(*area), original.rgb), 30.0);
    }

    // A true-colour file of few colours keeps them exactly.
    Ppm few{3, 2, {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 0, 0, 1, 2, 3, 255, 255, 255}};
    writeFile(dir / "few.ppm", ppmBytes(few));
    auto area = load<PbmLoader>(dir / "few.ppm");
    ASSERT_TRUE(area);
    EXPECT_EQ(rgbOf(*area), few.rgb);
}

// Files that netpbm writes reach the right loader through the universal loader,
// and load to the colours they hold.
TEST(KitFormats, UniversalLoaderHandsEachFormatToItsLoader) {
    ScratchDir dir;
    Ppm picture{29, 11, {}};
    {
        Bytes table = randomBytes(3 * 40, 3);
        for (uint8_t i : randomBytes(29 * 11, 4, 40))
            picture.rgb.insert(picture.rgb.end(), table.begin() + 3 * i, table.begin() + 3 * i + 3);
    }
    const std::string src = shellQuote(dir / "src.ppm");
    writeFile(dir / "src.ppm", ppmBytes(picture));

    GifLoader gif;
    PcxLoader pcx;
    PbmLoader pbm;
    TgaLoader tga;
    UniversalLoader universal;
    for (PictureLoader* l : std::initializer_list<PictureLoader*>{&gif, &pcx, &pbm, &tga})
        universal.add(l);
    struct Case {
        const char* file;
        std::string command;
        PictureLoader* chosen;
        bool grey;
    };
    const Case cases[] = {
        {"a.gif", "ppmtogif " + src, &gif, false},
        {"a.pcx", "ppmtopcx -8bit " + src, &pcx, false},
        {"a.ppm", "cat " + src, &pbm, false},
        {"a.pgm", "ppmtopgm " + src, &pbm, true},
        {"a.im.gif", "convert " + src + " -interlace GIF gif:-", &gif, false},
        {"a.im.pcx", "convert " + src + " -type Palette pcx:-", &pcx, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        std::string path = dir / c.file;
        ASSERT_EQ(run(c.command + " > " + shellQuote(path) + " 2>/dev/null"), 0) << c.command;
        universal.setName(path.c_str());
        EXPECT_EQ(universal.choose(), c.chosen);
        std::unique_ptr<DrawArea> area(universal.loadPicture());
        ASSERT_TRUE(area);
        EXPECT_STREQ(c.chosen->name(), path.c_str());
        if (c.grey) {
            Ppm expected;
            ASSERT_TRUE(decodeToPpm("cat " + shellQuote(path), dir, expected));
            EXPECT_EQ(rgbOf(*area), expected.rgb);
        } else {
            EXPECT_EQ(rgbOf(*area), picture.rgb);
        }
        // The palette alone: the picture's, read through the whole load.
        std::unique_ptr<Palette> palette(universal.loadPalette());
        ASSERT_TRUE(palette);
        EXPECT_EQ(*palette, *area->palette());
    }

    // A Targa file is not recognised, but its own loader reads it.
    std::string targa = dir / "a.tga";
    ASSERT_EQ(run("ppmtotga -cmap " + src + " > " + shellQuote(targa) + " 2>/dev/null"), 0);
    universal.setName(targa.c_str());
    EXPECT_EQ(universal.choose(), nullptr);
    EXPECT_FALSE(universal.loadPicture());
    auto area = load<TgaLoader>(targa);
    ASSERT_TRUE(area);
    EXPECT_EQ(rgbOf(*area), picture.rgb);
}

// The program's loaders take their pixel limit from the preferences, and say so when they refuse.
TEST(KitFormats, LoadersHonourThePreferredPixelLimit) {
    ScratchDir dir;
    auto picture = randomPicture(20, 10, 3, 16);
    ASSERT_TRUE(save<GifSaver>(*picture, dir / "a.gif"));
    ASSERT_TRUE(save<IffSaver>(*picture, dir / "a.pic"));
    writeFile(dir / "tessil.cfg", Bytes{'m', 'a', 'x', '_', 'p', 'i', 'c', 't', 'u', 'r', 'e', '_',
                                        'p', 'i', 'x', 'e', 'l', 's', ':', ' ', '1', '9', '9'});
    Preferences prefs((dir / "tessil.cfg").c_str());
    Preferences* saved = preferences;
    preferences = &prefs;
    GifLoader gif;
    IffLoader iff;
    for (PictureLoader* loader : {static_cast<PictureLoader*>(&gif), static_cast<PictureLoader*>(&iff)}) {
        const std::string path = dir / (loader == &gif ? "a.gif" : "a.pic");
        loader->setName(path.c_str());
        std::unique_ptr<DrawArea> area(loader->loadPicture());
        EXPECT_FALSE(area) << path;
        EXPECT_EQ(loader->failure(), "picture larger than the limit 199 pixels");
    }
    preferences = saved;
    KitImage::setPixelLimit(KitImage::kMaxPixels);
    std::unique_ptr<DrawArea> area(gif.loadPicture());
    EXPECT_TRUE(area);
    EXPECT_EQ(gif.failure(), "");
}

// Runs a shell command; its exit status, and its peak resident memory in kilobytes.
int runMeasured(const std::string& command, long& peakKb) {
    const pid_t pid = fork();
    if (pid == 0) {
        execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    struct rusage usage {};
    if (pid < 0 || wait4(pid, &status, 0, &usage) != pid) return -1;
    peakKb = usage.ru_maxrss;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A small run-length Targa that expands to a large true-colour picture costs no more than its
// mapped result: it is reduced while read, never held in true colour. Under a lower pixel limit
// it is refused.
TEST(KitFormats, TrueColourRunLengthBombCostsOnlyItsMappedPicture) {
    ScratchDir dir;
    constexpr int kSide = 8192;
    Bytes tga(18, 0);
    tga[2] = 10; // run-length true colour
    tga[12] = tga[14] = kSide & 0xFF;
    tga[13] = tga[15] = kSide >> 8;
    tga[16] = 24;
    tga[17] = 0x20;
    tga.reserve(18 + size_t(kSide) * kSide / 128 * 4);
    for (int y = 0; y < kSide; y++) {
        for (int run = 0; run < kSide / 128; run++) {
            // Many colours, so that the picture is really reduced.
            const uint8_t packet[4] = {0xFF, uint8_t(y), uint8_t(y >> 5), uint8_t(run * 4)};
            tga.insert(tga.end(), packet, packet + 4);
        }
    }
    writeFile(dir / "bomb.tga", tga);
    const std::string convert = std::string(TESSIL_CONVERT) + " -f tga " +
                                shellQuote(dir / "bomb.tga") + " " + shellQuote(dir / "bomb.gif");
    long peakKb = 0;
    ASSERT_EQ(runMeasured(convert + " 2>/dev/null", peakKb), 0);
    // The mapped picture, the file, and room for the histogram and the GIF output; one
    // true-colour copy alone would be three times the mapped picture.
    const long boundKb = long((size_t(kSide) * kSide + tga.size()) / 1024) + 40 * 1024;
#ifndef __SANITIZE_ADDRESS__ // the sanitiser's shadow memory and quarantine make peaks meaningless
    EXPECT_LT(peakKb, boundKb);
#else
    (void)boundKb;
#endif

    std::string out;
    EXPECT_EQ(run(convert + " --max-pixels 1000000 2>&1", &out), 1);
    EXPECT_NE(out.find("picture larger than the limit 1000000 pixels"), std::string::npos) << out;
}

TEST(KitFormats, BadFilesLoadAsNone) {
    ScratchDir dir;
    auto picture = randomPicture(64, 32, 9);
    ASSERT_TRUE(save<GifSaver>(*picture, dir / "good.gif"));
    ASSERT_TRUE(save<PcxSaver>(*picture, dir / "good.pcx"));
    ASSERT_TRUE(save<TgaSaver>(*picture, dir / "good.tga"));
    auto cut = [&](const char* from, size_t keep, const char* to) {
        Bytes b = readFile(dir / from);
        b.resize(std::min(b.size(), keep));
        writeFile(dir / to, b);
    };
    cut("good.gif", 900, "cut.gif");
    cut("good.pcx", 1000, "cut.pcx");
    cut("good.tga", 18 + 768 + 100, "cut.tga");
    cut("good.gif", 3, "short.gif");
    writeFile(dir / "empty", {});
    writeFile(dir / "text.ppm", Bytes{'P', '3', '\n', '1', ' ', '1', '\n', '2', '5', '5', '\n', '1',
                                      ' ', '2', ' ', '3', '\n'});
    // A Targa header claiming 65535 x 65535 true-colour pixels, and nothing behind it.
    Bytes huge(18, 0);
    huge[2] = 2;
    huge[12] = huge[13] = huge[14] = huge[15] = 0xff;
    huge[16] = 24;
    writeFile(dir / "huge.tga", huge);

    GifLoader gif;
    PcxLoader pcx;
    PbmLoader pbm;
    TgaLoader tga;
    const std::pair<PictureLoader*, const char*> cases[] = {
        {&gif, "cut.gif"},  {&gif, "short.gif"}, {&gif, "good.pcx"}, {&gif, "missing.gif"},
        {&pcx, "cut.pcx"},  {&pcx, "empty"},     {&pcx, "good.gif"}, {&pbm, "text.ppm"},
        {&pbm, "good.gif"}, {&tga, "cut.tga"},   {&tga, "huge.tga"}, {&tga, "empty"},
    };
    for (auto [loader, file] : cases) {
        SCOPED_TRACE(file);
        loader->setName((dir / file).c_str());
        EXPECT_FALSE(std::unique_ptr<DrawArea>(loader->loadPicture()));
        EXPECT_FALSE(std::unique_ptr<Palette>(loader->loadPalette()));
    }
    // A directory opens for reading on some systems, but cannot be read.
    pbm.setName(dir.path().c_str());
    EXPECT_FALSE(std::unique_ptr<DrawArea>(pbm.loadPicture()));
    GifLoader unnamed;
    EXPECT_FALSE(unnamed.loadPicture());
}

TEST(KitFormats, FailedSavesReportFalseAndKeepThePreviousFile) {
    ScratchDir dir;
    const std::function<bool(const DrawArea&, const std::string&)> savers[] = {
        save<GifSaver>, save<PcxSaver>, save<TgaSaver>, save<PbmSaver>};
    DrawArea small(8, 8), empty;
    for (const auto& saveAs : savers) {
        EXPECT_FALSE(saveAs(small, dir / "no/such/dir/x"));
        EXPECT_FALSE(saveAs(small, dir.path().string()));
        EXPECT_FALSE(saveAs(empty, dir / "empty"));
    }
    EXPECT_FALSE(GifSaver().savePicture(small)) << "a saver without a name";

    // In a child whose files may not grow beyond 10000 bytes, save a noisy picture
    // that needs far more over the file, with every saver.
    std::string path = dir / "keep";
    const Bytes previous = randomBytes(5000, 11);
    writeFile(path, previous);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{10000, 10000};
        setrlimit(RLIMIT_FSIZE, &limit);
        auto noise = randomPicture(320, 200, 12);
        bool anySaved = false;
        for (const auto& saveAs : savers) anySaved = saveAs(*noise, path) || anySaved;
        _exit(anySaved ? 1 : 0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "every save reports failure";
    EXPECT_EQ(readFile(path), previous);
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(dir.path())) left.push_back(e.path().filename());
    EXPECT_EQ(left, std::vector<std::string>{"keep"}) << "no temporary file is left";
}

// tessil-convert's files, decoded by netpbm and ImageMagick, show the saved picture.
TEST(KitFormats, ConvertedFilesDecodeInNetpbmAndImageMagick) {
    ScratchDir dir;
    auto picture = randomPicture(77, 23, 21, 100);
    ASSERT_TRUE(save<GifSaver>(*picture, dir / "src.gif"));
    const std::string src = shellQuote(dir / "src.gif");
    const Bytes colours = rgbOf(*picture), greys = greyOf(*picture);
    struct Case {
        const char* output;
        const char* options;
        const char* netpbm;
        const Bytes& expected;
    };
    const Case cases[] = {
        {"out.gif", "", "giftopnm", colours}, {"out.pcx", "", "pcxtoppm", colours},
        {"out.tga", "", "tgatoppm", colours}, {"out.pgm", "", "pamtopnm", greys},
        {"out.pbm", "", "pamtopnm", greys},   {"out.dat", "-t pcx", "pcxtoppm", colours},
        // A .ppm promises colour: a pixmap through the palette, not the PBM format's greymap.
        {"out.ppm", "", "pamtopnm", colours}, {"out.dat", "-t ppm", "pamtopnm", colours},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.output);
        std::string out = shellQuote(dir / c.output);
        ASSERT_EQ(run(std::string(TESSIL_CONVERT) + " " + c.options + " " + src + " " + out), 0);
        Ppm netpbm, magick;
        ASSERT_TRUE(decodeToPpm(std::string(c.netpbm) + " " + out, dir, netpbm));
        EXPECT_EQ(netpbm.rgb, c.expected);
        ASSERT_TRUE(decodeToPpm("convert " + out + " -depth 8 ppm:-", dir, magick));
        EXPECT_EQ(magick.rgb, c.expected);
    }
}

} // namespace
