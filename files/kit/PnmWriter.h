#pragma once

#include "files/kit/KitImage.h"

#include <cstdint>
#include <vector>

// Writes a mapped picture as a binary greymap (P5, maxval 255): each pixel becomes the grey
// level of its colour map entry (black beyond the map). Colour is lost.
class PnmWriter {
public:
    static KitStatus encode(const KitImage& image, std::vector<uint8_t>& out);
    // Writes a mapped picture as a binary pixmap (P6, maxval 255) through its colour map:
    // colour is kept.
    static KitStatus encodePixmap(const KitImage& image, std::vector<uint8_t>& out);
    // The grey level of a colour: its luma, 0.299 red + 0.587 green + 0.114 blue, rounded.
    // Greys keep their level.
    static uint8_t grey(uint8_t red, uint8_t green, uint8_t blue) {
        return uint8_t((77 * red + 150 * green + 29 * blue + 128) >> 8);
    }
};
