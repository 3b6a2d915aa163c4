/*
 * Converts between FONT images and FontSheet tables. pack lays glyph bitmaps side by side into one
 * strip, and encode writes the header, table and strip. decode reverses encode after isValid has
 * checked that the strip and every table entry fit in the given size, and glyph cuts one glyph
 * back out.
 */
#include "gui/font/FontSheet.h"

#include <cstring>

using namespace fontfile;

FontSheet FontSheet::pack(int height, const std::vector<GlyphBitmap>& glyphs) {
    FontSheet sheet;
    sheet.height = static_cast<uint32_t>(height);
    uint32_t x = 0;
    // Codes past the end of glyphs keep offset and width 0. Widths 3 and 5 for codes 0 and 1 give
    // offsets 0 and 3 and a strip width of 8.
    for (int code = 0; code < kGlyphCount && code < static_cast<int>(glyphs.size()); ++code) {
        sheet.offsets[code] = x;
        sheet.widths[code] = static_cast<uint32_t>(glyphs[code].width);
        x += sheet.widths[code];
    }
    sheet.stripWidth = x;
    sheet.strip.assign(static_cast<size_t>(x) * sheet.height, 0);
    for (int code = 0; code < kGlyphCount && code < static_cast<int>(glyphs.size()); ++code) {
        const GlyphBitmap& g = glyphs[code];
        // The row pitch is the total width x, and each glyph bitmap needs at least height rows for
        // at() to read.
        for (int y = 0; y < height; ++y)
            for (int gx = 0; gx < g.width; ++gx)
                sheet.strip[static_cast<size_t>(y) * x + sheet.offsets[code] + gx] = g.at(gx, y);
    }
    return sheet;
}

bool FontSheet::isValid(const uint8_t* data, size_t size) {
    // Below 2064 bytes even the glyph table does not fit.
    if (!data || size < kStripOffset || std::memcmp(data, "FONT", 4) != 0) return false;
    uint32_t stripWidth = readU32(data + 8);
    uint32_t height = readU32(data + 12);
    if (stripWidth > kMaxDimension || height > kMaxDimension) return false;
    // Widened to 64 bits so the product cannot wrap; each factor is at most 2^24 here.
    if (static_cast<uint64_t>(stripWidth) * height > size - kStripOffset) return false;
    for (int code = 0; code < kGlyphCount; ++code) {
        uint32_t offset = readU32(data + kTableOffset + code * 8);
        uint32_t width = readU32(data + kTableOffset + code * 8 + 4);
        // Zero-width glyphs may carry any offset, since they cover no strip columns.
        if (width != 0 && static_cast<uint64_t>(offset) + width > stripWidth) return false;
    }
    return true;
}

bool FontSheet::decode(const uint8_t* data, size_t size, FontSheet& out) {
    if (!isValid(data, size)) return false;
    FontSheet sheet;
    sheet.stripWidth = readU32(data + 8);
    sheet.height = readU32(data + 12);
    for (int code = 0; code < kGlyphCount; ++code) {
        sheet.offsets[code] = readU32(data + kTableOffset + code * 8);
        sheet.widths[code] = readU32(data + kTableOffset + code * 8 + 4);
    }
    size_t stripBytes = static_cast<size_t>(sheet.stripWidth) * sheet.height;
    sheet.strip.assign(data + kStripOffset, data + kStripOffset + stripBytes);
    // out is replaced only here, after isValid accepted the image.
    out = std::move(sheet);
    return true;
}

std::vector<uint8_t> FontSheet::encode() const {
    std::vector<uint8_t> image(kStripOffset + strip.size());
    std::memcpy(image.data(), "FONT", 4);
    // The length field counts the bytes after itself, which is the image size minus 8.
    writeU32(image.data() + 4, static_cast<uint32_t>(image.size() - 8));
    writeU32(image.data() + 8, stripWidth);
    writeU32(image.data() + 12, height);
    for (int code = 0; code < kGlyphCount; ++code) {
        writeU32(image.data() + kTableOffset + code * 8, offsets[code]);
        writeU32(image.data() + kTableOffset + code * 8 + 4, widths[code]);
    }
    if (!strip.empty()) std::memcpy(image.data() + kStripOffset, strip.data(), strip.size());
    return image;
}

GlyphBitmap FontSheet::glyph(int code) const {
    GlyphBitmap g;
    // Codes outside 0..255 give an empty glyph of width 0.
    if (code < 0 || code >= kGlyphCount) return g;
    g.width = static_cast<int>(widths[code]);
    g.pixels.resize(static_cast<size_t>(g.width) * height);
    for (uint32_t y = 0; y < height; ++y)
        for (int x = 0; x < g.width; ++x)
            g.pixels[static_cast<size_t>(y) * g.width + x] =
                strip[static_cast<size_t>(y) * stripWidth + offsets[code] + x];
    return g;
}

long FontSheet::textWidth(const char* text) const {
    long sum = 0;
    // A null text sums to 0. Bytes are read as unsigned, so codes 128..255 index their own widths.
    for (const char* p = text; p && *p; ++p) sum += widths[static_cast<uint8_t>(*p)];
    return sum;
}
