// Pictures written by the kit read back through the kit: exact indices and colour maps for
// GIF, PCX and Targa, grey for PBM/PGM/PPM.
#include "KitTestSupport.h"
#include "files/kit/KitFormats.h"
#include "files/kit/PnmWriter.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace kittest;

namespace {

// One round-trip shape: size and the colour count given to makeMapped.
struct Size {
    int width, height, colours;
};

// Covers a single pixel, odd sizes, tall and wide shapes and full 256-colour maps.
const Size kSizes[] = {
    {1, 1, 1},   {2, 2, 4},       {321, 7, 256}, {7, 321, 200},
    {255, 3, 2}, {640, 480, 256}, {33, 17, 16},  {257, 259, 256}, // the last in uneven stretches
};

std::vector<uint8_t> encode(const char* name, const KitImage& image) {
    std::vector<uint8_t> bytes;
    KitStatus status = findKitFormat(name)->encode(image, bytes);
    // EXPECT rather than ASSERT, so a failed encode is reported and the caller goes on with the
    // bytes that came back.
    EXPECT_TRUE(status) << status.reason();
    return bytes;
}

// The 256-entry colour map that every writer puts out: the picture's map, then black.
std::vector<uint8_t> fullMap(const KitImage& image) {
    // Entries past image.colours stay 0: a 3-colour picture gives 9 bytes of map and 759 zeros.
    std::vector<uint8_t> map(768, 0);
    std::memcpy(map.data(), image.colourMap, size_t(image.colours) * 3);
    return map;
}

} // namespace

TEST(KitRoundTrip, MappedFormatsKeepIndicesAndColourMap) {
    for (const char* name : {"gif", "pcx", "tga"}) {
        for (const Size& s : kSizes) {
            SCOPED_TRACE(std::string(name) + " " + std::to_string(s.width) + "x" +
                         std::to_string(s.height));
            KitImage picture = makeMapped(s.width, s.height, s.colours);
            std::vector<uint8_t> bytes = encode(name, picture);
            KitImage back;
            KitStatus status = findKitFormat(name)->read(bytes, back);
            ASSERT_TRUE(status) << status.reason();
            EXPECT_EQ(back.magic, KitImage::kLive);
            ASSERT_EQ(back.depth, 8);
            ASSERT_EQ(back.width, s.width);
            ASSERT_EQ(back.height, s.height);
            // The reader returns 256 colours, the size of the map the writers put out, whatever
            // the source count.
            ASSERT_EQ(back.colours, 256);
            EXPECT_EQ(0, std::memcmp(back.pixels, picture.pixels, picture.pixelCount()));
            EXPECT_EQ(0, std::memcmp(back.colourMap, fullMap(picture).data(), 768));
        }
    }
}

TEST(KitRoundTrip, WritersHonourTheRowStride) {
    // A picture inside a wider buffer, as a displayed draw area hands it over.
    KitImage wide = makeMapped(50, 20, 64);
    KitImage view;
    // A 31 by 20 window starting at column 5 of rows 50 bytes apart; writers must step rows by
    // stride, not by width.
    view.width = 31;
    view.height = 20;
    view.depth = 8;
    view.colours = 64;
    view.pixels = wide.pixels + 5;
    view.stride = 50;
    view.colourMap = wide.colourMap;
    for (const char* name : {"gif", "pcx", "tga"}) {
        SCOPED_TRACE(name);
        KitImage back;
        ASSERT_TRUE(findKitFormat(name)->read(encode(name, view), back));
        for (int y = 0; y < view.height; ++y)
            EXPECT_EQ(0, std::memcmp(back.pixels + y * 31, view.row(y), 31));
    }
}

TEST(KitRoundTrip, WrittenVariantsAreAsDocumented) {
    KitImage picture = makeMapped(5, 3, 3);
    std::vector<uint8_t> gif = encode("gif", picture);
    // Signature, width 5, height 3, then 0xF7: global table flag with 256 entries, zero background
    // and zero aspect.
    EXPECT_EQ(0, std::memcmp(gif.data(), "GIF87a\x05\x00\x03\x00\xF7\x00\x00", 13));
    // No extension: the image separator follows the 768-byte map directly, with the descriptor's
    // packed byte at +9 and the minimum code size at +10.
    EXPECT_EQ(gif[13 + 768], 0x2C);
    EXPECT_EQ(gif[13 + 768 + 9], 0x07);
    EXPECT_EQ(gif[13 + 768 + 10], 8); // minimum code size
    // Ends with a zero block and the trailer.
    EXPECT_EQ(gif.back(), 0x3B);
    EXPECT_EQ(gif[gif.size() - 2], 0);

    std::vector<uint8_t> pcx = encode("pcx", picture);
    // Manufacturer 10, version 5, run-length coding, 8 bits, a window 0..4 by 0..2, then 5 and 3
    // in bytes 12 to 15.
    const uint8_t header[] = {10, 5, 1, 8, 0, 0, 0, 0, 4, 0, 2, 0, 5, 0, 3, 0};
    EXPECT_EQ(0, std::memcmp(pcx.data(), header, sizeof header));
    EXPECT_EQ(pcx[65], 1);
    EXPECT_EQ(pcx[66], 5); // bytes per line = width, odd as it is
    EXPECT_EQ(pcx[68], 1);
    // 769 bytes from the end: marker 12 before the 256-entry map.
    EXPECT_EQ(pcx[pcx.size() - 769], 12);

    std::vector<uint8_t> tga = encode("tga", picture);
    // Map type 1, uncompressed mapped type 1, first entry 0, length 256, 24-bit entries, 5 by 3, 8
    // bits, descriptor 0x20 for top row first.
    const uint8_t tgaHeader[] = {0, 1, 1, 0, 0, 0, 1, 24, 0, 0, 0, 0, 5, 0, 3, 0, 8, 0x20};
    EXPECT_EQ(0, std::memcmp(tga.data(), tgaHeader, sizeof tgaHeader));
    // Header, 256 three-byte entries and one byte per pixel, without run coding.
    EXPECT_EQ(tga.size(), 18u + 768 + 15);

    std::vector<uint8_t> pgm = encode("pbm", picture);
    const std::string pgmHeader = "P5\n# Tessil imaging kit\n5 3 255\n";
    // One byte per pixel follows the header and its comment line.
    ASSERT_EQ(pgm.size(), pgmHeader.size() + 15);
    EXPECT_EQ(std::string(pgm.begin(), pgm.begin() + ptrdiff_t(pgmHeader.size())), pgmHeader);
}

TEST(KitRoundTrip, PcxRunLengthCodes) {
    // One row: a run of 70 (split 63 + 7), a single C5h, a single 10h, a pair of 20h.
    KitImage picture;
    ASSERT_TRUE(picture.allocate(74, 1, 8, 256));
    std::memset(picture.pixels, 1, 70);
    picture.pixels[70] = 0xC5;
    picture.pixels[71] = 0x10;
    picture.pixels[72] = picture.pixels[73] = 0x20;
    std::vector<uint8_t> pcx = encode("pcx", picture);
    // 0xFF is 0xC0 plus count 63, then 0xC7 for the other 7; 0xC5 has both top bits set, so it
    // needs the count prefix 0xC1; 0x10 stands alone; the pair becomes 0xC2 0x20; 12 opens the
    // map.
    const uint8_t expected[] = {0xFF, 1, 0xC7, 1, 0xC1, 0xC5, 0x10, 0xC2, 0x20, 12};
    // 128 header bytes, the 10 above, then 768 map bytes.
    ASSERT_EQ(pcx.size(), 128u + sizeof expected + 768);
    EXPECT_EQ(0, std::memcmp(pcx.data() + 128, expected, sizeof expected));
}

TEST(KitRoundTrip, GreymapLoadsBackGrey) {
    KitImage picture = makeMapped(61, 23, 256);
    std::vector<uint8_t> pgm = encode("pbm", picture);
    EXPECT_EQ(0, std::memcmp(pgm.data(), "P5\n#", 4));
    KitImage back;
    ASSERT_TRUE(findKitFormat("pbm")->read(pgm, back));
    ASSERT_EQ(back.depth, 8);
    // Each pixel's read-back entry must be grey() of its source colour, the same in all three
    // channels.
    for (size_t i = 0; i < picture.pixelCount(); ++i) {
        const uint8_t* c = picture.colourMap + 3 * picture.pixels[i];
        const uint8_t* g = back.colourMap + 3 * back.pixels[i];
        ASSERT_EQ(g[0], PnmWriter::grey(c[0], c[1], c[2]));
        ASSERT_TRUE(g[0] == g[1] && g[1] == g[2]);
    }
    // Greys keep their level.
    EXPECT_EQ(PnmWriter::grey(0, 0, 0), 0);
    EXPECT_EQ(PnmWriter::grey(137, 137, 137), 137);
    EXPECT_EQ(PnmWriter::grey(255, 255, 255), 255);
}

TEST(KitRoundTrip, WritersRefuseWhatTheyCannotWrite) {
    KitImage photo = makePhoto(4, 4);
    KitImage noMap = makeMapped(4, 4, 4);
    noMap.colourMap = nullptr;
    KitImage tooWide;
    // 70000 does not fit the 16-bit size fields of GIF, PCX and Targa; PNM writes sizes as text,
    // so pbm is not asked to refuse it.
    tooWide.width = 70000;
    tooWide.height = 1;
    tooWide.depth = 8;
    tooWide.colours = 2;
    // static keeps the 70000-byte buffer off the stack.
    static uint8_t row[70000], map[6];
    tooWide.pixels = row;
    tooWide.colourMap = map;
    for (const KitFormat& f : kitFormats()) {
        std::vector<uint8_t> out;
        EXPECT_FALSE(f.encode(photo, out)) << f.name;
        EXPECT_FALSE(f.encode(noMap, out)) << f.name;
        EXPECT_FALSE(f.encode(KitImage(), out)) << f.name;
        if (std::string(f.name) != "pbm") {
            EXPECT_FALSE(f.encode(tooWide, out)) << f.name;
        }
    }
}

TEST(KitFiles, SavingReplacesTheFileOnlyWhenComplete) {
    TempDir dir;
    const auto target = dir / "picture.gif";
    writeFile(target, {'o', 'l', 'd'});
    // The mode is set so the test can check that the replacement keeps it.
    std::filesystem::permissions(target, std::filesystem::perms(0640));

    KitImage broken = makeMapped(4, 4, 4);
    broken.colourMap = nullptr;
    EXPECT_FALSE(kitWrite(*findKitFormat("gif"), target.c_str(), broken));
    // A failed write leaves the old contents in place.
    EXPECT_EQ(readFile(target), (std::vector<uint8_t>{'o', 'l', 'd'}));

    KitImage picture = makeMapped(9, 9, 9);
    ASSERT_TRUE(kitWrite(*findKitFormat("gif"), target.c_str(), picture));
    KitImage back;
    ASSERT_TRUE(kitReadPath(*findKitFormat("gif"), target.c_str(), back));
    EXPECT_EQ(0, std::memcmp(back.pixels, picture.pixels, 81));
    EXPECT_EQ(std::filesystem::status(target).permissions(), std::filesystem::perms(0640));
    // Nothing but the picture is left in the directory.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);

    EXPECT_FALSE(kitWrite(*findKitFormat("gif"), (dir / "missing/x.gif").c_str(), picture));
    EXPECT_FALSE(kitReadPath(*findKitFormat("gif"), (dir / "missing.gif").c_str(), back));
}

TEST(KitFiles, ReadsFromAnOpenFileAtItsPosition) {
    TempDir dir;
    KitImage picture = makeMapped(12, 5, 30);
    std::vector<uint8_t> bytes = encode("pcx", picture);
    // Four junk bytes precede the PCX; seeking past them tests that kitRead starts where the
    // stream stands.
    bytes.insert(bytes.begin(), {'j', 'u', 'n', 'k'});
    writeFile(dir / "p.pcx", bytes);
    FILE* file = std::fopen((dir / "p.pcx").c_str(), "rb");
    ASSERT_TRUE(file);
    std::fseek(file, 4, SEEK_SET);
    KitImage back;
    EXPECT_TRUE(kitRead(*findKitFormat("pcx"), file, back));
    std::fclose(file);
    EXPECT_EQ(0, std::memcmp(back.pixels, picture.pixels, picture.pixelCount()));
    kitFree(back);
    // kitFree marks the image freed and drops its pixels.
    EXPECT_EQ(back.magic, KitImage::kFreed);
    EXPECT_EQ(back.pixels, nullptr);
}

TEST(KitFormats, TableNamesAndIdentify) {
    // Lookup ignores case, "ppm" resolves to the pbm entry and unknown names give null.
    EXPECT_STREQ(findKitFormat("GIF")->name, "gif");
    EXPECT_STREQ(findKitFormat("ppm")->name, "pbm");
    EXPECT_STREQ(findKitFormat("tga")->name, "tga");
    EXPECT_EQ(findKitFormat("iff"), nullptr);
    const std::vector<uint8_t> gif3 = {'G', 'I', 'F'}, gif4 = {'G', 'I', 'F', '8'};
    // gif identify needs four bytes; pcx a leading 10; pbm 'P' and a digit; Targa is not
    // recognised even from the kit's own output.
    EXPECT_FALSE(findKitFormat("gif")->identify(gif3));
    EXPECT_TRUE(findKitFormat("gif")->identify(gif4));
    EXPECT_TRUE(findKitFormat("pcx")->identify(std::vector<uint8_t>{10}));
    EXPECT_TRUE(findKitFormat("pbm")->identify(std::vector<uint8_t>{'P', '9'}));
    EXPECT_FALSE(findKitFormat("pbm")->identify(std::vector<uint8_t>{'P', 'x'}));
    EXPECT_FALSE(findKitFormat("tga")->identify(encode("tga", makeMapped(2, 2, 2))));
}
