#pragma once

#include "palette/Palette.h"

#include <cstdint>
#include <functional>

class Screen;

// Colour cycling on the screen: while it runs, the screen's palette entries of the current
// buffer's cycling ranges rotate at each range's rate, timed by the screen's tick timer. The
// buffer's palette, its pixels and its ranges are only read; stopping shows the stored palette
// again exactly.
class ColorCycling {
public:
    explicit ColorCycling(Screen* screen);

    bool running() const { return running_; }
    void start();
    void stop();
    void toggle();

    // Called after every event-loop step: shows the palette of the moment when it changed.
    // Answers the nanoseconds until the next change, -1 when none is due.
    int64_t pulse(int64_t nowNs);
    // Shows the palette of the moment on every entry (after the stored palette was written to
    // the screen); nothing when stopped.
    void show();
    // While running, moving[i] := whether cycling moves palette entry i; true when any does.
    // False (and all false) when stopped.
    bool movingEntries(bool moving[256]) const;
    // Called when the set of moving entries changes while running (the GUI pens follow it).
    void setMovingListener(std::function<void()> listener) { movingChanged_ = std::move(listener); }

private:
    // Writes the entries of shown_ that differ from what was written, or all of them.
    void write(bool all);

    Screen* screen_;
    bool running_ = false;
    int64_t start_ = 0;
    Palette shown_{256};
    Palette written_{256};
    bool moving_[256] = {};
    std::function<void()> movingChanged_;
};
