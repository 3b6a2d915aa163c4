#pragma once

// A whole application on the headless display, driven by input scripts in
// the same way TESSIL_SCRIPT drives the program.

#include "app/Application.h"
#include "app/PictureView.h"
#include "base/DisplayedDrawArea.h"
#include "base/DrawArea.h"
#include "base/painter/Painter.h"
#include "base/painter/TextBrushMaker.h"
#include "base/store/DrawBuffer.h"
#include "gui/InputScript.h"
#include "gui/Screen.h"
#include "platform/VideoDevice.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

class AppTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("TESSIL_VIDEO", "headless", 1);
        unsetenv("TESSIL_SCRIPT");
        ownedPainter_ = std::make_unique<Painter>(textMaker());
        painter = ownedPainter_.get();
        openApplication();
    }

    // A new application opened on the headless screen, as the program starts it.
    void openApplication() {
        ownedApplication_ = std::make_unique<Application>();
        application = ownedApplication_.get();
        char name[] = "tessil";
        char* argv[] = {name, nullptr};
        application->open(1, argv);
        screen = application->screen();
        view = application->pictureView();
    }

    void TearDown() override {
        // The destructors clear the program-wide pointers.
        ownedApplication_.reset();
        ownedPainter_.reset();
    }

    // The painter's text brush maker (none: no fonts).
    virtual std::unique_ptr<TextBrushMaker> textMaker() { return nullptr; }

    // Runs the script's lines through the event loop; the loop ends with the script.
    void run(const std::string& script) {
        screen->clearQuit();
        screen->setScript(
            std::make_unique<InputScript>("steps 1\n" + script + "\nsteps 2\n", "test script"));
        application->loop();
    }

    // A left (or right) drag from one window position to another.
    static std::string drag(int x0, int y0, int x1, int y1, const char* button = "left") {
        std::string b = button;
        return "move " + std::to_string(x0) + " " + std::to_string(y0) + "\nsteps 2\npress " + b +
               "\nsteps 2\nmove " + std::to_string(x1) + " " + std::to_string(y1) +
               "\nsteps 2\nrelease " + b + "\nsteps 2\n";
    }
    static std::string click(int x, int y) { return drag(x, y, x, y); }
    // One key by its scan code, with Shift held when asked.
    static std::string key(const char* code, bool shift = false) {
        std::string k = std::string("key ") + code + "\nsteps 2\n";
        return shift ? "keydown 2a\nsteps 1\n" + k + "keyup 2a\nsteps 1\n" : k;
    }

    int picturePixel(int x, int y) const {
        return painter->drawBuffer().workingArea()->getPixel(x, y);
    }
    int viewPixel(int x, int y) const {
        return painter->drawBuffer().viewArea()->getPixel(x, y);
    }
    int screenPixel(int x, int y) const {
        return screen->device().frameBuffer()[y * screen->device().bytesPerLine() + x];
    }

    // The run's painter and application; painter and application are views of them.
    std::unique_ptr<Painter> ownedPainter_;
    std::unique_ptr<Application> ownedApplication_;
    Screen* screen = nullptr;
    PictureView* view = nullptr;
};
