/*
 * Turns the draw settings into target pixels for brush stamps, mask fills and polygon fills, each
 * bracketed by the target's beginChanges and endChanges. stamp clips the brush with place, then
 * dispatches on the draw mode to one helper; most helpers visit the counting brush pixels through
 * forEachCounting and report the brush rectangle with changed. Smooth and Smooth2 read neighbours
 * from snapshot_, taken before any write, so pixels written earlier in a stamp never feed later
 * ones. stamp_mask and fill_polygon cut each row into runs and pass them to fillRun, which writes
 * them plain, as a tiled pattern or as a stretched brush row.
 */
#include "base/draw/Plotter.h"

#include "base/DrawArea.h"
#include "base/Preferences.h"
#include "base/draw/Brush.h"
#include "base/draw/DrawSettings.h"
#include "base/draw/NearestColour.h"
#include "palette/ColorRange.h"
#include "palette/Palette.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace {

// The fallback is read once from a default-constructed record and is used whenever no global
// preferences object exists.
int maxBrushSize() {
    static const int fallback = PreferencesRecord().max_brush_size;
    return preferences ? preferences->maxBrushSize() : fallback;
}

// Calls f(i, j) for every brush pixel of the placement that counts: all of them with Replace,
// else those whose mask pixel is set.
template <typename F> void forEachCounting(const Plotter::Placement& p, bool replace, F&& f) {
    // With Replace the mask is not consulted, so transparent brush pixels are written too.
    if (replace) {
        for (int j = p.j0; j < p.j1; ++j)
            for (int i = p.i0; i < p.i1; ++i) f(i, j);
        return;
    }
    for (int j = p.j0; j < p.j1; ++j) {
        // Mask and brush share coordinates, so column i of this mask row belongs to brush pixel
        // (i, j); the stride, not the width, steps between rows.
        const uint8_t* m = p.mask + static_cast<ptrdiff_t>(j) * p.maskStride;
        for (int i = p.i0; i < p.i1; ++i)
            if (m[i]) f(i, j);
    }
}

// Remainder in 0..n-1, so that tiles line up on both sides of the origin.
int wrap(int v, int n) {
    // C++ % keeps the sign of v, so a negative remainder is shifted up: wrap(-1, 4) gives -1 + 4 =
    // 3, wrap(5, 4) gives 1. n must be positive.
    int r = v % n;
    return r < 0 ? r + n : r;
}

// The brush handle lands on (x, y). Example: a 5-wide brush with handleX 2 at x 0 has left -2, so
// i0 is 2 and brush columns 0 and 1 fall off the left edge; on a 4-wide target i1 is min(5, 4 + 2)
// = 5.
Plotter::Placement place(const Brush& brush, int x, int y, const DrawArea& target) {
    Plotter::Placement p;
    p.brush = &brush;
    p.mask = brush.mask()->pixels();
    p.maskStride = brush.mask()->stride();
    p.left = x - brush.handleX();
    p.top = y - brush.handleY();
    p.width = brush.width();
    p.height = brush.height();
    p.i0 = std::max(0, -p.left);
    // The outer max keeps i1 >= i0 when the brush lies wholly right of the target, so loops over
    // i0..i1-1 do nothing; rows work the same way.
    p.i1 = std::max(p.i0, std::min(p.width, target.Width() - p.left));
    p.j0 = std::max(0, -p.top);
    p.j1 = std::max(p.j0, std::min(p.height, target.Height() - p.top));
    return p;
}

// The brush fill styles index the brush image and mask and divide by its size, so both must exist
// and neither dimension may be zero.
bool usableBrush(const Brush* brush) {
    return brush && brush->image() && brush->mask() && brush->width() > 0 && brush->height() > 0;
}

} // namespace

Plotter::Plotter(DrawSettings* settings, DrawArea* target) : settings_(settings), target_(target) {}

Plotter::~Plotter() = default;

void Plotter::setTarget(DrawArea* target) {
    // The pick-up holds pixels of the old target, which must not be laid down on the new one.
    clearSmear();
    target_ = target;
}

void Plotter::clearSmear() {
    if (!pickup_) return;
    // The pick-up moves to the spare slot instead of being freed, so the next Smear stamp of the
    // same size reuses its storage; with pickup_ empty that stamp lays nothing down and only picks
    // up.
    sparePickup_ = std::move(pickup_);
}

const Palette& Plotter::targetPalette() const {
    // A function-local static, so the returned reference stays valid for the life of the program.
    static const Palette empty(0);
    const Palette* palette = target_->palette();
    return palette ? *palette : empty;
}

void Plotter::stamp(int x, int y) {
    DrawSettings& s = *settings_;
    const Brush* brush = s.brush();
    // Without a brush, or in a rubber-band preview whose brush exceeds the maximum size in both
    // width and height, only the pixel at the point itself is set or, in Complement mode,
    // inverted.
    if (!brush || (s.previewLevel == PreviewLevel::kRubberBand && brush->width() > maxBrushSize() &&
                   brush->height() > maxBrushSize())) {
        if (s.drawMode == DrawMode::kComplement)
            target_->invertPixel(x, y);
        else
            target_->setPixel(x, y, s.fg);
        return;
    }
    if (!brush->image() || !brush->mask()) return; // an empty brush lays down nothing

    DrawMode mode = s.drawMode;
    // Only these five modes are downgraded; Matte, Cycle and Complement keep their behaviour in
    // previews.
    if (s.previewLevel != PreviewLevel::kNone &&
        (mode == DrawMode::kSmooth || mode == DrawMode::kRange || mode == DrawMode::kSmooth2 ||
         mode == DrawMode::kColorize || mode == DrawMode::kSmear))
        mode = DrawMode::kColor; // previews avoid the expensive modes

    Placement p = place(*brush, x, y, *target_);
    // Replace and primary are read once, so every helper sees the same values for the whole stamp.
    bool replace = s.replace;
    bool primary = s.primary;

    // Matte, Smooth, Smooth2 and Colorize work with the left button only; the right
    // button stamps the background colour in each of them.
    void (Plotter::*primaryStamp)(const Placement&, bool) = nullptr;
    // Every mode, including Complement which draws nothing here, runs between one beginChanges and
    // one endChanges.
    target_->beginChanges();
    switch (mode) {
    case DrawMode::kColor:
        // Color takes drawingColour(), while Cycle below stamps fg directly.
        stampColor(p, replace, s.drawingColour());
        break;
    case DrawMode::kMatte:
        primaryStamp = &Plotter::stampMatte;
        break;
    case DrawMode::kSmooth:
        primaryStamp = &Plotter::stampSmooth;
        break;
    case DrawMode::kRange:
        stampRange(p, replace, primary);
        break;
    case DrawMode::kCycle:
        stampColor(p, replace, s.fg);
        // After stamping, fg steps through the range, forwards for the left button and backwards
        // for the right, so the next stamp uses the following colour; without a range fg stays as
        // it is.
        if (s.range) s.fg = primary ? s.range->nextWrapped(s.fg) : s.range->previousWrapped(s.fg);
        break;
    case DrawMode::kSmooth2:
        primaryStamp = &Plotter::stampSmooth2;
        break;
    case DrawMode::kColorize:
        primaryStamp = &Plotter::stampColorize;
        break;
    case DrawMode::kSmear:
        stampSmear(p);
        break;
    default: // complement draws nothing with a brush
        break;
    }
    // The left button runs the chosen helper; the right button stamps bg with the same replace
    // flag.
    if (primaryStamp) {
        if (primary)
            (this->*primaryStamp)(p, replace);
        else
            stampColor(p, replace, s.bg);
    }
    target_->endChanges();
}

void Plotter::stampColor(const Placement& p, bool replace, int colour) {
    DrawArea* t = target_;
    forEachCounting(p, replace, [&](int i, int j) { t->plot(p.left + i, p.top + j, colour); });
    // The whole unclipped brush rectangle is reported, even where part of it lies off the target.
    t->changed(Rect{p.left, p.top, p.width, p.height});
}

void Plotter::stampMatte(const Placement& p, bool replace) {
    const Brush& b = *p.brush;
    // Copies the brush image from its own (0, 0) to the placement's corner, all of it with
    // Replace, else only where the mask is set; the full unclipped brush rectangle is passed.
    if (replace)
        target_->copyRegion(*b.image(), 0, 0, p.width, p.height, p.left, p.top);
    else
        target_->maskedCopy(*b.image(), *b.mask(), 0, 0, p.width, p.height, p.left, p.top);
}

void Plotter::takeSnapshot(const Placement& p) {
    // One pixel wider than the brush on every side, so each brush pixel has all eight neighbours;
    // brush pixel (i, j) sits at snapshot (i + 1, j + 1).
    int sw = p.width + 2;
    int sh = p.height + 2;
    // assign zeroes every byte, so neighbours beyond the target's edges read as colour 0.
    snapshot_.assign(static_cast<size_t>(sw) * sh, 0);
    int left = p.left - 1;
    int top = p.top - 1;
    int x0 = std::max(0, left);
    int x1 = std::min(target_->Width(), left + sw);
    int y0 = std::max(0, top);
    int y1 = std::min(target_->Height(), top + sh);
    // Only overlapping columns x0..x1-1 and rows y0..y1-1 are copied; with no overlap the snapshot
    // stays all zero. Example: p.left 0 gives a snapshot left of -1 and x0 0, so copying starts at
    // snapshot column 1.
    if (x1 <= x0) return;
    const uint8_t* pixels = target_->pixels();
    int stride = target_->stride();
    // Pixels are one byte each, so every row copies x1 - x0 bytes.
    for (int y = y0; y < y1; ++y)
        std::memcpy(&snapshot_[static_cast<size_t>(y - top) * sw + (x0 - left)],
                    pixels + static_cast<ptrdiff_t>(y) * stride + x0, x1 - x0);
}

// Replaces each counting pixel by the palette entry nearest the weighted average colour of its 3x3
// neighbourhood in the snapshot.
void Plotter::stampSmooth(const Placement& p, bool replace) {
    takeSnapshot(p);
    const Palette& palette = targetPalette();
    int red[256], green[256], blue[256];
    // Snapshot bytes can hold any value 0..255, so all 256 indices are looked up.
    for (int k = 0; k < 256; ++k) {
        Color c = palette.colorAt(k);
        red[k] = c.red();
        green[k] = c.green();
        blue[k] = c.blue();
    }
    if (!(nearestPalette_ == palette)) { // sorting the entries costs more than comparing
        nearestPalette_ = palette;
        nearest_.load(palette);
    }
    // Neighbouring pixels often blend to the same colour: remember recent answers.
    constexpr int kCacheSize = 64;
    // The key packs red into bits 32 to 47, green into 16 to 31 and blue into 0 to 15; blended
    // components stay within 0..65535, so bits 48 and up are zero in every real key and the
    // all-ones fill never matches.
    uint64_t cacheKey[kCacheSize];
    int cacheIndex[kCacheSize];
    std::fill(cacheKey, cacheKey + kCacheSize, ~uint64_t{0});

    const int sw = p.width + 2;
    const uint8_t* snap = snapshot_.data();
    DrawArea* t = target_;
    auto blend = [](const int* comp, const uint8_t* s0, const uint8_t* s1, const uint8_t* s2) {
        int corners = comp[s0[0]] + comp[s0[2]] + comp[s2[0]] + comp[s2[2]];
        int edges = comp[s0[1]] + comp[s1[0]] + comp[s1[2]] + comp[s2[1]];
        // Corners weigh 10, edges 32 and the centre 88, totalling 256, so the shift divides by the
        // weight sum and +128 rounds to nearest. Example: nine pixels of red 1000 give (256000 +
        // 128) >> 8 = 1000.
        return (10 * corners + 32 * edges + 88 * comp[s1[1]] + 128) >> 8;
    };
    forEachCounting(p, replace, [&](int i, int j) {
        // Snapshot row j is the row above the pixel, so s1[1] is the pixel itself and s0[0] its
        // upper-left neighbour.
        const uint8_t* s0 = snap + static_cast<size_t>(j) * sw + i;
        const uint8_t* s1 = s0 + sw;
        const uint8_t* s2 = s1 + sw;
        int r = blend(red, s0, s1, s2);
        int g = blend(green, s0, s1, s2);
        int b = blend(blue, s0, s1, s2);
        uint64_t key = (uint64_t(r) << 32) | (uint64_t(g) << 16) | uint64_t(b);
        // kCacheSize is a power of two, so the mask keeps slot in 0..63; colliding colours
        // overwrite each other. Example: r = g = b = 1 gives slot 11.
        int slot = (r * 7 + g * 3 + b) & (kCacheSize - 1);
        if (cacheKey[slot] != key) {
            cacheKey[slot] = key;
            cacheIndex[slot] = nearest_.find(r, g, b);
        }
        // find answers -1 for a palette without entries, and then nothing is plotted.
        if (cacheIndex[slot] >= 0) t->plot(p.left + i, p.top + j, cacheIndex[slot]);
    });
    t->changed(Rect{p.left, p.top, p.width, p.height});
}

void Plotter::stampRange(const Placement& p, bool replace, bool forward) {
    const ColorRange* range = settings_->range;
    DrawArea* t = target_;
    if (range) {
        // lut_ maps a colour to its range neighbour for this stamp only, -1 meaning not yet asked.
        std::fill(lut_, lut_ + 256, -1);
        const uint8_t* pixels = t->pixels();
        int stride = t->stride();
        forEachCounting(p, replace, [&](int i, int j) {
            int x = p.left + i;
            int y = p.top + j;
            // Each pixel is read just before it is written and is visited once, so the live target
            // can be read without a snapshot.
            int c = pixels[static_cast<ptrdiff_t>(y) * stride + x];
            int& to = lut_[c];
            if (to < 0) to = forward ? range->next(c) : range->previous(c);
            if (to != c) t->plot(x, y, to);
        });
    }
    // changed() runs even without a range, when nothing was drawn.
    t->changed(Rect{p.left, p.top, p.width, p.height});
}

void Plotter::stampSmooth2(const Placement& p, bool replace) {
    const ColorRange* range = settings_->range;
    DrawArea* t = target_;
    if (range) {
        takeSnapshot(p);
        // Range positions and atPosition answers, looked up once per stamp.
        std::fill(lut_, lut_ + 256, -2);
        int colourAt[ColorRange::kSlots];
        std::fill(colourAt, colourAt + ColorRange::kSlots, -2);
        auto pos = [&](int c) {
            if (lut_[c] == -2) lut_[c] = range->position(c);
            return lut_[c];
        };
        const int sw = p.width + 2;
        const uint8_t* snap = snapshot_.data();
        forEachCounting(p, replace, [&](int i, int j) {
            const uint8_t* s0 = snap + static_cast<size_t>(j) * sw + i;
            const uint8_t* s1 = s0 + sw;
            const uint8_t* s2 = s1 + sw;
            int centre = pos(s1[1]);
            // A pixel whose own colour lies outside the range keeps it.
            if (centre == -1) return;
            int corners = pos(s0[0]) + pos(s0[2]) + pos(s2[0]) + pos(s2[2]);
            int edges = pos(s0[1]) + pos(s1[0]) + pos(s1[2]) + pos(s2[1]);
            // The Smooth weights applied to range positions. Example: centre at position 4 with
            // all eight neighbours at 8 gives (320 + 1024 + 352 + 128) >> 8 = 1824 >> 8 = 7.
            int n = (10 * corners + 32 * edges + 88 * centre + 128) >> 8;
            // atPosition answers alike for every n <= 0 and for every n >= the last slot.
            n = std::clamp(n, 0, ColorRange::kSlots - 1);
            if (colourAt[n] == -2) colourAt[n] = range->atPosition(n);
            // A negative answer from atPosition leaves the pixel as it is.
            if (colourAt[n] >= 0) t->plot(p.left + i, p.top + j, colourAt[n]);
        });
    }
    t->changed(Rect{p.left, p.top, p.width, p.height});
}

void Plotter::stampColorize(const Placement& p, bool replace) {
    const ColorRange* range = settings_->range;
    DrawArea* t = target_;
    if (range) {
        const Palette& palette = targetPalette();
        // -2 again marks unasked colours, since a negative answer from closestBrightness means the
        // pixel is left.
        std::fill(lut_, lut_ + 256, -2);
        const uint8_t* pixels = t->pixels();
        int stride = t->stride();
        forEachCounting(p, replace, [&](int i, int j) {
            int x = p.left + i;
            int y = p.top + j;
            int c = pixels[static_cast<ptrdiff_t>(y) * stride + x];
            int& to = lut_[c];
            // Each colour becomes the range colour whose brightness is closest to its own, judged
            // with the target's palette.
            if (to == -2) to = range->closestBrightness(palette, palette.colorAt(c).brightness());
            if (to >= 0 && to != c) t->plot(x, y, to);
        });
    }
    t->changed(Rect{p.left, p.top, p.width, p.height});
}

void Plotter::stampSmear(const Placement& p) {
    // The spare pick-up is reused, cleared to 0, when its size matches the brush; otherwise a new
    // area of the brush's size is made.
    std::unique_ptr<DrawArea> fresh = std::move(sparePickup_);
    if (fresh && fresh->Width() == p.width && fresh->Height() == p.height)
        fresh->fill(0);
    else
        fresh = std::make_unique<DrawArea>(p.width, p.height);
    // The pixels under the brush are picked up before anything is laid down, so this stamp takes
    // the target as it was.
    fresh->copyRegion(*target_, p.left, p.top, p.width, p.height, 0, 0);

    if (pickup_) {
        // Lay down what the previous stamp picked up, through the brush mask only.
        Placement q = p;
        // The previous brush may have been smaller; columns and rows beyond the old pick-up are
        // left alone. Example: a 3x3 pick-up under a 5x5 brush lays down columns and rows 0..2
        // only.
        q.i1 = std::min(q.i1, pickup_->Width());
        q.j1 = std::min(q.j1, pickup_->Height());
        const uint8_t* old = pickup_->pixels();
        int oldStride = pickup_->stride();
        DrawArea* t = target_;
        // Always through the mask, whatever Replace says.
        forEachCounting(q, false, [&](int i, int j) {
            t->plot(p.left + i, p.top + j, old[static_cast<ptrdiff_t>(j) * oldStride + i]);
        });
        t->changed(Rect{p.left, p.top, p.width, p.height});
    }
    // The old pick-up becomes the spare, and this stamp's pick-up waits for the next stamp.
    sparePickup_ = std::move(pickup_);
    pickup_ = std::move(fresh);
}

void Plotter::fillRun(FillStyle style, int colour, const Brush* brush, int y, int runStart, int runEnd,
                      int v) {
    DrawArea* t = target_;
    // Only x0 and x1 are clipped; runStart and runEnd keep the full run for BrushWrap.
    int x0 = std::max(runStart, 0);
    int x1 = std::min(runEnd, t->Width());
    if (x1 <= x0 || y < 0 || y >= t->Height()) return;
    if (style == FillStyle::kPlain) {
        for (int x = x0; x < x1; ++x) t->plot(x, y, colour);
        return;
    }
    const DrawArea& image = *brush->image();
    const int bw = brush->width();
    const int bh = brush->height();
    if (style == FillStyle::kPattern) {
        // Pattern tiles the brush anchored at target (0, 0): row y uses brush row wrap(y, bh) and
        // column x brush column wrap(x, bw). Example: bw 4 and x0 6 start at brush column 2, then
        // 3, 0, 1.
        const uint8_t* row = image.pixels() + static_cast<ptrdiff_t>(wrap(y, bh)) * image.stride();
        int c = wrap(x0, bw);
        for (int x = x0; x < x1; ++x) {
            t->plot(x, y, row[c]);
            if (++c == bw) c = 0;
        }
        return;
    }
    // BrushWrap: the whole brush row v is stretched across the run in 16.16 fixed point.
    const DrawArea& mask = *brush->mask();
    const uint8_t* irow = image.pixels() + static_cast<ptrdiff_t>(v) * image.stride();
    const uint8_t* mrow = mask.pixels() + static_cast<ptrdiff_t>(v) * mask.stride();
    const int64_t n = runEnd - runStart;
    // step is brush columns per target column in 16.16. Example: bw 4 over an 8-wide run gives
    // 32768, so brush columns go 0, 0, 1, 1, 2, 2, 3, 3; rounding step down keeps the last column
    // below bw. n is positive because a non-empty clipped run needs runEnd > runStart.
    const int64_t step = int64_t{bw} * 65536 / n;
    // Starting at the clipped column's offset keeps the stretch aligned to the whole run when its
    // left part lies off the target.
    int64_t column = (x0 - runStart) * step;
    for (int x = x0; x < x1; ++x, column += step) {
        int c = static_cast<int>(column >> 16);
        // Only brush pixels set in the mask are written.
        if (mrow[c]) t->plot(x, y, irow[c]);
    }
}

FillStyle Plotter::fillStyle() const {
    const DrawSettings& s = *settings_;
    // Previews, and any style other than BrushWrap or Pattern, fall back to plain.
    if (s.previewLevel != PreviewLevel::kNone) return FillStyle::kPlain;
    if (s.fillStyle != FillStyle::kBrushWrap && s.fillStyle != FillStyle::kPattern) return FillStyle::kPlain;
    if (!usableBrush(s.brush())) return FillStyle::kPlain; // the brush styles need a brush
    return s.fillStyle;
}

void Plotter::stamp_mask(const DrawArea& mask, int x, int y) {
    const DrawSettings& s = *settings_;
    const Brush* brush = s.brush();
    // A non-plain style means fillStyle has already checked the brush, so brush is non-null in
    // that branch.
    const FillStyle style = fillStyle();
    const int colour = s.drawingColour();
    const int mw = mask.Width();
    const int mh = mask.Height();
    // Rows are clipped here; with brush styles columns are clipped in fillRun so that runs keep
    // their full length.
    const int j0 = std::max(0, -y);
    const int j1 = std::min(mh, target_->Height() - y);
    const uint8_t* pixels = mask.pixels();
    const int stride = mask.stride();

    target_->beginChanges();
    if (style == FillStyle::kPlain) {
        DrawArea* t = target_;
        // Plain needs no runs: each set mask pixel inside the target gets colour.
        const int i0 = std::max(0, -x);
        const int i1 = std::min(mw, t->Width() - x);
        for (int j = j0; j < j1; ++j) {
            const uint8_t* row = pixels + static_cast<ptrdiff_t>(j) * stride;
            for (int i = i0; i < i1; ++i)
                if (row[i]) t->plot(x + i, y + j, colour);
        }
    } else {
        const int bh = brush->height();
        for (int j = j0; j < j1; ++j) {
            // The positions where the row changes between outside and inside the shape,
            // then the row width when the row ends inside; each pair is one run.
            const uint8_t* row = pixels + static_cast<ptrdiff_t>(j) * stride;
            runs_.clear();
            bool inside = false;
            for (int i = 0; i < mw; ++i) {
                if ((row[i] != 0) != inside) {
                    // Example: a row 0 1 1 0 1 records 1, 3, 4 and then 5, giving runs over
                    // columns 1..2 and 4.
                    runs_.push_back(i);
                    inside = !inside;
                }
            }
            if (inside) runs_.push_back(mw);
            // Mask row j maps proportionally to brush row v in 0..bh-1. Example: mh 10 and bh 4
            // turn j 5 into 20 / 10 = 2.
            const int v = static_cast<int>(int64_t{j} * bh / mh);
            for (size_t k = 0; k + 1 < runs_.size(); k += 2)
                fillRun(style, colour, brush, y + j, x + runs_[k], x + runs_[k + 1], v);
        }
    }
    // The reported rectangle is the whole mask, unclipped.
    target_->changed(Rect{x, y, mw, mh});
    target_->endChanges();
}

void Plotter::fill_polygon(const TyList<Point>& vertices) {
    // n counts edges; a list of fewer than two entries draws nothing.
    const int n = vertices.size() - 1; // the last entry repeats the first
    if (n < 1) return;
    std::vector<Point> v;
    v.reserve(n + 1);
    // Copied into a vector for indexed access to each vertex's neighbours.
    for (TyReadOnlyIterator<Point> it(vertices); it.isValid(); ++it) v.push_back(*it);

    int left = v[0].x, right = v[0].x, top = v[0].y, bottom = v[0].y;
    for (const Point& q : v) {
        left = std::min(left, q.x);
        right = std::max(right, q.x);
        top = std::min(top, q.y);
        bottom = std::max(bottom, q.y);
    }
    // Rows are counted inclusively, so height is at least 1 and the division below cannot be by
    // zero.
    const int height = bottom - top + 1;

    const DrawSettings& s = *settings_;
    const Brush* brush = s.brush();
    const FillStyle style = fillStyle();
    const int colour = s.drawingColour();
    // Plain never reads the brush, which may then be null; bh 0 makes every brush row 0.
    const int bh = style == FillStyle::kPlain ? 0 : brush->height();

    target_->beginChanges();
    TySortableList<int> crossings;
    const int y0 = std::max(top, 0);
    // Rows are clipped to the target here; columns are clipped in fillRun.
    const int y1 = std::min(bottom, target_->Height() - 1);
    for (int y = y0; y <= y1; ++y) {
        crossings.clear();
        for (int k = 0; k < n; ++k) {
            const Point& q = v[k];
            const Point& r = v[k + 1];
            // v[n] repeats v[0], so the vertex before v[0] is v[n - 1].
            const Point& before = v[k == 0 ? n - 1 : k - 1];
            // Example: with before above the row and r below, the first test holds and the vertex
            // counts once; with both neighbours below, or both above, neither test holds. A
            // neighbour lying on the row counts as above it.
            if (q.y == y) {
                // A vertex counts once where the outline passes through the row, not at a
                // local top or bottom.
                if ((before.y <= y && r.y > y) || (r.y <= y && before.y > y)) crossings.append(q.x);
            } else if ((q.y < y && y < r.y) || (r.y < y && y < q.y)) {
                // Edges strictly crossing the row give the interpolated x, rounded toward zero.
                // Example: (0, 0) to (10, 4) at row 2 gives 10 * 2 / 4 + 0 = 5.
                crossings.append(
                    static_cast<int>(int64_t{r.x - q.x} * (y - q.y) / (r.y - q.y) + q.x));
            }
        }
        crossings.sort();
        // The BrushWrap brush row, proportional to this row's place in the bounding box.
        const int row = static_cast<int>(int64_t{y - top} * bh / height);
        TyReadOnlyIterator<int> it(crossings);
        // Sorted crossings pair up into runs start..end-1; an unpaired last crossing and empty
        // pairs draw nothing.
        while (it.isValid()) {
            int start = *it;
            ++it;
            if (!it.isValid()) break;
            int end = *it;
            ++it;
            if (end > start) fillRun(style, colour, brush, y, start, end, row);
        }
    }
    // The whole bounding box, right and bottom inclusive, unclipped.
    target_->changed(Rect{left, top, right - left + 1, height});
    target_->endChanges();
}
