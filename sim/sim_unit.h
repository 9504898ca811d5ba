#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "device/clock.h"
#include "sim/sim_answer_faults.h"
#include "sim/sim_frame.h"
#include "sim/sim_state.h"

namespace oberin::sim {

// USB timing: the link carries one report per frame period in each direction, so a write
// takes one period and its answer is ready one period after the write. 0 in unit tests.
struct SimTiming {
    std::chrono::microseconds framePeriod{1000};
    std::chrono::milliseconds lateAnswerDelay{11000};
};

// The simulated unit: the USB side (reports in and out, with timing and faults) around a
// state and a table of handlers (sim_handlers.h). Thread-safe.
class SimUnit {
public:
    explicit SimUnit(Clock& clock = systemClock(), SimTiming timing = {});

    // --- Configuration and faults (any thread) ---
    void setIdentity(const SimIdentity& identity);
    SimIdentity identity() const;
    // How calibration runs behave (step length, a failure to report).
    void setCalibrationOptions(const SimCalibrationOptions& options);
    // How the upgrade mode behaves and which of its faults to show.
    void setUpgradeOptions(const SimUpgradeOptions& options);
    // Changes the unit's state directly, as a test or a simulation control would.
    void updateState(const std::function<void(SimState&)>& change);
    // Spoils the unit's next answer (one fault per answer, in the order injected).
    void injectAnswerFault(AnswerFault fault);
    // Spoils the answer to the k-th frame the unit receives from now (1 = the next); for
    // Unplugged, the unit is pulled out as that frame arrives: that write and every later
    // write and read fail as they do on an unplugged device. Faults planned for the same
    // frame replace each other.
    void injectFaultAt(int k, AnswerFault fault);
    // injectFaultAt(n, Unplugged); 0 cancels a planned unplug.
    void unplugAtFrame(int n);
    void unplug();
    // Plugs the unit back in; reports still in flight and faults still planned are dropped.
    void plug();
    // On the bus: plugged in and not away re-enumerating.
    bool present() const;
    // Sends a report the application did not ask for (ready one frame period from now).
    void sendUnsolicited(const SimFrame& report);

    // --- USB side (SimTransport) ---
    // A handle that stands for whichever connection is current.
    static constexpr std::uint64_t kAnyHandle = 0;
    // hid_open: a handle to the unit as it is on the bus now, or nullopt when it is not there.
    // A handle goes stale when the unit leaves the bus (re-enumerating after entering its
    // upgrade mode or restarting): every write and read through it fails from then on.
    std::optional<std::uint64_t> attach();
    // hid_close: the reports that had not been read through the handle are gone with it.
    void detach(std::uint64_t handle);
    // hid_write: the bytes written, or -1 when unplugged or through a stale handle.
    int receiveOutputReport(std::span<const std::uint8_t> report,
                            std::uint64_t handle = kAnyHandle);
    // hid_read_timeout: bytes read, 0 on time-out, -1 when unplugged or through a stale handle.
    int readInputReport(std::span<std::uint8_t> buffer, int timeoutMs,
                        std::uint64_t handle = kAnyHandle);
    std::string lastError() const;

    // --- Observation (tests, benchmarks) ---
    struct ReceivedFrame {
        SimFrame frame;
        Clock::time_point at;
    };
    // The unit remembers only its latest frames, so a long session stays within bounds.
    static constexpr std::size_t kReceivedHistory = 4096;
    // The latest frames received (at most kReceivedHistory), oldest first.
    std::vector<ReceivedFrame> receivedFrames() const;
    // Frames received so far, all of them; readable without the lock, for spinning benchmarks.
    std::uint64_t frameCount() const { return frameCount_.load(std::memory_order_acquire); }
    SimState state() const;

private:
    struct PendingReport {
        InputReport bytes;
        Clock::time_point readyAt;
    };
    // Queues the answer with `fault` applied (mutex_ held).
    void queueAnswer(const SimFrame& answer, Clock::time_point readyAt,
                     std::optional<AnswerFault> fault);
    // The next fault injected for any answer, if one waits (mutex_ held).
    std::optional<AnswerFault> nextFault();
    // The fault planned for the frame numbered `frame`, taken from the plan (mutex_ held).
    std::optional<AnswerFault> plannedFault(std::uint64_t frame);
    // Pulls the unit out: what it had not sent yet is lost (mutex_ held).
    void pullOut();
    // Carries out a leave or a return that is due (mutex_ held).
    void updateBus(Clock::time_point now);
    // Whether the handle reaches the unit (mutex_ held, after updateBus).
    bool reachable(std::uint64_t handle) const;
    // Acts on what the last frame's handler asked of the bus (mutex_ held).
    void applyBusRequests(Clock::time_point now);

    Clock& clock_;
    mutable std::mutex mutex_;
    SimTiming timing_;
    SimState state_;
    std::deque<AnswerFault> faults_;
    std::deque<PendingReport> pending_;   // ordered by readyAt
    std::deque<ReceivedFrame> received_;  // at most kReceivedHistory
    // Faults planned by injectFaultAt, keyed by the number the frame they hit will have.
    std::vector<std::pair<std::uint64_t, AnswerFault>> planned_;
    bool present_ = true;
    // Re-enumeration: the bus generation counts the unit's leaves; a handle of an older one is
    // stale.
    std::uint64_t generation_ = 1;
    // The answers that had reached the host when the unit left: still readable through the
    // handle of that generation, as a host keeps what it has buffered.
    std::deque<PendingReport> delivered_;
    std::uint64_t deliveredGeneration_ = 0;
    bool away_ = false;
    std::optional<Clock::time_point> leaveAt_;
    std::optional<Clock::time_point> backAt_;  // nullopt while away: never back
    std::string lastError_;
    std::atomic<std::uint64_t> frameCount_{0};
};

}  // namespace oberin::sim
