#pragma once

// A picture that a kit reader accepts has every index inside its colour map, writes out, and
// reads back with the same pixels; a true-colour one reduces to at most 256 colours, the same
// when reduced while read.
#include "files/kit/KitFormats.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace kitfuzz {

inline void check(bool ok) {
    if (!ok) std::abort();
}

} // namespace kitfuzz

// The check shared by the kit readers' fuzzers: the reader of the named format gets the bytes.
inline int fuzzKitReader(const char* name, const uint8_t* data, size_t size) {
    using kitfuzz::check;
    const KitFormat& format = *findKitFormat(name);
    KitImage image;
    if (!format.read({data, size}, image)) {
        check(image.pixels == nullptr);
        return 0;
    }
    check(image.magic == KitImage::kLive && image.width > 0 && image.height > 0);
    if (image.depth == 24) {
        KitImage mapped;
        check(bool(kitQuantize(image, mapped, 256)));
        image = std::move(mapped);
        // Reduced while read, row by row, it comes out the same.
        if (std::FILE* file = fmemopen(const_cast<uint8_t*>(data), size, "rb")) {
            KitImage streamed;
            check(bool(kitReadMapped(format, file, streamed)));
            std::fclose(file);
            check(streamed.width == image.width && streamed.height == image.height &&
                  streamed.colours == image.colours);
            check(std::memcmp(streamed.pixels, image.pixels, image.pixelCount()) == 0);
        }
    }
    check(image.depth == 8 && image.colours >= 1 && image.colours <= 256);
    for (size_t i = 0; i < image.pixelCount(); ++i) check(image.pixels[i] < image.colours);

    std::vector<uint8_t> bytes;
    check(bool(format.encode(image, bytes)));
    KitImage back;
    check(bool(format.read(bytes, back)));
    check(back.width == image.width && back.height == image.height);
    if (format.encode != findKitFormat("pbm")->encode)
        check(std::memcmp(back.pixels, image.pixels, image.pixelCount()) == 0);
    return 0;
}
