/*
 * Reads glyph widths and pixels straight from a FONT image and binds Font handles to images. The
 * whole image is checked once at attach time, so later reads do no checks.
 */
#include "gui/font/Font.h"

#include "gui/font/BuiltinFont.h"
#include "gui/font/FontSheet.h"
#include "gui/font/TextContext.h"

#include <cstring>

using namespace fontfile;

int Font::glyphWidth(uint8_t code) const {
    // Each table entry lies at 16 plus code times 8, so code 65 reads its width at byte 540.
    return data ? static_cast<int>(readU32(data + kTableOffset + code * 8 + 4)) : 0;
}

uint8_t Font::glyphPixel(uint8_t code, int x, int y) const {
    uint32_t stripWidth = readU32(data + 8);
    uint32_t offset = readU32(data + kTableOffset + code * 8);
    return data[kStripOffset + static_cast<size_t>(y) * stripWidth + offset + x];
}

int fontAttachEmbedded(Font* font, const uint8_t* image, long size) {
    if (!image || size <= 0) return kFontNoImage;
    if (size < 4 || std::memcmp(image, "FONT", 4) != 0) return kFontNotFont;
    // Glyphs are read in place without further checks, so the whole image must hold.
    if (!FontSheet::isValid(image, static_cast<size_t>(size))) return kFontNotFont;
    // Runs on every successful attach, before the handle changes.
    installFontHooks();
    font->data = image;
    font->height = static_cast<int>(readU32(image + 12));
    return kFontOk;
}

int fontAttachBuiltin(Font* font) {
    const std::vector<uint8_t>& image = builtinFontImage();
    int result = fontAttachEmbedded(font, image.data(), static_cast<long>(image.size()));
    // The name is set only when the attach succeeded.
    if (result == kFontOk) font->name = kBuiltinFontName;
    return result;
}

void fontRelease(Font* font) {
    if (!font) return;
    // Cleared in both cases, so the handle reads as having no data.
    if (font->ownsData) delete[] font->data;
    font->data = nullptr;
    font->ownsData = false;
}
