#pragma once

#include <cstdint>
#include <memory>
#include <vector>

// A colour cycle as a CRNG chunk carries it: colour registers low..high move at rate
// (16384 = 60 steps a second) while active, towards lower registers when reverse.
struct IlbmCycle {
    int rate = 0;
    bool active = false;
    bool reverse = false;
    int low = 0;
    int high = 0;

    bool operator==(const IlbmCycle&) const = default;
};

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
    // Colour cycles in file order: read from CRNG and CCRT chunks, written as CRNG chunks after
    // the CMAP (none: the file has no cycling chunk).
    std::vector<IlbmCycle> cycles;

    // After a read, the memory behind pixels and colorMap, owned by the record.
    std::unique_ptr<uint8_t[]> pixelStore;
    std::unique_ptr<uint8_t[]> colorMapStore;
};
