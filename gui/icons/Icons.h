#pragma once

#include "gui/GuiImage.h"

#include <cstdint>

// The program's pictures for buttons and requesters. Pixel values are GUI
// pens; images made from them are copied through the pen table.
enum class IconId {
    // The tool windows' corner button and the load and save disks.
    kCorner,
    kDiskLoad, // the disk with a downward arrow
    kDiskSave, // the disk with an upward arrow
    // The toolbox's panel and command buttons.
    kClose,
    kSolo,
    kClear,
    kBuffers,
    kAnimation,
    kPalette,
    kRange,
    kText,
    kBrushTransform,
    kPreferences,
    kHelp,
    kUndo,
    kDrawMode,
    kBrushes,
    kBlank,
    // The toolbox's tools, in the order of their buttons' pictures.
    kFreehand,
    kConnected,
    kFilledArea,
    kLine,
    kPolyline,
    kRays,
    kCurve,
    kRectangle,
    kFilledRectangle,
    kCircle,
    kFilledCircle,
    kFloodFill,
    kBrushRectangle,
    kBrushArea,
    // The buffer window's end-program and shell buttons, and the quit question.
    kQuit,
    kDosShell,
    kQuestion,
    // The about button's picture, 100 x 25.
    kAbout,
    kCount
};

constexpr int kIconSize = 26;

struct Icon {
    int width = 0, height = 0;
    const uint8_t* pixels = nullptr; // width * height pens, row by row
};

const Icon& icon(IconId id);
// An image of the icon that is copied through the pen table.
GuiImage iconImage(IconId id);
