#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

// The FONT file layout. All integers are unsigned 32-bit little-endian:
//   0  "FONT"
//   4  number of bytes that follow this field (read and not used)
//   8  strip width (the row pitch of the strip)
//  12  height (rows of the strip)
//  16  256 glyph entries in code order: offset of the first column, width
//  2064 the strip, row by row, one byte per pixel (0 background)
namespace fontfile {
constexpr int kGlyphCount = 256;
constexpr size_t kTableOffset = 16;
constexpr size_t kStripOffset = kTableOffset + kGlyphCount * 8;
// Larger strip widths or heights are refused, which keeps text arithmetic in int.
constexpr uint32_t kMaxDimension = 1u << 24;

inline uint32_t readU32(const uint8_t* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
inline void writeU32(uint8_t* p, uint32_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
    p[2] = static_cast<uint8_t>(v >> 16);
    p[3] = static_cast<uint8_t>(v >> 24);
}
} // namespace fontfile

// One glyph as its own small bitmap: width columns by the font's height rows.
struct GlyphBitmap {
    int width = 0;
    std::vector<uint8_t> pixels; // row-major, width * height bytes

    uint8_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// A font as the FONT format stores it, unpacked into its tables. Used to build,
// check and convert FONT images; the program itself reads them in place.
struct FontSheet {
    uint32_t stripWidth = 0;
    uint32_t height = 0;
    std::array<uint32_t, fontfile::kGlyphCount> offsets{};
    std::array<uint32_t, fontfile::kGlyphCount> widths{};
    std::vector<uint8_t> strip; // stripWidth * height bytes

    // Packs 256 glyphs of the given height side by side in code order (each
    // offset is the previous offset plus the previous width).
    static FontSheet pack(int height, const std::vector<GlyphBitmap>& glyphs);
    // Reads a FONT image. False when the magic is wrong, the image ends before
    // its strip does, a glyph of non-zero width reaches past the strip, or the
    // strip width or height exceeds kMaxDimension.
    static bool decode(const uint8_t* data, size_t size, FontSheet& out);
    // Whether decode would accept the image.
    static bool isValid(const uint8_t* data, size_t size);

    // The complete file image.
    std::vector<uint8_t> encode() const;
    // The glyph of code as its own bitmap.
    GlyphBitmap glyph(int code) const;
    // The sum of the glyph widths of the codes in text.
    long textWidth(const char* text) const;
};
