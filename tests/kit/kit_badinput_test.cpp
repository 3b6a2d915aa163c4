// Hand-made files: variants the tools do not write, and broken files that must fail cleanly.
#include "KitTestSupport.h"
#include "files/kit/KitFormats.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace kittest;

namespace {

using Bytes = std::vector<uint8_t>;

// Appends v low byte first, the order of every 16-bit field in GIF, Targa and PCX headers; only
// the low 16 bits survive, so 65535 gives FF FF.
void le16(Bytes& b, unsigned v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}

// Packs (code, bit count) pairs least significant bit first, as GIF stores them.
Bytes packCodes(const std::vector<std::pair<int, int>>& codes) {
    Bytes out;
    // acc keeps the bits not yet written in its low end and bits counts them; each new code is
    // placed just above them, so a code must fit its bit count or it runs into the next one.
    uint32_t acc = 0;
    int bits = 0;
    for (auto [code, size] : codes) {
        acc |= uint32_t(code) << bits;
        bits += size;
        // Whole bytes leave from the low end. For (4,3), (0,3), (1,3), acc gets 4, then 0 at bit
        // 3, then 1 at bit 6, making 68 with 9 bits; 68 is written and one zero bit stays.
        while (bits >= 8) {
            out.push_back(uint8_t(acc));
            acc >>= 8;
            bits -= 8;
        }
    }
    // The last partial byte is written with its unused high bits zero.
    if (bits > 0) out.push_back(uint8_t(acc));
    return out;
}

// A GIF89a file with a graphic control extension, one image and the given LZW data. A table
// of n colours (grey levels 0, 40, 80...) goes global or local; n = 0 gives none.
Bytes makeGif(int width, int height, int colours, int minCodeSize, const Bytes& lzw,
              bool local = false) {
    // Signature GIF89a. The sizeBits loop below picks the smallest value whose table of 2 <<
    // sizeBits entries holds all the colours: 4 colours give 1, 2 or 0 colours give 0, and 3
    // colours round up to a four-entry table.
    Bytes f = {'G', 'I', 'F', '8', '9', 'a'};
    int sizeBits = 0;
    while ((2 << sizeBits) < colours) ++sizeBits;
    le16(f, width);
    le16(f, height);
    // Packed screen byte: 0x80 marks a global table and sizeBits gives its size; with a local
    // table or none the byte stays 0.
    f.push_back(colours && !local ? uint8_t(0x80 | sizeBits) : 0);
    // Background colour index and pixel aspect ratio, both 0.
    f.push_back(0);
    f.push_back(0);
    auto table = [&] {
        // Each entry repeats i * 40 in red, green and blue, so entry 2 is grey 80.
        for (int i = 0; i < (2 << sizeBits); ++i) f.insert(f.end(), 3, uint8_t(i * 40));
    };
    if (colours && !local) table();
    // Graphic control extension: introducer, label, block size 4, four zero data bytes and a zero
    // terminator.
    f.insert(f.end(), {0x21, 0xF9, 4, 0, 0, 0, 0, 0});
    // Image descriptor at left 0, top 0, covering the whole screen; its packed byte carries the
    // table flag only when the table is local.
    f.push_back(0x2C);
    le16(f, 0);
    le16(f, 0);
    le16(f, width);
    le16(f, height);
    f.push_back(colours && local ? uint8_t(0x80 | sizeBits) : 0);
    if (colours && local) table();
    // The minimum code size is written unchecked, so out-of-range values can be tested.
    f.push_back(uint8_t(minCodeSize));
    // Data goes out in sub-blocks of at most 255 bytes, each led by its length: 600 bytes give
    // blocks of 255, 255 and 90, and empty data gives none.
    for (size_t at = 0; at < lzw.size(); at += 255) {
        size_t n = std::min<size_t>(255, lzw.size() - at);
        f.push_back(uint8_t(n));
        f.insert(f.end(), lzw.begin() + at, lzw.begin() + at + n);
    }
    // A zero-length block ends the image data, then 0x3B ends the file.
    f.push_back(0);
    f.push_back(0x3B);
    return f;
}

Bytes tgaHeader(int type, int mapType, int mapFirst, int mapLength, int mapBits, int width,
                int height, int bits, int descriptor) {
    // 18-byte Targa header: ID length 0, map type, image type, the map's first index, length and
    // entry bits, a zero origin, the size, bits per pixel and the descriptor, whose 0x20 bit means
    // top row first and 0x10 right to left.
    Bytes f = {0, uint8_t(mapType), uint8_t(type)};
    le16(f, mapFirst);
    le16(f, mapLength);
    f.push_back(uint8_t(mapBits));
    le16(f, 0);
    le16(f, 0);
    le16(f, width);
    le16(f, height);
    f.push_back(uint8_t(bits));
    f.push_back(uint8_t(descriptor));
    return f;
}

Bytes pcxHeader(int version, int bits, int planes, int width, int height, int bytesPerLine) {
    // Only these fields are set, the rest stay zero: byte 0 is 10, byte 2 = 1 selects run-length
    // coding, bytes 8 to 11 hold the last column and row, so width 4 stores 3, then planes at 65
    // and bytes per line at 66.
    Bytes f(128, 0);
    f[0] = 10;
    f[1] = uint8_t(version);
    f[2] = 1;
    f[3] = uint8_t(bits);
    f[8] = uint8_t(width - 1);
    f[9] = uint8_t((width - 1) >> 8);
    f[10] = uint8_t(height - 1);
    f[11] = uint8_t((height - 1) >> 8);
    f[65] = uint8_t(planes);
    f[66] = uint8_t(bytesPerLine);
    f[67] = uint8_t(bytesPerLine >> 8);
    return f;
}

Bytes text(const char* s) {
    // The terminating zero is not copied.
    return Bytes(s, s + std::strlen(s));
}

Bytes operator+(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

KitStatus read(const char* format, const Bytes& bytes, KitImage& out) {
    // Looks the format up by name and reads from memory; "ppm" reaches the same entry as "pbm".
    return findKitFormat(format)->read(bytes, out);
}

Bytes pixelsOf(const KitImage& image) {
    // Copies pixelCount() bytes so whole pictures compare with EXPECT_EQ and print on mismatch.
    return Bytes(image.pixels, image.pixels + image.pixelCount());
}

} // namespace

TEST(KitCrafted, GifCodeSizesAndTablesAgreeWithNetpbm) {
    // Minimum code size 2: clear 4, end 5, first free code 6; codes start at 3 bits and
    // widen to 4 once entry 7 is made.
    const Bytes growing = packCodes({{4, 3}, {0, 3}, {1, 3}, {6, 3}, {7, 4}, {3, 4}, {5, 4}});
    // The code being defined (6 right after 0 is "0 0"), then a clear in mid-stream.
    const Bytes kwkwk = packCodes({{4, 3}, {0, 3}, {6, 3}, {4, 3}, {2, 3}, {2, 3}, {5, 3}});
    struct Case {
        const char* what;
        Bytes file;
        Bytes pixels;
    };
    // Growing: clear; 0; 1 adds 6 = "0 1"; 6 gives 0 1 and adds 7 = "1 0", after which codes are 4
    // bits; 7 gives 1 0; 3; end, so 0 1 0 1 1 0 3. Kwkwk gives 0, then 0 0 for 6, clears, then 2
    // and 2. With width 2 only the first two of seven pixels are kept.
    const Case cases[] = {
        {"growing codes", makeGif(7, 1, 4, 2, growing), {0, 1, 0, 1, 1, 0, 3}},
        {"local table", makeGif(7, 1, 4, 2, growing, true), {0, 1, 0, 1, 1, 0, 3}},
        {"string being defined", makeGif(5, 1, 4, 2, kwkwk), {0, 0, 0, 2, 2}},
        {"trailing data after the last pixel", makeGif(2, 1, 4, 2, growing), {0, 1}},
    };
    // One directory serves all cases; each case overwrites c.gif before giftopnm decodes it.
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KitImage image;
        KitStatus status = read("gif", c.file, image);
        ASSERT_TRUE(status) << status.reason();
        EXPECT_EQ(pixelsOf(image), c.pixels);
        writeFile(dir / "c.gif", c.file);
        // The kit's pixels, seen through its colour map, must equal what netpbm decodes from the
        // same bytes.
        EXPECT_TRUE(decodeWith("giftopnm " + q(dir / "c.gif")) == coloursOf(image));
    }
}

TEST(KitCrafted, TargaVariantsAgreeWithNetpbm) {
    // 16-bit true colour top-down; a map starting at entry 2 with 16-bit entries; 32-bit
    // pixels bottom-up with run-length packets that run on into the next row.
    Bytes rgb16 = tgaHeader(2, 0, 0, 0, 0, 3, 2, 16, 0x20);
    // Six 16-bit pixels fill the 3 by 2 picture, top row first because the descriptor is 0x20.
    for (unsigned v : {0x7C00u, 0x03E0u, 0x001Fu, 0x7FFFu, 0x4210u, 0x0001u}) le16(rgb16, v);
    // The map starts at index 2 and has 3 entries of 16 bits, so pixel bytes 2 to 4 are the only
    // valid indices.
    Bytes mapped = tgaHeader(1, 1, 2, 3, 16, 2, 2, 8, 0x20);
    for (unsigned v : {0x7C00u, 0x03E0u, 0x001Fu}) le16(mapped, v);
    mapped.insert(mapped.end(), {2, 3, 4, 2});
    Bytes rle32 = tgaHeader(10, 0, 0, 0, 0, 3, 2, 32, 0x08);
    // 0x83 is a run of 3 + 1 = 4 copies of one 32-bit pixel, the three pixels of one row and the
    // first of the next; 0x01 is a raw packet of 2 pixels, completing 6. Descriptor 0x08 leaves
    // 0x20 clear, so the bottom row comes first.
    rle32.insert(rle32.end(), {0x83, 10, 20, 30, 255, 0x01, 1, 2, 3, 0, 4, 5, 6, 0});

    TempDir dir;
    for (const Bytes& file : {rgb16, mapped, rle32}) {
        KitImage image;
        KitStatus status = read("tga", file, image);
        ASSERT_TRUE(status) << status.reason();
        writeFile(dir / "c.tga", file);
        EXPECT_TRUE(decodeWith("tgatoppm " + q(dir / "c.tga")) == coloursOf(image));
    }
    KitImage image;
    ASSERT_TRUE(read("tga", mapped, image));
    EXPECT_EQ(pixelsOf(image), (Bytes{2, 3, 4, 2})); // indices are kept
    // The colour count reaches the end of the map: first entry 2 plus length 3 gives 5.
    EXPECT_EQ(image.colours, 5);

    // Right to left, which the tools ignore: each row comes out mirrored.
    KitImage leftToRight, rightToLeft;
    ASSERT_TRUE(read("tga", rgb16, leftToRight));
    // Byte 17 is the descriptor; setting 0x10 marks the same pixels as right to left.
    rgb16[17] |= 0x10;
    ASSERT_TRUE(read("tga", rgb16, rightToLeft));
    const Rgb24 a = coloursOf(leftToRight), b = coloursOf(rightToLeft);
    // With width 3, pixel x of one read must match pixel 2 - x of the other in the same row.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            for (int c = 0; c < 3; ++c)
                EXPECT_EQ(a.rgb[(y * 3 + x) * 3 + c], b.rgb[(y * 3 + 2 - x) * 3 + c]);
}

TEST(KitCrafted, PnmHeadersWithCommentsAndSmallMaxval) {
    KitImage image;
    // The comment after the width ends mid-line; maxval 3 gives 4 grey levels and the samples stay
    // as indices.
    ASSERT_TRUE(read("pbm", text("P5\n# a comment\n3 # width\n1\n3\n") + Bytes{0, 2, 3}, image));
    EXPECT_EQ(pixelsOf(image), (Bytes{0, 2, 3}));
    EXPECT_EQ(image.colours, 4);
    // Entry 2's red is 2 * 255 / 3 = 170.
    EXPECT_EQ(image.colourMap[3 * 2], 170);
    // P4 has no maxval. Each 10-pixel row takes two bytes, read high bit first with 6 bits left
    // unused, so 0x80 0x40 gives 1, eight zeros and 1.
    ASSERT_TRUE(read("pbm", text("P4 10 2\n") + Bytes{0x80, 0x40, 0xFF, 0xC0}, image));
    EXPECT_EQ(pixelsOf(image), (Bytes{1, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}));
    // In PBM a 1 bit is black, so index 0 maps to white.
    EXPECT_EQ(image.colourMap[0], 255); // 0 is white
    EXPECT_EQ(image.colourMap[3], 0);
}

TEST(KitBadInput, BrokenFilesFailCleanly) {
    struct Case {
        const char* what;
        const char* format;
        Bytes file;
    };
    // Clear, 0, 1, end: two pixels, enough for a 2 by 1 picture.
    const Bytes ok2x1 = packCodes({{4, 3}, {0, 3}, {1, 3}, {5, 3}});
    // Height 2 with 4 bytes per line needs 8 bytes, but 0xC4 1 runs 4 and 0xC5 2 runs 5, one too
    // many. Marker 12 and a 768-byte map follow, so only the run is wrong.
    Bytes pcxRunPastEnd = pcxHeader(5, 8, 1, 4, 2, 4) + Bytes{0xC4, 1, 0xC5, 2};
    pcxRunPastEnd.resize(pcxRunPastEnd.size() + 769, 0);
    pcxRunPastEnd[pcxRunPastEnd.size() - 769] = 12;
    // A run of 8 fills the picture exactly, but the 769-byte map trailer is absent.
    Bytes pcxNoMap = pcxHeader(5, 8, 1, 4, 2, 4) + Bytes{0xC8, 1};
    // Four 24-bit entries take 12 bytes; each case appends the two pixel bytes, and index 4 lies
    // past entries 0 to 3.
    Bytes tgaMapped = tgaHeader(1, 1, 0, 4, 24, 2, 1, 8, 0) + Bytes(12, 0);

    // Each file breaks one rule. Two colours give a two-entry table, so literal 3 is out of range;
    // a map starting at 3 cannot serve pixel 2; maxval 1000 makes samples two bytes, high first,
    // and 3, 233 is 1001; 0x84 repeats 5 pixels into a picture of 4.
    const Case cases[] = {
        {"empty", "gif", {}},
        {"GIF signature only", "gif", text("GIF89")},
        {"other GIF version", "gif", text("GIF90a") + Bytes(20, 0)},
        {"GIF without an image", "gif", text("GIF89a") + Bytes{1, 0, 1, 0, 0, 0, 0, 0x3B}},
        {"GIF unknown block", "gif", text("GIF89a") + Bytes{1, 0, 1, 0, 0, 0, 0, 0x99}},
        {"GIF without a colour table", "gif", makeGif(2, 1, 0, 2, ok2x1)},
        {"GIF code size 0", "gif", makeGif(2, 1, 4, 0, ok2x1)},
        {"GIF code size 12", "gif", makeGif(2, 1, 4, 12, ok2x1)},
        {"GIF string code first", "gif", makeGif(2, 1, 4, 2, packCodes({{4, 3}, {6, 3}}))},
        {"GIF code beyond the table", "gif",
         makeGif(3, 1, 4, 2, packCodes({{4, 3}, {0, 3}, {7, 3}, {5, 3}}))},
        {"GIF index beyond the colours", "gif",
         makeGif(2, 1, 2, 2, packCodes({{4, 3}, {3, 3}, {0, 3}, {5, 3}}))},
        {"GIF pixels missing", "gif", makeGif(3, 1, 4, 2, ok2x1)},
        {"GIF huge image, little data", "gif", makeGif(65535, 65535, 4, 2, ok2x1)},
        {"GIF zero width", "gif", makeGif(0, 1, 4, 2, ok2x1)},
        {"PCX header only", "pcx", pcxHeader(5, 8, 1, 4, 2, 4)},
        {"PCX short header", "pcx", Bytes{10, 5, 1, 8}},
        {"PCX run past the picture", "pcx", pcxRunPastEnd},
        {"PCX version 5 without its colour map", "pcx", pcxNoMap},
        {"PCX line shorter than the width", "pcx", pcxHeader(5, 8, 1, 4, 2, 3) + Bytes(800, 1)},
        {"PCX 3 bits", "pcx", pcxHeader(5, 3, 1, 4, 2, 4) + Bytes(800, 1)},
        {"PCX 8 bits 2 planes", "pcx", pcxHeader(5, 8, 2, 4, 2, 4) + Bytes(800, 1)},
        {"PCX huge picture", "pcx", pcxHeader(5, 8, 1, 65535, 65535, 65535) + Bytes(800, 1)},
        {"Targa short header", "tga", Bytes(17, 0)},
        {"Targa type 4", "tga", tgaHeader(4, 0, 0, 0, 0, 1, 1, 8, 0) + Bytes{0}},
        {"Targa mapped without a map", "tga", tgaHeader(1, 0, 0, 0, 0, 1, 1, 8, 0) + Bytes{0}},
        {"Targa map of 8-bit entries", "tga", tgaHeader(1, 1, 0, 2, 8, 1, 1, 8, 0) + Bytes(3, 0)},
        {"Targa truncated map", "tga", tgaHeader(1, 1, 0, 256, 24, 1, 1, 8, 0) + Bytes(700, 0)},
        {"Targa index beyond the map", "tga", tgaMapped + Bytes{1, 4}},
        {"Targa index below the map", "tga",
         tgaHeader(1, 1, 3, 2, 24, 1, 1, 8, 0) + Bytes(6, 0) + Bytes{2}},
        {"Targa 12 bits", "tga", tgaHeader(2, 0, 0, 0, 0, 1, 1, 12, 0) + Bytes(2, 0)},
        {"Targa pixels missing", "tga", tgaHeader(3, 0, 0, 0, 0, 4, 4, 8, 0) + Bytes(15, 0)},
        {"Targa run past the picture", "tga",
         tgaHeader(11, 0, 0, 0, 0, 2, 2, 8, 0) + Bytes{0x84, 7}},
        {"Targa raw packet past the data", "tga",
         tgaHeader(11, 0, 0, 0, 0, 2, 2, 8, 0) + Bytes{0x03, 1, 2}},
        {"Targa huge picture", "tga", tgaHeader(10, 0, 0, 0, 0, 65535, 65535, 24, 0) + Bytes(99)},
        {"Targa zero height", "tga", tgaHeader(2, 0, 0, 0, 0, 1, 0, 24, 0) + Bytes(9)},
        {"P1", "pbm", text("P1\n1 1\n1\n")},
        {"P2", "pbm", text("P2\n1 1\n255\n7\n")},
        {"P3", "pbm", text("P3\n1 1\n255\n1 2 3\n")},
        {"P7", "pbm", text("P7\nWIDTH 1\n")},
        {"PGM maxval 0", "pbm", text("P5 1 1 0\n") + Bytes{0}},
        {"PGM maxval 65536", "pbm", text("P5 1 1 65536\n") + Bytes{0, 0}},
        {"PGM sample beyond maxval", "pbm", text("P5 2 1 15\n") + Bytes{3, 16}},
        {"PPM 16-bit sample beyond maxval", "pbm",
         text("P6 1 1 1000\n") + Bytes{3, 233, 0, 0, 0, 0}},
        {"PPM pixels missing", "pbm", text("P6 2 2 255\n") + Bytes(11, 0)},
        {"PBM zero width", "pbm", text("P4 0 1\n") + Bytes{0}},
        {"PGM huge", "pbm", text("P5 99999999 99999999 255\n") + Bytes(9)},
        {"PGM no separator", "pbm", text("P5 1 1 255")},
        {"PGM number overflow", "pbm", text("P5 1 99999999999999999999 255\n")},
    };
    // Every failure must carry a reason, leave no pixels and not mark the image live.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KitImage image;
        KitStatus status = read(c.format, c.file, image);
        EXPECT_FALSE(status);
        EXPECT_NE(status.reason(), nullptr);
        EXPECT_EQ(image.pixels, nullptr);
        EXPECT_NE(image.magic, KitImage::kLive);
    }
    // The reason is a fixed message that can be compared as text.
    KitImage image;
    EXPECT_STREQ(read("pbm", text("P3\n1 1\n255\n1 2 3\n"), image).reason(),
                 "The PBM/PGM/PPM ascii file format type is not supported.");
}

TEST(KitBadInput, TruncatedAndDamagedFiles) {
    // Every cut of a valid file fails (a GIF may lose its last few bytes, which hold no more
    // than the end code, the end block and the trailer); every damaged byte gives a failure or
    // some picture, never a crash or a read outside the buffer.
    const KitImage picture = makeMapped(23, 9, 40);
    for (const KitFormat& f : kitFormats()) {
        SCOPED_TRACE(f.name);
        Bytes file;
        ASSERT_TRUE(f.encode(picture, file));
        for (size_t cut = 0; cut < file.size(); ++cut) {
            KitImage image;
            const Bytes prefix(file.begin(), file.begin() + ptrdiff_t(cut));
            const bool ok = bool(f.read(prefix, image));
            // A GIF missing at most its last four bytes may still read (for 500 bytes, cuts 496 to
            // 499), but then the pixels must be whole; every other prefix must fail.
            if (std::string(f.name) == "gif" && cut + 4 >= file.size()) {
                if (ok) {
                    EXPECT_EQ(pixelsOf(image), pixelsOf(picture));
                }
            } else {
                EXPECT_FALSE(ok) << "cut at " << cut;
            }
        }
        for (size_t at = 0; at < file.size(); ++at) {
            // Each byte is damaged three ways: lowest bit, top bit and all bits flipped.
            for (uint8_t flip : {0x01, 0x80, 0xFF}) {
                Bytes damaged = file;
                damaged[at] ^= flip;
                KitImage image;
                // A damaged file may still read, but then the picture must be live with a positive
                // width.
                if (f.read(damaged, image)) {
                    EXPECT_EQ(image.magic, KitImage::kLive);
                    EXPECT_GT(image.width, 0);
                }
            }
        }
    }
}
