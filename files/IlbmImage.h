#pragma once

#include <cstdint>
#include <memory>

// A picture as exchanged with the IFF-ILBM reader and writer.
struct IlbmImage {
    int width = 0;
    int height = 0;
    int depth = 0;      // number of bitplanes
    int colorCount = 0; // colour map entries
    // width * height colour indices, rows top to bottom, each row width bytes; none when the
    // file had no BODY.
    const uint8_t* pixels = nullptr;
    // colorCount entries of red, green, blue bytes.
    const uint8_t* colorMap = nullptr;
    int grabX = 0; // only the low 16 bits are used
    int grabY = 0;

    // After a read, the memory behind pixels and colorMap, owned by the record.
    std::unique_ptr<uint8_t[]> pixelStore;
    std::unique_ptr<uint8_t[]> colorMapStore;
};
