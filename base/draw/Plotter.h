#pragma once

#include "base/Geometry.h"
#include "base/TyList.h"
#include "base/draw/DrawSettings.h"
#include "base/draw/NearestColour.h"
#include "palette/Palette.h"

#include <cstdint>
#include <memory>
#include <vector>

class Brush;
class DrawArea;
struct DrawSettings;

// Turns the draw settings into pixels of a target area: stamps the brush in the current draw
// mode, fills masks and polygons in the current fill style. Every pixel goes through the
// target's plot(), followed by one changed() for the touched rectangle.
class Plotter {
public:
    Plotter(DrawSettings* settings, DrawArea* target);
    ~Plotter();
    Plotter(const Plotter&) = delete;
    Plotter& operator=(const Plotter&) = delete;

    DrawSettings* settings() const { return settings_; }
    DrawArea* target() const { return target_; }
    // Draws into another area from now on; the Smear pick-up is forgotten.
    void setTarget(DrawArea* target);

    // Applies the brush with its handle on (x, y) in the current draw mode.
    void stamp(int x, int y);
    // Fills the non-zero pixels of mask, placed at (x, y), in the current fill style.
    void stamp_mask(const DrawArea& mask, int x, int y);
    // Fills a closed outline (its last entry repeats the first) by scan lines.
    void fill_polygon(const TyList<Point>& vertices);

    // Forgets the pixels the last Smear stamp picked up; the tools call it at each stroke start.
    void clearSmear();
    const DrawArea* smearPickup() const { return pickup_.get(); }

    // Where a stamp of brush at (x, y) falls, clipped to the target.
    struct Placement {
        const Brush* brush;
        const uint8_t* mask;
        int maskStride;
        int left, top;      // target position of brush pixel (0, 0)
        int width, height;  // brush size
        int i0, i1, j0, j1; // brush columns i0..i1-1 and rows j0..j1-1 lie inside the target
    };

private:
    void stampColor(const Placement& p, bool replace, int colour);
    void stampMatte(const Placement& p, bool replace);
    void stampSmooth(const Placement& p, bool replace);
    void stampRange(const Placement& p, bool replace, bool forward);
    void stampSmooth2(const Placement& p, bool replace);
    void stampColorize(const Placement& p, bool replace);
    void stampSmear(const Placement& p);

    // Copies the (w + 2) x (h + 2) block around the placement into snapshot_, 0 outside.
    void takeSnapshot(const Placement& p);
    // The fill style in force: plain during previews and without a brush.
    FillStyle fillStyle() const;
    // The target's palette, or an empty one (every colour black) when it has none.
    const Palette& targetPalette() const;
    // Writes one row of a fill style across target columns x0..x1-1 of row y. For
    // BrushWrap the brush is stretched over run columns runStart..runEnd-1 at brush row v.
    void fillRun(FillStyle style, int colour, const Brush* brush, int y, int runStart, int runEnd, int v);

    DrawSettings* settings_;
    DrawArea* target_;
    std::unique_ptr<DrawArea> pickup_; // Smear: what the previous stamp picked up

    // Scratch kept between calls so that stamping does not allocate.
    std::unique_ptr<DrawArea> sparePickup_;
    std::vector<uint8_t> snapshot_;
    std::vector<int> runs_;
    NearestColour nearest_;
    Palette nearestPalette_{0}; // the palette nearest_ holds
    int lut_[256];
};
