#include "files/kit/PnmWriter.h"

#include <cstdio>

KitStatus PnmWriter::encode(const KitImage& image, std::vector<uint8_t>& out) {
    out.clear();
    KitStatus status = checkMappedImage(image);
    if (!status) return status;

    uint8_t levels[256] = {};
    for (int i = 0; i < image.colours; ++i) {
        const uint8_t* c = image.colourMap + 3 * i;
        levels[i] = grey(c[0], c[1], c[2]);
    }
    char header[96];
    int n = std::snprintf(header, sizeof header, "P5\n# Tessil imaging kit\n%d %d 255\n",
                          image.width, image.height);
    try {
        out.reserve(size_t(n) + image.pixelCount());
        out.insert(out.end(), header, header + n);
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
