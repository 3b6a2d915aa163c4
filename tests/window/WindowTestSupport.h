#pragma once

// Shared helpers of the window, menu and panel tests: a headless screen with
// the built-in font, input through the display as the desktop would send it,
// frame-buffer snapshots and screenshots.

#include "tests/gui/GuiTestSupport.h"

#include "gui/WindowGraphics.h"
#include "gui/font/Font.h"
#include "platform/HeadlessVideoDevice.h"
#include "platform/PngWriter.h"

#include <filesystem>

// Where screenshots go: $TESSIL_TEST_OUTPUT, else the working directory.
inline std::string shotPath(const std::string& name) {
    const char* dir = std::getenv("TESSIL_TEST_OUTPUT");
    return (std::filesystem::path(dir && *dir ? dir : ".") / name).string();
}

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override { openWith(640, 400); }
    void TearDown() override {
        owned.clear();
        screen.reset();
    }

    void openWith(int width, int height) {
        owned.clear();
        screen.reset();
        static Font font;
        ASSERT_EQ(fontAttachBuiltin(&font), kFontOk);
        useHeadlessDisplay();
        Args args({"tessil"});
        screen = std::make_unique<Screen>(&font, width, height, args.argc(), args.argv());
        dev = &screen->device();
        // The pointer sprite would stand in the pixels the tests compare.
        windowSystem().mouse().hide();
    }

    RecordingWindow& open(int x, int y, int w, int h, const char* title = nullptr) {
        owned.push_back(std::make_unique<RecordingWindow>(screen.get(), x, y, w, h, title));
        return static_cast<RecordingWindow&>(*owned.back());
    }

    void move(int x, int y) { dev->injectPointer(x, y); }
    void press(int button = 0) { dev->injectButton(button, true); }
    void release(int button = 0) { dev->injectButton(button, false); }
    void steps(int n = 1) {
        for (int i = 0; i < n; ++i) screen->step();
    }

    std::vector<uint8_t> frame() const {
        const uint8_t* fb = dev->frameBuffer();
        return std::vector<uint8_t>(fb, fb + dev->width() * dev->height());
    }
    int at(int x, int y) const { return screenPixel(*screen, x, y); }

    // Fills the window's bitmap with a pattern that tells every pixel apart
    // from its neighbours and from other windows (seed).
    static void pattern(Window& w, int seed) {
        WindowRec* r = w.windowRec();
        for (int y = 0; y < r->height; ++y)
            for (int x = 0; x < r->width; ++x)
                r->bitmap[y * r->width + x] =
                    static_cast<uint8_t>(30 + (x * 7 + y * 13 + seed) % 200);
    }

    // The screen as the stack of windows shows it: each pixel from the
    // front-most window that covers it, else from before.
    std::vector<uint8_t> composite(const std::vector<uint8_t>& before) const {
        std::vector<uint8_t> out = before;
        int sw = dev->width(), sh = dev->height();
        for (int y = 0; y < sh; ++y)
            for (int x = 0; x < sw; ++x)
                for (WindowRec* w = screen->screenRec()->windows; w; w = w->next)
                    if (x >= w->x && x < w->x + w->width && y >= w->y && y < w->y + w->height) {
                        out[y * sw + x] = w->bitmap[(y - w->y) * w->width + (x - w->x)];
                        break;
                    }
        return out;
    }

    void shot(const std::string& name) {
        std::string path = shotPath(name);
        EXPECT_TRUE(dev->writePng(path)) << path;
    }
    // The screen as the headless display last presented it, as a PNG.
    void presentedShot(const std::string& name) {
        auto* headless = dynamic_cast<platform::HeadlessVideoDevice*>(dev);
        ASSERT_NE(headless, nullptr);
        const std::vector<uint32_t>& shown = headless->shownPixels();
        const uint8_t* pal = dev->palette();
        std::vector<uint8_t> indices(shown.size());
        for (size_t i = 0; i < shown.size(); ++i) {
            uint32_t rgb = shown[i] & 0xFFFFFF;
            for (int c = 0; c < 256; ++c) {
                uint32_t entry = (pal[c * 3] << 16) | (pal[c * 3 + 1] << 8) | pal[c * 3 + 2];
                if (entry == rgb) {
                    indices[i] = static_cast<uint8_t>(c);
                    break;
                }
            }
        }
        std::string path = shotPath(name);
        EXPECT_TRUE(platform::writeIndexedPng(path, indices.data(), dev->width(), dev->height(),
                                              dev->width(), pal))
            << path;
    }

    std::unique_ptr<Screen> screen;
    platform::VideoDevice* dev = nullptr;
    std::vector<std::unique_ptr<Window>> owned;
};

using Log = std::vector<std::string>;
