#include "transfer/auto_cal_thread.h"

#include <chrono>
#include <utility>

#include "common/debug_log.h"
#include "device/calibration_codes.h"
#include "device/clock.h"
#include "device/dsp_device.h"
#include "device/unit_commands.h"

namespace oberin {

namespace {

constexpr int kSpectrumPoints = 121;
// The correction's two parts.
constexpr std::uint8_t kFirstEqPartEnd = 5;
constexpr std::uint8_t kSecondEqPartEnd = 10;

bool ended(int status) {
    return status == irc_status::kDone || status == irc_status::kFailed ||
           status == irc_status::kExit;
}

// Only the link itself failing means the unit is gone; a request the unit left unanswered is
// asked again in the next cycle.
bool unitGone(DspResult r) {
    return r == DspResult::NotOpen;
}

}  // namespace

AutoCalThread::AutoCalThread(DspDevice& device, Clock& clock, IrcRunState& state, Hooks hooks)
    : device_(device), clock_(clock), state_(state), hooks_(std::move(hooks)) {}

AutoCalThread::~AutoCalThread() {
    state_.stop = true;
    join();
}

void AutoCalThread::join() {
    if (thread_.joinable()) {
        thread_.join();
    }
}

void AutoCalThread::start(std::uint8_t module, std::uint16_t channels, std::uint8_t eqMode) {
    join();
    // Set before the thread exists, so the window sees the run from the moment it starts it.
    state_.running = true;
    state_.stop = false;
    state_.dataPending = false;
    state_.status = 0;
    thread_ = std::thread([this, module, channels, eqMode] { run(module, channels, eqMode); });
}

void AutoCalThread::run(std::uint8_t module, std::uint16_t channels, std::uint8_t eqMode) {
    OLOG("AutoCalThread begin\n");
    IrcRunEnd end = IrcRunEnd::Reported;
    if (unitGone(UnitCommands(device_).IRC_Sel_Test_Module(module, Delivery::Synchronous)) ||
        unitGone(UnitCommands(device_).IRC_Ctrl(irc_control::kStart, channels, eqMode,
                                                Delivery::Synchronous))) {
        end = IrcRunEnd::UnitLost;
    }
    const auto halfCycle = std::chrono::milliseconds(kHalfCycleMs);
    while (end != IrcRunEnd::UnitLost) {
        if (ended(state_.status)) {
            break;
        }
        if (state_.stop) {
            end = IrcRunEnd::Stopped;
            break;
        }
        if (unitGone(UnitCommands(device_).IRC_Get())) {
            end = IrcRunEnd::UnitLost;
            break;
        }
        clock_.sleepFor(halfCycle);
        if (!followStatus()) {
            end = IrcRunEnd::UnitLost;
            break;
        }
        clock_.sleepFor(halfCycle);
    }
    state_.running = false;
    OLOG("AutoCalThread end, pwm->mIrcStatus=0x%x\n", state_.status.load());
    if (hooks_.ended) {
        hooks_.ended(end);
    }
}

bool AutoCalThread::followStatus() {
    const int status = state_.status;
    const auto channel = static_cast<std::uint8_t>(state_.reportCh.load());
    if (status == irc_status::kSpectrumReady) {
        for (int first = 0; first < kSpectrumPoints; first += kSpectrumPart) {
            const int last = std::min(first + kSpectrumPart - 1, kSpectrumPoints - 1);
            if (unitGone(UnitCommands(device_).IRC_Get_Spectrum(
                    channel, static_cast<std::uint8_t>(first), static_cast<std::uint8_t>(last)))) {
                return false;
            }
        }
    } else if (status == irc_status::kEqReady) {
        if (unitGone(UnitCommands(device_).IRC_Get_EQ(channel, 0, kFirstEqPartEnd)) ||
            unitGone(
                UnitCommands(device_).IRC_Get_EQ(channel, kFirstEqPartEnd + 1, kSecondEqPartEnd))) {
            return false;
        }
    } else if (status == irc_status::kDataUpdate && state_.dataPending.exchange(false)) {
        // The unit's data is complete; nothing more to ask for.
    } else if (hooks_.progress) {
        hooks_.progress(state_.progress);
    }
    return true;
}

}  // namespace oberin
