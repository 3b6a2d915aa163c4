#pragma once

#include "gui/font/FontSheet.h"

#include <string>

// How BDF encodings become code page 850 codes.
enum class BdfMapping {
    kAuto,    // from CHARSET_REGISTRY: ISO10646 and ISO8859(-1) as Unicode, else Raw
    kUnicode, // encodings are Unicode code points, converted to code page 850
    kRaw,     // encodings 0..255 are taken as they are
};

struct BdfOptions {
    BdfMapping mapping = BdfMapping::kAuto;
    int ink = 1; // the pixel value of set bits
};

struct BdfConversion {
    FontSheet sheet;
    int glyphs = 0;  // glyphs that found a code
    int skipped = 0; // glyphs without a code page 850 code
};

// Converts the text of a BDF font into a FONT sheet: height = ascent +
// descent, every glyph in a cell as wide as its advance (widened to hold ink
// right of the advance), placed on the font's baseline; codes without a
// glyph get width 0. Returns false with a message naming the line when the
// text is not a BDF font this can read.
bool convertBdf(const std::string& text, const BdfOptions& options, BdfConversion& out,
                std::string& error);
