// tessil-icon: writes the desktop icon, the toolbox's freehand pen drawn twice
// its size on a 64 x 64 square, in the GUI pens' default colours.

#include "gui/PenTable.h"
#include "gui/icons/Icons.h"
#include "platform/PngWriter.h"

#include <cstdio>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "Usage: tessil-icon output.png\n");
        return 2;
    }
    constexpr int kSize = 64, kScale = 2;
    uint8_t palette[768] = {};
    for (int p = 0; p < PenTable::kGuiPens; ++p) {
        palette[3 * p] = PenTable::kDefaultColours[p].red;
        palette[3 * p + 1] = PenTable::kDefaultColours[p].green;
        palette[3 * p + 2] = PenTable::kDefaultColours[p].blue;
    }
    const Icon& pen = icon(IconId::kFreehand);
    // The button's own background (pen 0 around the art) fills the square.
    std::vector<uint8_t> pixels(kSize * kSize, pen.pixels[0]);
    int x0 = (kSize - pen.width * kScale) / 2, y0 = (kSize - pen.height * kScale) / 2;
    for (int y = 0; y < pen.height * kScale; ++y)
        for (int x = 0; x < pen.width * kScale; ++x)
            pixels[(y0 + y) * kSize + x0 + x] = pen.pixels[(y / kScale) * pen.width + x / kScale];
    if (!platform::writeIndexedPng(argv[1], pixels.data(), kSize, kSize, kSize, palette)) {
        std::fprintf(stderr, "tessil-icon: can't write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
