// The real program on a real X server: loads a picture through File > Load
// with the mouse, saves it under a new name typed with the keyboard through
// File > Save, and quits; the new file holds the picture.

#include "base/DrawArea.h"
#include "files/KitLoaders.h"
#include "files/KitSavers.h"
#include "palette/Palette.h"
#include "tests/XvfbServer.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

// X11 and D-Bus keep a few allocations for the life of the process.
extern "C" const char* __lsan_default_options() {
    return "detect_leaks=0";
}

namespace {

namespace fs = std::filesystem;
using xvfb::haveCommand;
using xvfb::output;
using xvfb::pause;

class FileRequesterOnXvfb : public ::testing::Test {
protected:
    void SetUp() override {
        if (!haveCommand("Xvfb") || !haveCommand("xdotool"))
            GTEST_SKIP() << "Xvfb or xdotool is not installed";
        ASSERT_TRUE(server_.start(160)) << "no Xvfb server could be started";
        display_ = server_.display();
        dir_ = fs::temp_directory_path() / ("tessil-xvfb-files-" + std::to_string(getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override {
        if (program_ > 0) {
            kill(program_, SIGKILL);
            waitpid(program_, nullptr, 0);
        }
        server_.stop();
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    int xdo(const std::string& args) {
        return std::system(
            ("DISPLAY=" + display_ + " xdotool " + args + " >/dev/null 2>&1").c_str());
    }

    xvfb::Server server_;
    pid_t program_ = -1;
    std::string display_;
    fs::path dir_;
};

TEST_F(FileRequesterOnXvfb, LoadAPictureAndSaveItUnderANewName) {
    DrawArea picture(9, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 9; ++x) picture.setPixel(x, y, 40 + x * 4 + y);
    Palette palette(256);
    for (int i = 0; i < 256; ++i) palette.setColor(i, Color(i << 8, (i / 2) << 8, 0));
    picture.set_palette(&palette);
    GifSaver saver;
    saver.setName((dir_ / "in.gif").c_str());
    ASSERT_TRUE(saver.savePicture(picture));

    program_ = fork();
    ASSERT_GE(program_, 0);
    if (program_ == 0) {
        // The requesters start in the current directory.
        if (chdir(dir_.c_str()) != 0) _exit(126);
        setenv("DISPLAY", display_.c_str(), 1);
        setenv("TESSIL_WINDOWED", "1", 1);
        setenv("SDL_VIDEODRIVER", "x11", 1);
        unsetenv("TESSIL_VIDEO");
        unsetenv("TESSIL_SCRIPT");
        std::string asan = std::getenv("ASAN_OPTIONS") ? std::getenv("ASAN_OPTIONS") : "";
        setenv("ASAN_OPTIONS", (asan + (asan.empty() ? "" : ":") + "detect_leaks=0").c_str(), 1);
        int fd = open((dir_ / "out.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(fd, 1);
        dup2(fd, 2);
        execl(TESSIL_BINARY, "tessil", static_cast<char*>(nullptr));
        _exit(127);
    }

    // A window found early may still be replaced (a slow start under the sanitizers): wait
    // until the one found answers with its size.
    std::string id, geometry;
    for (int i = 0; i < 100 && geometry.find("Geometry:") == std::string::npos; ++i) {
        id = output("DISPLAY=" + display_ +
                    " xdotool search --name '^Tessil$' 2>/dev/null | head -n 1");
        if (!id.empty()) {
            pause(300);
            geometry = output("DISPLAY=" + display_ + " xdotool getwindowgeometry " + id +
                              " 2>/dev/null");
        }
        if (geometry.find("Geometry:") == std::string::npos) pause(50);
    }
    ASSERT_FALSE(id.empty()) << "no Tessil window";
    ASSERT_NE(geometry.find("Geometry:"), std::string::npos) << "the Tessil window went away";
    int scale = geometry.find("1600x1200") != std::string::npos ? 2 : 1;
    auto at = [&](int x, int y) {
        return "mousemove --window " + id + " " + std::to_string(x * scale) + " " +
               std::to_string(y * scale);
    };
    auto step = [&](const std::string& args) {
        ASSERT_EQ(xdo(args), 0) << args;
        pause(120);
    };
    auto click = [&](int x, int y) {
        step(at(x, y));
        step("mousedown 1");
        step("mouseup 1");
    };
    // The menus open while the right button is held on the top row; line n of
    // File lies at y = 24 + 12 n.
    auto menu = [&](int line) {
        step(at(30, 0));
        step("mousedown 3");
        step(at(30, 8));
        step(at(32, 24 + 12 * line));
        step(at(30, 24 + 12 * line));
        step("mouseup 3");
    };
    // The requester (500 x 350) in the middle of the 800 x 600 screen; its file
    // list at (350, 145), rows 10 high; LOAD or SAVE at (350, 451).
    const int row1 = 145 + 2 + 10 + 5, confirmX = 380, confirmY = 458, nameX = 450, nameY = 438;

    menu(0);          // Load
    click(400, row1); // "in.gif" below ".."
    click(confirmX, confirmY);
    menu(1); // Save: GIF is the first format
    click(nameX, nameY);
    step("type --delay 80 copy");
    step("key Return"); // Enter in Filename: saves
    pause(300);
    EXPECT_TRUE(fs::exists(dir_ / "copy.gif")) << output("cat " + (dir_ / "out.txt").string());

    // File > Quit (below a separator and "DOS") and "Yes".
    menu(4);
    click(240 + 55 + 30, 242 + 96 + 7);
    int status = -1;
    for (int i = 0; i < 100; ++i) {
        if (waitpid(program_, &status, WNOHANG) == program_) {
            program_ = -1;
            break;
        }
        pause(50);
    }
    ASSERT_EQ(program_, -1) << "tessil did not end";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    GifLoader loader;
    loader.setName((dir_ / "copy.gif").c_str());
    std::unique_ptr<DrawArea> copy(loader.loadPicture());
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(copy->Width(), 9);
    ASSERT_EQ(copy->Height(), 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 9; ++x) EXPECT_EQ(copy->getPixel(x, y), picture.getPixel(x, y));
    EXPECT_EQ(copy->palette()->colorAt(77).red() >> 8, 77);
}

} // namespace
