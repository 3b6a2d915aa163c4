#pragma once

#include "files/kit/KitImage.h"

#include <cstdint>
#include <vector>

// Writes a mapped picture as an uncompressed colour-mapped Targa file (image type 1, 8 bits per
// pixel, a 256-entry colour map of 24-bit entries, top-left origin), which keeps the picture's
// indices and colours exactly. Entries beyond the picture's colour map are black.
class TgaWriter {
public:
    static KitStatus encode(const KitImage& image, std::vector<uint8_t>& out);
};
