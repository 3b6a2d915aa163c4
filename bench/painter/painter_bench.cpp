// Pointer events replayed through the painter on a 1024 x 768 picture, as the picture view
// delivers them: long freehand strokes, brush-preview moves and large rubber-band drags.
#include "base/Preferences.h"
#include "base/painter/Painter.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;

// The global preferences with a 1024 x 768 picture, for as long as the object lives.
class BigPicturePreferences {
public:
    BigPicturePreferences() {
        const std::string path = "/tmp/tessil-painter-bench-" + std::to_string(getpid()) + ".cfg";
        if (FILE* f = std::fopen(path.c_str(), "w")) {
            std::fprintf(f, "BUFFER_WIDTH: %d\nBUFFER_HEIGHT: %d\nUNDOBUFFER_SIZE: 4096\n", kWidth,
                         kHeight);
            std::fclose(f);
        }
        prefs_ = std::make_unique<Preferences>(path.c_str());
        std::remove(path.c_str());
        preferences = prefs_.get();
    }
    ~BigPicturePreferences() { preferences = nullptr; }

private:
    std::unique_ptr<Preferences> prefs_;
};

// A pointer path that wanders over the whole picture, a few pixels per event.
Point pathPoint(long i) {
    return Point{kWidth / 2 + static_cast<int>(480 * std::sin(i * 0.013)),
                 kHeight / 2 + static_cast<int>(360 * std::sin(i * 0.017))};
}

void reportEvents(benchmark::State& state) {
    state.counters["events/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// One event of a freehand stroke with the button held (hide preview, stamp); every
// 2000 events the button is released, which commits the stroke. Argument: round brush radius.
void BM_FreehandStroke(benchmark::State& state) {
    BigPicturePreferences prefs;
    Painter painter;
    painter.roundBrush(static_cast<int>(state.range(0)));
    long i = 0;
    for (auto _ : state) {
        const Point q = pathPoint(i++);
        painter.leftDown(q.x, q.y);
        if (i % 2000 == 0) painter.upOrMove(q.x, q.y);
    }
    reportEvents(state);
}
BENCHMARK(BM_FreehandStroke)->Arg(1)->Arg(4)->Arg(8);

// One pointer move with no button held: the brush preview is hidden and shown again.
void BM_BrushPreviewMove(benchmark::State& state) {
    BigPicturePreferences prefs;
    Painter painter;
    painter.roundBrush(static_cast<int>(state.range(0)));
    long i = 0;
    for (auto _ : state) {
        const Point q = pathPoint(i++);
        painter.upOrMove(q.x, q.y);
    }
    reportEvents(state);
}
BENCHMARK(BM_BrushPreviewMove)->Arg(1)->Arg(8);

// One event of a rubber-band drag from near the top-left corner to points all over the
// picture (restore the last band, draw the new one); every 500 events the button is released,
// which draws and commits the final shape.
void rubberBand(benchmark::State& state, ToolKind kind) {
    BigPicturePreferences prefs;
    Painter painter;
    painter.roundBrush(2);
    painter.selectTool(kind);
    long i = 0;
    for (auto _ : state) {
        const Point q = pathPoint(i++);
        if (i % 500 == 1) painter.leftDown(20, 20);
        painter.leftDown(q.x, q.y);
        if (i % 500 == 0) painter.upOrMove(q.x, q.y);
    }
    reportEvents(state);
}

void BM_RubberBandLine(benchmark::State& state) {
    rubberBand(state, ToolKind::kLine);
}
BENCHMARK(BM_RubberBandLine);

void BM_RubberBandRectangle(benchmark::State& state) {
    rubberBand(state, ToolKind::kRectangle);
}
BENCHMARK(BM_RubberBandRectangle);

void BM_RubberBandCircle(benchmark::State& state) {
    rubberBand(state, ToolKind::kCircle);
}
BENCHMARK(BM_RubberBandCircle);

void BM_RubberBandFilledRectangle(benchmark::State& state) {
    rubberBand(state, ToolKind::kFilledRectangle);
}
BENCHMARK(BM_RubberBandFilledRectangle);

} // namespace
