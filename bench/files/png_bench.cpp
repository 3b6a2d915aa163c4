// In-process PNG decode and encode of indexed pictures (PngLoader, PngSaver). With
// TESSIL_PNG_PICTURES set to a directory holding WIDTHxHEIGHT.png files, those files are the
// pictures (compare_pillow.py hands over the files it times Pillow on); otherwise the pictures
// are made here. Files go to TESSIL_BENCH_DIR, or to /dev/shm when it exists.

#include "BenchFiles.h"
#include "base/DrawArea.h"
#include "files/PngLoader.h"
#include "files/PngSaver.h"
#include "palette/Palette.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The given picture file of this size, when there is one.
std::string givenPicture(int w, int h) {
    const char* dir = std::getenv("TESSIL_PNG_PICTURES");
    if (!dir || !*dir) return {};
    fs::path path = fs::path(dir) / (std::to_string(w) + "x" + std::to_string(h) + ".png");
    return fs::exists(path) ? path.string() : std::string();
}

// Smooth bands with some noise, as pixel art over gradients, and a full palette.
std::unique_ptr<DrawArea> makePicture(int w, int h) {
    std::vector<uint8_t> pixels(size_t(w) * h);
    std::mt19937 rng(42);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++)
            pixels[size_t(y) * w + x] = static_cast<uint8_t>(128 + 60 * std::sin(x / 37.0) +
                                                             60 * std::cos(y / 23.0 + x / 91.0) +
                                                             ((rng() & 31) == 0 ? rng() & 7 : 0));
    auto area = std::make_unique<DrawArea>(pixels.data(), w, h);
    Palette palette(256);
    for (int i = 0; i < 256; i++)
        palette.setColor(i, Color(i * 256, (255 - i) * 256, (i * 7 & 255) * 256));
    area->set_palette(&palette);
    return area;
}

std::unique_ptr<DrawArea> load(const std::string& path) {
    PngLoader loader;
    loader.setName(path.c_str());
    return std::unique_ptr<DrawArea>(loader.loadPicture());
}

void setRate(benchmark::State& state, int w, int h) {
    state.counters["MP/s"] =
        benchmark::Counter(double(w) * h * state.iterations() / 1e6, benchmark::Counter::kIsRate);
}

void BM_PngDecode(benchmark::State& state) {
    const int w = int(state.range(0)), h = int(state.range(1));
    std::string path = givenPicture(w, h);
    const bool made = path.empty();
    if (made) {
        path = benchFile("decode.png");
        PngSaver saver;
        saver.setName(path.c_str());
        if (!saver.savePicture(*makePicture(w, h))) state.SkipWithError("cannot save");
    }
    for (auto _ : state) {
        auto area = load(path);
        if (!area) state.SkipWithError("cannot load");
        benchmark::DoNotOptimize(area.get());
    }
    setRate(state, w, h);
    if (made) fs::remove(path);
}

void BM_PngEncode(benchmark::State& state) {
    const int w = int(state.range(0)), h = int(state.range(1));
    const std::string given = givenPicture(w, h);
    auto area = given.empty() ? makePicture(w, h) : load(given);
    const std::string path = benchFile("encode.png");
    PngSaver saver;
    saver.setName(path.c_str());
    for (auto _ : state)
        if (!area || !saver.savePicture(*area)) state.SkipWithError("cannot save");
    setRate(state, w, h);
    state.counters["bytes"] = double(fs::exists(path) ? fs::file_size(path) : 0);
    fs::remove(path);
}

} // namespace

BENCHMARK(BM_PngDecode)->Args({1024, 768})->Args({4096, 4096})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PngEncode)->Args({1024, 768})->Args({4096, 4096})->Unit(benchmark::kMillisecond);
