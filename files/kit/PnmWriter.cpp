/*
 * Turns a colour-mapped KitImage into netpbm bytes. encode maps each index through a 256-entry
 * grey table built with grey() and writes P5. encodePixmap maps each index through a zero-padded
 * copy of the colour map and writes P6. Both check the picture with checkMappedImage first and
 * clear out on any allocation failure, so out holds either a whole file or nothing.
 */
#include "files/kit/PnmWriter.h"

#include "files/kit/KitMemory.h"

#include <cstdio>
#include <cstring>

KitStatus PnmWriter::encode(const KitImage& image, std::vector<uint8_t>& out) {
    out.clear();
    KitStatus status = checkMappedImage(image);
    if (!status) return status;

    // Entries from image.colours upward stay 0, so indices beyond the map give black.
    uint8_t levels[256] = {};
    for (int i = 0; i < image.colours; ++i) {
        const uint8_t* c = image.colourMap + 3 * i;
        levels[i] = grey(c[0], c[1], c[2]);
    }
    char header[96];
    // n is the header length without the terminating zero; only those n bytes go into out.
    int n = std::snprintf(header, sizeof header, "P5\n# Tessil imaging kit\n%d %d 255\n",
                          image.width, image.height);
    try {
        out.reserve(kit::largeSize(size_t(n) + image.pixelCount()));
        kit::adviseLarge(out.data(), out.capacity());
        out.insert(out.end(), header, header + n);
        // One row buffer is reused for every row, so each row is appended with a single insert.
        std::vector<uint8_t> line(size_t(image.width));
        for (int y = 0; y < image.height; ++y) {
            const uint8_t* row = image.row(y);
            for (int x = 0; x < image.width; ++x) line[x] = levels[row[x]];
            out.insert(out.end(), line.begin(), line.end());
        }
    } catch (...) {
        out.clear();
        return KitStatus::failure("out of memory");
    }
    return KitStatus::success();
}

KitStatus PnmWriter::encodePixmap(const KitImage& image, std::vector<uint8_t>& out) {
    out.clear();
    KitStatus status = checkMappedImage(image);
    if (!status) return status;

    uint8_t rgb[256 * 3] = {};
    std::memcpy(rgb, image.colourMap, size_t(image.colours) * 3);
    char header[64];
    // For a 2 by 1 picture the header is 11 bytes, and out ends at 11 + 2 * 3 = 17 bytes.
    int n = std::snprintf(header, sizeof header, "P6\n%d %d\n255\n", image.width, image.height);
    try {
        // Sized once: no growth.
        out.reserve(kit::largeSize(size_t(n) + image.pixelCount() * 3));
        kit::adviseLarge(out.data(), out.capacity());
        // The whole file is sized up front, so the loop writes through dst with no per-pixel
        // growth.
        out.resize(size_t(n) + image.pixelCount() * 3);
        std::memcpy(out.data(), header, size_t(n));
        uint8_t* dst = out.data() + n;
        for (int y = 0; y < image.height; ++y) {
            const uint8_t* row = image.row(y);
            for (int x = 0; x < image.width; ++x, dst += 3) {
                const uint8_t* c = rgb + 3 * row[x];
                dst[0] = c[0];
                dst[1] = c[1];
                dst[2] = c[2];
            }
        }
    } catch (...) {
        out.clear();
        return KitStatus::failure("out of memory");
    }
    return KitStatus::success();
}
