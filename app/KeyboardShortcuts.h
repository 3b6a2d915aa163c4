#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The application's keyboard shortcuts: every window hands the keys it does
// not use to this dispatch (qualifier byte, prefix 0/E0h/E1h/FFh, scan code).
void keyboardShortcut(uint8_t qualifier, uint8_t prefix, uint8_t scanCode);

// The character a key message stands for: the scan code in the keyboard
// layout (the shifted table while a Shift is held, the AltGr table while
// AltGr is held, else the plain table), upper case for a Shift with a..z.
uint8_t shortcutCharacter(uint8_t qualifier, uint8_t scanCode);

// The name of every key the dispatch acts on, once each, as the keys help
// names it ("d", "alt+X", "ctrl+z", "F10", "Up", "SPACE"). Kept beside the
// dispatch so that the help can be checked against it.
const std::vector<std::string>& shortcutKeyNames();
