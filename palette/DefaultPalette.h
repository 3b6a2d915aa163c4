#pragma once

#include "palette/Palette.h"

// The built-in 256-entry palette: eight colour ramps in entries 0..249 and the six
// user interface colours in entries 250..255.
Palette defaultPalette();
