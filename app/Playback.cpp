/*
 * Plays the current buffer's frames by installing a step task on the screen. start records the
 * mode, rate, frame count, first frame and clock time, then shows frame 0 of the play. Each step
 * reads input, stops on a key, a click or a change in the frame count, picks a frame from the
 * elapsed time and sets the next wake-up. After a click stops it, the task stays in place until
 * both buttons are up, so that click reaches no window. stop hands the current frame back to the
 * view.
 */
#include "app/Playback.h"

#include "app/Application.h"
#include "app/PictureView.h"
#include "base/painter/Painter.h"
#include "base/store/Buffer.h"
#include "base/store/BufferSet.h"
#include "gui/Screen.h"
#include "gui/WindowSystem.h"

#include <algorithm>

namespace {
// Nanoseconds per second, the clock's unit.
constexpr int64_t kSecond = 1000000000;

// Null when no painter exists yet.
const Buffer* currentBuffer() {
    return painter ? painter->bufferSet().currentBuffer() : nullptr;
}
} // namespace

Playback::Playback(Screen* screen, PictureView* view) : screen_(screen), view_(view) {}

// The step task is cleared only when the screen is still the GUI screen, and only while a play or
// a swallowed click holds it.
Playback::~Playback() {
    // At the program's end the screen may be closed before the windows go.
    if (screen_ && screen_ == guiScreen && (playing_ || swallowing_)) screen_->setStepTask({});
    windowSystem().setWakeAt(-1);
}

int Playback::frameAfter(PlaybackMode mode, int start, int count, int64_t n) {
    if (count < 1) return -1;
    switch (mode) {
    case PlaybackMode::kLoopForward:
        return int((start + n) % count);
    case PlaybackMode::kLoopBackward:
        // C++ `%` keeps the sign of a negative left side, so count is added before the second `%`:
        // start 1, n 3, count 4 gives (-2 + 4) % 4 = 2.
        return int(((start - n) % count + count) % count);
    case PlaybackMode::kPingPong: {
        if (count == 1) return 0;
        // The period goes out and back without repeating the ends. For count 4 the period is 6,
        // and n = 0..5 from start 0 gives 0, 1, 2, 3, 2, 1.
        const int64_t period = 2 * int64_t(count) - 2;
        const int64_t p = (start + n) % period;
        return int(p < count ? p : period - p);
    }
    case PlaybackMode::kOnceForward:
        return n < count ? int(n) : -1;
    case PlaybackMode::kOnceBackward:
        return n < count ? int(count - 1 - n) : -1;
    }
    return -1;
}

void Playback::start(PlaybackMode mode, int framesPerSecond) {
    const Buffer* buffer = currentBuffer();
    // Without a painter, a screen, a view or a second frame, nothing starts and no state changes.
    if (!screen_ || !view_ || !buffer || buffer->frameCount() < 2) return;
    mode_ = mode;
    rate_ = std::clamp(framesPerSecond, kMinRate, kMaxRate);
    count_ = buffer->frameCount();
    start_ = buffer->currentFrameIndex();
    startTime_ = windowSystem().clock().nanoseconds();
    playing_ = true;
    swallowing_ = false;
    // The keys that started it (and any typed ahead) are spent.
    windowSystem().keys().flush();
    screen_->setStepTask([this] { return step(); });
    // Resetting shown_ makes show() display the first frame even when it equals the index a
    // previous play ended on.
    shown_ = -1;
    show(frameAfter(mode_, start_, count_, 0));
}

void Playback::stop() {
    if (!playing_) return;
    playing_ = false;
    shown_ = -1;
    windowSystem().setWakeAt(-1);
    if (view_) view_->showPicture(nullptr);
    // While a click is swallowed, the task stays for step() to remove once the button is up.
    if (!swallowing_ && screen_) screen_->setStepTask({});
}

void Playback::show(int index) {
    const Buffer* buffer = currentBuffer();
    if (!buffer || index < 0 || index >= buffer->frameCount()) return;
    // Skipping the frame already on show spares a redraw on steps that fall within one frame time.
    if (index == shown_) return;
    const DrawArea* picture = buffer->framePicture(index);
    if (!picture) return;
    shown_ = index;
    view_->showPicture(picture);
}

bool Playback::step() {
    WindowSystem& ws = windowSystem();
    ws.pumpInput();
    if (swallowing_) {
        // The click that stopped the playback ends here: no window hears of it.
        if (!ws.mouse().left && !ws.mouse().right) {
            swallowing_ = false;
            if (!playing_) screen_->setStepTask({});
        }
        return true;
    }
    // A false return leaves the step to the event loop's usual handling.
    if (!playing_) return false;
    const Buffer* buffer = currentBuffer();
    if (ws.keys().available() || ws.mouse().left || ws.mouse().right || !buffer ||
        buffer->frameCount() != count_) {
        ws.keys().flush();
        swallowing_ = ws.mouse().left || ws.mouse().right;
        stop();
        return true;
    }
    // Clamped at zero so a clock that reads earlier than startTime_ still gives frame time 0.
    const int64_t elapsed = std::max<int64_t>(ws.clock().nanoseconds() - startTime_, 0);
    const int64_t n = elapsed * rate_ / kSecond;
    const int index = frameAfter(mode_, start_, count_, n);
    if (index < 0) {
        stop();
        return true;
    }
    show(index);
    // Wake for the next frame: the start of frame time n + 1.
    ws.setWakeAt(startTime_ + ((n + 1) * kSecond + rate_ - 1) / rate_);
    return true;
}
