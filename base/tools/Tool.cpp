/*
 * Implements the shared helpers of every tool. The accessors reach through the draw buffer to its
 * view area, plotter and settings. commit clips a rectangle to the picture before passing it on.
 * RubberBand and ChangeBracket set a state on construction and undo it on destruction. The
 * PaintTool stroke helpers use active_ to carry one stroke across many stamps, and each stroke
 * ends in a single commit or restore.
 */
#include "base/tools/Tool.h"

#include "base/DisplayedDrawArea.h"
#include "base/draw/DrawSettings.h"
#include "base/draw/Plotter.h"
#include "base/store/DrawBuffer.h"

Tool::~Tool() = default;

void Tool::setDrawBuffer(DrawBuffer* db) {
    // For the same buffer the gesture is kept; otherwise cancel runs while drawBuffer_ still
    // points at the old buffer.
    if (db == drawBuffer_) return;
    cancel();
    drawBuffer_ = db;
}

bool Tool::finished() const {
    return false;
}

DisplayedDrawArea& Tool::view() const {
    return *drawBuffer_->viewArea();
}

Plotter& Tool::plotter() const {
    return *drawBuffer_->plotter();
}

DrawSettings& Tool::settings() const {
    return *drawBuffer_->settings();
}

void Tool::commit(const Rect& rect) {
    const DisplayedDrawArea& area = view();
    // Normalising first lets a rectangle dragged up or left, with a negative width or height, be
    // clipped like any other.
    const Rect inside = Rect{0, 0, area.Width(), area.Height()}.intersected(rect.normalised());
    if (inside.isEmpty()) return;
    drawBuffer_->commit(inside);
}

void Tool::restore(const Rect& rect) {
    drawBuffer_->restore(rect);
}

Tool::RubberBand::RubberBand(DrawSettings& settings) : settings_(settings) {
    settings_.previewLevel = PreviewLevel::kRubberBand;
}

Tool::RubberBand::~RubberBand() {
    settings_.previewLevel = PreviewLevel::kNone;
}

Tool::ChangeBracket::ChangeBracket(DisplayedDrawArea& area) : area_(area) {
    area_.beginChanges();
}

Tool::ChangeBracket::~ChangeBracket() {
    area_.endChanges();
}

void PaintTool::growStroke(Rect& stroke, const Rect& bounds) {
    if (active_) {
        stroke = stroke.united(bounds);
    } else {
        // The first stamp replaces whatever stroke held, so a leftover from an earlier stroke is
        // discarded.
        stroke = bounds;
        active_ = true;
    }
}

void PaintTool::endStroke(const Rect& stroke, Point p) {
    drawBuffer_->hideBrushPreview();
    if (active_) {
        active_ = false;
        commit(stroke);
    } else {
        // With no stroke in progress, releasing only moves the brush preview to p.
        drawBuffer_->showBrushPreview(p.x, p.y);
    }
}

void PaintTool::cancelStroke(const Rect& stroke) {
    drawBuffer_->hideBrushPreview();
    if (active_) {
        restore(stroke);
        active_ = false;
    }
}
