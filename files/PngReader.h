#pragma once

#include "files/kit/KitImage.h"

#include <cstdint>
#include <span>

// Reads PNG pictures through libpng into a kit picture record.
//
// Palette pictures (1, 2, 4 or 8 bits) keep their indices and palette; grey pictures of any
// depth, with or without alpha, become indices over a grey ramp of 2^depth levels (at most 256);
// colour pictures become true colour for the quantiser. Alpha is flattened onto black; a tRNS
// chunk is ignored. The size is checked against the kit's limits, and against what the file's
// compressed data can hold, before anything is allocated for the pixels.
class PngReader {
public:
    // True when data starts with the eight-byte PNG signature.
    static bool identify(std::span<const uint8_t> data);
    static KitStatus read(std::span<const uint8_t> data, KitImage& out);
};
