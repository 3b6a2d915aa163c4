#pragma once

#include "gui/font/FontSheet.h"

#include <string>
#include <vector>

// The fonts shipped for the text tool (assets/fonts), all made from the
// built-in face so that they share its character set.
struct ShippedFont {
    std::string fileName;
    FontSheet sheet;
};
std::vector<ShippedFont> makeTextToolFonts();
