#include "base/draw/DrawSettings.h"

#include "base/draw/Brush.h"

DrawSettings::DrawSettings(const DrawSettings& other)
    : fg(other.fg), bg(other.bg), brush_(other.brush_), drawMode(other.drawMode),
      range(other.range), primary(other.primary), replace(other.replace),
      previewLevel(other.previewLevel), fillStyle(other.fillStyle), ownsBrush_(false) {}

DrawSettings& DrawSettings::operator=(const DrawSettings& other) {
    if (this == &other) return *this;
    if (brush_ != other.brush_) {
        if (ownsBrush_) delete brush_;
        brush_ = other.brush_;
        ownsBrush_ = false; // a copy borrows the brush; the same brush keeps its owner
    }
    fg = other.fg;
    bg = other.bg;
    drawMode = other.drawMode;
    range = other.range;
    primary = other.primary;
    replace = other.replace;
    previewLevel = other.previewLevel;
    fillStyle = other.fillStyle;
    return *this;
}

DrawSettings::~DrawSettings() {
    if (ownsBrush_) delete brush_;
}

void DrawSettings::setBrush(Brush* brush) {
    if (brush == brush_) return;
    if (ownsBrush_) delete brush_;
    brush_ = brush;
    ownsBrush_ = true;
}
