/*
 * Cycles the screen's palette from the painter's stored palette and ranges, which it only reads.
 * start() records the start time and writes the composed palette to every entry. pulse(), called
 * repeatedly, recomposes it for the elapsed time and writes only the entries that changed. stop()
 * writes the stored palette back to every entry; shown_ holds the palette last composed and
 * written_ what the screen last received.
 */
#include "app/ColorCycling.h"

#include "base/painter/Painter.h"
#include "gui/Screen.h"
#include "palette/ColorCycling.h"
#include "palette/RangeSet.h"

#include <algorithm>
#include <iterator>

ColorCycling::ColorCycling(Screen* screen) : screen_(screen) {}

void ColorCycling::start() {
    // Does nothing when already running or when the screen, painter or palette is missing.
    if (running_ || !screen_ || !painter || !painter->palette()) return;
    running_ = true;
    start_ = screen_->clockNanoseconds();
    cycling::movingEntries(painter->ranges(), moving_);
    show();
    if (movingChanged_) movingChanged_();
}

void ColorCycling::stop() {
    if (!running_) return;
    running_ = false;
    std::fill(std::begin(moving_), std::end(moving_), false);
    // The stored palette again, every entry.
    if (painter && painter->palette()) {
        shown_ = *painter->palette();
        write(true);
    }
    if (movingChanged_) movingChanged_();
}

void ColorCycling::toggle() {
    if (running_)
        stop();
    else
        start();
}

int64_t ColorCycling::pulse(int64_t nowNs) {
    if (!running_ || !painter || !painter->palette()) return -1;
    const RangeSet& ranges = painter->ranges();
    bool moving[256];
    cycling::movingEntries(ranges, moving);
    // The moving set is recomputed on every pulse because the ranges can change while cycling
    // runs; the listener is called only when the set differs.
    if (!std::equal(std::begin(moving), std::end(moving), std::begin(moving_))) {
        std::copy(std::begin(moving), std::end(moving), std::begin(moving_));
        // Entries that stopped moving show their stored colour again; the pens may move.
        if (movingChanged_) movingChanged_();
    }
    cycling::compose(*painter->palette(), ranges, nowNs - start_, shown_);
    write(false);
    // The wait before the next step is measured from the same elapsed time that was used to
    // compose.
    return cycling::untilNextStep(ranges, nowNs - start_);
}

void ColorCycling::show() {
    if (!running_ || !painter || !painter->palette() || !screen_) return;
    cycling::compose(*painter->palette(), painter->ranges(), screen_->clockNanoseconds() - start_,
                     shown_);
    write(true);
}

bool ColorCycling::movingEntries(bool moving[256]) const {
    std::copy(std::begin(moving_), std::end(moving_), moving);
    return running_ && std::find(std::begin(moving_), std::end(moving_), true) != std::end(moving_);
}

void ColorCycling::write(bool all) {
    if (!screen_) return;
    for (int i = 0; i < 256; ++i) {
        const Color c = shown_.colorAt(i);
        // A partial write skips entries equal to what the screen already has.
        if (!all && c == written_.colorAt(i)) continue;
        // Keeps the top eight bits of each component, so 0xABCD becomes 0xAB.
        screen_->setPaletteEntry(i, c.red() >> 8, c.green() >> 8, c.blue() >> 8);
    }
    written_ = shown_;
}
