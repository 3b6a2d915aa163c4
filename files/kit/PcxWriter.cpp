#include "files/kit/PcxWriter.h"

#include "files/kit/KitBytes.h"
#include "files/kit/KitMemory.h"

#include <algorithm>
#include <cstring>

namespace {

// Run-length encodes one row: runs of up to 63 equal bytes as C0h + count and the value; a
// single byte below C0h as itself. Returns the end of the written bytes.
uint8_t* encodeRow(const uint8_t* row, int width, uint8_t* dst) {
    int x = 0;
    while (x < width) {
        const uint8_t value = row[x];
        int run = 1;
        const int limit = std::min(63, width - x);
        while (run < limit && row[x + run] == value) ++run;
        if (run == 1 && value < 0xC0) {
            *dst++ = value;
        } else {
            *dst++ = static_cast<uint8_t>(0xC0 + run);
            *dst++ = value;
        }
        x += run;
    }
    return dst;
}

} // namespace

KitStatus PcxWriter::encode(const KitImage& image, std::vector<uint8_t>& out) {
    out.clear();
    KitStatus status = checkMappedImage(image);
    if (!status) return status;
    if (image.width > 0xFFFF || image.height > 0xFFFF)
        return KitStatus::failure("picture too large for PCX");

    uint8_t h[128] = {};
    h[0] = 10; // manufacturer
    h[1] = 5;  // version
    h[2] = 1;  // run-length encoding
    h[3] = 8;  // bits per pixel
    kit::putLe16(h + 8, unsigned(image.width - 1));
    kit::putLe16(h + 10, unsigned(image.height - 1));
    kit::putLe16(h + 12, unsigned(image.width));  // horizontal resolution
    kit::putLe16(h + 14, unsigned(image.height)); // vertical resolution
    h[65] = 1;                                    // planes
    kit::putLe16(h + 66, unsigned(image.width));  // bytes per line, also for odd widths
    kit::putLe16(h + 68, 1);                      // palette info

    uint8_t map[769] = {12};
    std::memcpy(map + 1, image.colourMap, size_t(image.colours) * 3);
    try {
        out.reserve(kit::largeSize(sizeof h + image.pixelCount() + sizeof map));
        kit::adviseLarge(out.data(), out.capacity());
        out.insert(out.end(), h, h + sizeof h);
        // A row never grows beyond twice its width.
        std::vector<uint8_t> line(2 * size_t(image.width));
        for (int y = 0; y < image.height; ++y) {
            uint8_t* end = encodeRow(image.row(y), image.width, line.data());
            out.insert(out.end(), line.data(), end);
        }
        out.insert(out.end(), map, map + sizeof map);
    } catch (...) {
        out.clear();
        return KitStatus::failure("out of memory");
    }
    return KitStatus::success();
}
