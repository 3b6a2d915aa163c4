/*
 * Packs the first 256 palette colours into 768 red, green, blue bytes, each 16-bit component
 * shifted down to bitsPerGun bits; a null palette gives zeros.
 */
#include "files/ColorBytes.h"

#include "palette/Palette.h"

#include <cstring>

void paletteToBytes(const Palette* palette, uint8_t out[768], int bitsPerGun) {
    if (!palette) {
        std::memset(out, 0, 768);
        return;
    }
    for (int i = 0; i < 256; i++) {
        Color c = palette->colorAt(i);
        out[3 * i] = byteFromComponent(c.red(), bitsPerGun);
        out[3 * i + 1] = byteFromComponent(c.green(), bitsPerGun);
        out[3 * i + 2] = byteFromComponent(c.blue(), bitsPerGun);
    }
}
