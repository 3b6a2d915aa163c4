// Independent checks with netpbm and ImageMagick: files the kit writes decode in them to the
// saved picture, and files they write read in the kit to the same pixels and colours.
#include "KitTestSupport.h"
#include "files/kit/KitFormats.h"
#include "files/kit/PnmWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

using namespace kittest;

namespace {

// The picture that a P5 file of `picture` shows: each pixel's grey level.
Rgb24 greyOf(const KitImage& picture) {
    // Starts from the mapped colours and sets all three channels of each pixel to its grey()
    // level.
    Rgb24 rgb = coloursOf(picture);
    for (size_t i = 0; i < rgb.rgb.size(); i += 3) {
        uint8_t g = PnmWriter::grey(rgb.rgb[i], rgb.rgb[i + 1], rgb.rgb[i + 2]);
        rgb.rgb[i] = rgb.rgb[i + 1] = rgb.rgb[i + 2] = g;
    }
    return rgb;
}

} // namespace

TEST(KitTools, KitFilesDecodeInNetpbmAndImageMagick) {
    TempDir dir;
    struct Case {
        const char* format;
        const char* netpbm; // reads the file named last, writes PNM
    };
    const Case cases[] = {
        {"gif", "giftopnm"}, {"pcx", "pcxtoppm"}, {"tga", "tgatoppm"}, {"pbm", "pamtopnm"}};
    for (const Case& c : cases) {
        // Sizes from one pixel to 800 by 600, colour counts from 1 to 256; the seed w + n varies
        // the pictures.
        for (auto [w, h, n] : {std::tuple{1, 1, 1}, {321, 7, 256}, {97, 64, 37}, {800, 600, 256}}) {
            SCOPED_TRACE(std::string(c.format) + " " + std::to_string(w) + "x" + std::to_string(h));
            KitImage picture = makeMapped(w, h, n, uint32_t(w + n));
            const auto file = dir / (std::string("kit.") + c.format);
            KitStatus status = kitWrite(*findKitFormat(c.format), file.c_str(), picture);
            ASSERT_TRUE(status) << status.reason();
            const Rgb24 expected =
                std::string(c.format) == "pbm" ? greyOf(picture) : coloursOf(picture);
            EXPECT_TRUE(decodeWith(std::string(c.netpbm) + " " + q(file)) == expected);
            // ImageMagick writes 8-bit PPM to standard output, which decodeWith reads.
            EXPECT_TRUE(decodeWith("convert " + q(file) + " -depth 8 ppm:-") == expected);
        }
    }
}

namespace {

// One tool conversion: a source picture of given colours, the command that makes a file, what the
// kit must read from it and how to check it.
struct ToolCase {
    const char* what;
    const char* format;  // the kit format that reads it
    int colours;         // of the source picture
    std::string command; // makes OUT from SRC (a P6 file)
    int depth;           // what the kit gives: 8 mapped, 24 true colour
    const char* oracle;  // decodes OUT when it is not the source picture (made grey, say)
    std::function<bool(const std::vector<uint8_t>&)> variant; // the file is what it claims
};

std::string replaceAll(std::string s, const std::string& from, const std::string& to) {
    // The search resumes after the inserted text, so a replacement that contains from is not
    // replaced again and the loop ends.
    for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
        s.replace(at, from.size(), to);
    return s;
}

bool gifSignature(const std::vector<uint8_t>& f, const char* sig) {
    // Files of 6 bytes or fewer never match.
    return f.size() > 6 && std::memcmp(f.data(), sig, 6) == 0;
}

// The image descriptor's packed byte of the first image.
int gifImageFlags(const std::vector<uint8_t>& f) {
    // Skips the 13-byte header and any global table of 3 * (2 << size) bytes: flags 0xF7 give 768,
    // so pos is 781.
    size_t pos = 13 + ((f[10] & 0x80) ? 3 * (2 << (f[10] & 7)) : 0);
    // Each extension is 0x21, a label and length-led sub-blocks up to a zero block.
    while (pos < f.size() && f[pos] == 0x21) {
        pos += 2;
        while (pos < f.size() && f[pos] != 0) pos += f[pos] + 1;
        ++pos;
    }
    // The descriptor's packed byte, whose 0x40 bit marks interlacing, or -1 when no image
    // separator is found there.
    return pos + 9 < f.size() && f[pos] == 0x2C ? f[pos + 9] : -1;
}

bool pcxLayout(const std::vector<uint8_t>& f, int bits, int planes) {
    // Byte 3 is bits per pixel per plane, byte 65 the plane count.
    return f.size() > 128 && f[3] == bits && f[65] == planes;
}

bool tgaLayout(const std::vector<uint8_t>& f, int type, int bits, bool topDown) {
    // Image type at byte 2, pixel depth at byte 16, and descriptor bit 0x20 for top row first.
    return f.size() > 18 && f[2] == type && f[16] == bits && bool(f[17] & 0x20) == topDown;
}

} // namespace

// Pictures that the tools changed (to grey, to another maxval) are compared with what
// ImageMagick reads.
const char* const kMagickOracle = "convert pnm:OUT -depth 8 ppm:-";
// ImageMagick 6 marks its Targa files bottom-up but writes the top row first; netpbm reads
// them as their header says, and so does the kit.
// Samples of another maxval are scaled to 8 bits with netpbm's rounding, which ImageMagick's
// 16-bit intermediate misses by one now and then.
const char* const kNetpbmOracle = "pamdepth 255 OUT";
// netpbm decodes OUT in the row order its header states.
const char* const kBottomUpOracle = "tgatoppm OUT";

TEST(KitTools, ToolFilesReadInTheKit) {
    // 24-bit sources read at depth 24, mapped or grey ones at 8; the oracle, when set, replaces
    // the source as the reference.
    const std::vector<ToolCase> cases = {
        {"GIF87a netpbm", "gif", 16, "pamtogif SRC > OUT", 8, nullptr,
         [](auto& f) { return gifSignature(f, "GIF87a") && !(gifImageFlags(f) & 0x40); }},
        {"GIF87a interlaced netpbm", "gif", 256, "pamtogif -interlace SRC > OUT", 8, nullptr,
         [](auto& f) { return gifSignature(f, "GIF87a") && (gifImageFlags(f) & 0x40); }},
        {"GIF two colours netpbm", "gif", 2, "pamtogif -comment hello SRC > OUT", 8, nullptr,
         [](auto& f) { return gifSignature(f, "GIF89a"); }},
        {"GIF87a ImageMagick", "gif", 200, "convert SRC gif87:OUT", 8, nullptr,
         [](auto& f) { return gifSignature(f, "GIF87a"); }},
        {"GIF89a ImageMagick", "gif", 100, "convert SRC -comment note OUT.gif && mv OUT.gif OUT", 8,
         nullptr, [](auto& f) { return gifSignature(f, "GIF89a"); }},
        {"GIF89a interlaced ImageMagick", "gif", 37, "convert SRC -interlace GIF gif:OUT", 8,
         nullptr, [](auto& f) { return gifSignature(f, "GIF89a") && (gifImageFlags(f) & 0x40); }},
        {"PCX 8 bit netpbm", "pcx", 200, "ppmtopcx SRC > OUT", 8, nullptr,
         [](auto& f) { return pcxLayout(f, 8, 1); }},
        {"PCX 1 bit netpbm", "pcx", 2, "ppmtopcx SRC > OUT", 8, nullptr,
         [](auto& f) { return pcxLayout(f, 1, 1); }},
        {"PCX 1 bit 2 planes netpbm", "pcx", 4, "ppmtopcx SRC > OUT", 8, nullptr,
         [](auto& f) { return pcxLayout(f, 1, 2); }},
        {"PCX 1 bit 4 planes netpbm", "pcx", 16, "ppmtopcx SRC > OUT", 8, nullptr,
         [](auto& f) { return pcxLayout(f, 1, 4); }},
        {"PCX 2 bit packed netpbm", "pcx", 4, "ppmtopcx -packed SRC > OUT", 8, nullptr,
         [](auto& f) { return pcxLayout(f, 2, 1); }},
        {"PCX 4 bit packed netpbm", "pcx", 16, "ppmtopcx -packed SRC > OUT", 8, nullptr,
         [](auto& f) { return pcxLayout(f, 4, 1); }},
        {"PCX 24 bit netpbm", "pcx", 256, "ppmtopcx -24bit SRC > OUT", 24, nullptr,
         [](auto& f) { return pcxLayout(f, 8, 3); }},
        {"PCX 8 bit ImageMagick", "pcx", 256, "convert SRC -type palette pcx:OUT", 8, nullptr,
         [](auto& f) { return pcxLayout(f, 8, 1); }},
        {"PCX 24 bit ImageMagick", "pcx", 256, "convert SRC pcx:OUT", 24, nullptr,
         [](auto& f) { return pcxLayout(f, 8, 3); }},
        {"Targa mapped RLE netpbm", "tga", 200, "ppmtotga -cmap SRC > OUT", 8, nullptr,
         [](auto& f) { return tgaLayout(f, 9, 8, false); }},
        {"Targa mapped netpbm", "tga", 200, "ppmtotga -cmap -norle SRC > OUT", 8, nullptr,
         [](auto& f) { return tgaLayout(f, 1, 8, false); }},
        {"Targa grey RLE netpbm", "tga", 64, "ppmtotga -mono SRC > OUT", 8, "tgatoppm OUT",
         [](auto& f) { return tgaLayout(f, 11, 8, false); }},
        {"Targa RGB netpbm", "tga", 256, "ppmtotga -rgb -norle SRC > OUT", 24, nullptr,
         [](auto& f) { return tgaLayout(f, 2, 24, false); }},
        {"Targa RGB RLE netpbm", "tga", 256, "ppmtotga -rgb SRC > OUT", 24, nullptr,
         [](auto& f) { return tgaLayout(f, 10, 24, false); }},
        {"Targa RGB ImageMagick", "tga", 256, "convert SRC tga:OUT", 24, kBottomUpOracle,
         [](auto& f) { return tgaLayout(f, 2, 24, false); }},
        {"Targa RGB top-down ImageMagick", "tga", 256, "convert SRC -orient top-left tga:OUT", 24,
         nullptr, [](auto& f) { return tgaLayout(f, 2, 24, true); }},
        {"Targa RGBA RLE ImageMagick", "tga", 256, "convert SRC -alpha set -compress RLE tga:OUT",
         24, kBottomUpOracle, [](auto& f) { return tgaLayout(f, 10, 32, false); }},
        {"Targa mapped ImageMagick", "tga", 150, "convert SRC -type palette tga:OUT", 8,
         kBottomUpOracle, [](auto& f) { return tgaLayout(f, 1, 8, false); }},
        {"Targa mapped RLE ImageMagick", "tga", 150,
         "convert SRC -type palette -compress RLE tga:OUT", 8, kBottomUpOracle,
         [](auto& f) { return tgaLayout(f, 9, 8, false); }},
        {"Targa grey ImageMagick", "tga", 64, "convert SRC -type grayscale tga:OUT", 8,
         kBottomUpOracle, [](auto& f) { return tgaLayout(f, 3, 8, false); }},
        {"PPM netpbm", "pbm", 256, "cp SRC OUT", 24, nullptr, [](auto& f) { return f[1] == '6'; }},
        {"PPM 16 bit ImageMagick", "pbm", 256, "convert SRC -depth 16 ppm:OUT", 24, nullptr,
         [](auto& f) { return f[1] == '6'; }},
        {"PPM maxval 1000 netpbm", "pbm", 256, "pamdepth 1000 SRC > OUT", 24, kNetpbmOracle,
         [](auto& f) { return f[1] == '6'; }},
        {"PGM ImageMagick", "pbm", 256, "convert SRC pgm:OUT", 8, kMagickOracle,
         [](auto& f) { return f[1] == '5'; }},
        {"PGM 16 bit ImageMagick", "pbm", 256, "convert SRC -depth 16 pgm:OUT", 8, kNetpbmOracle,
         [](auto& f) { return f[1] == '5'; }},
        {"PGM maxval 15 netpbm", "pbm", 256, "ppmtopgm SRC | pamdepth 15 > OUT", 8, kNetpbmOracle,
         [](auto& f) { return f[1] == '5'; }},
        {"PBM netpbm", "pbm", 256, "ppmtopgm SRC | pgmtopbm -threshold > OUT", 8, kMagickOracle,
         [](auto& f) { return f[1] == '4'; }},
    };

    TempDir dir;
    // n counts every case and size, so file names never repeat; after the increment it also seeds
    // makeMapped.
    int n = 0;
    for (const ToolCase& c : cases) {
        for (auto [w, h] : {std::pair{1, 1}, {83, 41}, {640, 480}}) {
            SCOPED_TRACE(std::string(c.what) + " " + std::to_string(w) + "x" + std::to_string(h));
            const auto src = dir / ("src" + std::to_string(n) + ".ppm");
            const auto out = dir / ("out" + std::to_string(n++));
            const KitImage picture = makeMapped(w, h, c.colours, uint32_t(n));
            const Rgb24 source = coloursOf(picture);
            writePpm(src, source);
            // Both paths are quoted with q before they replace the placeholders.
            std::string command = replaceAll(replaceAll(c.command, "SRC", q(src)), "OUT", q(out));
            ASSERT_TRUE(run(command));
            const std::vector<uint8_t> file = readFile(out);
            // The layout check runs only for pictures wider than one pixel.
            if (w > 1) {
                ASSERT_TRUE(c.variant(file)) << "the tool wrote another variant";
            }

            KitImage image;
            KitStatus status = findKitFormat(c.format)->read(file, image);
            ASSERT_TRUE(status) << status.reason();
            EXPECT_EQ(image.depth, c.depth);
            // With no oracle the kit must return the source colours exactly; otherwise the
            // oracle's decoding of OUT is the reference.
            const Rgb24 expected =
                c.oracle ? decodeWith(replaceAll(c.oracle, "OUT", q(out))) : source;
            EXPECT_TRUE(coloursOf(image) == expected);
        }
    }
}

TEST(KitTools, TrueColourPicturesGoThroughTheQuantiser) {
    // A 24-bit PPM and a 24-bit Targa of a photo-like picture load as at most 256 colours
    // close to the original.
    TempDir dir;
    KitImage photo = makePhoto(160, 120);
    writePpm(dir / "photo.ppm", coloursOf(photo));
    // netpbm makes the 24-bit Targa from the same PPM.
    ASSERT_TRUE(run("ppmtotga -rgb " + q(dir / "photo.ppm") + " > " + q(dir / "photo.tga")));
    for (const char* name : {"photo.ppm", "photo.tga"}) {
        SCOPED_TRACE(name);
        KitImage image, mapped;
        // name + 6 skips "photo." to give "ppm" or "tga" as the format name.
        KitStatus status = kitReadPath(*findKitFormat(name + 6), (dir / name).c_str(), image);
        ASSERT_TRUE(status) << status.reason();
        ASSERT_EQ(image.depth, 24);
        // Reduces the true-colour picture to a map of at most 256 colours.
        ASSERT_TRUE(kitQuantize(image, mapped, 256));
        EXPECT_EQ(mapped.depth, 8);
        EXPECT_LE(mapped.colours, 256);
        const Rgb24 a = coloursOf(photo), b = coloursOf(mapped);
        double error = 0;
        // Sums absolute channel differences; the mean per sample must stay under 4.
        for (size_t i = 0; i < a.rgb.size(); ++i) error += std::abs(int(a.rgb[i]) - b.rgb[i]);
        EXPECT_LT(error / double(a.rgb.size()), 4.0);
    }
}
