#include "transfer/calibration_run.h"

#include <utility>

#include "common/debug_log.h"
#include "device/calibration_codes.h"
#include "device/dsp_device.h"
#include "device/protocol.h"
#include "device/unit_commands.h"
#include "model/scene_profile.h"

namespace oberin {

namespace {

// The texts of the run's steps in the order the unit goes through them, each with the statuses
// that report it. The unit measures the response before it computes the correction, and then
// hands over each channel's results (statuses 7-9); a status that would take the text back to an
// earlier step (a late report) leaves it.
struct RunStep {
    std::uint8_t firstStatus;
    std::uint8_t lastStatus;
    const char* text;
};
constexpr std::array<RunStep, 7> kRunSteps = {{
    {irc_status::kSpeakerStatusTest, irc_status::kSpeakerStatusTest, "${detect_speaker}"},
    {irc_status::kLevelTest, irc_status::kLevelTest, "${detect_level}"},
    {irc_status::kDelayTest, irc_status::kDelayTest, "${detect_location}"},
    {irc_status::kTrimTest, irc_status::kTrimTest, "${adjust_ch_volume}"},
    {irc_status::kEqTest, irc_status::kEqTest, "${test_freq_response}"},
    {irc_status::kSpeakerRtaTest, irc_status::kSpeakerRtaTest, "${compensate_eq}"},
    {irc_status::kSpectrumReady, irc_status::kDataUpdate, "${irc_reading_results}"},
}};

// The position of a status among the run's steps, -1 for one that shows no step.
int runStepOf(int status) {
    for (std::size_t i = 0; i < kRunSteps.size(); ++i) {
        if (status >= kRunSteps[i].firstStatus && status <= kRunSteps[i].lastStatus) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// The texts of the failure codes reported with status 11.
constexpr std::array<const char*, 6> kFailureTexts = {
    "${irc_failed_level}", "${irc_failed_mic}",       "${irc_failed_speaker}",
    "${irc_failed_delay}", "${irc_failed_ch_volume}", "${irc_failed_eq}",
};

// Outputs the unit cannot measure: an empty output, and the subwoofers (types 22-24).
constexpr int kEmptySpeaker = 0;
constexpr int kFirstSubwoofer = 22;

bool inChannels(int channel) {
    return channel >= 0 && channel < CalibrationResults::kChannels;
}

}  // namespace

CalibrationRun::CalibrationRun(DspDevice& device, Clock& clock, const SceneProfile& live,
                               AutoCalThread::Hooks hooks)
    : device_(device),
      unprotected_(unprotectedOutputs(live)),
      modules_(kIrcModuleEq | kIrcModuleDelay | kIrcModulePhase),
      thread_(device, clock, state_, std::move(hooks)) {
    for (int c = 0; c < CalibrationResults::kChannels; ++c) {
        outputTypes_[static_cast<size_t>(c)] = live.outputs[c];
        shown_[static_cast<size_t>(c)] = measurable(c) ? 1 : 0;
    }
}

bool CalibrationRun::measurable(int channel) const {
    if (!inChannels(channel)) {
        return false;
    }
    const int type = outputTypes_[static_cast<size_t>(channel)];
    return type != kEmptySpeaker && type < kFirstSubwoofer;
}

bool CalibrationRun::subwoofer(int channel) const {
    return inChannels(channel) && outputTypes_[static_cast<size_t>(channel)] >= kFirstSubwoofer;
}

void CalibrationRun::setModule(std::uint8_t bit, bool on) {
    modules_ = static_cast<std::uint8_t>(on ? (modules_ | bit) : (modules_ & ~bit));
    OLOG("mIrcModel %02x\n", modules_);
    if (bit == kIrcModulePhase) {
        OLOG("mOptionIrcDelay %d\n", on ? 1 : 0);
    }
}

void CalibrationRun::showChannel(int channel, bool on) {
    if (inChannels(channel)) {
        shown_[static_cast<size_t>(channel)] = on ? 1 : 0;
    }
}

float CalibrationRun::distance(int channel) const {
    return inChannels(channel) ? distances_[static_cast<size_t>(channel)] : 0.0f;
}

void CalibrationRun::sendControl(std::uint8_t control, std::uint8_t eqMode) {
    UnitCommands(device_).IRC_Ctrl(control, 0, eqMode, Delivery::Synchronous);
}

CalibrationChange CalibrationRun::startOrStop(std::uint16_t channels, int eqMode,
                                              const RiskAcceptance& accept) {
    CalibrationChange change;
    if (modules_ == 0) {
        change.warning = "${irc_option_warning_tips}";
        return change;
    }
    if (!state_.running && !unprotected_.empty() && !(accept && accept(unprotected_))) {
        OLOG("IRC not started: %zu outputs unprotected\n", unprotected_.size());
        return change;
    }
    eqMode_ = eqMode;
    channels_ = channels;
    OLOG("mIrcCh = 0x%x\n", channels_);
    if (state_.running) {
        sendControl(irc_control::kStop);
        state_.stop = true;
        thread_.join();
        change = ended(false, "${irc_stoped}");
    } else {
        change.button = CalibrationChange::Button::Stop;
        change.tips = "${start_irc_tips}";
        shownStep_ = -1;
        resultReady_ = false;
        runChannels_ = channels_;
        thread_.start(modules_, channels_, static_cast<std::uint8_t>(eqMode_));
    }
    resultHandled_ = false;
    return change;
}

bool CalibrationRun::resultWaiting() const {
    return !state_.running && resultReady_ && !resultHandled_;
}

CalibrationChange CalibrationRun::apply() {
    CalibrationChange change;
    if (resultWaiting()) {
        sendControl(irc_control::kApply, static_cast<std::uint8_t>(eqMode_));
        resultHandled_ = true;
        change.applied = true;
    } else {
        change.tips = kStartFirst;
    }
    return change;
}

CalibrationChange CalibrationRun::discard() {
    CalibrationChange change;
    if (resultWaiting()) {
        sendControl(irc_control::kCancel);
        resultHandled_ = true;
        change.tips = "${irc_canceled}";
    } else {
        change.tips = kStartFirst;
    }
    return change;
}

CalibrationClose CalibrationRun::close(const std::function<ResultChoice()>& ask) {
    if (state_.running) {
        return CalibrationClose::StillRunning;
    }
    thread_.join();
    if (resultHandled_) {
        return CalibrationClose::MayHaveChanged;
    }
    const ResultChoice choice = resultReady_ && ask ? ask() : ResultChoice::Discard;
    switch (choice) {
        case ResultChoice::Apply:
            sendControl(irc_control::kApply, static_cast<std::uint8_t>(eqMode_));
            resultHandled_ = true;
            return CalibrationClose::MayHaveChanged;
        case ResultChoice::Discard:
            sendControl(irc_control::kCancel);
            resultHandled_ = resultReady_;
            return CalibrationClose::Unchanged;
        case ResultChoice::Keep:
            break;
    }
    return CalibrationClose::Kept;
}

CalibrationChange CalibrationRun::ended(bool succeeded, std::string tips) {
    CalibrationChange change;
    change.button = CalibrationChange::Button::Start;
    change.tips = std::move(tips);
    resultReady_ = succeeded;
    return change;
}

bool CalibrationRun::counts(int code) {
    // Every report is the run's latest word for the poller: after the data it asked for has
    // come, it does not ask for it again until the unit says so again.
    state_.status = code;
    return !state_.stop;
}

void CalibrationRun::showStep(int status, CalibrationChange& change) {
    const int step = runStepOf(status);
    if (step < 0 || step < shownStep_) {
        return;
    }
    shownStep_ = step;
    change.tips = kRunSteps[static_cast<size_t>(step)].text;
}

CalibrationChange CalibrationRun::take(const CalibrationStatus& report) {
    CalibrationChange change;
    if (!counts(report.status)) {
        return change;
    }
    const int v = report.value;
    switch (report.status) {
        case irc_status::kStart:
        case irc_status::kSpeakerStatusTest:
        case irc_status::kLevelTest:
        case irc_status::kDelayTest:
        case irc_status::kTrimTest:
        case irc_status::kEqTest:
        case irc_status::kSpeakerRtaTest:
            showStep(report.status, change);
            state_.progress = v;
            break;
        case irc_status::kSpectrumReady:
        case irc_status::kEqReady:
            showStep(report.status, change);
            state_.reportCh = v;
            break;
        case irc_status::kDataUpdate:
            showStep(report.status, change);
            state_.dataPending = true;
            break;
        case irc_status::kDone:
        case irc_status::kExit:
            change = ended(true, "${irc_completed}");
            state_.progress = v;
            change.progress = v;
            break;
        case irc_status::kFailed:
            change = ended(false, {});
            if (v >= 0 && v < static_cast<int>(kFailureTexts.size())) {
                change.tips = kFailureTexts[static_cast<size_t>(v)];
            }
            break;
        default:
            break;
    }
    return change;
}

CalibrationChange CalibrationRun::take(const IrcDistanceReport& report) {
    CalibrationChange change;
    if (counts(dsp_item::kIrcDistance) && inChannels(report.channel)) {
        distances_[static_cast<size_t>(report.channel)] = report.distance;
        change.distanceChannel = report.channel;
    }
    return change;
}

CalibrationChange CalibrationRun::take(const IrcEqReport& r) {
    CalibrationChange change;
    if (counts(dsp_item::kIrcEq)) {
        OLOG("message DSP_IRC_EQ\n");
        OLOG("ch(%d), band(%d), freq=%d, Q=%1.2f, Gain=%.2f\n", r.channel, r.band, r.frequency,
             double(r.q), double(r.gain));
        change.correctionsChanged = results_.storeBand(r.channel, r.band, r.frequency, r.q, r.gain);
    }
    return change;
}

CalibrationChange CalibrationRun::take(const IrcSpectrumReport& r) {
    CalibrationChange change;
    if (counts(dsp_item::kIrcSpectrum)) {
        change.measuredChanged = results_.storePoint(r.channel, r.band, r.frequency, r.gain);
    }
    return change;
}

CalibrationChange CalibrationRun::take(IrcRunEnd end) {
    // A unit that went away mid-run can report nothing more: the run ends here, with the window
    // closable and nothing to apply.
    if (end != IrcRunEnd::UnitLost || state_.stop) {
        return {};
    }
    thread_.join();
    return ended(false, "${irc_unit_lost}");
}

}  // namespace oberin
