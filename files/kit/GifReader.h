#pragma once

#include "files/kit/KitImage.h"

#include <cstdint>
#include <span>

namespace kit {
class ByteCursor;
}

// The start of every GIF: signature, logical screen and the global colour table (null and 0
// colours when the file has none).
struct GifScreen {
    uint16_t width = 0, height = 0;
    uint8_t packed = 0, background = 0;
    const uint8_t* globalMap = nullptr;
    int globalColours = 0;
};
// Reads the signature and screen descriptor from in, failing with the reason.
KitStatus readGifScreen(kit::ByteCursor& in, GifScreen& screen);

// Reads the first image of a GIF87a or GIF89a file as a mapped picture with its local or the
// global colour table. Extension blocks are skipped; interlaced images come out in row order.
class GifReader {
public:
    // True when data starts with "GIF" and holds at least four bytes.
    static bool identify(std::span<const uint8_t> data);
    static KitStatus read(std::span<const uint8_t> data, KitImage& out);
};
