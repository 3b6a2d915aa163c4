#pragma once

#include <cstdint>
#include <memory>

class Brush;
class ColorRange;

// Draw modes, as kept in DrawSettings::drawMode.
enum DrawMode : uint8_t {
    kModeColor = 0,
    kModeMatte = 1,
    kModeSmooth = 2,
    kModeRange = 3,
    kModeCycle = 4,
    kModeSmooth2 = 5,
    kModeColorize = 6,
    kModeComplement = 7, // only in the tools' private copies, for inverted rubber bands
    kModeSmear = 8,
};

// Fill styles of filled shapes, as kept in DrawSettings::fillStyle.
enum FillStyle : uint8_t {
    kFillPlain = 0,
    kFillBrushWrap = 1,
    kFillPattern = 2,
};

// Preview levels, as kept in DrawSettings::previewLevel.
enum PreviewLevel {
    kPreviewNone = 0,
    kPreviewBrush = 1,      // the brush shown under the pointer
    kPreviewRubberBand = 2, // a tool's rubber-band shape
};

// The one record of colours, brush, mode and flags shared by painter, tools, draw buffer and
// windows. It owns its brush. A copy is a short-lived variant for one preview stamp: it only
// borrows the original's brush (copying the brush for every pointer move would cost an
// allocation each time, and nothing keeps a copy longer), so it must not outlive the
// original's brush. Setting a brush on a copy makes the copy own that new brush.
struct DrawSettings {
    DrawSettings();
    DrawSettings(const DrawSettings& other);
    DrawSettings& operator=(const DrawSettings& other);
    ~DrawSettings();

    Brush* brush() const { return brush_; }
    // Deletes the previous brush (when owned) and stores brush, which this record then owns.
    void setBrush(std::unique_ptr<Brush> brush);
    // Hands the brush to the caller and leaves this record without one: the owned brush itself,
    // or a copy of a borrowed one.
    std::unique_ptr<Brush> takeBrush();
    // Whether this record owns its brush (false for a copy that borrows the original's).
    bool ownsBrush() const { return brush_ && brush_ == ownedBrush_.get(); }
    // The colour a stamp draws with: FG with the primary flag, else BG.
    int drawingColour() const { return primary ? fg : bg; }

    int fg = 1;
    int bg = 0;

private:
    std::unique_ptr<Brush> ownedBrush_; // null while the brush is borrowed (or there is none)
    Brush* brush_ = nullptr;            // ownedBrush_, or the borrowed brush of a copy

public:
    uint8_t drawMode = kModeMatte;
    ColorRange* range = nullptr; // the active buffer's current colour range
    int primary = 1;             // 1 while the left button draws, 0 for the right one
    int replace = 0;             // the whole brush rectangle counts; Matte lays it down opaque
    int previewLevel = kPreviewNone;
    uint8_t fillStyle = kFillPlain;
};
