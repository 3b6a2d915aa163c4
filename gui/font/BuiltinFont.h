#pragma once

#include <cstdint>
#include <vector>

// The built-in GUI font, the contents of helv10.fnt: a FONT image of a
// proportional face 8 pixels high with the code page 850 characters 32..255
// (codes 0..31 have width 0), ink 1 on background 0. Built from the glyph art
// on first use.
const std::vector<uint8_t>& builtinFontImage();

// The name of the built-in font's handle.
constexpr const char* kBuiltinFontName = "HELV10.FNT";
