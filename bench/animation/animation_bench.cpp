// Animated GIF export and import of 100 frames of 320 x 200, in-process and as whole processes
// beside ImageMagick's convert doing the same work in the same run; and playback at 60 frames
// a second of 1280 x 1024 frames through the real event loop and display (SDL's offscreen
// driver), as the share of one core that it takes.

#include "CommandTime.h"
#include "app/AnimationWindow.h"
#include "app/Application.h"
#include "app/Playback.h"
#include "base/DrawArea.h"
#include "base/Preferences.h"
#include "base/painter/Painter.h"
#include "base/store/Buffer.h"
#include "base/store/BufferSet.h"
#include "files/KitSavers.h"
#include "files/kit/GifAnimation.h"
#include "files/kit/KitFormats.h"
#include "gui/Screen.h"
#include "gui/WindowSystem.h"
#include "palette/Palette.h"
#include "platform/VideoDevice.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

constexpr int kWidth = 320, kHeight = 200, kFrames = 100;

// A small animation as people draw them: a still textured backdrop and a ball that moves
// across it, a little further each frame.
std::vector<Bytes> makeFrames(int width, int height, int count) {
    Bytes backdrop(size_t(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            backdrop[size_t(y) * width + x] = uint8_t(16 + y * 32 / height + ((x / 16 + y / 16) & 1));
    std::vector<Bytes> frames;
    for (int f = 0; f < count; ++f) {
        Bytes frame = backdrop;
        const int cx = 20 + f * (width - 40) / count, cy = height / 2 + (f % 20 - 10) * 3;
        const int r = height / 10;
        for (int y = std::max(0, cy - r); y < std::min(height, cy + r); ++y)
            for (int x = std::max(0, cx - r); x < std::min(width, cx + r); ++x)
                if ((x - cx) * (x - cx) + (y - cy) * (y - cy) < r * r)
                    frame[size_t(y) * width + x] = uint8_t(60 + (x + y) % 4);
        frames.push_back(std::move(frame));
    }
    return frames;
}

const std::vector<Bytes>& frames() {
    static const std::vector<Bytes> f = makeFrames(kWidth, kHeight, kFrames);
    return f;
}

const uint8_t* colourMap() {
    static uint8_t map[768];
    for (int i = 0; i < 256; ++i) {
        map[3 * i] = uint8_t(i);
        map[3 * i + 1] = uint8_t((i * 5) & 255);
        map[3 * i + 2] = uint8_t(255 - i);
    }
    return map;
}

Bytes encoded() {
    std::vector<GifFrameView> views;
    for (const Bytes& f : frames()) views.push_back({f.data(), kWidth});
    Bytes gif;
    (void)GifAnimationCodec::encode(kWidth, kHeight, colourMap(), views, 10, gif);
    return gif;
}

void BM_ExportGif100Frames320x200(benchmark::State& state) {
    std::vector<GifFrameView> views;
    for (const Bytes& f : frames()) views.push_back({f.data(), kWidth});
    Bytes gif;
    for (auto _ : state) {
        (void)GifAnimationCodec::encode(kWidth, kHeight, colourMap(), views, 10, gif);
        benchmark::DoNotOptimize(gif.data());
    }
    state.counters["bytes"] = double(gif.size());
}
BENCHMARK(BM_ExportGif100Frames320x200)->Unit(benchmark::kMillisecond);

void BM_ImportGif100Frames320x200(benchmark::State& state) {
    const Bytes gif = encoded();
    for (auto _ : state) {
        GifAnimation animation;
        (void)GifAnimationCodec::decode(gif, animation);
        benchmark::DoNotOptimize(animation.frames.data());
    }
}
BENCHMARK(BM_ImportGif100Frames320x200)->Unit(benchmark::kMillisecond);

double processSeconds() {
    timespec t;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// Playback of four 1280 x 1024 frames at 60 frames a second for two seconds through the
// event loop as it runs while playing: present, wait for input or the next frame, step.
// Counters: the processor share of one core, and the frames that were due and shown.
void BM_Playback60FpsOf1280x1024(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("TESSIL_SCALE", "1", 1);
    unsetenv("TESSIL_VIDEO");
    unsetenv("TESSIL_SCRIPT");
    const std::string cfg = "/tmp/tessil-bench-playback.cfg";
    std::ofstream(cfg) << "screen_width: 1280\nscreen_height: 1024\nbuffer_width: 1280\n"
                          "buffer_height: 1024\n";
    // Destroyed in reverse order at every return; each clears its program-wide pointer.
    auto ownedPreferences = std::make_unique<Preferences>(cfg.c_str());
    preferences = ownedPreferences.get();
    auto ownedPainter = std::make_unique<Painter>();
    painter = ownedPainter.get();
    auto ownedApplication = std::make_unique<Application>();
    application = ownedApplication.get();
    char name[] = "tessil";
    char* argv[] = {name, nullptr};
    try {
        application->open(1, argv);
    } catch (...) {
        state.SkipWithError("no SDL offscreen display");
        for (auto _ : state) {
        }
        return;
    }
    for (int f = 1; f < 4; ++f) painter->addFrame();
    for (int f = 0; f < 4; ++f) {
        painter->goToFrame(f);
        const std::vector<Bytes> art = makeFrames(1280, 1024, 4);
        DrawArea* area = painter->bufferSet().currentBuffer()->workingArea();
        for (int y = 0; y < 1024; ++y)
            std::memcpy(area->pixels() + size_t(y) * area->stride(), art[f].data() + size_t(y) * 1280,
                        1280);
    }
    painter->goToFrame(0);
    Screen* screen = application->screen();
    WindowSystem& ws = windowSystem();
    double share = 0, shown = 0;
    for (auto _ : state) {
        painter->bufferSet().currentBuffer()->setFrameRate(60);
        animationWindow->play(PlaybackMode::kLoopForward);
        int changes = 0, last = -1;
        const double cpu0 = processSeconds();
        const auto wall0 = std::chrono::steady_clock::now();
        double wall = 0;
        while (wall < 2.0) {
            screen->device().present();
            ws.waitForInput();
            screen->step();
            const int now = animationWindow->playback()->shownFrame();
            if (now != last) ++changes;
            last = now;
            wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
        }
        share = (processSeconds() - cpu0) / wall;
        shown = changes / wall;
        animationWindow->playback()->stop();
    }
    state.counters["cpu_share_%"] = share * 100;
    state.counters["frames_per_s"] = shown;
}
BENCHMARK(BM_Playback60FpsOf1280x1024)->Iterations(1)->Unit(benchmark::kMillisecond);

// Whole processes on the same files: 100 numbered GIF pictures to one animated GIF, and the
// animated GIF to 100 numbered GIF pictures (composited frames).
void compareWithImageMagick() {
    const fs::path dir = fs::temp_directory_path() / ("tessil-anim-bench-" + std::to_string(getpid()));
    fs::create_directories(dir);
    for (int f = 0; f < kFrames; ++f) {
        KitImage image;
        image.width = kWidth;
        image.height = kHeight;
        image.depth = 8;
        image.colours = 256;
        image.pixels = const_cast<uint8_t*>(frames()[f].data());
        image.colourMap = const_cast<uint8_t*>(colourMap());
        image.magic = KitImage::kLive;
        char name[32];
        std::snprintf(name, sizeof name, "in-%03d.gif", f);
        (void)kitWrite(*findKitFormat("gif"), (dir / name).c_str(), image);
    }
    const std::string d = "'" + dir.string() + "/";
    struct Row {
        const char* what;
        std::string tessil, magick;
    } rows[] = {
        {"export 100 frames", std::string(TESSIL_CONVERT) + " --frames " + d + "in-###.gif' " + d + "t.gif'",
         "convert -delay 10 -loop 0 " + d + "in-'*.gif " + d + "m.gif'"},
        {"import 100 frames", std::string(TESSIL_CONVERT) + " --frames " + d + "t.gif' " + d + "t-###.gif'",
         "convert " + d + "t.gif' -coalesce " + d + "m-%03d.gif'"},
    };
    std::printf("\n%-20s %14s %14s %14s %14s\n", "whole process", "tessil cpu ms", "tessil wall ms",
                "magick cpu ms", "magick wall ms");
    for (const Row& row : rows) {
        CommandTime t = timeCommand(row.tessil, 1), m = timeCommand(row.magick, 1);
        std::printf("%-20s %14.1f %14.1f %14.1f %14.1f\n", row.what, t.cpu * 1e3, t.wall * 1e3,
                    m.cpu * 1e3, m.wall * 1e3);
    }
    std::printf("sizes: tessil %lld bytes, ImageMagick %lld bytes\n",
                (long long)fs::file_size(dir / "t.gif"), (long long)fs::file_size(dir / "m.gif"));
    fs::remove_all(dir);
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    compareWithImageMagick();
    return 0;
}
