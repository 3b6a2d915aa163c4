// Speed of the painting inner loops. Rates are in pixels a second (items_per_second).

#include "base/DrawArea.h"
#include "base/draw/Brush.h"
#include "base/draw/BrushMaker.h"
#include "base/draw/BrushTransformer.h"
#include "base/draw/DrawSettings.h"
#include "base/draw/FloodFillShape.h"
#include "base/draw/LineShape.h"
#include "base/draw/Plotter.h"
#include "base/draw/RectShape.h"
#include "palette/DefaultPalette.h"
#include "palette/Palette.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

// Side of the square areas most benchmarks here paint. 4096 x 4096 is 16,777,216 pixels, the count
// a whole-area iteration is credited with.
constexpr int kSide = 4096;

// Reads every pixel with getUnchecked and counts those that are not 0. It runs outside the timed
// loops to learn how many pixels a shape, maze or brush mask covers.
int64_t countNonZero(const DrawArea& area) {
    int64_t n = 0;
    for (int y = 0; y < area.Height(); ++y)
        for (int x = 0; x < area.Width(); ++x) n += area.getUnchecked(x, y) != 0;
    return n;
}

// A perfect maze on a grid of 2-pixel cells (walls 1, corridors 0), by a depth-first walk.
void drawMaze(DrawArea& area) {
    // Everything starts as wall (1). Cell (cx, cy) is pixel (2cx, 2cy), and the pixel between two
    // neighbouring cells is their passage. With kSide 4096 that is 2048 x 2048 cells, and only
    // carved pixels become 0.
    area.fill(1);
    const int cells = area.Width() / 2;
    std::vector<uint8_t> seen(static_cast<size_t>(cells) * cells, 0);
    // Holds cell indices y * cells + x along the current path. A cell with no unseen neighbour is
    // popped, which backtracks, so the walk ends only after every cell is seen and all corridors
    // form one connected region.
    std::vector<int> stack = {0};
    seen[0] = 1;
    area.putUnchecked(0, 0, 0);
    // A fixed seed, so every run carves the same maze and the fill times compare.
    uint32_t random = 12345;
    while (!stack.empty()) {
        int cell = stack.back();
        int cx = cell % cells, cy = cell / cells;
        int options[4], n = 0;
        const int dx[4] = {1, -1, 0, 0}, dy[4] = {0, 0, 1, -1};
        for (int d = 0; d < 4; ++d) {
            int nx = cx + dx[d], ny = cy + dy[d];
            if (nx >= 0 && ny >= 0 && nx < cells && ny < cells && !seen[ny * cells + nx])
                options[n++] = d;
        }
        if (n == 0) {
            stack.pop_back();
            continue;
        }
        // One generator step. Its upper bits pick among the n open directions; with n = 3 the
        // index is 0, 1 or 2.
        random = random * 1103515245 + 12345;
        int d = options[(random >> 16) % n];
        int nx = cx + dx[d], ny = cy + dy[d];
        seen[ny * cells + nx] = 1;
        // Opens the wall pixel between the two cells, then the new cell itself, before the walk
        // continues from it.
        area.putUnchecked(2 * cx + dx[d], 2 * cy + dy[d], 0);
        area.putUnchecked(2 * nx, 2 * ny, 0);
        stack.push_back(ny * cells + nx);
    }
}

// Fills the region around (0, 0) again and again, alternating the colour so that every
// iteration fills the whole region.
void floodFill(benchmark::State& state, DrawArea& area, int background, int other) {
    DrawSettings settings;
    Plotter plotter(&settings, &area);
    int64_t filled = 0;
    int colour = other;
    for (auto _ : state) {
        settings.fg = colour;
        // Seeded at (0, 0). The previous iteration left the region in the other colour, so the new
        // fill finds the whole region again.
        FloodFillShape fill(&plotter, 0, 0);
        fill.draw();
        benchmark::DoNotOptimize(area.pixels());
        colour = colour == other ? background : other;
    }
    settings.fg = 0;
    for (int y = 0; y < area.Height(); ++y)
        for (int x = 0; x < area.Width(); ++x)
            filled += area.getUnchecked(x, y) == background || area.getUnchecked(x, y) == other;
    // The region is every pixel left in either of the two colours, counted once after timing. On
    // the open area that is all 16,777,216 pixels per iteration.
    state.SetItemsProcessed(state.iterations() * filled);
}

void BM_FloodFillOpen(benchmark::State& state) {
    DrawArea area(kSide, kSide);
    floodFill(state, area, 0, 1);
}
BENCHMARK(BM_FloodFillOpen)->Unit(benchmark::kMillisecond);

void BM_FloodFillMaze(benchmark::State& state) {
    DrawArea area(kSide, kSide);
    drawMaze(area);
    // Corridors are 0, walls 1; the fill alternates the corridors between 0 and 2.
    DrawSettings settings;
    Plotter plotter(&settings, &area);
    // Counted before timing, while corridors are still 0, so walls (1) are the only non-zero
    // pixels.
    const int64_t corridors = kSide * int64_t{kSide} - countNonZero(area);
    int colour = 2;
    for (auto _ : state) {
        settings.fg = colour;
        FloodFillShape fill(&plotter, 0, 0);
        fill.draw();
        // The fill toggles between 2 and 0. Walls (1) match neither colour, so only the corridors
        // change.
        colour = colour == 2 ? 0 : 2;
    }
    state.SetItemsProcessed(state.iterations() * corridors);
}
BENCHMARK(BM_FloodFillMaze)->Unit(benchmark::kMillisecond);

void BM_FilledRectPlain(benchmark::State& state) {
    DrawArea area(kSide, kSide);
    DrawSettings settings;
    Plotter plotter(&settings, &area);
    for (auto _ : state) {
        // The rectangle spans the whole area, and the rate credits kSide x kSide pixels for it.
        FilledRectShape(&plotter, Rect{0, 0, kSide - 1, kSide - 1}).draw();
        benchmark::DoNotOptimize(area.pixels());
    }
    state.SetItemsProcessed(state.iterations() * kSide * int64_t{kSide});
}
BENCHMARK(BM_FilledRectPlain)->Unit(benchmark::kMillisecond);

// A 7-pointed star with 14 vertices over most of the area.
TyList<Point> star() {
    // Even k gives an inner point at radius 0.2 x kSide, odd k an outer one at 0.45 x kSide, with
    // angles k x pi / 7. For k = 1, r = 1843.2 and a ≈ 0.449 give (3708, 2847) after truncation.
    TyList<Point> points;
    const double centre = kSide / 2.0;
    for (int k = 0; k < 14; ++k) {
        double r = k % 2 ? 0.45 * kSide : 0.2 * kSide;
        double a = k * 3.14159265358979 / 7;
        points.append(Point{static_cast<int>(centre + r * std::cos(a)),
                            static_cast<int>(centre + r * std::sin(a))});
    }
    // Repeats the first point so the outline closes.
    points.append(points.head());
    return points;
}

void BM_FillPolygon(benchmark::State& state) {
    DrawArea area(kSide, kSide);
    DrawSettings settings;
    // The benchmark argument is cast back to a FillStyle; three styles are registered below.
    settings.fillStyle = static_cast<FillStyle>(state.range(0));
    settings.setBrush(BrushMaker::roundBrush(8));
    Plotter plotter(&settings, &area);
    TyList<Point> outline = star();
    // The star's pixel count, from a plain fill of a cleared area.
    DrawSettings plain;
    DrawArea counted(kSide, kSide);
    Plotter counter(&plain, &counted);
    counter.fill_polygon(outline);
    const int64_t pixels = countNonZero(counted);
    for (auto _ : state) {
        plotter.fill_polygon(outline);
        benchmark::DoNotOptimize(area.pixels());
    }
    state.SetItemsProcessed(state.iterations() * pixels);
}
BENCHMARK(BM_FillPolygon)
    ->Arg(static_cast<int>(FillStyle::kPlain))
    ->Arg(static_cast<int>(FillStyle::kBrushWrap))
    ->Arg(static_cast<int>(FillStyle::kPattern))
    ->Unit(benchmark::kMillisecond);

// A 15 x 15 round brush stamped 1001 times along a line over a noisy picture.
void BM_StampLine(benchmark::State& state) {
    DrawArea area(1200, 1000);
    Palette palette = defaultPalette();
    area.set_palette(&palette);
    uint32_t random = 99;
    for (int y = 0; y < area.Height(); ++y)
        for (int x = 0; x < area.Width(); ++x) {
            random = random * 1103515245 + 12345;
            // Each pixel gets 0..63 from the generator's upper bits, so the draw modes work over
            // varied colours.
            area.putUnchecked(x, y, (random >> 16) & 63);
        }
    DrawSettings settings;
    settings.drawMode = static_cast<DrawMode>(state.range(0));
    settings.fg = 20;
    settings.setBrush(BrushMaker::roundBrush(8));
    Plotter plotter(&settings, &area);
    // Pixels in the brush mask, the number a single stamp is credited with.
    const int64_t brushPixels = countNonZero(*settings.brush()->mask());
    for (auto _ : state) {
        plotter.clearSmear();
        LineShape(&plotter, Rect{50, 50, 1000, 700}).draw();
        benchmark::DoNotOptimize(area.pixels());
    }
    state.SetItemsProcessed(state.iterations() * 1001 * brushPixels);
}
BENCHMARK(BM_StampLine)
    ->ArgName("mode")
    ->Arg(static_cast<int>(DrawMode::kColor))
    ->Arg(static_cast<int>(DrawMode::kMatte))
    ->Arg(static_cast<int>(DrawMode::kSmooth))
    ->Arg(static_cast<int>(DrawMode::kSmear))
    ->Unit(benchmark::kMillisecond);

void BM_Rotate256By30(benchmark::State& state) {
    DrawArea image(256, 256);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) image.putUnchecked(x, y, (x ^ y) & 255);
    Brush brush(image, 0);
    BrushTransformer transformer;
    int64_t pixels = 0;
    for (auto _ : state) {
        // Resetting the base outside the timing means only rotate is measured, and each rotation
        // starts from the unrotated brush.
        state.PauseTiming();
        transformer.setBaseAndSaved(brush);
        state.ResumeTiming();
        // The angle argument is 30 shifted left 16 bits, 1,966,080.
        std::unique_ptr<Brush> rotated = transformer.rotate(30 << 16);
        // Credited with the rotated brush's own width x height, not 256 x 256.
        pixels += int64_t{rotated->width()} * rotated->height();
    }
    state.SetItemsProcessed(pixels);
}
BENCHMARK(BM_Rotate256By30)->Unit(benchmark::kMillisecond);

} // namespace
