// In-process throughput of IFF-ILBM loading and saving (megapixels a second),
// plus the bitplane conversions alone. Files go to TESSIL_BENCH_DIR, or to
// /dev/shm when it exists, so that the figures measure the codec, not the disk.

#include "BenchFiles.h"
#include "base/DrawArea.h"
#include "files/Bitplanes.h"
#include "files/IffLoader.h"
#include "files/IffSaver.h"
#include "palette/Palette.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A picture with smooth areas and noise, and a full palette.
std::unique_ptr<DrawArea> makePicture(int w, int h) {
    // A block pattern (x / 7) ^ (y / 5). When rng() & 15 is 0, about one pixel in 16, a random
    // value is added and the uint8_t cast wraps it. For example (14, 10) gives 2 ^ 2 = 0 before
    // any noise.
    std::vector<uint8_t> pixels(size_t(w) * h);
    std::mt19937 rng(42);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++)
            pixels[size_t(y) * w + x] =
                static_cast<uint8_t>(((x / 7) ^ (y / 5)) + ((rng() & 15) == 0 ? rng() : 0));
    auto area = std::make_unique<DrawArea>(pixels.data(), w, h);
    Palette palette(256);
    for (int i = 0; i < 256; i++)
        palette.setColor(i, Color(i * 256, (255 - i) * 256, (i * 7 & 255) * 256));
    area->set_palette(&palette);
    return area;
}

// Pixels per iteration times iterations, in millions, turned into a rate over the measured time.
// Ten iterations at 1024x768 give 7.86432 before dividing by seconds.
void setRate(benchmark::State& state, int w, int h) {
    state.counters["MP/s"] =
        benchmark::Counter(double(w) * h * state.iterations() / 1e6, benchmark::Counter::kIsRate);
}

void BM_IlbmSave(benchmark::State& state) {
    const int w = state.range(0), h = state.range(1);
    auto area = makePicture(w, h);
    std::string path = benchFile("save.pic");
    IffSaver saver;
    saver.setName(path.c_str());
    for (auto _ : state)
        if (!saver.savePicture(*area)) state.SkipWithError("save failed");
    setRate(state, w, h);
    // Removes the scratch file so repeated runs leave nothing behind in the bench directory.
    std::remove(path.c_str());
}

void BM_IlbmLoad(benchmark::State& state) {
    const int w = state.range(0), h = state.range(1);
    std::string path = benchFile("load.pic");
    {
        auto area = makePicture(w, h);
        IffSaver saver;
        saver.setName(path.c_str());
        if (!saver.savePicture(*area)) state.SkipWithError("save failed");
    }
    IffLoader loader;
    loader.setName(path.c_str());
    for (auto _ : state) {
        // The raw pointer from loadPicture is owned here, so each iteration's picture is freed
        // before the next load.
        std::unique_ptr<DrawArea> area(loader.loadPicture());
        if (!area) state.SkipWithError("load failed");
        benchmark::DoNotOptimize(area.get());
    }
    setRate(state, w, h);
    std::remove(path.c_str());
}

// The conversions alone, on memory.
void BM_PlanesToChunky(benchmark::State& state) {
    const int w = state.range(0), h = state.range(1);
    // Each picture row has 8 plane rows of planeRowBytes(w) bytes, so row y's planes start at
    // rowBytes x 8 x y.
    const size_t rowBytes = planeRowBytes(w);
    auto area = makePicture(w, h);
    std::vector<uint8_t> planes(rowBytes * 8 * h), out(size_t(w) * h);
    // The plane data is made once, before timing, by the opposite conversion.
    for (int y = 0; y < h; y++)
        chunkyToPlanes(area->pixels() + size_t(y) * w, w, 8, rowBytes, &planes[rowBytes * 8 * y]);
    for (auto _ : state) {
        for (int y = 0; y < h; y++)
            planesToChunky(&planes[rowBytes * 8 * y], 8, rowBytes, w, &out[size_t(y) * w]);
        benchmark::DoNotOptimize(out.data());
    }
    setRate(state, w, h);
}

void BM_ChunkyToPlanes(benchmark::State& state) {
    const int w = state.range(0), h = state.range(1);
    const size_t rowBytes = planeRowBytes(w);
    auto area = makePicture(w, h);
    std::vector<uint8_t> planes(rowBytes * 8 * h);
    for (auto _ : state) {
        for (int y = 0; y < h; y++)
            chunkyToPlanes(area->pixels() + size_t(y) * w, w, 8, rowBytes,
                           &planes[rowBytes * 8 * y]);
        benchmark::DoNotOptimize(planes.data());
    }
    setRate(state, w, h);
}

// Two sizes, millisecond units, and wall-clock timing, so MP/s divides by elapsed rather than
// processor time.
#define SIZES Args({1024, 768})->Args({4096, 4096})->Unit(benchmark::kMillisecond)->UseRealTime()
BENCHMARK(BM_IlbmLoad)->SIZES;
BENCHMARK(BM_IlbmSave)->SIZES;
BENCHMARK(BM_PlanesToChunky)->SIZES;
BENCHMARK(BM_ChunkyToPlanes)->SIZES;

} // namespace
