// Colour cycling on a 1280 x 1024 screen: 16 ranges of 16 colours, each making a step every
// 1/60 s. One iteration is one palette step as the running program makes it: the rotated
// palette composed from the stored one, written to the screen's palette, and the whole frame
// presented again through the new palette. "steps/s" is how many such steps one core manages;
// the CPU share at 60 steps a second is 60 divided by it.

#include "gui/Screen.h"
#include "gui/WindowSystem.h"
#include "palette/ColorCycling.h"
#include "palette/ColorRange.h"
#include "palette/Palette.h"
#include "palette/RangeSet.h"
#include "platform/VideoDevice.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 1024;
constexpr int64_t kStepNs = 1000000000 / 60 + 1;

void cycleSteps(benchmark::State& state, const char* video, const char* driver) {
    setenv("TESSIL_VIDEO", video, 1);
    if (driver) setenv("SDL_VIDEODRIVER", driver, 1);
    setenv("TESSIL_WINDOWED", "1", 1);
    {
        char program[] = "tessil";
        char* argv[] = {program, nullptr};
        std::unique_ptr<Screen> screen;
        try {
            screen = std::make_unique<Screen>(nullptr, kWidth, kHeight, 1, argv);
        } catch (...) {
        }
        if (!screen) {
            state.SkipWithError("no display");
        } else {
            windowSystem().mouse().hide();
            platform::VideoDevice& dev = screen->device();
            uint8_t* fb = dev.frameBufferAddress();
            for (size_t i = 0; i < size_t(kWidth) * kHeight; ++i)
                fb[i] = static_cast<uint8_t>(i * 2654435761u >> 24);
            Palette stored(256);
            for (int i = 0; i < 256; ++i)
                stored.setColor(i, Color(i * 256, (255 - i) * 256, (i * 7 & 255) * 256));
            RangeSet ranges;
            for (int r = 0; r < RangeSet::kRanges; ++r) {
                ranges.range(r).set_run(0, 16 * r, 16 * r + 15);
                ranges.range(r).setRate(16384);
                ranges.range(r).setDirection(r % 2 ? CycleDirection::kBackward
                                                   : CycleDirection::kForward);
            }
            Palette shown(256);
            int64_t now = 0;
            dev.markAllChanged();
            dev.present();
            for (auto _ : state) {
                now += kStepNs;
                cycling::compose(stored, ranges, now, shown);
                for (int i = 0; i < 256; ++i) {
                    const Color c = shown.colorAt(i);
                    screen->setPaletteEntry(i, c.red() >> 8, c.green() >> 8, c.blue() >> 8);
                }
                dev.present();
            }
            state.counters["steps/s"] =
                benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
        }
    }
    unsetenv("SDL_VIDEODRIVER");
    unsetenv("TESSIL_WINDOWED");
}

void BM_CycleStepHeadless(benchmark::State& state) {
    cycleSteps(state, "headless", nullptr);
}
BENCHMARK(BM_CycleStepHeadless)->Unit(benchmark::kMillisecond);

// The SDL display without a desktop: conversion, texture update, render and present.
void BM_CycleStepSdl(benchmark::State& state, const char* driver) {
    cycleSteps(state, "sdl", driver);
}
BENCHMARK_CAPTURE(BM_CycleStepSdl, dummy, "dummy")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CycleStepSdl, offscreen, "offscreen")->Unit(benchmark::kMillisecond);
// On the desktop of DISPLAY (skipped without one).
BENCHMARK_CAPTURE(BM_CycleStepSdl, x11, "x11")->Unit(benchmark::kMillisecond);

// The palette work alone: compose the 16 ranges.
void BM_ComposeSixteenRanges(benchmark::State& state) {
    Palette stored(256), shown(256);
    RangeSet ranges;
    for (int r = 0; r < RangeSet::kRanges; ++r) {
        ranges.range(r).set_run(0, 16 * r, 16 * r + 15);
        ranges.range(r).setRate(16384);
        ranges.range(r).setDirection(CycleDirection::kForward);
    }
    int64_t now = 0;
    for (auto _ : state) {
        now += kStepNs;
        cycling::compose(stored, ranges, now, shown);
        benchmark::DoNotOptimize(shown);
    }
}
BENCHMARK(BM_ComposeSixteenRanges)->Unit(benchmark::kMicrosecond);

} // namespace
