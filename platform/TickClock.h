#pragma once

#include <cstdint>
#include <functional>

namespace platform {

// The program's tick timer: 19 ticks a second from a monotonic clock. It counts
// only between install() and remove(), so time with the display suspended adds
// no ticks.
class TickClock {
public:
    static constexpr int kTicksPerSecond = 19;
    using Now = std::function<int64_t()>; // nanoseconds

    // A clock on the system's monotonic time, or on now for tests.
    explicit TickClock(Now now = {});

    void install();
    void remove();
    bool installed() const { return installed_; }
    // Ticks counted so far.
    uint32_t ticks() const;
    // Nanoseconds counted so far (the time the ticks are made of).
    int64_t nanoseconds() const { return elapsed(); }
    // Nanoseconds until the next tick (for waiting); 0 when not installed.
    int64_t untilNextTick() const;
    // Moves the clock on by ns. From the first call on, the clock moves only by this call:
    // scripted sessions make time pass by command, the same on every machine.
    void advance(int64_t ns);
    bool manual() const { return manual_; }

private:
    int64_t elapsed() const;

    Now now_;
    bool installed_ = false;
    int64_t start_ = 0;       // when installed
    int64_t accumulated_ = 0; // time counted in earlier installations
    bool manual_ = false;
    int64_t manualTime_ = 0; // the time while manual
};

} // namespace platform
