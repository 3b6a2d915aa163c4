#pragma once

#include "files/kit/KitImage.h"

#include <cstdint>
#include <span>

// Reads PCX pictures: 1 bit in 1 to 4 planes, 2 and 4 bits in one plane (colours from the
// header's 16-entry map), 8 bits in one plane (the 256-entry map at the end of the file, grey
// without it) and 8 bits in 3 or 4 planes (true colour, the fourth plane ignored).
class PcxReader {
public:
    // True when the first byte is 10.
    static bool identify(std::span<const uint8_t> data);
    static KitStatus read(std::span<const uint8_t> data, KitImage& out);
    // Hands a true-colour picture's rows to sink (trueColour set); mapped pictures are left to
    // read().
    static KitStatus readRows(std::span<const uint8_t> data, KitRowSink& sink, bool& trueColour);
};
