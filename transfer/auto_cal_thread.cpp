#include "transfer/auto_cal_thread.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include "common/debug_log.h"
#include "device/calibration_codes.h"
#include "device/clock.h"
#include "device/dimensions.h"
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

std::uint16_t bitOf(int channel) {
    return static_cast<std::uint16_t>(1u << channel);
}

// A part of the result is asked for once, when the unit says it is ready: a request for it that
// went unanswered or was refused is made once more at once, or the result would lack that part.
// False when the unit is gone.
template <typename Request>
bool fetched(Request request) {
    DspResult r = request();
    if (r == DspResult::NoAnswer || r == DspResult::UnitRefused) {
        OLOG("AutoCalThread: a result request went unanswered, asking again\n");
        r = request();
    }
    return !unitGone(r);
}

// One channel's measured spectrum, part by part; false when the unit is gone.
bool fetchSpectrum(UnitCommands unit, std::uint8_t channel) {
    constexpr int kPart = AutoCalThread::kSpectrumPart;
    for (int first = 0; first < kSpectrumPoints; first += kPart) {
        const int last = std::min(first + kPart - 1, kSpectrumPoints - 1);
        if (!fetched([&] {
                return unit.IRC_Get_Spectrum(channel, static_cast<std::uint8_t>(first),
                                             static_cast<std::uint8_t>(last));
            })) {
            return false;
        }
    }
    return true;
}

// One channel's proposed correction, in its two parts; false when the unit is gone.
bool fetchCorrection(UnitCommands unit, std::uint8_t channel) {
    return fetched([&] { return unit.IRC_Get_EQ(channel, 0, kFirstEqPartEnd); }) &&
           fetched([&] { return unit.IRC_Get_EQ(channel, kFirstEqPartEnd + 1, kSecondEqPartEnd); });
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
    // The channels whose spectrum and correction were asked for.
    std::uint16_t spectra = 0;
    std::uint16_t corrections = 0;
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
        const int status = state_.status;
        const int channel = state_.reportCh;
        if (!followStatus()) {
            end = IrcRunEnd::UnitLost;
            break;
        }
        if (status == irc_status::kSpectrumReady || status == irc_status::kEqReady) {
            (status == irc_status::kSpectrumReady ? spectra : corrections) |= bitOf(channel);
        }
        clock_.sleepFor(halfCycle);
    }
    // The unit says each channel's parts are ready once, in answer to a status request: a
    // channel whose notice was lost with its answer is asked for now, so the result is whole.
    for (int c = 0;
         end == IrcRunEnd::Reported && state_.status == irc_status::kDone && c < kOutputChannels;
         ++c) {
        const auto ch = static_cast<std::uint8_t>(c);
        const bool inRun = (channels & bitOf(c)) != 0;
        if ((inRun && (spectra & bitOf(c)) == 0 && !fetchSpectrum(UnitCommands(device_), ch)) ||
            (inRun && (corrections & bitOf(c)) == 0 &&
             !fetchCorrection(UnitCommands(device_), ch))) {
            end = IrcRunEnd::UnitLost;
        }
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
        return fetchSpectrum(UnitCommands(device_), channel);
    }
    if (status == irc_status::kEqReady) {
        return fetchCorrection(UnitCommands(device_), channel);
    }
    if (status == irc_status::kDataUpdate && state_.dataPending.exchange(false)) {
        // The unit's data is complete; nothing more to ask for.
    } else if (hooks_.progress) {
        hooks_.progress(state_.progress);
    }
    return true;
}

}  // namespace oberin
