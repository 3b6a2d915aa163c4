#pragma once

#include <cstdint>

// Results of fontAttachEmbedded.
constexpr int kFontOk = 0;
constexpr int kFontNotFont = 5; // not a FONT image
constexpr int kFontNoImage = 6; // no image, or size 0 or less

// Rendering modes.
constexpr int kFontOpaque = 0;      // background pixels in the background pen
constexpr int kFontTransparent = 1; // background pixels not drawn

// A GUI font: a FONT image held in memory byte for byte as on disk and read in
// place. A ScreenRec carries the font of its screen.
class Font {
public:
    const char* name = nullptr;    // the file name
    const uint8_t* data = nullptr; // the whole FONT image
    int height = 0;                // copied from the image
    int mode = kFontOpaque;
    bool ownsData = false; // loaded from a file: release frees it

    // The glyph's width; 0 without data.
    int glyphWidth(uint8_t code) const;
    // The strip byte at column x, row y of the glyph; the caller stays inside
    // the glyph's width and the font's height.
    uint8_t glyphPixel(uint8_t code, int x, int y) const;
};

// Points the handle at a FONT image in memory: 6 when there is no image or
// size is 0 or less, 5 when it is not a FONT image (no "FONT" at the start,
// or tables and strip that the size cannot hold), else 0 with the data and
// height set. The image is not copied and must outlive the handle.
int fontAttachEmbedded(Font* font, const uint8_t* image, long size);

// Attaches the built-in GUI font (the image of helv10.fnt) and names the
// handle "HELV10.FNT"; the result as fontAttachEmbedded.
int fontAttachBuiltin(Font* font);

// Frees the data of a font loaded from a file; an attached image stays.
void fontRelease(Font* font);
