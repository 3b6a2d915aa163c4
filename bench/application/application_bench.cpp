// The picture view on the headless display: a whole zoomed redraw on a large
// screen, one pointer event on its way to the frame buffer, the start-up of
// the application to its first complete frame, a panel opening and closing
// over the picture, and a brush rotation from the brush transform window.

#include "app/Application.h"
#include "app/BrushTransformWindow.h"
#include "app/DrawModeWindow.h"
#include "app/PictureView.h"
#include "base/Preferences.h"
#include "base/painter/Painter.h"
#include "gui/Screen.h"
#include "gui/panel/PanelStack.h"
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
        viewZoom = 256;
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

// One panel opened and closed again (arrangement, the panel drawn, the picture
// rows it gave back redrawn), on a 1280 x 1024 screen; each iteration is two
// operations. With argument 1 each operation is followed by the refresh of every
// window that the screen makes in the next step after a window opened or closed.
void BM_PanelOpenAndClose1280x1024(benchmark::State& state) {
    Session session(1280, 1024);
    PanelStack* panels = application->panelStack();
    DrawModeWindow* window = application->drawModePanel();
    Screen* screen = application->screen();
    const bool screenRefresh = state.range(0) != 0;
    for (auto _ : state) {
        panels->showPanel(window);
        if (screenRefresh) screen->refreshAll();
        panels->closePanel(window);
        if (screenRefresh) screen->refreshAll();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(2 * state.iterations());
}
BENCHMARK(BM_PanelOpenAndClose1280x1024)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// "Rotate" at 30 degrees on a 256 x 256 brush, from the window's command.
void BM_RotateBrush256FromWindow(benchmark::State& state) {
    Session session(800, 600);
    painter->square_brush(256, 256);
    BrushTransformWindow* window = application->brushTransformPanel();
    window->setAngle(30);
    for (auto _ : state) {
        window->run(BrushTransformWindow::Command::Rotate);
        benchmark::DoNotOptimize(painter->brush_width());
    }
}
BENCHMARK(BM_RotateBrush256FromWindow)->Unit(benchmark::kMillisecond);
