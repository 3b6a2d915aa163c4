// The real program on a real X server: starts Xvfb on a free display, runs
// tessil in a window, draws a stroke, quits through File > "Quit" and "Yes",
// and checks the exit status and a screenshot taken before quitting.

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
        ASSERT_TRUE(server_.start(140)) << "no Xvfb server could be started";
        display_ = server_.display();
    }

    void TearDown() override {
        if (program_ > 0) {
            kill(program_, SIGKILL);
            waitpid(program_, nullptr, 0);
        }
        server_.stop();
    }

    // Runs an xdotool command on our display.
    int xdo(const std::string& args) {
        return std::system(
            ("DISPLAY=" + display_ + " xdotool " + args + " >/dev/null 2>&1").c_str());
    }

    xvfb::Server server_;
    pid_t program_ = -1;
    std::string display_;
};

TEST_F(TessilOnXvfb, DrawAStrokeAndQuitThroughTheMenu) {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("tessil-xvfb-" + std::to_string(getpid()));
    fs::create_directories(dir);
    program_ = fork();
    ASSERT_GE(program_, 0);
    if (program_ == 0) {
        setenv("DISPLAY", display_.c_str(), 1);
        setenv("TESSIL_WINDOWED", "1", 1);
        setenv("SDL_VIDEODRIVER", "x11", 1);
        unsetenv("TESSIL_VIDEO");
        unsetenv("TESSIL_SCRIPT");
        // In the sanitizer build the X11 and D-Bus libraries' lifetime allocations would count
        // as leaks at exit and change the exit status.
        std::string asan = std::getenv("ASAN_OPTIONS") ? std::getenv("ASAN_OPTIONS") : "";
        setenv("ASAN_OPTIONS", (asan + (asan.empty() ? "" : ":") + "detect_leaks=0").c_str(), 1);
        std::string out = (dir / "out.txt").string();
        int fd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(fd, 1);
        dup2(fd, 2);
        execl(TESSIL_BINARY, "tessil", static_cast<char*>(nullptr));
        _exit(127);
    }

    std::string id;
    for (int i = 0; i < 100 && id.empty(); ++i) {
        id = output("DISPLAY=" + display_ +
                    " xdotool search --name '^Tessil$' 2>/dev/null | head -n 1");
        if (id.empty()) pause(50);
    }
    ASSERT_FALSE(id.empty()) << "no Tessil window";
    pause(300);
    // The frame (800 x 600 by default) is scaled by a whole factor into the window.
    std::string geometry = output("DISPLAY=" + display_ + " xdotool getwindowgeometry " + id);
    int scale = geometry.find("1600x1200") != std::string::npos ? 2 : 1;
    auto at = [&](int x, int y) {
        return "mousemove --window " + id + " " + std::to_string(x * scale) + " " +
               std::to_string(y * scale);
    };
    auto step = [&](const std::string& args) {
        ASSERT_EQ(xdo(args), 0) << args;
        pause(120);
    };

    // A freehand stroke across the picture.
    step(at(40, 60));
    step("mousedown 1");
    for (int x = 50; x <= 200; x += 10) step(at(x, 60 + x / 10));
    step("mouseup 1");
    step(at(400, 300));
    std::string shot = (dir / "stroke.png").string();
    if (haveCommand("import")) {
        ASSERT_EQ(
            std::system(("DISPLAY=" + display_ + " import -window " + id + " " + shot).c_str()), 0);
        EXPECT_GT(fs::file_size(shot), 1000u);
        std::string copy = ::testing::TempDir() + "tessil-xvfb-stroke.png";
        fs::copy_file(shot, copy, fs::copy_options::overwrite_existing);
        // The stroke is drawn in colour 31 of the default palette on black: a
        // pixel of it is not black.
        std::string pixel =
            output("convert " + shot + " -format '%[pixel:p{" + std::to_string(100 * scale) + "," +
                   std::to_string(70 * scale) + "}]' info:");
        EXPECT_NE(pixel, "black") << pixel;
        EXPECT_NE(pixel, "srgb(0,0,0)") << pixel;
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

    int status = -1;
    for (int i = 0; i < 100; ++i) {
        if (waitpid(program_, &status, WNOHANG) == program_) {
            program_ = -1;
            break;
        }
        pause(50);
    }
    ASSERT_EQ(program_, -1) << "tessil did not end";
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << output("cat " + (dir / "out.txt").string());
    fs::remove_all(dir);
}

} // namespace
