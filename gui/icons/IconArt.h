#pragma once

#include "gui/icons/Icons.h"

// An icon as rows of pen characters: '.' pen 0, '1'..'9' pens 1..9, 'A'..'K'
// pens 10..20.
struct IconArt {
    IconId id;
    int width, height;
    const char* const* rows;
};

extern const IconArt kToolIconArt[];
extern const int kToolIconArtCount;
extern const IconArt kAboutArt;
