/*
 * Turns rows of pen characters into pen bytes, row by row, either into a caller's buffer or into a
 * new vector of width times height bytes.
 */
#include "gui/icons/PenArt.h"

#include "base/Assert.h"

#include <cstring>

uint8_t penOf(char c) {
    if (c >= '0' && c <= '9') return static_cast<uint8_t>(c - '0');
    if (c >= 'A' && c <= 'K') return static_cast<uint8_t>(c - 'A' + 10);
    return 0;
}

void decodePenArt(const char* const* rows, int width, int height, uint8_t* out) {
    for (int y = 0; y < height; ++y) {
        // A row of any other length fails the assertion; out must hold width * height bytes.
        TY_ASSERT(std::strlen(rows[y]) == static_cast<size_t>(width), "penart");
        for (int x = 0; x < width; ++x) *out++ = penOf(rows[y][x]);
    }
}

std::vector<uint8_t> decodePenArt(const char* const* rows, int width, int height) {
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height);
    decodePenArt(rows, width, height, pixels.data());
    return pixels;
}
