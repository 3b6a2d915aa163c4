#pragma once

#include <cstdint>
#include <memory>
#include <optional>

class Brush;
class ColorRange;

// Draw modes; the numbers are the draw mode window's button order.
enum class DrawMode : uint8_t {
    kColor = 0,
    kMatte = 1,
    kSmooth = 2,
    kRange = 3,
    kCycle = 4,
    kSmooth2 = 5,
    kColorize = 6,
    kComplement = 7, // only in the tools' private copies, for inverted rubber bands
    kSmear = 8,
};
// The draw mode numbered n, or nothing for a number outside 0..8.
std::optional<DrawMode> drawModeFromNumber(int n);

// Fill styles of filled shapes.
enum class FillStyle : uint8_t {
    kPlain = 0,
    kBrushWrap = 1,
    kPattern = 2,
};
// The fill style numbered n, or nothing for a number outside 0..2.
std::optional<FillStyle> fillStyleFromNumber(int n);

// Preview levels: what a stamp is drawn for.
enum class PreviewLevel : uint8_t {
    kNone = 0,       // real drawing
    kBrush = 1,      // the brush shown under the pointer
    kRubberBand = 2, // a tool's rubber-band shape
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
    DrawMode drawMode = DrawMode::kMatte;
    ColorRange* range = nullptr; // the active buffer's current colour range
    bool primary = true;         // true while the left button draws, false for the right one
    bool replace = false;        // the whole brush rectangle counts; Matte lays it down opaque
    PreviewLevel previewLevel = PreviewLevel::kNone;
    FillStyle fillStyle = FillStyle::kPlain;
};
