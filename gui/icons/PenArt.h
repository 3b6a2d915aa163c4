#pragma once

#include <cstdint>
#include <vector>

// Pen art: a picture written as rows of characters, one a pixel. '.' is pen 0
// (the pixel that masked copies leave out), '0'..'9' are pens 0..9 and
// 'A'..'K' pens 10..20; any other character counts as pen 0.
uint8_t penOf(char c);

// Decodes height rows of width characters into width * height bytes, row by row.
void decodePenArt(const char* const* rows, int width, int height, uint8_t* out);
std::vector<uint8_t> decodePenArt(const char* const* rows, int width, int height);
