// Agreement with an independent ILBM reader and writer: netpbm's ppmtoilbm and ilbmtoppm.

#include "FileTestSupport.h"

#include "base/DrawArea.h"
#include "files/IffLoader.h"
#include "files/IffSaver.h"
#include "palette/Palette.h"
#include "palette/RangeSet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>

namespace {

using namespace filetest;

// A picture of at most `colours` distinct random colours.
Ppm randomPpm(int w, int h, int colours, unsigned seed) {
    Bytes table = randomBytes(3 * colours, seed);
    Bytes index = randomBytes(size_t(w) * h, seed + 1, colours);
    Ppm ppm{w, h, {}};
    for (uint8_t i : index)
        ppm.rgb.insert(ppm.rgb.end(), table.begin() + 3 * i, table.begin() + 3 * i + 3);
    return ppm;
}

std::string shellQuote(const std::string& path) {
    return "'" + path + "'";
}

bool decodeWithNetpbm(const std::string& ilbm, Ppm& ppm) {
    std::string out = ilbm + ".ppm";
    if (run("ilbmtoppm " + shellQuote(ilbm) + " > " + shellQuote(out) + " 2>/dev/null") != 0)
        return false;
    return parsePpm(readFile(out), ppm);
}

// Files that ppmtoilbm writes load to the colours that ilbmtoppm decodes.
TEST(Netpbm, TessilReadsWhatPpmtoilbmWrites) {
    struct Case {
        int planes, width, height;
    };
    for (Case c : {Case{1, 37, 11}, Case{3, 64, 9}, Case{4, 321, 5}, Case{5, 16, 16},
                   Case{8, 300, 40}, Case{8, 1, 1}}) {
        for (bool compress : {true, false}) {
            SCOPED_TRACE(testing::Message() << c.planes << " planes, " << c.width << "x" << c.height
                                            << (compress ? ", ByteRun1" : ", plain"));
            ScratchDir dir;
            std::string ppmPath = dir / "in.ppm", ilbm = dir / "in.iff";
            // Each case is saved twice, with ByteRun1 compression and without; widths such as 37
            // and 321 are not multiples of 16, so rows end part way through a word, and 1x1 is the
            // smallest picture.
            writeFile(ppmPath,
                      ppmBytes(randomPpm(c.width, c.height, 1 << c.planes, c.planes * 31)));
            // -fixplanes keeps ppmtoilbm from choosing a depth of its own, so the file has exactly
            // c.planes planes.
            std::string cmd = "ppmtoilbm -quiet -maxplanes 8 -fixplanes " +
                              std::to_string(c.planes) +
                              (compress ? " -compress " : " -nocompress ") + shellQuote(ppmPath) +
                              " > " + shellQuote(ilbm);
            ASSERT_EQ(run(cmd), 0) << cmd;

            // The file is what the case asks for: planes in BMHD byte 8, compression in byte 10.
            Bytes file = readFile(ilbm);
            ASSERT_GT(file.size(), 40u);
            // Offset 28 is 12 bytes of FORM header, 8 of BMHD chunk header and byte 8 of BMHD;
            // byte 10 lands at offset 30.
            EXPECT_EQ(file[28], c.planes);
            EXPECT_EQ(file[30], compress ? 1 : 0);

            Ppm reference;
            ASSERT_TRUE(decodeWithNetpbm(ilbm, reference));
            IffLoader loader;
            loader.setName(ilbm.c_str());
            std::unique_ptr<DrawArea> area(loader.loadPicture());
            ASSERT_TRUE(area);
            ASSERT_EQ(area->Width(), reference.width);
            ASSERT_EQ(area->Height(), reference.height);
            EXPECT_EQ(rgbOf(*area), reference.rgb);
            for (int y = 0; y < area->Height(); y++)
                for (int x = 0; x < area->Width(); x++)
                    ASSERT_LT(area->getPixel(x, y), 1 << c.planes);
        }
    }
}

// Files that Tessil writes decode with ilbmtoppm to the picture that was saved.
TEST(Netpbm, IlbmtoppmReadsWhatTessilWrites) {
    // The sizes include a width of 1 and odd widths, which exercise row padding in the writer.
    for (auto [w, h] : {std::pair{320, 200}, {321, 7}, {1, 1}, {17, 3}}) {
        SCOPED_TRACE(testing::Message() << w << "x" << h);
        ScratchDir dir;
        Bytes pixels = randomBytes(size_t(w) * h, w + h);
        DrawArea area(pixels.data(), w, h);
        // 768 random bytes give all 256 palette entries a red, green and blue.
        Bytes rgb = randomBytes(768, w);
        Palette palette(rgb.data(), 256, 8);
        area.set_palette(&palette);
        std::string path = dir / "out.pic";
        IffSaver saver;
        saver.setName(path.c_str());
        ASSERT_TRUE(saver.savePicture(area));

        Ppm decoded;
        ASSERT_TRUE(decodeWithNetpbm(path, decoded));
        EXPECT_EQ(decoded.width, w);
        EXPECT_EQ(decoded.height, h);
        // ilbmtoppm's RGB must equal the saved indices looked up in the saved palette.
        EXPECT_EQ(decoded.rgb, rgbOf(area));
    }
}

// Colour cycles: a ppmtoilbm file given CRNG chunks after its CMAP loads its ranges and the
// same picture; Tessil's file with CRNG chunks decodes in ilbmtoppm to the picture saved.
TEST(Netpbm, CrngChunksGoBothWays) {
    ScratchDir dir;
    std::string ppmPath = dir / "in.ppm", ilbm = dir / "in.iff";
    writeFile(ppmPath, ppmBytes(randomPpm(40, 12, 16, 77)));
    ASSERT_EQ(run("ppmtoilbm -quiet -maxplanes 8 -fixplanes 4 -compress " + shellQuote(ppmPath) +
                  " > " + shellQuote(ilbm)),
              0);
    Bytes file = readFile(ilbm);
    // The scan starts past the 12-byte FORM header.
    size_t at = 12;
    while (at + 8 <= file.size() && std::string(file.begin() + at, file.begin() + at + 4) != "CMAP")
        at += 8 + ((be32At(file, at + 4) + 1) & ~1u);
    // Running off the end without meeting CMAP fails here rather than inserting at a wrong place.
    ASSERT_LT(at + 8, file.size()) << "no CMAP";
    // Stepping past CMAP puts the new chunks straight after it.
    at += 8 + ((be32At(file, at + 4) + 1) & ~1u);
    Bytes crng;
    // Each CRNG carries 8 data bytes (a zero word, rate, flags, low, high), so both chunks add 2 *
    // 16 = 32 bytes; the test expects flags 1 to load as forward and 3 as backward.
    for (auto [rate, flags, low, high] :
         {std::array{4096, 1, 2, 9}, std::array{16384, 3, 12, 15}}) {
        putId(crng, "CRNG");
        putBe32(crng, 8);
        putBe16(crng, 0);
        putBe16(crng, rate);
        putBe16(crng, flags);
        crng.push_back(low);
        crng.push_back(high);
    }
    file.insert(file.begin() + at, crng.begin(), crng.end());
    Bytes size;
    // The FORM size at offset 4 must grow by the 32 inserted bytes, or the added chunks would lie
    // outside the FORM.
    putBe32(size, be32At(file, 4) + static_cast<uint32_t>(crng.size()));
    std::copy(size.begin(), size.end(), file.begin() + 4);
    std::string withCycles = dir / "cycles.iff";
    writeFile(withCycles, file);

    Ppm reference;
    // The reference comes from the file without CRNG chunks, so matching it shows the chunks leave
    // the pixels unchanged.
    ASSERT_TRUE(decodeWithNetpbm(ilbm, reference));
    IffLoader loader;
    loader.setName(withCycles.c_str());
    std::unique_ptr<DrawArea> area(loader.loadPicture());
    ASSERT_TRUE(area);
    EXPECT_EQ(rgbOf(*area), reference.rgb);
    RangeSet ranges;
    loader.loadRanges(ranges);
    int low, high;
    ASSERT_TRUE(ranges.range(0).contiguousRun(low, high));
    EXPECT_EQ(std::pair(low, high), std::pair(2, 9));
    EXPECT_EQ(ranges.range(0).rate(), 4096);
    EXPECT_EQ(ranges.range(0).direction(), CycleDirection::kForward);
    ASSERT_TRUE(ranges.range(1).contiguousRun(low, high));
    EXPECT_EQ(std::pair(low, high), std::pair(12, 15));
    EXPECT_EQ(ranges.range(1).direction(), CycleDirection::kBackward);

    // And out again, through Tessil's writer, to ilbmtoppm.
    IffSaver saver;
    std::string out = dir / "out.pic";
    saver.setName(out.c_str());
    // The ranges must be set before savePicture for the CRNG chunks to be written.
    saver.setRanges(&ranges);
    ASSERT_TRUE(saver.savePicture(*area));
    Bytes written = readFile(out);
    // The first CRNG is expected right after a 768-byte CMAP that starts at offset 48: 12 bytes of
    // FORM header, 28 of BMHD chunk and 8 of CMAP header.
    EXPECT_EQ(std::string(written.begin() + 48 + 768, written.begin() + 48 + 772), "CRNG");
    Ppm decoded;
    ASSERT_TRUE(decodeWithNetpbm(out, decoded));
    EXPECT_EQ(decoded.rgb, reference.rgb);
}

} // namespace
