// The picture view on the headless display: a whole zoomed redraw on a large
// screen, one pointer event on its way to the frame buffer, the start-up of
// the application to its first complete frame, a panel opening and closing
// over the picture, a brush rotation from the brush transform window, palette
// edits, and start-up, buffer switch and frame switch with a large picture.

#include "app/Application.h"
#include "app/BrushTransformWindow.h"
#include "app/DrawModeWindow.h"
#include "app/PaletteWindow.h"
#include "app/PictureView.h"
#include "app/Toolbox.h"
#include "base/Preferences.h"
#include "base/painter/Painter.h"
#include "base/store/DrawBuffer.h"
#include "gui/Screen.h"
#include "gui/panel/PanelStack.h"
#include "palette/Palette.h"
#include "platform/VideoDevice.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

namespace {

// A run of the application on a headless screen of the given size, with a picture of the
// screen's size unless another is given.
class Session {
public:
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
        ownedPreferences_ = std::make_unique<Preferences>(cfg.c_str());
        preferences = ownedPreferences_.get();
        ownedPainter_ = std::make_unique<Painter>();
        painter = ownedPainter_.get();
        ownedApplication_ = std::make_unique<Application>();
        application = ownedApplication_.get();
        char name[] = "tessil";
        char* argv[] = {name, nullptr};
        application->open(1, argv);
    }

private:
    // Destroyed in reverse order; each clears its program-wide pointer.
    std::unique_ptr<Preferences> ownedPreferences_;
    std::unique_ptr<Painter> ownedPainter_;
    std::unique_ptr<Application> ownedApplication_;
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
    painter->selectLine();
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

// The toolbox's coordinate display after a pointer move over the picture
// (every move shows new coordinates): Arg 0 the display alone, Arg 1 the
// whole pointer-moved message of the view with no button held.
void BM_CoordinateDisplayPerPointerMove(benchmark::State& state) {
    Session session(800, 600);
    PictureView* view = application->pictureView();
    const bool wholeMove = state.range(0) != 0;
    int x = 0;
    for (auto _ : state) {
        const int px = 100 + (x & 255), py = 50 + ((x >> 8) & 255);
        if (wholeMove)
            view->pointerMoved(px, py);
        else
            toolbox->setCoordinates(px, py);
        ++x;
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_CoordinateDisplayPerPointerMove)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_StartUpToFirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        Session session(800, 600);
        application->screen()->device().present();
        benchmark::DoNotOptimize(application->screen()->device().frameBuffer());
    }
}
BENCHMARK(BM_StartUpToFirstFrame)->Unit(benchmark::kMillisecond);

// A spread over the whole palette from the palette window (Spread, then a pick
// of 255 with 0 as foreground) on a 1280 x 1024 screen with the window open:
// the palette edit, the screen palette, the pen match and any redraw it
// causes. The ends alternate so that every spread changes all entries; with
// Arg 1 the GUI's white moves between entries 0 and 255, so every spread also
// redraws the whole screen.
void BM_FullPaletteSpread1280x1024(benchmark::State& state) {
    Session session(1280, 1024);
    panelStack->showPanel(paletteWindow);
    const bool movePens = state.range(0) != 0;
    // The two ends of the spread, alternating: the same gradient in two shades,
    // or black to white and white to black (the GUI pens swap ends).
    const Color black, white(0xff00, 0xff00, 0xff00);
    const Color ends[2][2] = {
        {movePens ? black : Color(0, 0, 0x1000), movePens ? white : Color(0xff00, 0xff00, 0xfe00)},
        {movePens ? white : black, movePens ? black : white}};
    int i = 0, penMoves = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const int whitePen = guiPenIndices[2];
        const Color(&pair)[2] = ends[i++ & 1];
        painter->palette()->setColor(0, pair[0]);
        painter->palette()->setColor(255, pair[1]);
        paletteWindow->selectColours(0, -1);
        state.ResumeTiming();
        paletteWindow->pressSpread();
        paletteWindow->selectColours(255, -1);
        benchmark::ClobberMemory();
        penMoves += guiPenIndices[2] != whitePen;
    }
    // The share of spreads that moved a GUI pen and so redrew the whole screen.
    state.counters["redraws"] = benchmark::Counter(penMoves, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_FullPaletteSpread1280x1024)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Remap of every pixel of a 4096 x 4096 frame from one colour to another, as
// one undo step.
void BM_Remap4096x4096(benchmark::State& state) {
    Session session(800, 600, 4096, 4096);
    painter->replaceColour(0, 5);
    int from = 5, to = 9;
    for (auto _ : state) {
        painter->replaceColour(from, to);
        std::swap(from, to);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Remap4096x4096)->Unit(benchmark::kMillisecond);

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
    painter->addBuffer();
    for (auto _ : state) {
        painter->goToBuffer(1 - painter->currentBuffer());
        application->screen()->device().present();
    }
}
BENCHMARK(BM_BufferSwitchLargePicture)->Unit(benchmark::kMillisecond);

// The next of two frames of an 8000 x 8000 picture, shown on the screen.
void BM_FrameSwitchLargePicture(benchmark::State& state) {
    Session session(800, 600, 8000, 8000);
    painter->addFrame();
    for (auto _ : state) {
        painter->nextFrame();
        application->screen()->device().present();
    }
}
BENCHMARK(BM_FrameSwitchLargePicture)->Unit(benchmark::kMillisecond);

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
    painter->squareBrush(256, 256);
    BrushTransformWindow* window = application->brushTransformPanel();
    window->setAngle(30);
    for (auto _ : state) {
        window->run(BrushTransformWindow::Command::kRotate);
        benchmark::DoNotOptimize(painter->brushWidth());
    }
}
BENCHMARK(BM_RotateBrush256FromWindow)->Unit(benchmark::kMillisecond);
