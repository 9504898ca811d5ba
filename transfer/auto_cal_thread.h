#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <thread>

namespace oberin {

class Clock;
class DspDevice;

// The state of a calibration run shared between the calibration window (GUI thread) and its
// poller. The window writes what the unit reported (status, progress, channel, data pending)
// and the stop request; the poller reads them, says whether it runs and clears the data pending
// flag once it has seen it.
struct IrcRunState {
    std::atomic<int> status{0};
    std::atomic<int> progress{0};
    std::atomic<int> reportCh{0};
    std::atomic<bool> running{false};
    std::atomic<bool> stop{false};
    std::atomic<bool> dataPending{false};
};

// How a poller's run ended.
enum class IrcRunEnd {
    Reported,  // the unit reported done, failed or exit (10, 11, 12)
    Stopped,   // the user stopped it
    UnitLost,  // the unit went away: a command could not reach it
};

// AutoCalThread: starts a calibration on the unit and polls it once per cycle (a status request,
// half a second, the requests the last status asks for, half a second) until the unit ends the
// run or the user stops it. The unit's answers reach the window as calibration reports; the
// poller itself never touches a control: it hands the progress over through `progress` and its
// end through `ended`, both called on its own thread.
class AutoCalThread {
public:
    struct Hooks {
        std::function<void(int progress)> progress;
        std::function<void(IrcRunEnd)> ended;
    };

    AutoCalThread(DspDevice& device, Clock& clock, IrcRunState& state, Hooks hooks);
    ~AutoCalThread();
    AutoCalThread(const AutoCalThread&) = delete;
    AutoCalThread& operator=(const AutoCalThread&) = delete;

    // Starts a run of the corrections in `module` on the channels of `channels` towards target
    // `eqMode`. A run still going is waited for first.
    void start(std::uint8_t module, std::uint16_t channels, std::uint8_t eqMode);
    void join();
    bool joinable() const { return thread_.joinable(); }

    // Half of a poll cycle.
    static constexpr int kHalfCycleMs = 500;
    // The spectrum is asked for in parts of nine points, the correction in two parts.
    static constexpr int kSpectrumPart = 9;

private:
    void run(std::uint8_t module, std::uint16_t channels, std::uint8_t eqMode);
    // The requests of the status the window last stored; false when the unit is gone.
    bool followStatus();

    DspDevice& device_;
    Clock& clock_;
    IrcRunState& state_;
    Hooks hooks_;
    std::thread thread_;
};

}  // namespace oberin
