// The SDL display on a real X server: starts Xvfb on a free display number,
// opens the display in a window, moves the pointer, clicks and types with
// xdotool, and checks what the device and then the screen's poll received.

#include "gui/EventPoll.h"
#include "gui/Screen.h"
#include "gui/WindowSystem.h"
#include "platform/SdlVideoDevice.h"
#include "tests/XvfbServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

// The X11 and D-Bus libraries that SDL loads keep a few allocations for the
// life of the process (some from libraries already unloaded at exit, which a
// suppression cannot name); the leak check is left to the headless tests.
extern "C" const char* __lsan_default_options() {
    return "detect_leaks=0";
}

namespace {

using xvfb::haveCommand;

std::string run(const std::string& cmd) {
    return xvfb::output(cmd);
}

class XvfbTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!haveCommand("Xvfb") || !haveCommand("xdotool"))
            GTEST_SKIP() << "Xvfb or xdotool is not installed";
        ASSERT_TRUE(server_.start(99)) << "no Xvfb server could be started";
        display_ = server_.display();
        const char* old = std::getenv("DISPLAY");
        savedDisplay_ = old ? old : "";
        setenv("DISPLAY", display_.c_str(), 1);
        setenv("TESSIL_WINDOWED", "1", 1);
        setenv("SDL_VIDEODRIVER", "x11", 1);
    }

    void TearDown() override {
        server_.stop();
        if (!savedDisplay_.empty())
            setenv("DISPLAY", savedDisplay_.c_str(), 1);
        else
            unsetenv("DISPLAY");
        unsetenv("TESSIL_WINDOWED");
        unsetenv("SDL_VIDEODRIVER");
    }

    // The X window id of the program's window.
    std::string windowId() {
        for (int i = 0; i < 100; ++i) {
            std::string id = run("xdotool search --name '^Tessil$' 2>/dev/null | head -n 1");
            while (!id.empty() && (id.back() == '\n' || id.back() == ' ')) id.pop_back();
            if (!id.empty()) return id;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return "";
    }

    // Pumps until pred holds or about turns * 20 ms pass.
    template <typename Pred>
    bool pumpUntil(platform::VideoDevice& dev, Pred pred, int turns = 250) {
        for (int i = 0; i < turns; ++i) {
            dev.pump();
            if (pred()) return true;
            dev.waitForInput(20);
        }
        return false;
    }

    xvfb::Server server_;
    std::string display_;
    std::string savedDisplay_;
};

TEST_F(XvfbTest, DevicePointerButtonAndKeyArrive) {
    platform::SdlVideoDevice dev;
    ASSERT_TRUE(dev.setMode(640, 480, false)) << dev.error();
    std::string id = windowId();
    ASSERT_FALSE(id.empty());
    // 640 x 480 on a 1280 x 1024 server: the window is twice the frame's size.
    std::string geometry = run("xdotool getwindowgeometry " + id);
    EXPECT_NE(geometry.find("1280x960"), std::string::npos) << geometry;

    std::vector<platform::InputEvent> got;
    auto collect = [&] {
        platform::InputEvent e;
        while (dev.nextEvent(e)) got.push_back(e);
    };
    // Let the window settle (map, expose, focus) before the input starts.
    pumpUntil(
        dev,
        [&] {
            collect();
            return false;
        },
        15);
    got.clear();

    ASSERT_EQ(std::system(("xdotool mousemove --window " + id + " 200 100").c_str()), 0);
    bool moved = pumpUntil(dev, [&] {
        collect();
        for (const auto& e : got)
            if (e.kind == platform::InputEvent::Kind::kPointer && e.x == 100 && e.y == 50)
                return true;
        return false;
    });
    EXPECT_TRUE(moved) << "the pointer at window (200, 100) is frame pixel (100, 50)";

    got.clear();
    ASSERT_EQ(std::system("xdotool click 3"), 0);
    ASSERT_EQ(std::system("xdotool key a"), 0);
    bool typed = pumpUntil(dev, [&] {
        collect();
        bool press = false, release = false;
        for (const auto& e : got) {
            if (e.kind == platform::InputEvent::Kind::kScanByte && e.byte == 0x1E) press = true;
            if (e.kind == platform::InputEvent::Kind::kScanByte && e.byte == 0x9E) release = true;
        }
        return press && release;
    });
    EXPECT_TRUE(typed);
    int rightDown = 0, rightUp = 0;
    for (const auto& e : got) {
        if (e.kind == platform::InputEvent::Kind::kButton && e.button == 1)
            (e.down ? rightDown : rightUp)++;
    }
    EXPECT_EQ(rightDown, 1);
    EXPECT_EQ(rightUp, 1);
    // The desktop's layout gives 'a' to scan code 1Eh.
    ASSERT_NE(dev.keyboardLayout(), nullptr);
    EXPECT_EQ(dev.keyboardLayout()[0x1E], 'a');
    EXPECT_EQ(dev.keyboardLayout()[128 + 0x1E], 'A');

    dev.restoreText();
    EXPECT_FALSE(dev.isOpen());
}

TEST_F(XvfbTest, ScreenPollSeesThePointerAndTheKey) {
    unsetenv("TESSIL_VIDEO");
    char program[] = "tessil";
    char* argv[] = {program, nullptr};
    {
        Screen screen(nullptr, 640, 400, 1, argv);
        EXPECT_STREQ(screen.device().name(), "sdl");
        std::string id = windowId();
        ASSERT_FALSE(id.empty());
        WindowSystem& ws = windowSystem();
        ASSERT_EQ(std::system(("xdotool mousemove --window " + id + " 300 200").c_str()), 0);
        ASSERT_EQ(std::system("xdotool key shift+F1"), 0);
        bool seen = false;
        for (int i = 0; i < 250 && !seen; ++i) {
            pollScreen(screen.screenRec());
            seen = ws.mouse().x == 150 && ws.mouse().y == 100 && ws.keys().available() >= 2;
            if (!seen) ws.waitForInput();
        }
        EXPECT_TRUE(seen) << ws.mouse().x << "," << ws.mouse().y << " keys " << ws.keys().available();
        EXPECT_EQ(ws.keys().next(), 0x2A);
        EXPECT_EQ(ws.keys().next(), 0x3B);
        // The sprite is drawn at the pointer in the frame buffer.
        EXPECT_EQ(screen.device().frameBuffer()[100 * 640 + 150], 10);
    }
    setenv("TESSIL_VIDEO", "headless", 1);
}

} // namespace
