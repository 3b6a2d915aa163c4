// Wu's colour quantiser: few colours stay exact, photos come out close, and it does at least as
// well as ImageMagick's own reduction without dithering.
#include "KitTestSupport.h"
#include "files/kit/KitFormats.h"
#include "files/kit/WuQuantizer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

using namespace kittest;

namespace {

double psnr(const Rgb24& a, const Rgb24& b) {
    double sum = 0;
    for (size_t i = 0; i < a.rgb.size(); ++i) {
        double d = double(a.rgb[i]) - double(b.rgb[i]);
        sum += d * d;
    }
    double mse = sum / double(a.rgb.size());
    return mse == 0 ? 99 : 10 * std::log10(255.0 * 255.0 / mse);
}

KitImage toTrueColour(const KitImage& mapped) {
    KitImage rgb;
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
    for (int n : {1, 2, 200, 256}) {
        SCOPED_TRACE(n);
        const KitImage mapped = makeMapped(70, 50, n);
        KitImage out;
        ASSERT_TRUE(WuQuantizer::quantize(toTrueColour(mapped), out, 256));
        EXPECT_EQ(out.colours, n);
        EXPECT_TRUE(coloursOf(out) == coloursOf(mapped));
    }
}

TEST(WuQuantizer, PhotoComesOutClose) {
    const KitImage photo = makePhoto(320, 240);
    for (auto [colours, minimum] : {std::pair{256, 33.0}, {16, 22.0}, {1, 5.0}}) {
        SCOPED_TRACE(colours);
        KitImage out;
        ASSERT_TRUE(WuQuantizer::quantize(photo, out, colours));
        EXPECT_EQ(out.depth, 8);
        EXPECT_LE(out.colours, colours);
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
    EXPECT_GE(psnr(coloursOf(photo), coloursOf(out)), psnr(coloursOf(photo), magick));
}

TEST(WuQuantizer, RefusesWhatItCannotReduce) {
    KitImage out;
    EXPECT_FALSE(WuQuantizer::quantize(makeMapped(4, 4, 4), out, 256));
    EXPECT_FALSE(WuQuantizer::quantize(KitImage(), out, 256));
    const KitImage photo = makePhoto(4, 4);
    EXPECT_FALSE(WuQuantizer::quantize(photo, out, 0));
    EXPECT_FALSE(WuQuantizer::quantize(photo, out, 257));
    EXPECT_EQ(out.pixels, nullptr);
}
