#pragma once

#include "files/kit/KitImage.h"

#include <cstdint>
#include <vector>

// Writes a mapped picture as GIF87a: a 256-entry global colour table (entries beyond the
// picture's colour map are black) and one LZW image with a minimum code size of 8.
class GifWriter {
public:
    static KitStatus encode(const KitImage& image, std::vector<uint8_t>& out);
    // Appends one image's table-based data: the minimum code size 8, the LZW codes in
    // sub-blocks and the terminating empty block. Rows may be `stride` apart (a part of a
    // larger picture).
    static KitStatus encodeImageData(const KitImage& image, std::vector<uint8_t>& out);
};
