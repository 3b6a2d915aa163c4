#pragma once

#include <cstddef>
#include <cstdint>

// Conversion between interleaved bitplane rows and chunky pixels. A plane row
// has rowBytes bytes; pixel x is bit 7 - (x mod 8) of byte x div 8; plane i
// carries bit i of the colour index.

// Bytes in one plane row of a picture width pixels wide: whole 16-bit words.
inline size_t planeRowBytes(int width) {
    return static_cast<size_t>((width + 15) / 16) * 2;
}

// Builds width chunky pixels from planes consecutive plane rows at rows.
// Planes from the ninth on contribute nothing (a pixel is one byte).
void planesToChunky(const uint8_t* rows, int planes, size_t rowBytes, int width, uint8_t* out);

// Splits width chunky pixels into planes consecutive plane rows at out, every
// byte of them written (bits beyond width and planes beyond the eighth are 0).
void chunkyToPlanes(const uint8_t* pixels, int width, int planes, size_t rowBytes, uint8_t* out);
