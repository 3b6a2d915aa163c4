#pragma once

#include "files/kit/KitImage.h"

#include <cstdint>
#include <span>

// Reads the binary netpbm formats: P4 bitmaps (index 0 white, 1 black), P5 greymaps (mapped
// pictures with a grey ramp) and P6 pixmaps (true colour), with any maxval up to 65535. The
// text forms P1, P2 and P3 are refused.
class PnmReader {
public:
    // True when the file starts with "P" and a decimal digit.
    static bool identify(std::span<const uint8_t> data);
    static KitStatus read(std::span<const uint8_t> data, KitImage& out);
    // Hands a pixmap's rows to sink (trueColour set); other kinds are left to read().
    static KitStatus readRows(std::span<const uint8_t> data, KitRowSink& sink, bool& trueColour);
};
