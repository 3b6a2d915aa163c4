// Feeds arbitrary bytes to the PNG reader. What it accepts has every index inside its colour
// map, writes out as PNG, and reads back with the same pixels and colour map.
#include "files/PngReader.h"
#include "files/PngWriter.h"
#include "files/kit/KitFormats.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

void check(bool ok) {
    if (!ok) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    KitImage image;
    if (!PngReader::read({data, size}, image)) {
        check(image.pixels == nullptr);
        return 0;
    }
    check(image.magic == KitImage::kLive && image.width > 0 && image.height > 0);
    if (image.depth == 24) {
        KitImage mapped;
        check(bool(kitQuantize(image, mapped, 256)));
        image = std::move(mapped);
    }
    check(image.depth == 8 && image.colours >= 1 && image.colours <= 256);
    for (size_t i = 0; i < image.pixelCount(); ++i) check(image.pixels[i] < image.colours);

    std::vector<uint8_t> bytes;
    check(bool(PngWriter::encode(image, bytes)));
    KitImage back;
    check(bool(PngReader::read(bytes, back)));
    check(back.width == image.width && back.height == image.height);
    check(std::memcmp(back.pixels, image.pixels, image.pixelCount()) == 0);
    check(std::memcmp(back.colourMap, image.colourMap, 3 * size_t(image.colours)) == 0);
    return 0;
}
