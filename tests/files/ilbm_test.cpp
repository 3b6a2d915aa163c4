// The IFF-ILBM reader and writer, through IffLoader and IffSaver.

#include "FileTestSupport.h"

#include "base/DrawArea.h"
#include "files/IffLoader.h"
#include "files/IffSaver.h"
#include "files/IlbmReader.h"
#include "palette/Palette.h"
#include "palette/RangeSet.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>

namespace {

using namespace filetest;

// Wraps the raw pointer from loadPicture so each caller owns the result; a failed load gives an
// empty pointer, which the tests check with ASSERT_TRUE or EXPECT_FALSE.
std::unique_ptr<DrawArea> load(const std::string& path) {
    IffLoader loader;
    loader.setName(path.c_str());
    return std::unique_ptr<DrawArea>(loader.loadPicture());
}

// Every call writes the same in.iff inside dir, so calls that share a ScratchDir overwrite the
// previous file before loading it.
std::unique_ptr<DrawArea> loadBytes(const ScratchDir& dir, const Bytes& data) {
    std::string path = dir / "in.iff";
    writeFile(path, data);
    return load(path);
}

// Copies Width × Height bytes from the start of the pixel buffer, which assumes rows lie back to
// back with no padding; a 19 × 3 area gives 57 bytes.
Bytes pixelsOf(const DrawArea& area) {
    return Bytes(area.pixels(), area.pixels() + size_t(area.Width()) * area.Height());
}

// A palette whose components all have a zero low byte, as 8-bit files keep them.
Palette randomPalette(unsigned seed) {
    // 768 random bytes make 256 red, green and blue triples.
    Bytes rgb = randomBytes(768, seed);
    return Palette(rgb.data(), 256, 8);
}

TEST(IlbmWriter, WritesTheFixedChunkSequence) {
    ScratchDir dir;
    DrawArea area(320, 200);
    area.setPixel(0, 0, 0xFF);
    area.setPixel(319, 199, 0x81);
    Palette palette(256);
    palette.setColor(1, Color(0x1234, 0x5678, 0x9ABC));
    area.set_palette(&palette);
    IffSaver saver;
    std::string path = dir / "out.pic";
    saver.setName(path.c_str());
    ASSERT_TRUE(saver.savePicture(area));

    Bytes f = readFile(path);
    // The size is the sum of fixed parts: 12 bytes of FORM header and type, 28 of BMHD, 8 + 768 of
    // CMAP, 12 of CAMG, 12 of GRAB and 8 of BODY header, 848 so far, then 8 planes × 40 bytes ×
    // 200 rows = 64000 of body; the FORM size field leaves out its own 8-byte header, hence 64840.
    ASSERT_EQ(f.size(), 64848u);
    Bytes head;
    putId(head, "FORM");
    putBe32(head, 64840);
    putId(head, "ILBM");
    putId(head, "BMHD");
    putBe32(head, 20);
    // BMHD fields in order: width and height, two zero 16-bit fields, then the plane count 8
    // followed by zero masking, compression and pad bytes, so the body is stored unpacked.
    for (int v : {320, 200, 0, 0}) putBe16(head, v);
    for (int v : {8, 0, 0, 0}) head.push_back(v);
    // Then a zero transparent colour, aspect bytes 1 and 1, and a 640 × 512 page size.
    putBe16(head, 0);
    head.push_back(1);
    head.push_back(1);
    putBe16(head, 640);
    putBe16(head, 512);
    putId(head, "CMAP");
    putBe32(head, 768);
    EXPECT_EQ(Bytes(f.begin(), f.begin() + head.size()), head);
    // Entry 1 keeps the high bytes of its components.
    EXPECT_EQ(Bytes(f.begin() + 48, f.begin() + 54), (Bytes{0, 0, 0, 0x12, 0x56, 0x9A}));

    Bytes tail;
    putId(tail, "CAMG");
    putBe32(tail, 4);
    tail.insert(tail.end(), {0, 0, 128, 4});
    putId(tail, "GRAB");
    putBe32(tail, 4);
    putBe32(tail, 0);
    putId(tail, "BODY");
    putBe32(tail, 64000);
    // 48 bytes of headers up to the CMAP data plus its 768 bytes put the CAMG chunk at offset 816.
    size_t at = 48 + 768;
    EXPECT_EQ(Bytes(f.begin() + at, f.begin() + at + tail.size()), tail);

    // Pixel (0,0) = FFh sets the top bit of the first byte of all 8 plane rows (40 bytes each).
    const size_t body = at + tail.size();
    for (int i = 0; i < 8; i++) EXPECT_EQ(f[body + 40 * i], 0x80) << "plane " << i;
    // Pixel (319,199) = 81h: planes 0 and 7 of the last row, lowest bit of their last byte.
    const size_t lastRow = body + 199 * 320;
    for (int i = 0; i < 8; i++)
        EXPECT_EQ(f[lastRow + 40 * i + 39], (i == 0 || i == 7) ? 1 : 0) << "plane " << i;
}

TEST(IlbmWriter, RoundTripsPixelsAndPaletteAtOddSizes) {
    struct Case {
        int width, height;
        size_t rowBytes;
    };
    // rowBytes is the width rounded up to whole 16-bit words: 321 pixels need 21 words, 42 bytes;
    // 17 need 2 words, 4 bytes; 1000 need 63 words, 126 bytes; a single pixel still takes one
    // word.
    for (Case c : {Case{1, 1, 2}, Case{321, 7, 42}, Case{320, 3, 40}, Case{17, 5, 4}, Case{8, 2, 2},
                   Case{16, 1, 2}, Case{1000, 2, 126}}) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        ScratchDir dir;
        // Seeds depend on the size, so each case has its own pixels and palette.
        Bytes pixels = randomBytes(size_t(c.width) * c.height, c.width * 7 + c.height);
        DrawArea area(pixels.data(), c.width, c.height);
        Palette palette = randomPalette(c.width);
        area.set_palette(&palette);
        IffSaver saver;
        std::string path = dir / "rt.pic";
        saver.setName(path.c_str());
        ASSERT_TRUE(saver.savePicture(area));
        // 848 is the fixed chunk overhead worked out in the first writer test; the body is
        // unpacked, so it adds rowBytes for each of 8 planes in every row.
        EXPECT_EQ(readFile(path).size(), 848 + c.rowBytes * 8 * c.height);

        auto back = load(path);
        ASSERT_TRUE(back);
        ASSERT_EQ(back->Width(), c.width);
        ASSERT_EQ(back->Height(), c.height);
        EXPECT_EQ(pixelsOf(*back), pixels);
        ASSERT_TRUE(back->palette());
        // Palette equality holds only because randomPalette's components have zero low bytes,
        // while the CMAP keeps just each component's high byte.
        EXPECT_EQ(*back->palette(), palette);
    }
}

TEST(IlbmWriter, AreaWithoutPaletteWritesBlackColourMap) {
    ScratchDir dir;
    DrawArea area(4, 4);
    IffSaver saver;
    std::string path = dir / "np.pic";
    saver.setName(path.c_str());
    ASSERT_TRUE(saver.savePicture(area));
    Bytes f = readFile(path);
    // Without a palette the CMAP still has its full 768 bytes, all zero, at the usual offset 48,
    // so the file layout does not change.
    EXPECT_EQ(Bytes(f.begin() + 48, f.begin() + 48 + 768), Bytes(768, 0));
    // savePalette, unlike savePicture, reports failure when the area has no palette.
    EXPECT_FALSE(saver.savePalette(area));
}

// Hand-built files with the reader's less common paths.
TEST(IlbmReader, ReadsPlaneCountsCompressionAndChunkyBodies) {
    const int w = 19, h = 3;
    // The 4-plane cases must give back values16, so its values fit in 4 bits; values256 spans all
    // 8.
    Bytes values16 = randomBytes(w * h, 1, 16);
    Bytes values256 = randomBytes(w * h, 2);
    // 24 planes: the upper 16 planes hold noise that must not reach the pixels.
    Bytes body24 = planarBody(values256, w, h, 24, false);
    {
        // 19 pixels round up to two 16-bit words, 4 bytes per plane row.
        const size_t rowBytes = 4;
        Bytes noise = randomBytes(body24.size(), 3);
        for (int y = 0; y < h; y++)
            for (int i = 8; i < 24; i++)
                for (size_t b = 0; b < rowBytes; b++) {
                    // A row of the 24-plane body is 24 plane rows back to back, so plane i of row
                    // y starts at (y × 24 + i) × rowBytes; for y = 1, i = 8 that is byte 128.
                    size_t at = (size_t(y) * 24 + i) * rowBytes + b;
                    body24[at] = noise[at];
                }
    }
    // A PBM body is chunky, one byte per pixel; here all 57 pixels are packed as one ByteRun1
    // stream.
    Bytes pbmPacked = packByteRun1(values256.data(), values256.size());

    struct Case {
        const char* what;
        Bytes file;
        Bytes expected;
    };
    const Case cases[] = {
        {"4 planes",
         IffBuilder()
             .chunk("BMHD", bmhd(w, h, 4, 0))
             .chunk("BODY", planarBody(values16, w, h, 4, false))
             .bytes(),
         values16},
        {"4 planes ByteRun1",
         IffBuilder()
             .chunk("BMHD", bmhd(w, h, 4, 1))
             .chunk("BODY", planarBody(values16, w, h, 4, true))
             .bytes(),
         values16},
        {"8 planes ByteRun1",
         IffBuilder()
             .chunk("BMHD", bmhd(w, h, 8, 1))
             .chunk("BODY", planarBody(values256, w, h, 8, true))
             .bytes(),
         values256},
        {"24 planes keep the low 8",
         IffBuilder().chunk("BMHD", bmhd(w, h, 24, 0)).chunk("BODY", body24).bytes(), values256},
        {"24 planes ByteRun1",
         IffBuilder()
             .chunk("BMHD", bmhd(w, h, 24, 1))
             .chunk("BODY", planarBody(values256, w, h, 24, true))
             .bytes(),
         values256},
        {"any compression value is ByteRun1",
         IffBuilder()
             .chunk("BMHD", bmhd(w, h, 8, 2))
             .chunk("BODY", planarBody(values256, w, h, 8, true))
             .bytes(),
         values256},
        {"PBM plain",
         IffBuilder("PBM ").chunk("BMHD", bmhd(w, h, 8, 0)).chunk("BODY", values256).bytes(),
         values256},
        {"PBM ByteRun1",
         IffBuilder("PBM ").chunk("BMHD", bmhd(w, h, 8, 1)).chunk("BODY", pbmPacked).bytes(),
         values256},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDir dir;
        // Each case gets a fresh ScratchDir, so no file from an earlier case is left behind.
        auto area = loadBytes(dir, c.file);
        ASSERT_TRUE(area);
        EXPECT_EQ(area->Width(), w);
        EXPECT_EQ(area->Height(), h);
        EXPECT_EQ(pixelsOf(*area), c.expected);
    }
}

TEST(IlbmReader, NoOpControlByteIsSkipped) {
    // One 16-pixel plane row: -128, then two literal bytes.
    Bytes body = {0x80, 0x01, 0xF0, 0x0F};
    ScratchDir dir;
    auto area =
        loadBytes(dir, IffBuilder().chunk("BMHD", bmhd(16, 1, 1, 1)).chunk("BODY", body).bytes());
    ASSERT_TRUE(area);
    // 0x01 asks for two literal bytes, F0h and 0Fh; read most significant bit first they give four
    // 1s, eight 0s and four 1s across the 16 pixels.
    EXPECT_EQ(pixelsOf(*area), (Bytes{1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1}));
}

TEST(IlbmReader, RunPastTheRowEndPrintsUnpackrowAndFails) {
    // rowbytes 2, but the repeat run makes 3 bytes.
    Bytes body = {0xFE, 0x55};
    ScratchDir dir;
    // The reader reports unpack errors on standard output, so it is captured here to compare.
    testing::internal::CaptureStdout();
    auto area =
        loadBytes(dir, IffBuilder().chunk("BMHD", bmhd(16, 1, 1, 1)).chunk("BODY", body).bytes());
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_FALSE(area);
    // 0xFE is -2, a repeat of the next byte 1 - (-2) = 3 times, one more than the 2 row bytes; the
    // exact text is compared, so any change to the reader's message must be matched here.
    EXPECT_EQ(out, "unpackrow exit: srcBytes=2->0 dstBytes=2->-1 n=3 error=1\n");
}

TEST(IlbmReader, ChunkLayoutRules) {
    // Values 1 to 4 fit in the 3 planes the BMHD declares; 96 random bytes give a CMAP of 32
    // entries.
    const Bytes pixels = {1, 2, 3, 4};
    const Bytes body = planarBody(pixels, 2, 2, 3, false);
    Bytes cmap32 = randomBytes(96, 9);

    // Chunks behind the declared FORM size are still read.
    IffBuilder shortForm;
    shortForm.chunk("BMHD", bmhd(2, 2, 3, 0)).chunk("BODY", body);
    // An odd-length unknown chunk is skipped with its pad byte.
    IffBuilder oddChunk;
    // If the pad byte after the 3-byte ANNO were not skipped, the CMAP header would be read one
    // byte late and the palette checks below would fail.
    oddChunk.chunk("BMHD", bmhd(2, 2, 3, 0))
        .chunk("ANNO", Bytes{'a', 'b', 'c'})
        .chunk("CMAP", cmap32)
        .chunk("BODY", body);

    // A BMHD behind the BODY does not change the size of the pixels already read.
    IffBuilder lateHeader;
    lateHeader.chunk("BMHD", bmhd(2, 2, 3, 0))
        .chunk("BODY", body)
        .chunk("BMHD", bmhd(300, 200, 8, 0));

    ScratchDir dir;
    // All three loads share one directory; each loadBytes overwrites in.iff.
    auto late = loadBytes(dir, lateHeader.bytes());
    ASSERT_TRUE(late);
    EXPECT_EQ(late->Width(), 2);
    EXPECT_EQ(late->Height(), 2);
    EXPECT_EQ(pixelsOf(*late), pixels);

    auto a = loadBytes(dir, shortForm.bytes(4));
    ASSERT_TRUE(a);
    EXPECT_EQ(pixelsOf(*a), pixels);

    auto b = loadBytes(dir, oddChunk.bytes());
    ASSERT_TRUE(b);
    EXPECT_EQ(pixelsOf(*b), pixels);
    // A CMAP of 32 entries sets entries 0..31; the rest stay black.
    const Palette& pal = *b->palette();
    EXPECT_EQ(pal.count(), 256);
    // Entry 31 sits at bytes 93 to 95 of the CMAP, 31 × 3 = 93; each 8-bit value lands in the high
    // byte of the 16-bit component, hence × 256.
    EXPECT_EQ(pal.colorAt(31), Color(cmap32[93] * 256, cmap32[94] * 256, cmap32[95] * 256));
    EXPECT_EQ(pal.colorAt(32), Color());
    EXPECT_EQ(pal.colorAt(255), Color());
}

TEST(IlbmReader, FileWithoutBodyReadsButDoesNotLoad) {
    ScratchDir dir;
    std::string path = dir / "nobody.iff";
    writeFile(path,
              IffBuilder().chunk("BMHD", bmhd(4, 4, 8, 0)).chunk("CMAP", Bytes(6, 7)).bytes());
    IlbmImage image;
    // The reader reports success on a file without a BODY, leaves pixels null, and counts colours
    // from the CMAP size: 6 bytes are 2 entries.
    EXPECT_EQ(readIlbm(path.c_str(), image), 1);
    EXPECT_EQ(image.pixels, nullptr);
    EXPECT_EQ(image.colorCount, 2);
    // loadPicture, unlike readIlbm, treats the missing pixels as failure.
    EXPECT_FALSE(load(path));
}

// Every one of these must fail cleanly: no picture, no crash, no large allocation.
TEST(IlbmReader, MalformedFilesFail) {
    const Bytes pixels = randomBytes(64, 5);
    const Bytes plainBody = planarBody(pixels, 8, 8, 8, false);
    struct Case {
        const char* what;
        Bytes file;
    };
    // Each case breaks one rule: sizes that point past the file (0x7FFFFFF0, or 0xFFFFFFF0 near
    // the 32-bit limit), a BMHD one row taller than its 8 × 8 body, 65535 × 65535 headers backed
    // by a few bytes, and ByteRun1 streams that end inside a run or stop after 2 of 4 rows.
    std::vector<Case> cases = {
        {"empty", {}},
        {"not an IFF", Bytes{'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0, 0, 0}},
        {"FORM of another type",
         IffBuilder("ANIM").chunk("BMHD", bmhd(8, 8, 8, 0)).chunk("BODY", plainBody).bytes()},
        {"chunk header cut short",
         [&] {
             // The BMHD is followed by a BODY id and only one byte of its 4-byte size.
             Bytes b = IffBuilder().chunk("BMHD", bmhd(8, 8, 8, 0)).bytes();
             b.insert(b.end(), {'B', 'O', 'D', 'Y', 0});
             return b;
         }()},
        {"BMHD cut short",
         [&] {
             Bytes b = IffBuilder().bytes();
             putId(b, "BMHD");
             putBe32(b, 20);
             // The BMHD claims 20 bytes but only 10 follow.
             b.insert(b.end(), 10, 0);
             return b;
         }()},
        {"BODY longer than the file",
         IffBuilder().chunk("BMHD", bmhd(8, 8, 8, 0)).chunk("BODY", plainBody, 0x7FFFFFF0).bytes()},
        {"CMAP longer than the file", IffBuilder()
                                          .chunk("BMHD", bmhd(8, 8, 8, 0))
                                          .chunk("CMAP", Bytes(30, 1), 0xFFFFFFF0u)
                                          .chunk("BODY", plainBody)
                                          .bytes()},
        {"BMHD bigger than the BODY",
         IffBuilder().chunk("BMHD", bmhd(8, 9, 8, 0)).chunk("BODY", plainBody).bytes()},
        {"absurd size, plain",
         IffBuilder().chunk("BMHD", bmhd(65535, 65535, 8, 0)).chunk("BODY", plainBody).bytes()},
        {"absurd size, ByteRun1", IffBuilder()
                                      .chunk("BMHD", bmhd(65535, 65535, 8, 1))
                                      .chunk("BODY", Bytes(1000, 0x81))
                                      .bytes()},
        {"absurd size, PBM ByteRun1", IffBuilder("PBM ")
                                          .chunk("BMHD", bmhd(65535, 65535, 8, 1))
                                          .chunk("BODY", Bytes(1000, 0x81))
                                          .bytes()},
        {"absurd size, no planes",
         IffBuilder().chunk("BMHD", bmhd(65535, 65535, 0, 0)).chunk("BODY", Bytes(2, 0)).bytes()},
        {"PBM body too short",
         IffBuilder("PBM ").chunk("BMHD", bmhd(8, 8, 8, 0)).chunk("BODY", Bytes(63, 0)).bytes()},
        {"literal run past the body end",
         IffBuilder().chunk("BMHD", bmhd(16, 1, 1, 1)).chunk("BODY", Bytes{0x01, 0xFF}).bytes()},
        {"repeat without its byte",
         IffBuilder().chunk("BMHD", bmhd(16, 1, 1, 1)).chunk("BODY", Bytes{0xFF}).bytes()},
        {"rows missing from a packed body", IffBuilder()
                                                .chunk("BMHD", bmhd(16, 4, 1, 1))
                                                .chunk("BODY", Bytes{0xFF, 0, 0xFF, 0})
                                                .bytes()},
    };
    // A plain and a packed file cut at every length: the BODY is the last chunk, so
    // every cut loses pixels.
    for (bool packed : {false, true}) {
        // packed becomes compression 0 or 1 in the BMHD.
        Bytes body = planarBody(pixels, 8, 8, 8, packed);
        Bytes whole = IffBuilder()
                          .chunk("BMHD", bmhd(8, 8, 8, packed))
                          .chunk("CMAP", Bytes(768, 3))
                          .chunk("BODY", body)
                          .bytes();
        ScratchDir dir;
        // The whole file must load first, so any failure in the loop below comes from the cut.
        ASSERT_TRUE(loadBytes(dir, whole)) << "the uncut file loads";
        // A missing final pad byte is no loss. The cuts are read from memory: a
        // few thousand files would only measure the disk.
        const size_t bodyEnd = whole.size() - (body.size() & 1);
        testing::internal::CaptureStdout();
        for (size_t n = 1; n < bodyEnd; n++) {
            // fmemopen gives a stream over just the first n bytes of whole, so the reader sees a
            // file that ends there without one being written.
            FILE* f = fmemopen(whole.data(), n, "rb");
            ASSERT_TRUE(f);
            IlbmImage image;
            // A cut before the BODY can still read as success with no pixels, as the no-body case
            // shows, so either outcome counts as a failure to load.
            EXPECT_TRUE(readIlbm(f, image) == 0 || !image.pixels) << "cut at " << n;
            std::fclose(f);
        }
        // The captured unpack messages are discarded.
        testing::internal::GetCapturedStdout();
    }

    ScratchDir dir;
    testing::internal::CaptureStdout(); // unpack errors are reported there
    for (const Case& c : cases)
        EXPECT_FALSE(loadBytes(dir, c.file)) << c.what << " (" << c.file.size() << " bytes)";
    testing::internal::GetCapturedStdout();
}

// Colour cycles: ranges with a rate travel as CRNG chunks after the CMAP.

Bytes saveWithRanges(const ScratchDir& dir, const DrawArea& area, const RangeSet* ranges) {
    IffSaver saver;
    std::string path = dir / "cycles.pic";
    saver.setName(path.c_str());
    // A null ranges pointer saves without colour cycles, which gives the baseline file below.
    saver.setRanges(ranges);
    // gtest's ASSERT macros need a void function, so this helper, which returns the bytes, can
    // only use EXPECT_TRUE.
    EXPECT_TRUE(saver.savePicture(area));
    return readFile(path);
}

void setCycle(ColorRange& r, int low, int high, int rate, CycleDirection direction) {
    r.clear();
    // The range is cleared first so it holds only the one run from low to high.
    r.set_run(0, low, high);
    r.setRate(rate);
    r.setDirection(direction);
}

TEST(IlbmCycles, RatedRangesBecomeCrngChunksAndReload) {
    ScratchDir dir;
    Bytes pixels = randomBytes(17 * 3, 5);
    DrawArea area(pixels.data(), 17, 3);
    Palette palette = randomPalette(6);
    area.set_palette(&palette);
    // plain is the file saved with no ranges; every later save is compared with it.
    const Bytes plain = saveWithRanges(dir, area, nullptr);

    // Ranges without a rate, and rated ranges that are no single run, leave the bytes as they are.
    RangeSet ranges;
    ranges.range(0).set_run(0, 10, 20); // no rate
    setCycle(ranges.range(3), 50, 60, 8192, CycleDirection::kForward);
    ranges.range(3).setSlot(2, -1); // a gap
    ranges.range(4).setSlot(0, 9);  // colours out of order
    ranges.range(4).setSlot(1, 3);
    ranges.range(4).setRate(500);
    ranges.range(5).setRate(16384); // empty
    // None of these ranges qualifies, so the bytes match plain exactly, FORM size included.
    EXPECT_EQ(saveWithRanges(dir, area, &ranges), plain);

    setCycle(ranges.range(1), 32, 40, 8192, CycleDirection::kForward);
    setCycle(ranges.range(6), 100, 103, 2730, CycleDirection::kBackward);
    setCycle(ranges.range(9), 7, 9, 300, CycleDirection::kOff);
    const Bytes f = saveWithRanges(dir, area, &ranges);
    // Three qualifying ranges, 1, 6 and 9, each give a CRNG of 8 header and 8 data bytes: 3 × 16 =
    // 48. Range 9 is off yet still written, since it has a rate.
    ASSERT_EQ(f.size(), plain.size() + 48);
    // Bytes 4 to 7 hold the FORM size, which must grow by the same 48.
    EXPECT_EQ(be32At(f, 4), be32At(plain, 4) + 48);
    // Right after the CMAP, in range order: pad, rate, flags (1 active, 2 reverse), low, high.
    Bytes crng;
    for (auto [rate, flags, low, high] :
         {std::array{8192, 1, 32, 40}, std::array{2730, 3, 100, 103}, std::array{300, 0, 7, 9}}) {
        putId(crng, "CRNG");
        putBe32(crng, 8);
        putBe16(crng, 0);
        putBe16(crng, rate);
        putBe16(crng, flags);
        crng.push_back(low);
        crng.push_back(high);
    }
    const size_t afterCmap = 48 + 768;
    EXPECT_EQ(Bytes(f.begin() + afterCmap, f.begin() + afterCmap + 48), crng);
    // Everything after the inserted chunks is unchanged from plain.
    EXPECT_EQ(Bytes(f.begin() + afterCmap + 48, f.end()),
              Bytes(plain.begin() + afterCmap, plain.end()));

    // Back in: the cycles fill ranges 1, 2, 3 in file order; the others are untouched.
    IffLoader loader;
    std::string path = dir / "cycles.pic";
    loader.setName(path.c_str());
    std::unique_ptr<DrawArea> back(loader.loadPicture());
    ASSERT_TRUE(back);
    EXPECT_EQ(pixelsOf(*back), pixels);
    RangeSet loaded;
    // Range 5 is set beforehand so the last check shows loadRanges leaves ranges beyond the loaded
    // ones alone.
    loaded.range(5).set_run(0, 1, 2);
    // loadRanges uses the cycles found by the preceding loadPicture on the same loader.
    loader.loadRanges(loaded);
    EXPECT_EQ(loaded.range(0), ranges.range(1));
    EXPECT_EQ(loaded.range(1), ranges.range(6));
    EXPECT_EQ(loaded.range(2), ranges.range(9));
    EXPECT_EQ(loaded.range(3), ColorRange());
    EXPECT_EQ(loaded.range(5).slot(1), 2);
}

// Hand-made chunks: CRNG as other programs write it, CCRT, and broken ones that are skipped.
TEST(IlbmCycles, ReadsCrngAndCcrtChunks) {
    const Bytes pixels = {1, 2, 3, 4};
    // Pad, rate, flags and the low and high entries: 8 bytes.
    auto crng = [](int rate, int flags, int low, int high) {
        Bytes b;
        putBe16(b, 0);
        putBe16(b, rate);
        putBe16(b, flags);
        b.push_back(low);
        b.push_back(high);
        return b;
    };
    auto ccrt = [](int direction, int start, int end, uint32_t seconds, uint32_t micro) {
        Bytes b;
        // The cast turns -1 into FFFFh.
        putBe16(b, static_cast<uint16_t>(direction));
        b.push_back(start);
        b.push_back(end);
        putBe32(b, seconds);
        putBe32(b, micro);
        // Direction, start, end, seconds and microseconds, then 2 pad bytes: 14 bytes in all.
        putBe16(b, 0);
        return b;
    };
    IffBuilder file;
    file.chunk("BMHD", bmhd(2, 2, 3, 0))
        .chunk("CMAP", randomBytes(24, 3))
        .chunk("CRNG", crng(16384, 1, 20, 31))
        .chunk("CRNG", Bytes{0, 0, 1})            // too short: skipped
        .chunk("CRNG", crng(60000, 3, 9, 2))      // high below low, rate too high
        .chunk("CCRT", ccrt(-1, 4, 9, 0, 100000)) // 10 steps a second, backward
        .chunk("CCRT", ccrt(1, 40, 50, 2, 0))     // one step in two seconds
        .chunk("CCRT", ccrt(0, 60, 61, 0, 0))     // still
        .chunk("BODY", planarBody(pixels, 2, 2, 3, false));
    ScratchDir dir;
    std::string path = dir / "cycles.iff";
    writeFile(path, file.bytes());
    IffLoader loader;
    loader.setName(path.c_str());
    std::unique_ptr<DrawArea> area(loader.loadPicture());
    ASSERT_TRUE(area);
    EXPECT_EQ(pixelsOf(*area), pixels);
    RangeSet ranges;
    loader.loadRanges(ranges);
    // The expected rates fit 16384 × steps per second ÷ 60, rounded: 10 steps a second give 2731
    // and half a step 137; a CCRT with zero time gets 16384 and is off, a CRNG rate of 60000 is
    // capped at 16384, and its swapped ends 9 and 2 come back as 2..9.
    struct Want {
        int low, high, rate;
        CycleDirection direction;
    } want[] = {
        {20, 31, 16384, CycleDirection::kForward}, {2, 9, 16384, CycleDirection::kBackward},
        {4, 9, 2731, CycleDirection::kBackward},   {40, 50, 137, CycleDirection::kForward},
        {60, 61, 16384, CycleDirection::kOff},
    };
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        ColorRange r;
        setCycle(r, want[i].low, want[i].high, want[i].rate, want[i].direction);
        // The short CRNG leaves no trace, so the five valid chunks fill ranges 0 to 4 in file
        // order.
        EXPECT_EQ(ranges.range(i), r);
    }
    // Range 5 shows that nothing is written beyond the five cycles.
    EXPECT_EQ(ranges.range(5), ColorRange());

    // A picture without cycles leaves the ranges alone.
    IffBuilder plain;
    plain.chunk("BMHD", bmhd(2, 2, 3, 0)).chunk("BODY", planarBody(pixels, 2, 2, 3, false));
    // The same loader and path are reused; the new file has no cycle chunks.
    writeFile(path, plain.bytes());
    ASSERT_TRUE(std::unique_ptr<DrawArea>(loader.loadPicture()));
    loader.loadRanges(ranges);
    EXPECT_EQ(ranges.range(0).rate(), 16384);
}

TEST(IffLoader, MissingFileAndNoNameFail) {
    IffLoader loader;
    // With no name set, both the picture and the palette load fail; a path that does not exist
    // fails the same way.
    EXPECT_FALSE(loader.loadPicture());
    EXPECT_FALSE(loader.loadPalette());
    loader.setName("/nonexistent/picture.pic");
    EXPECT_FALSE(loader.loadPicture());
}

} // namespace
