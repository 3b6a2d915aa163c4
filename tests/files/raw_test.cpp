// Raw pictures and palette files: RawLoader and RawSaver.

#include "FileTestSupport.h"

#include "base/DrawArea.h"
#include "base/Preferences.h"
#include "files/RawLoader.h"
#include "files/RawSaver.h"
#include "palette/DefaultPalette.h"
#include "palette/Palette.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace filetest;

// Applies all four loader settings before loadPicture, so no default from the loader leaks into a
// test. The unique_ptr takes the returned picture and stays empty when the load fails.
std::unique_ptr<DrawArea> loadRaw(const std::string& path, int w, int h, int position, int bits) {
    RawLoader loader;
    loader.setName(path.c_str());
    loader.setWidth(w);
    loader.setHeight(h);
    loader.setPalettePosition(position);
    loader.setBitsPerGun(bits);
    return std::unique_ptr<DrawArea>(loader.loadPicture());
}

// Width and height are never set here, so they keep the loader's defaults. The palette position
// defaults to kRawPaletteBefore so that most callers can leave it out.
std::unique_ptr<Palette> loadPaletteFile(const std::string& path, int bits,
                                         int position = kRawPaletteBefore) {
    RawLoader loader;
    loader.setName(path.c_str());
    loader.setBitsPerGun(bits);
    loader.setPalettePosition(position);
    return std::unique_ptr<Palette>(loader.loadPalette());
}

// Returns the saver's own success flag, so callers can ASSERT on it before they read the file
// back.
bool saveRaw(const DrawArea& area, const std::string& path, int position, int bits) {
    RawSaver saver;
    saver.setName(path.c_str());
    saver.setPalettePosition(position);
    saver.setBitsPerGun(bits);
    return saver.savePicture(area);
}

// Saves only the palette of the area; the pixels are never written.
bool savePaletteFile(const DrawArea& area, const std::string& path, int bits, int position) {
    RawSaver saver;
    saver.setName(path.c_str());
    saver.setBitsPerGun(bits);
    saver.setPalettePosition(position);
    return saver.savePalette(area);
}

// A palette that b bits per gun hold exactly.
Palette palette(int bits, unsigned seed) {
    // 768 values make three guns for each of the 256 entries. Each value is bounded by 1 << bits
    // (64 at 6 bits, 256 at 8), so a save at the same gun width keeps every value exactly.
    Bytes values = randomBytes(768, seed, 1 << bits);
    return Palette(values.data(), 256, bits);
}

// These defaults matter later: the last test relies on 320 x 200 with the palette before, which
// needs 64000 + 768 bytes.
TEST(RawFile, SettingsStartAtTheirDefaults) {
    RawLoader loader;
    EXPECT_EQ(loader.width(), 320);
    EXPECT_EQ(loader.height(), 200);
    EXPECT_EQ(loader.palettePosition(), kRawPaletteBefore);
    EXPECT_EQ(loader.bitsPerGun(), 6);
    RawSaver saver;
    EXPECT_EQ(saver.palettePosition(), kRawPaletteBefore);
    EXPECT_EQ(saver.bitsPerGun(), 6);
}

// Covers three positions times two gun widths, six files in all, each in a fresh ScratchDir so
// that no file outlives its case.
TEST(RawFile, RoundTripsEveryPalettePositionAndGunWidth) {
    const int w = 13, h = 5;
    Bytes pixels = randomBytes(w * h, 4);
    for (int position : {kRawNoPalette, kRawPaletteBefore, kRawPaletteBehind}) {
        for (int bits : {6, 8}) {
            SCOPED_TRACE(testing::Message() << "position " << position << ", " << bits << " bits");
            ScratchDir dir;
            DrawArea area(pixels.data(), w, h);
            // The seed mixes position and width, so the palette changes with the case.
            Palette pal = palette(bits, position * 10 + bits);
            area.set_palette(&pal);
            std::string path = dir / "pic.raw";
            ASSERT_TRUE(saveRaw(area, path, position, bits));

            Bytes file = readFile(path);
            // A nonzero position means a 768-byte palette is stored. For this 13 x 5 picture the
            // file is 65 bytes without a palette and 833 bytes with one.
            ASSERT_EQ(file.size(), size_t(w * h) + (position ? 768 : 0));
            // The pixels follow the palette only when it comes before them; otherwise they start
            // the file.
            const size_t pixelsAt = position == kRawPaletteBefore ? 768 : 0;
            EXPECT_EQ(Bytes(file.begin() + pixelsAt, file.begin() + pixelsAt + w * h), pixels);
            if (position) {
                const size_t palAt = position == kRawPaletteBefore ? 0 : w * h;
                // Byte palAt + 3 is the red gun of entry 1. The 16-bit colour is shifted right by
                // 10 bits for a 6-bit gun and by 8 bits for an 8-bit gun.
                EXPECT_EQ(file[palAt + 3], pal.colorAt(1).red() >> (16 - bits));
            }

            auto back = loadRaw(path, w, h, position, bits);
            ASSERT_TRUE(back);
            EXPECT_EQ(Bytes(back->pixels(), back->pixels() + w * h), pixels);
            // A file saved without a palette comes back with defaultPalette(), not with the
            // palette it was saved from.
            if (position)
                EXPECT_EQ(*back->palette(), pal);
            else
                EXPECT_EQ(*back->palette(), defaultPalette());
        }
    }
}

// 320 x 200 needs 64000 pixel bytes, or 64768 with a palette. One byte short fails whether the
// palette sits before or behind. Extra bytes, as in 70000, are ignored. A file holding only 768
// bytes, or an empty file, never loads.
TEST(RawFile, LoadNeedsTheWholePictureAndIgnoresTheRest) {
    ScratchDir dir;
    std::string path = dir / "p.raw";
    struct Case {
        size_t fileSize;
        int position;
        bool loads;
    };
    for (Case c : {Case{64767, kRawPaletteBefore, false}, Case{64768, kRawPaletteBefore, true},
                   Case{70000, kRawPaletteBefore, true}, Case{64767, kRawPaletteBehind, false},
                   Case{63999, kRawNoPalette, false}, Case{64000, kRawNoPalette, true},
                   Case{768, kRawPaletteBefore, false}, Case{0, kRawNoPalette, false}}) {
        SCOPED_TRACE(testing::Message() << c.fileSize << " bytes, position " << c.position);
        // Random values below 64 (seed 6) fill the file, so only its length decides each case.
        writeFile(path, randomBytes(c.fileSize, 6, 64));
        auto area = loadRaw(path, 320, 200, c.position, 6);
        EXPECT_EQ(area != nullptr, c.loads);
        if (area) {
            EXPECT_EQ(area->Width(), 320);
            EXPECT_EQ(area->Height(), 200);
        }
    }
}

// The file holds 100000 bytes, so the zero and negative sizes fail on their dimensions alone.
// 100000 x 100000 is 10^10 and 65536 x 32768 is 2^31; neither product fits a 32-bit int.
TEST(RawFile, ImpossibleSizesFailWithoutLoading) {
    ScratchDir dir;
    std::string path = dir / "p.raw";
    writeFile(path, Bytes(100000, 1));
    for (auto [w, h] : {std::pair{0, 200}, {320, 0}, {-1, 5}, {100000, 100000}, {65536, 32768}})
        EXPECT_FALSE(loadRaw(path, w, h, kRawPaletteBefore, 6)) << w << "x" << h;
    EXPECT_FALSE(loadRaw(dir / "missing.raw", 4, 4, kRawNoPalette, 6));
}

// The cfg line gives entry 0 the values 10, 20 and 30. The test expects these times 256, and every
// other entry keeps its default.
TEST(RawFile, NoPaletteTakesThePreferencesPalette) {
    ScratchDir dir;
    std::string cfg = dir / "tessil.cfg";
    writeFile(cfg, Bytes{'p', 'a', 'l', 'e', 't', 't', 'e', ':', ' ', '0',
                         ' ', '1', '0', ' ', '2', '0', ' ', '3', '0', '\n'});
    Preferences prefs(cfg.c_str());
    std::string path = dir / "p.raw";
    writeFile(path, Bytes(16, 2));

    // The global pointer is restored before any ASSERT, so a failed assertion cannot leave
    // preferences pointing at the local prefs after they go out of scope.
    Preferences* saved = preferences;
    preferences = &prefs;
    auto area = loadRaw(path, 4, 4, kRawNoPalette, 6);
    preferences = saved;
    ASSERT_TRUE(area);
    EXPECT_EQ(area->palette()->colorAt(0), Color(10 * 256, 20 * 256, 30 * 256));
    EXPECT_EQ(area->palette()->colorAt(1), defaultPalette().colorAt(1));
}

// Whatever the position setting, a palette file is the bare 768 palette bytes, with no pixels.
TEST(PaletteFile, IsExactly768BytesWhateverThePosition) {
    ScratchDir dir;
    DrawArea area(4, 4);
    Palette def = defaultPalette();
    area.set_palette(&def);
    for (int position : {kRawNoPalette, kRawPaletteBefore, kRawPaletteBehind}) {
        std::string path = dir / "pal.raw";
        ASSERT_TRUE(savePaletteFile(area, path, 6, position));
        Bytes file = readFile(path);
        ASSERT_EQ(file.size(), 768u);
        // The default palette at 6 bits per gun.
        EXPECT_EQ(Bytes(file.begin(), file.begin() + 9), (Bytes{0, 0, 0, 1, 1, 1, 3, 3, 3}));
    }
    // An area with no palette set still saves successfully, as 768 zero bytes.
    DrawArea bare(2, 2);
    std::string path = dir / "zero.raw";
    ASSERT_TRUE(savePaletteFile(bare, path, 8, kRawPaletteBefore));
    EXPECT_EQ(readFile(path), Bytes(768, 0));
}

TEST(PaletteFile, GunWidthsMixedOnPurpose) {
    ScratchDir dir;
    DrawArea area(2, 2);
    Palette pal(256);
    // Entry 0 holds 63, 32 and 1 on a 6-bit scale (times 1024); entry 1 holds 64, 255 and 65 on an
    // 8-bit scale (times 256).
    pal.setColor(0, Color(63 * 1024, 32 * 1024, 1024));
    pal.setColor(1, Color(64 * 256, 255 * 256, 65 * 256));
    area.set_palette(&pal);
    std::string path = dir / "pal.raw";

    // Saved at 6 bits, read at 8: each 6-bit value taken as an 8-bit one, four times darker.
    ASSERT_TRUE(savePaletteFile(area, path, 6, kRawPaletteBefore));
    auto p = loadPaletteFile(path, 8);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->colorAt(0), Color(63 * 256, 32 * 256, 256));

    // Saved at 8 bits, read at 6: value * 1024 keeps its low 16 bits (64 becomes 0).
    ASSERT_TRUE(savePaletteFile(area, path, 8, kRawPaletteBefore));
    p = loadPaletteFile(path, 6);
    ASSERT_TRUE(p);
    // The blue gun shows the same wrap as the red one: 65 * 1024 = 66560, and its low 16 bits
    // leave 1024.
    EXPECT_EQ(p->colorAt(1), Color(0, (255 * 1024) & 0xFFFF, 1024));
}

TEST(PaletteFile, LoadTakesTheFirst768BytesOfAnyFile) {
    ScratchDir dir;
    const int w = 32, h = 32;
    // The pixel values are kept below 64, and 32 * 32 = 1024 is at least 768, so the first 768
    // pixel bytes also form a valid 6-bit palette.
    Bytes pixels = randomBytes(w * h, 8, 64);
    DrawArea area(pixels.data(), w, h);
    Palette pal = palette(6, 3);
    area.set_palette(&pal);
    std::string before = dir / "before.raw", behind = dir / "behind.raw";
    ASSERT_TRUE(saveRaw(area, before, kRawPaletteBefore, 6));
    ASSERT_TRUE(saveRaw(area, behind, kRawPaletteBehind, 6));

    // The position setting is ignored here: a file whose palette is before the pixels, read with
    // kRawPaletteBehind, still yields the palette.
    auto p = loadPaletteFile(before, 6, kRawPaletteBehind);
    ASSERT_TRUE(p);
    EXPECT_EQ(*p, pal);
    // Palette behind the pixels: the first 768 bytes are pixels.
    p = loadPaletteFile(behind, 6, kRawPaletteBehind);
    ASSERT_TRUE(p);
    EXPECT_EQ(*p, Palette(pixels.data(), 256, 6));

    std::string tiny = dir / "tiny.raw";
    // One byte short of a palette fails, as does a missing file.
    writeFile(tiny, Bytes(767, 1));
    EXPECT_FALSE(loadPaletteFile(tiny, 6));
    EXPECT_FALSE(loadPaletteFile(dir / "missing.raw", 6));
}

// The loader keeps its defaults of 320 x 200 with the palette before, so it needs 64768 bytes; the
// 768 bytes here are not enough.
TEST(PaletteFile, PaletteFileDoesNotLoadAsDefaultSizedPicture) {
    ScratchDir dir;
    std::string path = dir / "pal.raw";
    writeFile(path, Bytes(768, 5));
    RawLoader loader;
    loader.setName(path.c_str());
    EXPECT_FALSE(loader.loadPicture());
}

} // namespace
