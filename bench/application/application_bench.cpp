// The picture view on the headless display: a whole zoomed redraw on a large
// screen, one pointer event on its way to the frame buffer, and the start-up
// of the application to its first complete frame.

#include "app/Application.h"
#include "app/PictureView.h"
#include "base/Preferences.h"
#include "base/painter/Painter.h"
#include "gui/Screen.h"
#include "platform/VideoDevice.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace {

// A run of the application on a headless screen of the given size.
struct Session {
    Session(int width, int height) {
        setenv("TESSIL_VIDEO", "headless", 1);
        unsetenv("TESSIL_SCRIPT");
        std::string cfg = "/tmp/tessil-bench-" + std::to_string(width) + ".cfg";
        std::ofstream(cfg) << "screen_width: " << width << "\nscreen_height: " << height
                           << "\nbuffer_width: " << width << "\nbuffer_height: " << height << "\n";
        preferences = new Preferences(cfg.c_str());
        painter = new Painter();
        application = new Application;
        char name[] = "tessil";
        char* argv[] = {name, nullptr};
        application->open(1, argv);
    }
    ~Session() {
        delete application;
        application = nullptr;
        delete painter;
        painter = nullptr;
        delete preferences;
        preferences = nullptr;
    }
};

void BM_ZoomedRedraw1280x1024At8x(benchmark::State& state) {
    Session session(1280, 1024);
    PictureView* view = application->pictureView();
    view->setZoom(8 * 256);
    for (auto _ : state) {
        view->refresh();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ZoomedRedraw1280x1024At8x)->Unit(benchmark::kMillisecond);

void BM_PointerEventToFrameBuffer(benchmark::State& state) {
    Session session(800, 600);
    PictureView* view = application->pictureView();
    painter->select_line();
    view->buttonDown(100, 100, 1);
    int x = 0;
    for (auto _ : state) {
        // A rubber-band line follows the pointer: erase the old one, draw the new one.
        view->pointerMoved(200 + (x & 63), 150 + (x & 31));
        ++x;
    }
    view->buttonUp(200, 150, 1);
}
BENCHMARK(BM_PointerEventToFrameBuffer)->Unit(benchmark::kMicrosecond);

void BM_StartUpToFirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        Session session(800, 600);
        application->screen()->device().present();
        benchmark::DoNotOptimize(application->screen()->device().frameBuffer());
    }
}
BENCHMARK(BM_StartUpToFirstFrame)->Unit(benchmark::kMillisecond);

} // namespace
