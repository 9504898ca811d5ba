#pragma once

#include <chrono>
#include <cstdint>

namespace oberin {

// Monotonic time and sleeps. The device link and the simulated unit take every fixed wait and
// every time-out through this seam, so tests can run ten-second time-outs in fake time.
class Clock {
public:
    using time_point = std::chrono::steady_clock::time_point;
    using duration = std::chrono::steady_clock::duration;

    virtual ~Clock() = default;
    virtual time_point now() const = 0;
    virtual void sleepFor(duration d) = 0;

    // Milliseconds since the clock's epoch, for the log's tick counts.
    long ticksMs() const {
        return static_cast<long>(
            std::chrono::duration_cast<std::chrono::milliseconds>(now().time_since_epoch())
                .count());
    }
};

// The process's steady clock and real sleeps.
Clock& systemClock();

}  // namespace oberin
