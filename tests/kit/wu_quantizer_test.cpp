// The colour reduction: few colours stay exact, photos come out close, at least as well as
// ImageMagick's own reduction without dithering; reducing while reading matches reducing the whole
// picture; dithering keeps areas their colour.
#include "KitTestSupport.h"
#include "files/kit/KitFormats.h"
#include "files/kit/WuQuantizer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <set>
#include <string>
#include <utility>

using namespace kittest;

namespace {

// Peak signal-to-noise ratio in decibels over every byte of the two interleaved RGB buffers, each
// channel counted alike; b must be at least as long as a. Identical buffers give a mean square
// error of 0, which returns 99 instead of dividing by zero; every byte off by 1 gives
// 10·log10(65025), about 48.1.
double psnr(const Rgb24& a, const Rgb24& b) {
    double sum = 0;
    for (size_t i = 0; i < a.rgb.size(); ++i) {
        double d = double(a.rgb[i]) - double(b.rgb[i]);
        sum += d * d;
    }
    double mse = sum / double(a.rgb.size());
    return mse == 0 ? 99 : 10 * std::log10(255.0 * 255.0 / mse);
}

// Expands a palette-mapped image into a 24-bit one by looking each pixel up through coloursOf, so
// the quantizer gets true-colour input whose exact set of colours is known; at depth 24 red is
// written to pixels and green and blue to their own planes.
KitImage toTrueColour(const KitImage& mapped) {
    KitImage rgb;
    // EXPECT rather than ASSERT, because an ASSERT cannot return from a function that returns a
    // value.
    EXPECT_TRUE(rgb.allocate(mapped.width, mapped.height, 24, 0));
    const Rgb24 colours = coloursOf(mapped);
    for (size_t i = 0; i < mapped.pixelCount(); ++i) {
        rgb.pixels[i] = colours.rgb[3 * i];
        rgb.green[i] = colours.rgb[3 * i + 1];
        rgb.blue[i] = colours.rgb[3 * i + 2];
    }
    return rgb;
}

} // namespace

TEST(WuQuantizer, FewColoursStayExact) {
    // 1 and 256 are the edges: a single colour, and exactly as many colours as the palette allows.
    for (int n : {1, 2, 200, 256}) {
        SCOPED_TRACE(n);
        const KitImage mapped = makeMapped(70, 50, n);
        KitImage out;
        ASSERT_TRUE(WuQuantizer::quantize(toTrueColour(mapped), out, 256));
        EXPECT_EQ(out.colours, n);
        // Beyond the count, each pixel must come back with its exact original colour.
        EXPECT_TRUE(coloursOf(out) == coloursOf(mapped));
    }
}

TEST(WuQuantizer, PhotoComesOutClose) {
    const KitImage photo = makePhoto(320, 240);
    // The lower bound in decibels falls with the palette size; with one colour the result only has
    // to beat 5.
    for (auto [colours, minimum] : {std::pair{256, 33.0}, {16, 22.0}, {1, 5.0}}) {
        SCOPED_TRACE(colours);
        KitImage out;
        ASSERT_TRUE(WuQuantizer::quantize(photo, out, colours));
        EXPECT_EQ(out.depth, 8);
        EXPECT_LE(out.colours, colours);
        // The largest index in use must lie below the colour count, so every pixel refers to a
        // filled palette entry.
        std::set<int> used(out.pixels, out.pixels + out.pixelCount());
        EXPECT_LT(*used.rbegin(), out.colours);
        EXPECT_GT(psnr(coloursOf(photo), coloursOf(out)), minimum);
    }
}

TEST(WuQuantizer, AtLeastAsCloseAsImageMagick) {
    TempDir dir;
    const KitImage photo = makePhoto(320, 240, 11);
    writePpm(dir / "photo.ppm", coloursOf(photo));
    const Rgb24 magick =
        decodeWith("convert " + q(dir / "photo.ppm") + " -colors 256 +dither -depth 8 ppm:-");
    KitImage out;
    ASSERT_TRUE(WuQuantizer::quantize(photo, out, 256));
    // GE, so matching ImageMagick's quality exactly also passes.
    EXPECT_GE(psnr(coloursOf(photo), coloursOf(out)), psnr(coloursOf(photo), magick));
}

// The quantizer refuses an image that is already palette-mapped, an empty image, and colour counts
// of 0 and 257, which fall outside 1..256.
TEST(WuQuantizer, RefusesWhatItCannotReduce) {
    KitImage out;
    EXPECT_FALSE(WuQuantizer::quantize(makeMapped(4, 4, 4), out, 256));
    EXPECT_FALSE(WuQuantizer::quantize(KitImage(), out, 256));
    const KitImage photo = makePhoto(4, 4);
    EXPECT_FALSE(WuQuantizer::quantize(photo, out, 0));
    EXPECT_FALSE(WuQuantizer::quantize(photo, out, 257));
    // After the refusals out still holds no pixels.
    EXPECT_EQ(out.pixels, nullptr);
}

// Reducing while reading, row by row in two passes, gives what reducing the whole decoded
// picture gives, whatever the file's encoding and row order.
TEST(WuQuantizer, ReducedWhileReadAsWhenReadWhole) {
    TempDir dir;
    const KitImage photo = makePhoto(97, 61, 5);
    writePpm(dir / "photo.ppm", coloursOf(photo));
    const std::string src = q(dir / "photo.ppm");
    // pamdepth 1000 rescales the samples to a maximum of 1000, so the file stores 16-bit samples
    // that the reader must scale back to 8 bits.
    ASSERT_TRUE(run("pamdepth 1000 " + src + " > " + q(dir / "deep.ppm")));
    // The same picture as run-length encoded Targa, as uncompressed Targa and as 24-bit PCX, so
    // each reader path is checked.
    ASSERT_TRUE(run("ppmtotga -rgb " + src + " > " + q(dir / "rle.tga")));
    ASSERT_TRUE(run("ppmtotga -rgb -norle " + src + " > " + q(dir / "plain.tga")));
    ASSERT_TRUE(run("ppmtopcx -24bit " + src + " > " + q(dir / "true.pcx")));
    const std::pair<const char*, const char*> files[] = {
        {"photo.ppm", "ppm"}, {"deep.ppm", "ppm"}, {"rle.tga", "tga"},
        {"plain.tga", "tga"}, {"true.pcx", "pcx"}};
    for (bool dither : {false, true}) {
        for (auto [name, format] : files) {
            SCOPED_TRACE(std::string(name) + (dither ? " dithered" : ""));
            const std::string path = dir / name;
            KitImage whole, expected;
            ASSERT_TRUE(kitReadPath(*findKitFormat(format), path.c_str(), whole));
            ASSERT_EQ(whole.depth, 24);
            // The reference: the whole picture decoded first, then reduced.
            ASSERT_TRUE(WuQuantizer::quantize(whole, expected, 256, dither));

            std::FILE* file = std::fopen(path.c_str(), "rb");
            ASSERT_TRUE(file);
            KitImage streamed;
            // The options {256, dither} make the reader reduce rows as it decodes them, instead of
            // returning true colour.
            KitStatus status = kitReadMapped(*findKitFormat(format), file, streamed, {256, dither});
            std::fclose(file);
            ASSERT_TRUE(status) << status.reason();
            ASSERT_EQ(streamed.depth, 8);
            // netpbm's Targa files are stored bottom up, and error diffusion follows the file.
            if (!dither || std::string(format) != "tga") {
                EXPECT_TRUE(coloursOf(streamed) == coloursOf(expected));
            }
            // Independently of the reference, the streamed result must stay close to the source
            // photo; the dithered bound is lower because error diffusion adds noise to each pixel.
            EXPECT_GT(psnr(coloursOf(photo), coloursOf(streamed)), dither ? 30.0 : 33.0);
        }
    }
}

// With few colours, dithering keeps the average colour of each small area close to the
// original, where plain mapping leaves bands.
TEST(WuQuantizer, DitheringKeepsAreasTheirColour) {
    // Every row is the same ramp: red runs 0..255 across x, green x/2 and blue 64 + x/4, which six
    // colours can only approximate in steps.
    KitImage ramp;
    ASSERT_TRUE(ramp.allocate(256, 32, 24, 0));
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 256; ++x) {
            ramp.pixels[y * 256 + x] = uint8_t(x);
            ramp.green[y * 256 + x] = uint8_t(x / 2);
            ramp.blue[y * 256 + x] = uint8_t(64 + x / 4);
        }
    }
    const Rgb24 original = coloursOf(ramp);
    // Sums, over 128 blocks of 8 x 8 and over each channel, the absolute mean signed difference;
    // signed errors cancel inside a block when dither noise averages out, but a band's constant
    // offset does not.
    auto areaError = [&](const Rgb24& mapped) {
        double error = 0;
        for (int by = 0; by < 32; by += 8) {
            for (int bx = 0; bx < 256; bx += 8) {
                for (int c = 0; c < 3; ++c) {
                    double sum = 0;
                    for (int y = by; y < by + 8; ++y)
                        for (int x = bx; x < bx + 8; ++x) {
                            const size_t i = 3 * (size_t(y) * 256 + x) + c;
                            sum += double(mapped.rgb[i]) - double(original.rgb[i]);
                        }
                    error += std::abs(sum / 64);
                }
            }
        }
        return error;
    };
    KitImage plain, dithered;
    ASSERT_TRUE(WuQuantizer::quantize(ramp, plain, 6, false));
    ASSERT_TRUE(WuQuantizer::quantize(ramp, dithered, 6, true));
    EXPECT_LE(dithered.colours, 6);
    // Dithering must halve the area error of plain mapping at the least.
    EXPECT_LT(areaError(coloursOf(dithered)), areaError(coloursOf(plain)) / 2);
}
