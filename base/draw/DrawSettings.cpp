/*
 * Implements the ownership rules of DrawSettings. A copy shares the original's brush pointer
 * without owning it, and assignment keeps or drops ownership depending on whether the brush
 * changes. setBrush and takeBrush move ownership in and out.
 */
#include "base/draw/DrawSettings.h"

#include "base/draw/Brush.h"

#include <utility>

DrawSettings::DrawSettings() = default;

DrawSettings::DrawSettings(const DrawSettings& other)
    : fg(other.fg), bg(other.bg), brush_(other.brush_), drawMode(other.drawMode),
      range(other.range), primary(other.primary), replace(other.replace),
      previewLevel(other.previewLevel), fillStyle(other.fillStyle) {}

DrawSettings& DrawSettings::operator=(const DrawSettings& other) {
    if (this == &other) return *this;
    if (brush_ != other.brush_) {
        // A copy borrows the brush; the same brush keeps its owner.
        ownedBrush_.reset();
        brush_ = other.brush_;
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

DrawSettings::~DrawSettings() = default;

std::optional<DrawMode> drawModeFromNumber(int n) {
    // kSmear is the highest number, so 0..8 are accepted while 9 or -1 give nothing.
    if (n < 0 || n > static_cast<int>(DrawMode::kSmear)) return std::nullopt;
    return static_cast<DrawMode>(n);
}

std::optional<FillStyle> fillStyleFromNumber(int n) {
    if (n < 0 || n > static_cast<int>(FillStyle::kPattern)) return std::nullopt;
    return static_cast<FillStyle>(n);
}

void DrawSettings::setBrush(std::unique_ptr<Brush> brush) {
    ownedBrush_ = std::move(brush);
    brush_ = ownedBrush_.get();
}

std::unique_ptr<Brush> DrawSettings::takeBrush() {
    std::unique_ptr<Brush> brush = std::move(ownedBrush_);
    // A borrowing record hands out a copy, leaving the owner's brush where it is.
    if (!brush && brush_) brush = std::make_unique<Brush>(*brush_);
    brush_ = nullptr;
    return brush;
}
