/*
 * Encodes a mapped picture as Targa bytes: an 18-byte header and a 768-byte colour map built in
 * one buffer, then each row's indices copied from top to bottom. On any failure, out is left
 * empty.
 */
#include "files/kit/TgaWriter.h"

#include "files/kit/KitBytes.h"
#include "files/kit/KitMemory.h"

#include <cstring>

KitStatus TgaWriter::encode(const KitImage& image, std::vector<uint8_t>& out) {
    out.clear();
    KitStatus status = checkMappedImage(image);
    if (!status) return status;
    if (image.width > 0xFFFF || image.height > 0xFFFF)
        return KitStatus::failure("picture too large for Targa");

    // The buffer starts zeroed, so map entries past image.colours stay black.
    uint8_t h[18 + 768] = {};
    h[1] = 1; // colour map present
    h[2] = 1; // uncompressed, colour-mapped
    kit::putLe16(h + 5, 256);
    h[7] = 24;
    kit::putLe16(h + 12, unsigned(image.width));
    kit::putLe16(h + 14, unsigned(image.height));
    h[16] = 8;
    h[17] = 0x20; // top-left origin

    uint8_t* map = h + 18;
    // Targa stores each map entry as blue, green, red, so each triple is reversed.
    for (int i = 0; i < image.colours; ++i) {
        map[3 * i] = image.colourMap[3 * i + 2];
        map[3 * i + 1] = image.colourMap[3 * i + 1];
        map[3 * i + 2] = image.colourMap[3 * i];
    }
    try {
        out.reserve(kit::largeSize(sizeof h + image.pixelCount()));
        kit::adviseLarge(out.data(), out.capacity());
        out.insert(out.end(), h, h + sizeof h);
        for (int y = 0; y < image.height; ++y)
            out.insert(out.end(), image.row(y), image.row(y) + image.width);
    } catch (...) {
        // Clearing stops a partly written file from reaching the caller.
        out.clear();
        return KitStatus::failure("out of memory");
    }
    return KitStatus::success();
}
