#include "base/DisplayedDrawArea.h"
#include "base/DrawArea.h"
#include "base/store/BufferSet.h"
#include "base/store/DrawBuffer.h"
#include "base/store/UndoBuffer.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;

long long heapInUse() {
    return static_cast<long long>(mallinfo2().uordblks);
}

// Paints rect of the view area as a stroke would.
void paint(DrawArea& view, const Rect& rect, int colour) {
    for (int y = rect.y; y < rect.y + rect.height; ++y)
        for (int x = rect.x; x < rect.x + rect.width; ++x) view.putUnchecked(x, y, colour);
}

// One whole-frame change committed, undone and redone (clear, flip, colour exchange).
void BM_CommitUndoRedoFullFrame(benchmark::State& state) {
    UndoBuffer undo(4096);
    BufferSet set(kWidth, kHeight, &undo, nullptr);
    DrawBuffer& draw = *set.drawBuffer();
    int colour = 0;
    for (auto _ : state) {
        draw.viewArea()->fill(++colour & 255);
        draw.commit(Rect{0, 0, kWidth, kHeight});
        set.undo();
        set.redo();
    }
    state.SetBytesProcessed(state.iterations() * 2LL * kWidth * kHeight);
}
BENCHMARK(BM_CommitUndoRedoFullFrame)->Unit(benchmark::kMillisecond);

// Only the commit of a whole frame: the record's two snapshots and the copy back.
void BM_CommitFullFrame(benchmark::State& state) {
    UndoBuffer undo(4096);
    BufferSet set(kWidth, kHeight, &undo, nullptr);
    DrawBuffer& draw = *set.drawBuffer();
    for (auto _ : state) draw.commit(Rect{0, 0, kWidth, kHeight});
    state.SetBytesProcessed(state.iterations() * 3LL * kWidth * kHeight);
}
BENCHMARK(BM_CommitFullFrame)->Unit(benchmark::kMillisecond);

// Many small stroke rectangles committed, then all undone, within a 1 MB budget.
void BM_SmallStrokes(benchmark::State& state) {
    const int strokes = static_cast<int>(state.range(0));
    UndoBuffer undo(1024);
    BufferSet set(kWidth, kHeight, &undo, nullptr);
    DrawBuffer& draw = *set.drawBuffer();
    for (auto _ : state) {
        for (int i = 0; i < strokes; ++i) {
            Rect rect{(i * 37) % (kWidth - 12), (i * 53) % (kHeight - 12), 12, 12};
            paint(*draw.viewArea(), rect, i & 255);
            draw.commit(rect);
        }
        state.PauseTiming();
        while (undo.undoCount() > 0) set.undo();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * strokes);
}
BENCHMARK(BM_SmallStrokes)->Arg(1000)->Unit(benchmark::kMillisecond);

// Undo of one small stroke: the switch to its frame rebuilds the view, then the snapshot.
void BM_UndoSmallStroke(benchmark::State& state) {
    UndoBuffer undo(1024);
    BufferSet set(kWidth, kHeight, &undo, nullptr);
    DrawBuffer& draw = *set.drawBuffer();
    const Rect rect{100, 100, 12, 12};
    for (auto _ : state) {
        state.PauseTiming();
        paint(*draw.viewArea(), rect, 7);
        draw.commit(rect);
        state.ResumeTiming();
        set.undo();
    }
}
BENCHMARK(BM_UndoSmallStroke)->Unit(benchmark::kMicrosecond);

// Heap in use after filling a budget well beyond its size: the records stay within the
// budget, and the rest is the frame, the working area and the view area.
void BM_MemoryWithinBudget(benchmark::State& state) {
    const int budgetKb = static_cast<int>(state.range(0));
    for (auto _ : state) {
        const long long base = heapInUse();
        UndoBuffer undo(budgetKb);
        BufferSet set(kWidth, kHeight, &undo, nullptr);
        DrawBuffer& draw = *set.drawBuffer();
        for (int i = 0; i < 400; ++i) {
            Rect rect{(i * 29) % (kWidth - 64), (i * 31) % (kHeight - 64), 64, 64};
            paint(*draw.viewArea(), rect, i & 255);
            draw.commit(rect);
        }
        draw.commit(Rect{0, 0, kWidth, kHeight / 2});
        const long long used = heapInUse() - base;
        const long long frame = static_cast<long long>(kWidth) * kHeight;
        state.counters["budget_MB"] = undo.limit() / 1048576.0;
        state.counters["records_MB"] = undo.bytesInUse() / 1048576.0;
        state.counters["heap_MB"] = used / 1048576.0;
        state.counters["beyond_budget_frames"] =
            static_cast<double>(used - undo.limit()) / static_cast<double>(frame);
    }
}
BENCHMARK(BM_MemoryWithinBudget)
    ->Arg(1024)
    ->Arg(4096)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace
