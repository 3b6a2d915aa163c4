// The picture view on the headless display: a whole zoomed redraw on a large
// screen, one pointer event on its way to the frame buffer, the start-up of the
// application to its first complete frame, and start-up, buffer switch and
// frame switch with a large picture.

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

// A run of the application on a headless screen of the given size, with a picture of the
// screen's size unless another is given.
struct Session {
    Session(int width, int height, int pictureWidth = 0, int pictureHeight = 0) {
        setenv("TESSIL_VIDEO", "headless", 1);
        unsetenv("TESSIL_SCRIPT");
        if (pictureWidth <= 0) pictureWidth = width;
        if (pictureHeight <= 0) pictureHeight = height;
        std::string cfg = "/tmp/tessil-bench-" + std::to_string(width) + "-" +
                          std::to_string(pictureWidth) + ".cfg";
        std::ofstream(cfg) << "screen_width: " << width << "\nscreen_height: " << height
                           << "\nbuffer_width: " << pictureWidth
                           << "\nbuffer_height: " << pictureHeight << "\n";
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

// An 8000 x 8000 picture: from nothing to the first frame on the screen.
void BM_StartUpLargePicture(benchmark::State& state) {
    for (auto _ : state) {
        Session session(800, 600, 8000, 8000);
        application->screen()->device().present();
        benchmark::DoNotOptimize(application->screen()->device().frameBuffer());
    }
}
BENCHMARK(BM_StartUpLargePicture)->Unit(benchmark::kMillisecond);

// Back and forth between two 8000 x 8000 buffers, each switch shown on the screen.
void BM_BufferSwitchLargePicture(benchmark::State& state) {
    Session session(800, 600, 8000, 8000);
    painter->add_buffer();
    for (auto _ : state) {
        painter->go_to_buffer(1 - painter->current_buffer());
        application->screen()->device().present();
    }
}
BENCHMARK(BM_BufferSwitchLargePicture)->Unit(benchmark::kMillisecond);

// The next of two frames of an 8000 x 8000 picture, shown on the screen.
void BM_FrameSwitchLargePicture(benchmark::State& state) {
    Session session(800, 600, 8000, 8000);
    painter->add_frame();
    for (auto _ : state) {
        painter->next_frame();
        application->screen()->device().present();
    }
}
BENCHMARK(BM_FrameSwitchLargePicture)->Unit(benchmark::kMillisecond);

} // namespace
