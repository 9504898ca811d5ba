/*
 * Backs the Clock seam with the steady clock and real thread sleeps, through one function-local
 * instance shared by the whole process.
 */
#include "device/clock.h"

#include <thread>

namespace oberin {
namespace {

class SystemClock final : public Clock {
public:
    time_point now() const override { return std::chrono::steady_clock::now(); }
    void sleepFor(duration d) override { std::this_thread::sleep_for(d); }
};

}  // namespace

Clock& systemClock() {
    static SystemClock clock;
    return clock;
}

}  // namespace oberin
