#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// One input event from the desktop (or from a test): pointer position in
// frame-buffer pixels (not clamped) with the relative motion that led there,
// a button change, one keyboard byte as a PC keyboard controller would deliver
// it (set-1 scan codes, E0h/E1h prefixes), a request to end the program at once
// (a termination signal), or the window's close button.
struct InputEvent {
    enum class Kind : uint8_t { kPointer, kButton, kScanByte, kQuit, kClose };
    Kind kind = Kind::kPointer;
    int x = 0, y = 0;   // Pointer and Button: position
    int dx = 0, dy = 0; // Pointer: motion
    int button = 0;     // Button: 0 left, 1 right
    bool down = false;  // Button
    uint8_t byte = 0;   // ScanByte
};

// A video mode the device offers.
struct VideoMode {
    int number; // VBE mode number
    int width, height, bits;
};

// The display seam: an 8-bit frame buffer of a chosen size with a 256-entry
// palette, shown somewhere, plus the pointer, buttons and keys of wherever it
// is shown. The frame buffer is linear; a banked mode puts an emulated 64 KB
// window in front of it. Writers report changed rows; present() shows them,
// converting only those rows through the palette.
class VideoDevice {
public:
    static constexpr int kBankSize = 65536;

    // The device the environment asks for: TESSIL_VIDEO=headless gives the
    // headless device, anything else the SDL device.
    static std::unique_ptr<VideoDevice> create();

    VideoDevice();
    virtual ~VideoDevice();
    VideoDevice(const VideoDevice&) = delete;
    VideoDevice& operator=(const VideoDevice&) = delete;

    virtual const char* name() const = 0;
    virtual bool hasMouse() const { return true; }
    // Modes that setMode() accepts besides 320x200, in list order.
    static const std::vector<VideoMode>& modes();

    // Sets a width x height x 8 mode and shows it; banked puts the bank window
    // in front of the frame buffer. On failure error() says why. The frame
    // buffer keeps its pixels when the size does not change.
    bool setMode(int width, int height, bool banked);
    // Hides the display until the next setMode(); input stops meanwhile.
    void restoreText();
    bool isOpen() const { return open_; }
    const std::string& error() const { return error_; }

    int width() const { return width_; }
    int height() const { return height_; }
    int bytesPerLine() const { return width_; }
    bool linear() const { return !banked_; }
    int granularity() const { return kBankSize; }
    // Where pixels are written: the linear frame buffer, or the bank window.
    uint8_t* frameBufferAddress() { return banked_ ? window_.data() : frame_.data(); }
    // The whole linear frame buffer (the bank window flushed into it first).
    const uint8_t* frameBuffer();
    void selectBank(int bank);
    int currentBank() const { return bank_; }

    // One palette entry in 8 bits per component. With vga6 only the top six
    // bits count, as on a VGA DAC.
    void setPaletteEntry(int index, uint8_t red, uint8_t green, uint8_t blue, bool vga6 = false);
    // The palette as shown: 256 entries of red, green, blue.
    const uint8_t* palette() const { return palette_; }

    // Rows y0 .. y1-1 changed (clipped to the frame).
    void markRowsChanged(int y0, int y1) {
        if (y0 < dirtyTop_) dirtyTop_ = y0 < 0 ? 0 : y0;
        if (y1 > dirtyBottom_) dirtyBottom_ = y1 > height_ ? height_ : y1;
    }
    void markAllChanged() { markRowsChanged(0, height_); }
    // Puts the changed rows on the display.
    void present();

    // Collects what the desktop delivered into the event queue (presenting
    // first, so that what the user reacts to is on the display).
    void pump();
    // Takes the oldest queued event.
    bool nextEvent(InputEvent& event);
    bool hasEvents() const { return !events_.empty(); }
    // Puts an event back at the front of the queue.
    void unget(const InputEvent& event) { events_.push_front(event); }
    // Waits up to timeoutMs for desktop input. False when nothing can ever come
    // (the headless device, or a closed display).
    virtual bool waitForInput(int timeoutMs) = 0;

    // Input from tests and scripts, queued as if the desktop had sent it.
    void injectPointer(int x, int y);
    void injectButton(int button, bool down);
    void injectScanByte(uint8_t byte);
    void injectQuit();
    void injectClose();

    // The desktop's keyboard layout (384 bytes: plain, shifted, AltGr code
    // page 850 characters by scan code), or null to use the program's own.
    virtual const uint8_t* keyboardLayout() const { return nullptr; }

    // Writes the frame buffer through the palette as a PNG file.
    bool writePng(const std::string& path);

protected:
    // Opens or re-sizes the output for the current size. False with error_ set.
    virtual bool openOutput() = 0;
    virtual void closeOutput() = 0;
    // Gives a row buffer of the output for rows y0..y1-1 (pitch in pixels);
    // presentRows converts into it, then finishPresent() shows it.
    virtual uint32_t* beginPresent(int y0, int y1, int& pitch) = 0;
    virtual void finishPresent() = 0;
    // Moves desktop input into the queue.
    virtual void collectInput() {}

    void queue(const InputEvent& event) { events_.push_back(event); }

    std::string error_;
    // Last pointer position delivered (in frame pixels, not clamped).
    int pointerX_ = 0, pointerY_ = 0;

private:
    void flushWindow();
    void rebuildLookup();

    bool open_ = false;
    bool banked_ = false;
    int width_ = 0, height_ = 0;
    std::vector<uint8_t> frame_;  // padded to a whole number of banks
    std::vector<uint8_t> window_; // the bank window in banked modes
    int bank_ = 0;
    uint8_t palette_[768] = {};
    uint32_t lookup_[256] = {};
    bool lookupValid_ = false;
    int dirtyTop_ = 0, dirtyBottom_ = 0;
    std::deque<InputEvent> events_;
};

} // namespace platform
