#pragma once

// Shared helpers of the gadget tests: a headless screen with the built-in
// font, input fed through the display like desktop input, a fake tick clock,
// and a recorder of the gadget messages a window dispatches.

#include "gui/GuiMessage.h"
#include "gui/GuiObject.h"
#include "gui/Screen.h"
#include "gui/ScreenRec.h"
#include "gui/Window.h"
#include "gui/WindowSystem.h"
#include "gui/font/Font.h"
#include "gui/gadget/GadgetRec.h"
#include "platform/TickClock.h"
#include "platform/VideoDevice.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

// A child of a window that records every gadget message the window dispatches.
class MessageLog : public GuiObject {
public:
    struct Entry {
        int messageClass;
        GadgetRec* gadget;
        bool operator==(const Entry&) const = default;
    };
    explicit MessageLog(GuiObject* parent) : GuiObject(0, 0, parent, -1) {}
    void handle() override {
        GuiMessage* m = windowSystem().poll().current;
        if (m && m->gadget) entries.push_back({m->messageClass, m->gadget});
    }
    // The classes recorded for g, then the log is cleared.
    std::vector<int> take(GadgetRec* g) {
        std::vector<int> out;
        for (const Entry& e : entries)
            if (e.gadget == g) out.push_back(e.messageClass);
        entries.clear();
        return out;
    }
    std::vector<Entry> entries;
};

// Counts calls of a GuiObject action.
struct ActionCounter {
    int calls = 0;
    GuiObject* last = nullptr;
    static void count(GuiObject* object, void* self) {
        auto* c = static_cast<ActionCounter*>(self);
        ++c->calls;
        c->last = object;
    }
};

class GadgetTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("TESSIL_VIDEO", "headless", 1);
        unsetenv("TESSIL_SCRIPT");
        ASSERT_EQ(fontAttachBuiltin(&font), kFontOk);
        char arg0[] = "tessil";
        char* argv[] = {arg0, nullptr};
        screen = std::make_unique<Screen>(&font, 640, 400, 1, argv);
        dev = &screen->device();
    }
    void TearDown() override {
        windowSystem().clock() = platform::TickClock();
        screen.reset();
    }

    // Pointer and buttons, as the desktop would deliver them.
    void move(int x, int y) { dev->injectPointer(x, y); }
    void press(int button = 0) { dev->injectButton(button, true); }
    void release(int button = 0) { dev->injectButton(button, false); }
    void steps(int n = 1) {
        for (int i = 0; i < n; ++i) screen->step();
    }
    // Moves to (x, y), clicks, and lets the window handle what followed.
    void click(int x, int y, int button = 0) {
        move(x, y);
        steps();
        press(button);
        steps(2);
        release(button);
        steps(4);
    }

    // One key pressed and released: its press bytes (a prefix E0h first when
    // given), then the release bytes.
    void key(std::initializer_list<uint8_t> pressBytes) {
        for (uint8_t b : pressBytes) dev->injectScanByte(b);
        for (uint8_t b : pressBytes) dev->injectScanByte(b == 0xE0 ? b : b | 0x80);
        steps(3);
    }
    // Types text of digits, lower-case letters and '$' (layout 0).
    void type(const char* text) {
        for (const char* p = text; *p; ++p) {
            char c = *p;
            if (c == '$') {
                dev->injectScanByte(0xE0); // AltGr down
                dev->injectScanByte(0x38);
                key({0x05});
                dev->injectScanByte(0xE0);
                dev->injectScanByte(0xB8);
                steps(2);
            } else {
                key({scanCodeOf(c)});
            }
        }
    }
    static uint8_t scanCodeOf(char c) {
        static const char* const rows[] = {"1234567890", "qwertyuiop", "asdfghjkl", "zxcvbnm"};
        static const uint8_t starts[] = {0x02, 0x10, 0x1E, 0x2C};
        for (int r = 0; r < 4; ++r)
            for (int i = 0; rows[r][i]; ++i)
                if (rows[r][i] == c) return static_cast<uint8_t>(starts[r] + i);
        return 0x39; // space
    }

    // A tick clock that moves only when told.
    void useFakeClock() {
        WindowSystem& ws = windowSystem();
        ws.useClock(platform::TickClock([this] { return fakeNs_; }));
    }
    // Moves the fake clock on to the start of tick t.
    void setTick(int t) { fakeNs_ = (static_cast<int64_t>(t) * 1000000000 + 18) / 19; }

    int pixel(int x, int y) { return dev->frameBuffer()[y * dev->bytesPerLine() + x]; }
    static int bitmapPixel(Window& w, int x, int y) {
        WindowRec* r = w.windowRec();
        return r->bitmap[y * r->width + x];
    }

    // Writes the screen (without the pointer) for people to look at.
    void screenshot(const std::string& name) {
        MouseState& mouse = windowSystem().mouse();
        bool visible = mouse.visible;
        mouse.hide();
        const char* dir = std::getenv("TESSIL_TEST_OUTPUT");
        std::string path = (std::filesystem::path(dir && *dir ? dir : ".") / name).string();
        EXPECT_TRUE(dev->writePng(path)) << path;
        if (visible) mouse.show();
    }

    Font font;
    std::unique_ptr<Screen> screen;
    platform::VideoDevice* dev = nullptr;

private:
    int64_t fakeNs_ = 0;
};

// A gadget test with one window of the given size and place; gadgets made with make() live
// until the test ends and go, newest first, before the window.
class WindowGadgetTest : public GadgetTest {
protected:
    WindowGadgetTest(int width, int height, const char* title, int x, int y)
        : width_(width), height_(height), title_(title), x_(x), y_(y) {}
    void SetUp() override {
        GadgetTest::SetUp();
        window = std::make_unique<Window>(screen.get(), width_, height_, title_, true, x_, y_, 0);
    }
    void TearDown() override {
        while (!objects.empty()) objects.pop_back();
        window.reset();
        GadgetTest::TearDown();
    }
    template <typename T, typename... Args> T& make(Args... args) {
        auto object = std::make_unique<T>(args...);
        T& ref = *object;
        objects.push_back(std::move(object));
        return ref;
    }

    std::unique_ptr<Window> window;
    std::vector<std::unique_ptr<GuiObject>> objects;

private:
    int width_, height_;
    const char* title_;
    int x_, y_;
};
