#pragma once

#include <cstdint>
#include <memory>

// A font of the text tool, read from a FONT file into its tables and strip.
class TextToolFont {
public:
    static constexpr int kGlyphs = 256;

    // Empty: no glyphs, no strip.
    TextToolFont() = default;
    ~TextToolFont() = default;
    TextToolFont(const TextToolFont&) = delete;
    TextToolFont& operator=(const TextToolFont&) = delete;

    // Replaces the font by the one in the file. False (and an empty font) when
    // the file is missing, not a FONT file, cut short, has a glyph reaching
    // past its strip or a strip too large to hold.
    bool load(const char* path);

    int height() const { return static_cast<int>(height_); }
    // 0 for codes outside 0..255.
    int glyphWidth(int code) const;
    // The pixel at column x, row y of the glyph; -1 outside the glyph.
    int pixel(int code, int x, int y) const;

private:
    void clear();

    uint32_t stripWidth_ = 0;
    uint32_t height_ = 0;
    uint32_t offsets_[kGlyphs] = {};
    uint32_t widths_[kGlyphs] = {};
    std::unique_ptr<uint8_t[]> strip_; // stripWidth_ * height_ bytes
};
