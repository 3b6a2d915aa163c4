#pragma once

#include "gui/GuiImage.h"

#include <cstdint>

// The program's pictures for buttons and requesters. Pixel values are GUI
// pens; images made from them are copied through the pen table.
enum class IconId {
    // The tool windows' corner button and the load and save disks.
    Corner,
    DiskLoad, // the disk with a downward arrow
    DiskSave, // the disk with an upward arrow
    // The toolbox's panel and command buttons.
    Close,
    Solo,
    Clear,
    Buffers,
    Animation,
    Palette,
    Range,
    Text,
    BrushTransform,
    Preferences,
    Help,
    Undo,
    DrawMode,
    Brushes,
    Blank,
    // The toolbox's tools, in the order of their buttons' pictures.
    Freehand,
    Connected,
    FilledArea,
    Line,
    Polyline,
    Rays,
    Curve,
    Rectangle,
    FilledRectangle,
    Circle,
    FilledCircle,
    FloodFill,
    BrushRectangle,
    BrushArea,
    // The buffer window's end-program and shell buttons, and the quit question.
    Quit,
    DosShell,
    Question,
    // The about button's picture, 100 x 25.
    About,
    Count
};

constexpr int kIconSize = 26;

struct Icon {
    int width = 0, height = 0;
    const uint8_t* pixels = nullptr; // width * height pens, row by row
};

const Icon& icon(IconId id);
// An image of the icon that is copied through the pen table.
GuiImage iconImage(IconId id);
