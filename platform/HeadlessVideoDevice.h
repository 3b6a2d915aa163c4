#pragma once

#include "platform/VideoDevice.h"

namespace platform {

// A display without a window: the frame buffer and palette live in memory,
// input comes only from the inject calls, and present() converts the changed
// rows into an in-memory picture of the screen.
class HeadlessVideoDevice : public VideoDevice {
public:
    const char* name() const override { return "headless"; }
    bool waitForInput(int) override { return false; }

    // The screen as last presented: one 0xFFRRGGBB word per pixel.
    const std::vector<uint32_t>& shownPixels() const { return shown_; }
    // How many times changed rows were presented.
    int presentCount() const { return presents_; }

protected:
    bool openOutput() override;
    void closeOutput() override {}
    uint32_t* beginPresent(int y0, int y1, int& pitch) override;
    void finishPresent() override {}

private:
    std::vector<uint32_t> shown_;
    int presents_ = 0;
};

} // namespace platform
