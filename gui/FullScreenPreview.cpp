// The full-screen preview: the picture alone in the 320 x 200 mode.

#include "base/DrawArea.h"
#include "gui/KeyQueue.h"
#include "gui/Screen.h"
#include "gui/WindowSystem.h"
#include "palette/Palette.h"
#include "platform/VideoDevice.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

constexpr int kPreviewWidth = 320;
constexpr int kPreviewHeight = 200;
// The flag bit lifts extended keys above every byte-sized character; for example, scan code 0x4B
// with a prefix returns 0x14B, which is kExtendedKey | 75.
constexpr int kExtendedKey = 0x100; // an extended key: its scan code plus this
// Below every key value, so it cannot be mistaken for a key.
constexpr int kNoMoreKeys = -1;

} // namespace

// Waits for one key press: its character, or its scan code plus kExtendedKey
// for keys without one. kNoMoreKeys when no input
// can come any more (or the desktop asked to close).
int Screen::readPreviewKey() {
    const uint8_t* layout = device_->keyboardLayout();
    // With no layout from the device, the built-in first layout maps scan codes to characters.
    if (!layout) layout = KeyQueue::layout0();
    bool extended = false;
    for (;;) {
        device_->pump();
        platform::InputEvent e;
        while (device_->nextEvent(e)) {
            if (e.kind == platform::InputEvent::Kind::kQuit) {
                quit();
                return kNoMoreKeys;
            }
            if (e.kind == platform::InputEvent::Kind::kClose) {
                // The preview ends; the request is answered back in the loop.
                requestClose();
                return kNoMoreKeys;
            }
            if (e.kind != platform::InputEvent::Kind::kScanByte) continue;
            uint8_t b = e.byte;
            // These prefix bytes carry no key of their own; they only mark the next code byte.
            if (b == 0xE0 || b == 0xE1) {
                extended = true;
                continue;
            }
            bool wasExtended = extended;
            extended = false;
            // Bit 7 marks a release. It is skipped, but it still clears the prefix flag above, so
            // a prefixed release cannot mark the following press.
            if (b & 0x80) continue;
            if (wasExtended) return kExtendedKey | b;
            switch (b) {
            case 0x01:
                return 27;
            case 0x1C:
                return 13;
            // These four codes come unprefixed from the keypad. As digits they match the '8', '4',
            // '6' and '2' tests in preview, just as the prefixed arrow keys do.
            case 0x48: // the keypad, with Num Lock on
                return '8';
            case 0x4B:
                return '4';
            case 0x4D:
                return '6';
            case 0x50:
                return '2';
            default:
                break;
            }
            // A code with no character in the layout (a zero entry) comes back as an extended key.
            if (layout[b]) return layout[b];
            return kExtendedKey | b;
        }
        // Stops only when the device reports that no input can arrive; otherwise the loop polls
        // again.
        if (!device_->waitForInput(100)) return kNoMoreKeys;
    }
}

void Screen::preview(const DrawArea& picture, const Palette& palette) {
    // Only a screen that was running before the preview is resumed afterwards.
    bool wasSuspended = suspended_;
    suspend();
    // When the mode cannot be set, the screen goes back as it was and nothing is shown.
    if (!device_->setMode(kPreviewWidth, kPreviewHeight, false)) {
        if (!wasSuspended) resume();
        return;
    }
    // Straight to the DAC: six bits per component.
    int count = std::min(palette.count(), 256);
    for (int i = 0; i < count; ++i) {
        Color c = palette.colorAt(i);
        // Takes the top six bits of the 16-bit component and shifts them to the top of a byte; for
        // example, 0xFFFF gives 63, stored as 252.
        auto dac = [](uint16_t v) { return static_cast<uint8_t>(((v >> 10) & 63) << 2); };
        device_->setPaletteEntry(i, dac(c.red()), dac(c.green()), dac(c.blue()), true);
    }

    // Each frame is built off screen with index 0 as the border, then copied whole (64000 bytes)
    // to the frame buffer.
    std::vector<uint8_t> back(kPreviewWidth * kPreviewHeight);
    int x0 = 0, y0 = 0;
    const uint8_t* pixels = picture.pixels();
    int pw = picture.Width(), ph = picture.Height(), stride = picture.stride();
    for (;;) {
        std::fill(back.begin(), back.end(), 0);
        // (x0, y0) is where the picture's top left lands on the screen. For example, with x0 = -16
        // and a width of 400, columns 0..319 are filled from picture column 16 on.
        int left = std::max(0, x0), right = std::min(kPreviewWidth, x0 + pw);
        int top = std::max(0, y0), bottom = std::min(kPreviewHeight, y0 + ph);
        // A picture with no pixels, or one panned fully off the screen, leaves a black frame. An
        // empty vertical range simply skips the loop.
        if (pixels && left < right) {
            for (int y = top; y < bottom; ++y)
                std::memcpy(back.data() + y * kPreviewWidth + left,
                            pixels + static_cast<ptrdiff_t>(y - y0) * stride + (left - x0),
                            static_cast<size_t>(right - left));
        }
        std::memcpy(device_->frameBufferAddress(), back.data(), back.size());
        device_->markAllChanged();
        device_->present();

        int key = readPreviewKey();
        if (key == kNoMoreKeys || key == 'q' || key == 27 || key == ' ' || key == 13) break;
        // Each key moves the picture 16 pixels the other way, so the view pans towards the key's
        // direction. The offsets have no bound; a picture panned away shows black.
        if (key == '4' || key == (kExtendedKey | 75))
            x0 += 16;
        else if (key == '6' || key == (kExtendedKey | 77))
            x0 -= 16;
        else if (key == '8' || key == (kExtendedKey | 72))
            y0 += 16;
        else if (key == '2' || key == (kExtendedKey | 80))
            y0 -= 16;
    }
    // Text mode comes back before resume, which happens only when this call did the suspending.
    device_->restoreText();
    if (!wasSuspended) resume();
}
