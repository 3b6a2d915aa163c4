/*
 * Reads a FONT file into a table of 256 glyph offsets and widths plus one strip of pixel bytes,
 * stripWidth_ wide and height_ rows tall, in which each glyph is a run of columns. load checks
 * each part of the file before relying on the next, and any failure ends in clear, so glyphWidth,
 * height and pixel see either a complete font or an empty one.
 */
#include "gui/font/TextToolFont.h"

#include "gui/font/FontSheet.h"

#include <cstdio>
#include <cstring>
#include <new>

using namespace fontfile;

namespace {

// Decodes four bytes with readU32; false when the file ends first, and value is then left as it
// was.
bool readU32From(std::FILE* f, uint32_t& value) {
    uint8_t bytes[4];
    if (std::fread(bytes, 1, 4, f) != 4) return false;
    value = readU32(bytes);
    return true;
}

// Bytes left between the file position and the end.
long remainingBytes(std::FILE* f) {
    long here = std::ftell(f);
    if (here < 0 || std::fseek(f, 0, SEEK_END) != 0) return -1;
    long end = std::ftell(f);
    if (std::fseek(f, here, SEEK_SET) != 0) return -1;
    return end - here;
}

} // namespace

void TextToolFont::clear() {
    strip_.reset();
    stripWidth_ = height_ = 0;
    std::memset(offsets_, 0, sizeof offsets_);
    std::memset(widths_, 0, sizeof widths_);
}

bool TextToolFont::load(const char* path) {
    clear();
    std::FILE* f = path ? std::fopen(path, "rb") : nullptr;
    if (!f) return false;
    bool ok = false;
    // One pass with breaks, so every failure reaches the single fclose and the clear below.
    do {
        char magic[4];
        if (std::fread(magic, 1, 4, f) != 4 || std::memcmp(magic, "FONT", 4) != 0) break;
        uint32_t size;
        if (!readU32From(f, size) || !readU32From(f, stripWidth_) || !readU32From(f, height_))
            break;
        if (stripWidth_ > kMaxDimension || height_ > kMaxDimension) break;
        bool tableRead = true;
        for (int code = 0; code < kGlyphs && tableRead; ++code)
            tableRead = readU32From(f, offsets_[code]) && readU32From(f, widths_[code]);
        if (!tableRead) break;
        bool inside = true;
        // The end is computed in 64 bits so it cannot wrap: offset 0xFFFFFFFF with width 2 would
        // wrap to 1 in 32 bits. Glyphs of width 0 are never drawn, so their offsets are not
        // checked.
        for (int code = 0; code < kGlyphs; ++code)
            if (widths_[code] && uint64_t{offsets_[code]} + widths_[code] > stripWidth_)
                inside = false;
        if (!inside) break;
        // The strip must be in the file before it is worth allocating.
        uint64_t stripBytes = uint64_t{stripWidth_} * height_;
        long left = remainingBytes(f);
        if (left < 0 || stripBytes > static_cast<uint64_t>(left)) break;
        try {
            // At least one byte is allocated, so a successful load with an empty strip still
            // leaves a strip.
            strip_ = std::make_unique_for_overwrite<uint8_t[]>(stripBytes ? stripBytes : 1);
        } catch (const std::bad_alloc&) {
            break;
        }
        if (std::fread(strip_.get(), 1, stripBytes, f) != stripBytes) break;
        ok = true;
    } while (false);
    std::fclose(f);
    if (!ok) clear();
    return ok;
}

int TextToolFont::glyphWidth(int code) const {
    if (code < 0 || code >= kGlyphs) return 0;
    return static_cast<int>(widths_[code]);
}

int TextToolFont::pixel(int code, int x, int y) const {
    if (x < 0 || y < 0 || x >= glyphWidth(code) || y >= height()) return -1;
    // Reached only for codes 0..255, because glyphWidth is 0 for the rest and x >= 0 then fails.
    // Example: stripWidth_ 100, offset 20, x 3, y 2 gives byte 223.
    return strip_[static_cast<size_t>(y) * stripWidth_ + offsets_[code] + x];
}
