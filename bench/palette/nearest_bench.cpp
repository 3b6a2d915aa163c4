#include "palette/DefaultPalette.h"
#include "palette/Palette.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace {

// One nearest-colour lookup in the default palette, as the GUI pen re-mapping and colour
// reduction of loaded pictures do it.
void BM_NearestDefaultPalette(benchmark::State& state) {
    const Palette palette = defaultPalette();
    std::vector<Color> targets;
    uint32_t seed = 1;
    for (int i = 0; i < 1024; i++) {
        seed = seed * 1664525u + 1013904223u;
        targets.emplace_back(uint16_t(seed >> 16), uint16_t(seed >> 8), uint16_t(seed));
    }
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(palette.nearest(targets[i++ & 1023]));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_NearestDefaultPalette);

// Re-mapping a whole 256-entry palette onto another, as loading a picture into a buffer does.
void BM_NearestWholePalette(benchmark::State& state) {
    const Palette palette = defaultPalette();
    Palette source(256);
    for (int i = 0; i < 256; i++) {
        source.setColor(i, Color(uint16_t(i * 257), uint16_t((255 - i) * 257), uint16_t(i * 97)));
    }
    for (auto _ : state) {
        int sum = 0;
        for (int i = 0; i < 256; i++) sum += palette.nearest(source.colorAt(i));
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * 256);
}
BENCHMARK(BM_NearestWholePalette);

} // namespace
