/*
 * Counts monotonic nanoseconds only while installed, adding each finished installed span to
 * accumulated_; the first advance() switches the clock for good to manual time. ticks() and
 * untilNextTick() both derive from elapsed().
 */
#include "platform/TickClock.h"

#include <chrono>

namespace platform {

namespace {
constexpr int64_t kSecond = 1000000000;
}

TickClock::TickClock(Now now) : now_(std::move(now)) {
    if (!now_) {
        now_ = [] {
            return std::chrono::duration_cast<std::chrono::nanoseconds>(
                       std::chrono::steady_clock::now().time_since_epoch())
                .count();
        };
    }
}

void TickClock::install() {
    if (installed_) return;
    start_ = now_();
    installed_ = true;
}

void TickClock::remove() {
    if (!installed_) return;
    accumulated_ += now_() - start_;
    installed_ = false;
}

void TickClock::advance(int64_t ns) {
    if (!manual_) {
        // Manual time starts from the time counted so far, so ticks never go backwards at the
        // switch.
        manualTime_ = elapsed();
        manual_ = true;
    }
    manualTime_ += ns;
}

int64_t TickClock::elapsed() const {
    if (manual_) return manualTime_;
    return accumulated_ + (installed_ ? now_() - start_ : 0);
}

uint32_t TickClock::ticks() const {
    return static_cast<uint32_t>(elapsed() * kTicksPerSecond / kSecond);
}

int64_t TickClock::untilNextTick() const {
    if (!installed_) return 0;
    int64_t t = elapsed();
    int64_t next = (t * kTicksPerSecond / kSecond + 1) * kSecond;
    // Rounding up gives the first whole nanosecond at which ticks() has moved on: from t = 0 that
    // is ceil(1e9 / 19) = 52631579 ns.
    return (next + kTicksPerSecond - 1) / kTicksPerSecond - t;
}

} // namespace platform
