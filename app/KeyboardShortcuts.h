#pragma once

#include <cstdint>

// The application's keyboard shortcuts: every window hands the keys it does
// not use to this dispatch (qualifier byte, prefix 0/E0h/E1h/FFh, scan code).
void keyboardShortcut(uint8_t qualifier, uint8_t prefix, uint8_t scanCode);

// The character a key message stands for: the scan code in the keyboard
// layout (the shifted table while a Shift is held, the AltGr table while
// AltGr is held, else the plain table), upper case for a Shift with a..z.
uint8_t shortcutCharacter(uint8_t qualifier, uint8_t scanCode);
