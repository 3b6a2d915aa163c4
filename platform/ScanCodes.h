#pragma once

#include <cstdint>
#include <vector>

namespace platform {

// PC keyboard set-1 scan codes for the desktop's physical keys (SDL scan codes,
// which name positions on a US keyboard). The result is the make code, with
// 0x100 added for the keys that the controller sends after E0h; 0 for keys it
// has no code for. Pause is kPauseKey.
constexpr int kExtended = 0x100;
constexpr int kPauseKey = 0x200;
constexpr int kPrintScreenKey = 0x300;
int pcScanCode(int sdlScancode);
// The SDL scan code of a plain (not extended) set-1 make code, 0 when none.
int sdlScancodeOf(int pcCode);

// The bytes the keyboard controller sends for a press or a release of the key
// with that pcScanCode() value (nothing for Pause's release).
std::vector<uint8_t> scanBytes(int pcCode, bool press);

} // namespace platform
