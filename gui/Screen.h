#pragma once

#include "base/TyList.h"
#include "gui/ScreenRec.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class DrawArea;
class Font;
class InputScript;
class Palette;
class Window;

namespace platform {
class VideoDevice;
}

// The one full-screen 8-bit display of a run, with its windows and the event
// loop. The constructor opens the display, or throws FatalError when it
// cannot (no mouse, no such mode, an unreadable input script); the destructor
// closes it.
class Screen {
public:
    Screen(Font* font, int width, int height, int argc, char** argv);
    ~Screen();
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

    ScreenRec* screenRec() { return &rec_; }
    const ScreenRec* screenRec() const { return &rec_; }
    int width() const;
    int height() const;
    platform::VideoDevice& device() const { return *device_; }
    // 1 when the frame buffer is addressed linearly (not with "/banked").
    int linear() const;

    // The event loop: steps until the quit flag is set. With an input script
    // the script's commands run between steps.
    void run();
    // One step: poll, let every window handle one message, then serve a
    // redraw or refresh request.
    void step();
    void poll();
    void quit() { quit_ = 1; }
    // The desktop's close button: with a close handler it is called at the
    // end of the current step (so it may show a requester); without one the
    // loop ends as for quit().
    void requestClose();
    void setCloseHandler(void (*handler)()) { closeHandler_ = handler; }
    bool quitRequested() const { return quit_ != 0; }
    // Clears the quit flag (for running the loop again).
    void clearQuit() { quit_ = 0; }

    // The windows in the order in which they were opened.
    TyComparableList<Window*>& windows() { return windows_; }
    void addWindow(Window* window);
    void removeWindow(Window* window);
    void blockAllBut(Window* window);
    void unblockAllBut(Window* window);
    void redrawAll();
    void refreshAll();
    void requestRedraw() { redrawRequest_ = 1; }
    void requestRefresh() { refreshRequest_ = 1; }
    bool redrawRequested() const { return redrawRequest_ != 0; }
    bool refreshRequested() const { return refreshRequest_ != 0; }

    // Palette entry from 8-bit components; kept in the shadow for resume.
    void setPaletteEntry(int index, int red, int green, int blue);
    // The shadow's entry: three bytes red, green, blue.
    const uint8_t* paletteEntry(int index) const;
    void setPen(int pen, int index);
    int pen(int pen) const;

    // Hides the display (for a shell); resume shows it again as it was, or throws
    // FatalError when the mode cannot be set again.
    void suspend();
    void resume();
    bool suspended() const { return suspended_; }
    // Shows the picture alone in a 320 x 200 view until q, Escape, space or
    // Enter; the arrow keys and 4, 6, 8, 2 scroll it by 16 pixels.
    void preview(const DrawArea& picture, const Palette& palette);

    // The tick timer: 19 ticks a second while the display is open.
    uint32_t ticks() const;
    // The tick timer's time in nanoseconds.
    int64_t clockNanoseconds() const;
    // Called at the end of every step with the tick timer's time; answers how many
    // nanoseconds may pass before it must be called again (an idle loop waits no longer),
    // or -1 when it has no such need. Empty: none.
    using Pulse = std::function<int64_t(int64_t nowNs)>;
    void setPulse(Pulse pulse) { pulse_ = std::move(pulse); }
    bool tickPassed();

    // A task that takes the loop's steps while it runs (the playback of an animation): each
    // step asks it first, and when it answers true it had the step and no window has it.
    // Such a step counts as idle: the loop then waits for input, the next tick or the
    // window system's wakeAt. None (empty) gives the steps back to the windows.
    void setStepTask(std::function<bool()> task) { stepTask_ = std::move(task); }

    // Replaces the input script (none stops scripting).
    void setScript(std::unique_ptr<InputScript> script);
    bool scripted() const { return script_ != nullptr; }

private:
    bool openDisplay(int argc, char** argv);
    bool isBiosMode() const;
    bool setBiosMode();
    bool setVesaMode(int width, int height, int bits);
    void closeDisplay();
    void installInput();
    void removeInput();
    int readPreviewKey();
    // The message of a display that cannot open (with the device's reason).
    std::string cannotOpenText() const;
    // Undoes the constructor's work and throws FatalError with message.
    [[noreturn]] void fail(const std::string& message);

    int quit_ = 0;
    void (*closeHandler_)() = nullptr;
    bool closePending_ = false;
    ScreenRec rec_;
    TyComparableList<Window*> windows_;
    int redrawRequest_ = 0;
    int refreshRequest_ = 0;

    std::unique_ptr<platform::VideoDevice> device_;
    std::unique_ptr<InputScript> script_;
    int scriptSteps_ = 0;
    bool idle_ = false;
    bool suspended_ = false;
    Pulse pulse_;
    int64_t pulseWait_ = -1; // the pulse's last answer
    std::function<bool()> stepTask_;
};
