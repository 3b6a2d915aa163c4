#pragma once

#include "files/kit/KitImage.h"

#include <cstdint>
#include <vector>

// Writes a mapped picture as an 8-bit PCX file, version 5: each row run-length encoded on its
// own with as many bytes per line as the picture is wide, then the byte 12 and a 256-entry
// colour map (entries beyond the picture's colour map are black).
class PcxWriter {
public:
    static KitStatus encode(const KitImage& image, std::vector<uint8_t>& out);
};
