#pragma once

// Shared helpers of the window-system tests: a headless screen, windows that
// record what reaches their handlers, and direct access to the frame buffer.

#include "gui/GuiMessage.h"
#include "gui/Screen.h"
#include "gui/ScreenRec.h"
#include "gui/Window.h"
#include "gui/WindowSystem.h"
#include "platform/VideoDevice.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

// A window whose handlers append a line per call to a log.
class RecordingWindow : public Window {
public:
    RecordingWindow(Screen* screen, int x, int y, int width, int height,
                    const char* title = nullptr)
        : Window(screen, width, height, title, true, x, y, 0) {}

    void buttonDown(int x, int y, int button) override {
        log.push_back("down " + std::to_string(button) + " " + pos(x, y));
    }
    void buttonUp(int x, int y, int button) override {
        log.push_back("up " + std::to_string(button) + " " + pos(x, y));
    }
    void pointerMoved(int x, int y) override { log.push_back("move " + pos(x, y)); }
    void activated() override { log.push_back("activated"); }
    void deactivated() override { log.push_back("deactivated"); }
    void key(int qualifier, int prefix, int scanCode) override {
        char text[32];
        std::snprintf(text, sizeof text, "key %02x %02x %02x", qualifier, prefix, scanCode);
        log.push_back(text);
    }

    // The log without activation lines, then cleared.
    std::vector<std::string> take(bool withActivation = false) {
        std::vector<std::string> out;
        for (const std::string& line : log)
            if (withActivation || (line != "activated" && line != "deactivated"))
                out.push_back(line);
        log.clear();
        return out;
    }

    std::vector<std::string> log;

private:
    static std::string pos(int x, int y) { return std::to_string(x) + "," + std::to_string(y); }
};

// Builds an argv from words (argv[0] is the program).
struct Args {
    explicit Args(std::vector<std::string> words) : words_(std::move(words)) {
        for (std::string& w : words_) ptrs_.push_back(w.data());
        ptrs_.push_back(nullptr);
    }
    int argc() const { return static_cast<int>(words_.size()); }
    char** argv() { return ptrs_.data(); }

private:
    std::vector<std::string> words_;
    std::vector<char*> ptrs_;
};

inline void useHeadlessDisplay() {
    setenv("TESSIL_VIDEO", "headless", 1);
    unsetenv("TESSIL_SCRIPT");
}

inline std::unique_ptr<Screen> openScreen(int width, int height,
                                          std::vector<std::string> switches = {}) {
    useHeadlessDisplay();
    switches.insert(switches.begin(), "tessil");
    Args args(switches);
    return std::make_unique<Screen>(nullptr, width, height, args.argc(), args.argv());
}

// The screen pixel at (x, y), read through the frame buffer.
inline int screenPixel(Screen& screen, int x, int y) {
    return screen.device().frameBuffer()[y * screen.device().bytesPerLine() + x];
}

inline void clearFrameBuffer(Screen& screen, uint8_t value = 0) {
    WindowSystem& ws = windowSystem();
    for (int y = 0; y < screen.height(); ++y) ws.fillScreen(0, y, value, screen.width());
}

inline void fillWindowBitmap(Window& w, uint8_t value) {
    WindowRec* rec = w.windowRec();
    std::memset(rec->bitmap, value, static_cast<size_t>(rec->width) * rec->height);
}

// Every message class in a window's queue, oldest first.
inline std::vector<int> queuedClasses(Window& w) {
    std::vector<int> out;
    for (GuiMessage* m = w.windowRec()->messages; m; m = m->next) out.push_back(m->messageClass);
    return out;
}
