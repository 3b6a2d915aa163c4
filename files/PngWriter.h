#pragma once

#include "files/kit/KitImage.h"

#include <cstdint>
#include <cstdio>
#include <vector>

// Writes a mapped kit picture as a PNG of colour type 3, 8 bits per pixel, with a palette of
// 256 entries (the colour map, black beyond it), so that indices and palette survive exactly.
// Rows are not filtered, which is what suits indexed pictures; deflate runs at level 6.
class PngWriter {
public:
    // Writes the PNG to an open stream; a failed write is reported with its errno.
    static KitStatus write(const KitImage& image, std::FILE* file);
    // Appends the PNG to out.
    static KitStatus encode(const KitImage& image, std::vector<uint8_t>& out);
};
