#pragma once

#include <cstdint>

namespace platform {

// Code page 850, the character set of the program's fonts and keyboard tables.
uint32_t cp850ToUnicode(uint8_t c);
// The code page 850 byte of a Unicode character, or -1 when it has none.
int unicodeToCp850(uint32_t codePoint);
// Decodes the first UTF-8 character of text; 0 for an empty or broken text.
uint32_t firstUtf8Char(const char* text);

} // namespace platform
