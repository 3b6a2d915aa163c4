// Presenting a full frame, and refreshing a full-screen window with windows in
// front of it against a plain copy of the same rows.

#include "gui/Screen.h"
#include "gui/ScreenRec.h"
#include "gui/Window.h"
#include "gui/WindowRec.h"
#include "gui/WindowSystem.h"
#include "platform/HeadlessVideoDevice.h"
#include "platform/SdlVideoDevice.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// 1280 x 1024 = 1,310,720 one-byte pixels. That is what one iteration's SetBytesProcessed counts.
constexpr int kWidth = 1280;
constexpr int kHeight = 1024;

void fillPattern(uint8_t* p, size_t n) {
    // Each byte is the top eight bits of i times a constant, so neighbouring bytes differ.
    for (size_t i = 0; i < n; ++i) p[i] = static_cast<uint8_t>(i * 2654435761u >> 24);
}

void setPalette(platform::VideoDevice& dev) {
    // Entry i becomes (i, 255 - i, i x 3 wrapped to 8 bits). Entry 100 is (100, 155, 44).
    for (int i = 0; i < 256; ++i)
        dev.setPaletteEntry(i, static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i),
                            static_cast<uint8_t>(i * 3));
}

// Every row changed: convert the whole frame through the palette.
void presentFrames(benchmark::State& state, platform::VideoDevice& dev) {
    setPalette(dev);
    fillPattern(dev.frameBufferAddress(), static_cast<size_t>(kWidth) * kHeight);
    // One present outside the timed loop. Each timed present follows markAllChanged, so every row
    // is treated as changed.
    dev.present();
    for (auto _ : state) {
        dev.markAllChanged();
        dev.present();
    }
    state.SetBytesProcessed(state.iterations() * int64_t(kWidth) * kHeight);
}

void BM_PresentHeadless(benchmark::State& state) {
    platform::HeadlessVideoDevice dev;
    if (!dev.setMode(kWidth, kHeight, false)) {
        state.SkipWithError("no mode");
        return;
    }
    presentFrames(state, dev);
}
BENCHMARK(BM_PresentHeadless)->Unit(benchmark::kMillisecond);

// The SDL display on a driver without a desktop (conversion, texture update,
// render and present).
void BM_PresentSdl(benchmark::State& state, const char* driver) {
    // Set before the device is made. The inner block destroys the device before the variables are
    // unset, so later benchmarks do not inherit them.
    setenv("SDL_VIDEODRIVER", driver, 1);
    setenv("TESSIL_WINDOWED", "1", 1);
    {
        platform::SdlVideoDevice dev;
        if (!dev.setMode(kWidth, kHeight, false)) {
            // The device's own error text becomes the skip reason.
            state.SkipWithError(dev.error().c_str());
        } else {
            presentFrames(state, dev);
        }
    }
    unsetenv("SDL_VIDEODRIVER");
    unsetenv("TESSIL_WINDOWED");
}
BENCHMARK_CAPTURE(BM_PresentSdl, dummy, "dummy")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PresentSdl, offscreen, "offscreen")->Unit(benchmark::kMillisecond);

// A headless screen with a full-screen window at the back.
struct Desk {
    Desk() {
        setenv("TESSIL_VIDEO", "headless", 1);
        char program[] = "tessil";
        char* argv[] = {program, nullptr};
        screen = std::make_unique<Screen>(nullptr, kWidth, kHeight, 1, argv);
        windowSystem().mouse().hide();
        // The back window covers the whole screen at (0, 0) and is filled with the same pattern as
        // the frame tests.
        back = std::make_unique<Window>(screen.get(), kWidth, kHeight, nullptr, true, 0, 0, 0);
        fillPattern(back->windowRec()->bitmap, static_cast<size_t>(kWidth) * kHeight);
    }
    void addFront(int x, int y, int w, int h) {
        front.push_back(std::make_unique<Window>(screen.get(), w, h, "front", true, x, y, 0));
    }
    ~Desk() {
        // Windows are released before the screen they were created on.
        front.clear();
        back.reset();
        screen.reset();
    }
    std::unique_ptr<Screen> screen;
    std::unique_ptr<Window> back;
    std::vector<std::unique_ptr<Window>> front;
};

void BM_RefreshBehindThreeWindows(benchmark::State& state) {
    Desk desk;
    // Tool windows along the bottom and two overlapping requesters.
    desk.addFront(0, 824, kWidth, 200);
    desk.addFront(300, 200, 500, 300);
    desk.addFront(600, 350, 400, 300);
    // Each iteration redraws the back window, so only the parts not covered by the front windows
    // reach the screen.
    for (auto _ : state) windowRefresh(desk.back->windowRec());
    state.SetBytesProcessed(state.iterations() * int64_t(kWidth) * kHeight);
}
BENCHMARK(BM_RefreshBehindThreeWindows)->Unit(benchmark::kMillisecond);

void BM_RefreshFrontWindow(benchmark::State& state) {
    // With no front windows, the back window is the frontmost, so nothing covers it.
    Desk desk;
    for (auto _ : state) windowRefresh(desk.back->windowRec());
    state.SetBytesProcessed(state.iterations() * int64_t(kWidth) * kHeight);
}
BENCHMARK(BM_RefreshFrontWindow)->Unit(benchmark::kMillisecond);

// The yardstick: the same rows copied with memcpy into the frame buffer.
void BM_PlainCopy(benchmark::State& state) {
    Desk desk;
    uint8_t* fb = desk.screen->device().frameBufferAddress();
    const uint8_t* src = desk.back->windowRec()->bitmap;
    for (auto _ : state) {
        // Copied row by row with a kWidth stride, the same 1,310,720 bytes a refresh writes.
        for (int y = 0; y < kHeight; ++y) std::memcpy(fb + y * kWidth, src + y * kWidth, kWidth);
        // Keeps the compiler from dropping the copies, since nothing reads the frame buffer.
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * int64_t(kWidth) * kHeight);
}
BENCHMARK(BM_PlainCopy)->Unit(benchmark::kMillisecond);

void BM_RefreshBehindThreeWindowsBanked(benchmark::State& state) {
    setenv("TESSIL_VIDEO", "headless", 1);
    char program[] = "tessil";
    char banked[] = "/banked";
    // The same three-window layout as the Desk benchmarks. The screen is built with an extra
    // "/banked" argument and 2 as its fourth constructor argument.
    char* argv[] = {program, banked, nullptr};
    auto screen = std::make_unique<Screen>(nullptr, kWidth, kHeight, 2, argv);
    windowSystem().mouse().hide();
    auto back = std::make_unique<Window>(screen.get(), kWidth, kHeight, nullptr, true, 0, 0, 0);
    fillPattern(back->windowRec()->bitmap, static_cast<size_t>(kWidth) * kHeight);
    std::vector<std::unique_ptr<Window>> front;
    front.push_back(std::make_unique<Window>(screen.get(), kWidth, 200, "a", true, 0, 824, 0));
    front.push_back(std::make_unique<Window>(screen.get(), 500, 300, "b", true, 300, 200, 0));
    front.push_back(std::make_unique<Window>(screen.get(), 400, 300, "c", true, 600, 350, 0));
    for (auto _ : state) windowRefresh(back->windowRec());
    state.SetBytesProcessed(state.iterations() * int64_t(kWidth) * kHeight);
    // The windows are released before the screen, which goes when the function returns.
    front.clear();
    back.reset();
}
BENCHMARK(BM_RefreshBehindThreeWindowsBanked)->Unit(benchmark::kMillisecond);

} // namespace
