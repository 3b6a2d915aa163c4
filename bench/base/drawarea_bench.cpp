#include "base/DrawArea.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace {

// A picture-sized area with varied pixel values.
DrawArea picture(int w, int h) {
    std::vector<uint8_t> bytes(static_cast<size_t>(w) * h);
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 7 + i / 13);
    return DrawArea(bytes.data(), w, h);
}

// A round brush mask: non-zero inside the circle.
DrawArea roundMask(int size) {
    DrawArea mask(size, size);
    int r = size / 2;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            if ((x - r) * (x - r) + (y - r) * (y - r) <= r * r) mask.putUnchecked(x, y, 1);
    return mask;
}

void BM_Fill(benchmark::State& state) {
    DrawArea area(1024, 768);
    int colour = 0;
    for (auto _ : state) {
        area.fill(colour++ & 255);
        benchmark::DoNotOptimize(area.pixels());
    }
    state.SetBytesProcessed(state.iterations() * 1024 * 768);
}
BENCHMARK(BM_Fill);

// Restoring the view from the working area: a full-picture copy.
void BM_CopyRegionFull(benchmark::State& state) {
    DrawArea src = picture(1024, 768);
    DrawArea dst(1024, 768);
    for (auto _ : state) {
        dst.copyRegion(src, 0, 0, 1024, 768, 0, 0);
        benchmark::DoNotOptimize(dst.pixels());
    }
    state.SetBytesProcessed(state.iterations() * 1024 * 768);
}
BENCHMARK(BM_CopyRegionFull);

// Erasing a brush preview: a small block, partly clipped at the edge.
void BM_CopyRegionSmallClipped(benchmark::State& state) {
    DrawArea src = picture(1024, 768);
    DrawArea dst(1024, 768);
    for (auto _ : state) {
        dst.copyRegion(src, 1000, 740, 64, 64, 1000, 740);
        benchmark::DoNotOptimize(dst.pixels());
    }
}
BENCHMARK(BM_CopyRegionSmallClipped);

// Stamping a brush through its mask.
void BM_MaskedCopy(benchmark::State& state) {
    const int size = static_cast<int>(state.range(0));
    DrawArea brush = picture(size, size);
    DrawArea mask = roundMask(size);
    DrawArea dst(1024, 768);
    for (auto _ : state) {
        dst.maskedCopy(brush, mask, 0, 0, size, size, 100, 100);
        benchmark::DoNotOptimize(dst.pixels());
    }
    state.SetItemsProcessed(state.iterations() * size * size);
}
BENCHMARK(BM_MaskedCopy)->Arg(16)->Arg(64)->Arg(512);

// Zoomed view: a picture quarter scaled up 4x into a 1280x1024 screen.
void BM_ScaledCopyZoom(benchmark::State& state) {
    DrawArea src = picture(1024, 768);
    DrawArea screen(1280, 1024);
    for (auto _ : state) {
        screen.scaledCopy(src, 0, 0, 320, 256, 0, 0, 1280, 1024);
        benchmark::DoNotOptimize(screen.pixels());
    }
    state.SetItemsProcessed(state.iterations() * 1280 * 1024);
}
BENCHMARK(BM_ScaledCopyZoom);

// Brush halving: a 2:1 reduction.
void BM_ScaledCopyHalve(benchmark::State& state) {
    DrawArea src = picture(1024, 768);
    DrawArea dst(512, 384);
    for (auto _ : state) {
        dst.scaledCopy(src, 0, 0, 1024, 768, 0, 0, 512, 384);
        benchmark::DoNotOptimize(dst.pixels());
    }
    state.SetItemsProcessed(state.iterations() * 512 * 384);
}
BENCHMARK(BM_ScaledCopyHalve);

} // namespace
