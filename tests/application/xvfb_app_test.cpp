// The real program on a real X server: starts Xvfb on a free display, runs
// tessil in a window and drives it with xdotool: the window's size on two
// desktops, a stroke, Ctrl+Z, Alt+Enter, the close button, and quitting
// through File > "Quit" and "Yes", with screenshots checked on the way.

#include "tests/XvfbServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#ifdef TESSIL_TEST_X11
#include <X11/Xlib.h>
#endif

// X11 and D-Bus keep a few allocations for the life of the process.
extern "C" const char* __lsan_default_options() {
    return "detect_leaks=0";
}

namespace {

using xvfb::haveCommand;
using xvfb::output;
using xvfb::pause;

class TessilOnXvfb : public ::testing::Test {
protected:
    void SetUp() override {
        if (!haveCommand("Xvfb") || !haveCommand("xdotool"))
            GTEST_SKIP() << "Xvfb or xdotool is not installed";
        dir_ = std::filesystem::temp_directory_path() / ("tessil-xvfb-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir_);
    }

    void TearDown() override {
        stopProgram();
        server_.stop();
        std::filesystem::remove_all(dir_);
    }

    // Starts the server with a screen of that size.
    void startServer(const std::string& screen = "1280x1024x24") {
        ASSERT_TRUE(server_.start(140, screen)) << "no Xvfb server could be started";
        display_ = server_.display();
    }

    // Starts tessil in a window of its own and waits for the window.
    void launch() {
        program_ = fork();
        ASSERT_GE(program_, 0);
        if (program_ == 0) {
            setenv("DISPLAY", display_.c_str(), 1);
            setenv("SDL_VIDEODRIVER", "x11", 1);
            unsetenv("TESSIL_VIDEO");
            unsetenv("TESSIL_SCRIPT");
            unsetenv("TESSIL_SCALE");
            unsetenv("TESSIL_FULLSCREEN");
            // In the sanitizer build the X11 and D-Bus libraries' lifetime allocations would
            // count as leaks at exit and change the exit status.
            std::string asan = std::getenv("ASAN_OPTIONS") ? std::getenv("ASAN_OPTIONS") : "";
            setenv("ASAN_OPTIONS", (asan + (asan.empty() ? "" : ":") + "detect_leaks=0").c_str(),
                   1);
            std::string out = (dir_ / "out.txt").string();
            int fd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(fd, 1);
            dup2(fd, 2);
            execl(TESSIL_BINARY, "tessil", static_cast<char*>(nullptr));
            _exit(127);
        }
        // A window found early may still be replaced (a slow start under the sanitizers):
        // wait until the one found has the frame's size.
        scale_ = 0;
        for (int i = 0; i < 100 && scale_ < 1; ++i) {
            id_ = output("DISPLAY=" + display_ +
                         " xdotool search --name '^Tessil$' 2>/dev/null | head -n 1");
            if (!id_.empty()) {
                pause(300);
                scale_ = geometry().w / 800;
            }
            if (scale_ < 1) pause(50);
        }
        ASSERT_FALSE(id_.empty()) << "no Tessil window";
        ASSERT_GE(scale_, 1);
    }

    void stopProgram() {
        if (program_ > 0) {
            kill(program_, SIGKILL);
            waitpid(program_, nullptr, 0);
        }
        program_ = -1;
    }

    // Waits up to 5 s for the program to end; its exit status, or -1.
    int waitForExit() {
        int status = -1;
        for (int i = 0; i < 100 && program_ > 0; ++i) {
            if (waitpid(program_, &status, WNOHANG) == program_) {
                program_ = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            pause(50);
        }
        return -1;
    }

    bool running() { return program_ > 0 && waitpid(program_, nullptr, WNOHANG) == 0; }

    // Runs an xdotool command on our display.
    int xdo(const std::string& args) {
        return std::system(
            ("DISPLAY=" + display_ + " xdotool " + args + " >/dev/null 2>&1").c_str());
    }

    struct Geometry {
        int x = -1, y = -1, w = 0, h = 0;
    };
    Geometry geometry() {
        Geometry g;
        std::string text = output("DISPLAY=" + display_ + " xdotool getwindowgeometry " + id_ + " 2>/dev/null");
        auto pos = text.find("Position:"), size = text.find("Geometry:");
        if (pos != std::string::npos) std::sscanf(text.c_str() + pos, "Position: %d,%d", &g.x, &g.y);
        if (size != std::string::npos) std::sscanf(text.c_str() + size, "Geometry: %dx%d", &g.w, &g.h);
        return g;
    }

    // Moves the pointer to frame pixel (x, y) of a window at the start-up scale.
    std::string at(int x, int y) {
        return "mousemove --window " + id_ + " " + std::to_string(x * scale_) + " " +
               std::to_string(y * scale_);
    }
    void step(const std::string& args) {
        ASSERT_EQ(xdo(args), 0) << args;
        pause(120);
    }

    // A screenshot of the window, kept in the test's temporary directory under that name;
    // empty without ImageMagick.
    std::string shot(const std::string& name) {
        if (!haveCommand("import")) return "";
        std::string path = (dir_ / name).string();
        // Bounded: a screenshot must not hang the test when the window went away.
        if (std::system(("DISPLAY=" + display_ + " timeout -k 5 30 import -window " + id_ + " " +
                         path)
                            .c_str()) != 0)
            return "";
        std::filesystem::copy_file(path, ::testing::TempDir() + "tessil-xvfb-" + name,
                                   std::filesystem::copy_options::overwrite_existing);
        return path;
    }
    // The colour of frame pixel (x, y) in a screenshot, as ImageMagick names it.
    std::string pixel(const std::string& path, int x, int y) {
        return output("convert " + path + " -format '%[pixel:p{" + std::to_string(x * scale_) +
                      "," + std::to_string(y * scale_) + "}]' info:");
    }
    // The mean brightness (0..1) of the frame's rectangle x0..x1 x y0..y1 in a screenshot.
    double mean(const std::string& path, int x0, int y0, int x1, int y1) {
        return std::stod(output("convert " + path + " -crop " + std::to_string((x1 - x0) * scale_) +
                                "x" + std::to_string((y1 - y0) * scale_) + "+" +
                                std::to_string(x0 * scale_) + "+" + std::to_string(y0 * scale_) +
                                " -format '%[fx:mean]' info:"));
    }
    // Whether the stroke's points show on the black picture. The freehand tool draws a point
    // where each poll finds the pointer, so which points show depends on timing: look at all.
    bool strokeShows(const std::string& path) { return mean(path, 35, 55, 210, 85) > 0; }

    // A freehand stroke across the picture, from (40, 60) to (200, 80).
    void stroke() {
        step(at(40, 60));
        step("mousedown 1");
        for (int x = 50; x <= 200; x += 10) step(at(x, 60 + x / 10));
        step("mouseup 1");
        step(at(400, 300));
    }

    std::string log() { return output("cat " + (dir_ / "out.txt").string()); }

    xvfb::Server server_;
    pid_t program_ = -1;
    std::string display_;
    std::string id_;
    int scale_ = 1;
    std::filesystem::path dir_;
};

// The window takes the largest whole multiple of the 800 x 600 frame that fits the desktop.
TEST_F(TessilOnXvfb, WindowIsAWholeMultipleOfTheFrame) {
    struct Case {
        const char* screen;
        int w, h;
    } cases[] = {{"1024x768x24", 800, 600}, {"2560x1600x24", 1600, 1200}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        startServer(c.screen);
        ASSERT_NO_FATAL_FAILURE(launch());
        Geometry g = geometry();
        EXPECT_EQ(g.w, c.w);
        EXPECT_EQ(g.h, c.h);
        stopProgram();
        id_.clear();
        server_.stop();
    }
}

// Ctrl+Z undoes a stroke; Alt+Enter gives full screen over the whole display (there is no
// window manager here) and back; the close button asks "Terminate TESSIL?" and "No" keeps the
// program; Ctrl+Q and "Yes" end it.
TEST_F(TessilOnXvfb, DesktopKeysAndTheCloseButton) {
    startServer();
    ASSERT_NO_FATAL_FAILURE(launch());
    stroke();
    bool magick = haveCommand("import");
    if (magick) {
        EXPECT_TRUE(strokeShows(shot("stroke-before-undo.png")));
    }
    step("key ctrl+z");
    if (magick) {
        EXPECT_FALSE(strokeShows(shot("stroke-undone.png")));
    }

    Geometry windowed = geometry();
    step("key alt+Return");
    pause(300);
    Geometry full = geometry();
    EXPECT_EQ(full.x, 0);
    EXPECT_EQ(full.y, 0);
    EXPECT_EQ(full.w, 1280);
    EXPECT_EQ(full.h, 1024);
    if (magick) {
        // The 800 x 600 frame in the middle of the display, its picture black at the top left.
        std::string path = shot("fullscreen.png");
        auto mean = [&](int x, int y) {
            return std::stod(output("convert " + path + " -crop 16x16+" + std::to_string(x) + "+" +
                                    std::to_string(y) + " -format '%[fx:mean]' info:"));
        };
        EXPECT_EQ(mean(100, 100), 0.0) << "black around the frame";
        EXPECT_EQ(mean(250, 222), 0.0) << "the black picture at the frame's top left";
        EXPECT_GT(mean(1020, 680), 0.3) << "the backdrop pattern up to the frame's right edge";
        EXPECT_EQ(mean(1045, 750), 0.0) << "black right of the toolbox";
        EXPECT_EQ(mean(1045, 500), 0.0) << "black right of the frame";
    }
    step("key alt+Return");
    pause(300);
    Geometry back = geometry();
    EXPECT_EQ(back.w, windowed.w);
    EXPECT_EQ(back.h, windowed.h);
    EXPECT_EQ(back.x, windowed.x);
    EXPECT_EQ(back.y, windowed.y);
    ASSERT_TRUE(running()) << log();
    std::string before = magick ? pixel(shot("windowed-again.png"), 400, 330) : "";

#ifdef TESSIL_TEST_X11
    // What a window manager sends when the close button is clicked.
    Display* d = XOpenDisplay(display_.c_str());
    ASSERT_NE(d, nullptr);
    XEvent e = {};
    e.xclient.type = ClientMessage;
    e.xclient.window = static_cast<Window>(std::stoul(id_));
    e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    XSendEvent(d, e.xclient.window, False, NoEventMask, &e);
    XFlush(d);
    XCloseDisplay(d);
    pause(500);
    EXPECT_TRUE(running()) << "the close button ended the program without asking";
    if (magick) {
        // The requester's grey body under its "Terminate TESSIL?" line.
        std::string path = shot("close-request.png");
        EXPECT_NE(pixel(path, 400, 330), before);
    }
    // "No", right of "Yes".
    step(at(474, 345));
    step("mousedown 1");
    step("mouseup 1");
    pause(500);
    EXPECT_TRUE(running()) << log();
    if (magick) {
        std::string path = shot("close-answered-no.png");
        EXPECT_EQ(pixel(path, 400, 330), before) << "the requester is gone";
    }
#endif

    step("key ctrl+q");
    step(at(325, 345)); // "Yes"
    step("mousedown 1");
    step("mouseup 1");
    EXPECT_EQ(waitForExit(), 0) << log();
}

TEST_F(TessilOnXvfb, DrawAStrokeAndQuitThroughTheMenu) {
    startServer();
    ASSERT_NO_FATAL_FAILURE(launch());
    stroke();
    std::string path = shot("stroke.png");
    if (!path.empty()) {
        EXPECT_GT(std::filesystem::file_size(path), 1000u);
        // The stroke is drawn in colour 31 of the default palette on black.
        EXPECT_TRUE(strokeShows(path));
    }

    // File > Quit: the right button on the top row opens the menus.
    step(at(30, 0));
    step("mousedown 3");
    step(at(30, 8));
    step(at(32, 72));
    step(at(30, 72));
    step("mouseup 3");
    // "Yes" of the 320 x 116 requester in the middle of the screen.
    step(at(240 + 55 + 30, 242 + 96 + 7));
    step("mousedown 1");
    step("mouseup 1");
    EXPECT_EQ(waitForExit(), 0) << log();
}

// The mouse alone: the rectangle tool and a colour picked in the toolbox (at the
// bottom of the 800 x 600 frame), a rectangle drawn, then Ctrl+Q and "Yes".
TEST_F(TessilOnXvfb, RectangleAndColourPickedInTheToolbox) {
    startServer();
    ASSERT_NO_FATAL_FAILURE(launch());
    const int top = 600 - 105;
    step(at(205 + 15, top + 38 + 15)); // the rectangle button
    step("mousedown 1");
    step("mouseup 1");
    const int cellX = 30 + 31 * 20 + 10, cellY = top + 5 + 15 + 7; // colour 63
    step(at(cellX, cellY));
    step("mousedown 1");
    step("mouseup 1");
    step(at(60, 60));
    step("mousedown 1");
    step(at(120, 100));
    step(at(200, 150));
    step("mouseup 1");
    step(at(400, 300));
    std::string path = shot("toolbox-rectangle.png");
    if (!path.empty()) {
        const std::string picked = pixel(path, cellX, cellY);
        EXPECT_EQ(pixel(path, 60, 100), picked) << "left edge in the picked colour";
        EXPECT_EQ(pixel(path, 130, 150), picked) << "bottom edge";
        EXPECT_NE(pixel(path, 130, 100), picked) << "the rectangle is not filled";
        EXPECT_NE(pixel(path, 40, 100), picked) << "nothing outside it";
    }
    step("key ctrl+q");
    step(at(325, 345)); // "Yes"
    step("mousedown 1");
    step("mouseup 1");
    EXPECT_EQ(waitForExit(), 0) << log();
}

} // namespace
