#pragma once

#include "files/kit/KitImage.h"

#include <cstdint>
#include <span>

// Reads the first image of a GIF87a or GIF89a file as a mapped picture with its local or the
// global colour table. Extension blocks are skipped; interlaced images come out in row order.
class GifReader {
public:
    // True when data starts with "GIF" and holds at least four bytes.
    static bool identify(std::span<const uint8_t> data);
    static KitStatus read(std::span<const uint8_t> data, KitImage& out);
};
