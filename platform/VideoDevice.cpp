/*
 * Holds the 8-bit frame, palette and event queue for every device; subclasses only open and close
 * output, lend row buffers and deliver input. In banked modes writes land in a 64 KB window that
 * is copied back into frame_ when the bank changes, the whole frame is read or output closes.
 * present() converts only the changed row range through a 32-bit lookup that is rebuilt after
 * palette changes.
 */
#include "platform/VideoDevice.h"

#include "platform/HeadlessVideoDevice.h"
#include "platform/PngWriter.h"
#include "platform/SdlVideoDevice.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace platform {

std::unique_ptr<VideoDevice> VideoDevice::create() {
    const char* video = std::getenv("TESSIL_VIDEO");
    if (video && std::strcmp(video, "headless") == 0)
        return std::make_unique<HeadlessVideoDevice>();
    return std::make_unique<SdlVideoDevice>();
}

VideoDevice::VideoDevice() = default;
VideoDevice::~VideoDevice() = default;

const std::vector<VideoMode>& VideoDevice::modes() {
    static const std::vector<VideoMode> list = {
        {0x100, 640, 400, 8},  {0x101, 640, 480, 8},   {0x103, 800, 600, 8},
        {0x105, 1024, 768, 8}, {0x107, 1280, 1024, 8},
    };
    return list;
}

bool VideoDevice::setMode(int width, int height, bool banked) {
    if (width <= 0 || height <= 0) {
        error_ = "bad mode size";
        return false;
    }
    // The frame is reallocated and zeroed only on a size change, so pixels survive a same-size
    // mode switch.
    if (width != width_ || height != height_) {
        size_t bytes = static_cast<size_t>(width) * height;
        // Rounded up to whole banks so the last window copy stays in bounds: 640x480 = 307200
        // bytes becomes 5 banks, 327680 bytes.
        size_t padded = (bytes + kBankSize - 1) / kBankSize * kBankSize;
        frame_.assign(padded, 0);
        width_ = width;
        height_ = height;
    }
    banked_ = banked;
    window_.assign(banked ? kBankSize : 0, 0);
    bank_ = 0;
    if (banked) std::memcpy(window_.data(), frame_.data(), kBankSize);
    // On failure the frame keeps its new size, but present() and pump() do nothing while closed.
    if (!openOutput()) {
        open_ = false;
        return false;
    }
    open_ = true;
    lookupValid_ = false;
    markAllChanged();
    return true;
}

void VideoDevice::restoreText() {
    if (!open_) return;
    // Flushed first so frameBuffer() and writePng() still see the last window writes after output
    // closes.
    flushWindow();
    closeOutput();
    open_ = false;
}

void VideoDevice::flushWindow() {
    if (banked_ && !window_.empty())
        std::memcpy(frame_.data() + static_cast<size_t>(bank_) * kBankSize, window_.data(),
                    kBankSize);
}

const uint8_t* VideoDevice::frameBuffer() {
    flushWindow();
    return frame_.data();
}

void VideoDevice::selectBank(int bank) {
    if (!banked_ || bank == bank_) return;
    int banks = static_cast<int>(frame_.size() / kBankSize);
    // With 640x480 the banks are 0 to 4; any other number is ignored and the current window stays.
    if (bank < 0 || bank >= banks) return;
    flushWindow();
    bank_ = bank;
    std::memcpy(window_.data(), frame_.data() + static_cast<size_t>(bank) * kBankSize, kBankSize);
}

void VideoDevice::setPaletteEntry(int index, uint8_t red, uint8_t green, uint8_t blue, bool vga6) {
    if (index < 0 || index > 255) return;
    if (vga6) {
        // A 6-bit DAC value d shows as d * 255 / 63, near enough (d << 2 | d >> 4).
        auto dac = [](uint8_t v) { return static_cast<uint8_t>((v & 0xFC) | (v >> 6)); };
        red = dac(red);
        green = dac(green);
        blue = dac(blue);
    }
    uint8_t* entry = palette_ + index * 3;
    // An unchanged colour is skipped only while the lookup is valid, so after setMode() every
    // write still forces a redraw.
    if (entry[0] == red && entry[1] == green && entry[2] == blue && lookupValid_) return;
    entry[0] = red;
    entry[1] = green;
    entry[2] = blue;
    lookupValid_ = false;
    // A palette change can alter any pixel, so every row is redrawn.
    markAllChanged();
}

void VideoDevice::rebuildLookup() {
    for (int i = 0; i < 256; ++i) {
        const uint8_t* e = palette_ + i * 3;
        // Opaque pixels in 0xAARRGGBB order.
        lookup_[i] = 0xFF000000u | uint32_t(e[0]) << 16 | uint32_t(e[1]) << 8 | e[2];
    }
    lookupValid_ = true;
}

void VideoDevice::present() {
    if (!open_ || dirtyTop_ >= dirtyBottom_) return;
    if (!lookupValid_) rebuildLookup();
    flushWindow();
    int y0 = dirtyTop_, y1 = dirtyBottom_;
    // The range is cleared before output is requested, so rows marked afterwards start a new
    // range.
    dirtyTop_ = height_;
    dirtyBottom_ = 0;
    int pitch = 0;
    uint32_t* out = beginPresent(y0, y1, pitch);
    // Without a buffer from the device, finishPresent() is not called.
    if (!out) return;
    const uint32_t* lut = lookup_;
    const uint8_t* src = frame_.data() + static_cast<size_t>(y0) * width_;
    for (int y = y0; y < y1; ++y, src += width_, out += pitch) {
        int x = 0;
        // Four pixels per step; the loop below finishes widths that are not a multiple of four.
        for (; x + 4 <= width_; x += 4) {
            out[x] = lut[src[x]];
            out[x + 1] = lut[src[x + 1]];
            out[x + 2] = lut[src[x + 2]];
            out[x + 3] = lut[src[x + 3]];
        }
        for (; x < width_; ++x) out[x] = lut[src[x]];
    }
    finishPresent();
}

void VideoDevice::pump() {
    if (!open_) return;
    // Presenting first shows the user the frame their input reacts to.
    present();
    collectInput();
}

bool VideoDevice::nextEvent(InputEvent& event) {
    if (events_.empty()) return false;
    event = events_.front();
    events_.pop_front();
    return true;
}

void VideoDevice::injectPointer(int x, int y) {
    InputEvent e;
    e.kind = InputEvent::Kind::kPointer;
    e.x = x;
    e.y = y;
    // Motion is measured from the last injected position, which starts at 0,0.
    e.dx = x - pointerX_;
    e.dy = y - pointerY_;
    pointerX_ = x;
    pointerY_ = y;
    queue(e);
}

void VideoDevice::injectButton(int button, bool down) {
    InputEvent e;
    e.kind = InputEvent::Kind::kButton;
    // A button event carries the last pointer position.
    e.x = pointerX_;
    e.y = pointerY_;
    e.button = button;
    e.down = down;
    queue(e);
}

void VideoDevice::injectScanByte(uint8_t byte) {
    InputEvent e;
    e.kind = InputEvent::Kind::kScanByte;
    e.byte = byte;
    queue(e);
}

void VideoDevice::injectQuit() {
    InputEvent e;
    e.kind = InputEvent::Kind::kQuit;
    queue(e);
}

void VideoDevice::injectClose() {
    InputEvent e;
    e.kind = InputEvent::Kind::kClose;
    queue(e);
}

bool VideoDevice::writePng(const std::string& path) {
    if (width_ <= 0 || height_ <= 0) return false;
    // frameBuffer() flushes the bank window first; rows are stored without padding, so the stride
    // equals the width.
    return writeIndexedPng(path, frameBuffer(), width_, height_, width_, palette_);
}

} // namespace platform
