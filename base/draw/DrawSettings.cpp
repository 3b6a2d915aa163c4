#include "base/draw/DrawSettings.h"

#include "base/draw/Brush.h"

DrawSettings::DrawSettings(const DrawSettings& other)
    : fg(other.fg), bg(other.bg), brush_(other.brush_), draw_mode(other.draw_mode),
      range(other.range), primary(other.primary), replace(other.replace),
      preview_level(other.preview_level), fill_style(other.fill_style), ownsBrush_(false) {}

DrawSettings& DrawSettings::operator=(const DrawSettings& other) {
    if (this == &other) return *this;
    if (brush_ != other.brush_) {
        if (ownsBrush_) delete brush_;
        brush_ = other.brush_;
        ownsBrush_ = false; // a copy borrows the brush; the same brush keeps its owner
    }
    fg = other.fg;
    bg = other.bg;
    draw_mode = other.draw_mode;
    range = other.range;
    primary = other.primary;
    replace = other.replace;
    preview_level = other.preview_level;
    fill_style = other.fill_style;
    return *this;
}

DrawSettings::~DrawSettings() {
    if (ownsBrush_) delete brush_;
}

void DrawSettings::set_brush(Brush* brush) {
    if (brush == brush_) return;
    if (ownsBrush_) delete brush_;
    brush_ = brush;
    ownsBrush_ = true;
}
