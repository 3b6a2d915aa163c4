#pragma once

#include "files/kit/KitImage.h"

#include <cstdint>
#include <span>

// Reads Targa pictures of image types 1 and 9 (colour-mapped, 8 bits), 2 and 10 (true colour,
// 15, 16, 24 or 32 bits) and 3 and 11 (grey, 8 or 16 bits), uncompressed or run-length
// encoded, in any of the four orientations. Mapped and grey pictures keep their indices.
class TgaReader {
public:
    // Targa files have no signature: never true.
    static bool identify(std::span<const uint8_t> data);
    static KitStatus read(std::span<const uint8_t> data, KitImage& out);
    // Hands a true-colour picture's rows to sink (trueColour set); mapped and grey pictures
    // are left to read().
    static KitStatus readRows(std::span<const uint8_t> data, KitRowSink& sink, bool& trueColour);
};
