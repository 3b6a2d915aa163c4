/*
 * Decodes the built-in font image and derives the shipped sheets from it: a face scaled 2x, a bold
 * form of that face, and a face scaled 3x.
 */
#include "tools/bdf2fnt/TextToolFonts.h"

#include "gui/font/BuiltinFont.h"
#include "tools/bdf2fnt/FontScale.h"

std::vector<ShippedFont> makeTextToolFonts() {
    const std::vector<uint8_t>& image = builtinFontImage();
    FontSheet base;
    FontSheet::decode(image.data(), image.size(), base);
    FontSheet big = scaleFont2x(base);
    return {
        {"tessil16.fnt", big},
        {"tessil16b.fnt", emboldenFont(big)},
        {"tessil24.fnt", scaleFont3x(base)},
    };
}
