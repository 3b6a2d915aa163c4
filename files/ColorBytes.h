#pragma once

#include <cstdint>

class Palette;

// Conversions between palette entries (16-bit components) and file bytes.
// A byte with b bits per gun stands for byte * 256 * 2^(8 - b); a component
// becomes a byte with b bits per gun by a shift right by 16 - b.

inline uint16_t componentFromByte(uint8_t byte, int bitsPerGun = 8) {
    return static_cast<uint16_t>(unsigned(byte) << (16 - bitsPerGun));
}
inline uint8_t byteFromComponent(uint16_t component, int bitsPerGun = 8) {
    return static_cast<uint8_t>(component >> (16 - bitsPerGun));
}

// Writes the first 256 entries of palette as 768 bytes red, green, blue with
// bitsPerGun bits each; all zero without a palette (entries beyond its count are black).
void paletteToBytes(const Palette* palette, uint8_t out[768], int bitsPerGun = 8);
