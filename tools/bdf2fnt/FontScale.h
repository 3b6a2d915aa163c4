#pragma once

#include "gui/font/FontSheet.h"

// Larger faces made from a small one, for the text tool's fonts. Each glyph is
// scaled on its own; pixels beyond a glyph's edge count as copies of the edge,
// so lines that run to the edge (box drawing) stay joined.

// Twice the size with the Scale2x rule, which rounds off diagonal steps.
FontSheet scaleFont2x(const FontSheet& font);
// Three times the size with the Scale3x rule.
FontSheet scaleFont3x(const FontSheet& font);
// Every ink pixel also inks the pixel to its right; glyphs with ink grow one
// column wider.
FontSheet emboldenFont(const FontSheet& font);
