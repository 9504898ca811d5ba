#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "device/calibration_status.h"
#include "device/records.h"
#include "model/speaker_protection.h"
#include "response/calibration_results.h"
#include "transfer/auto_cal_thread.h"

namespace oberin {

class Clock;
class DspDevice;
struct SceneProfile;

// What a report or an action changed in what the calibration window shows. Texts are keyed
// texts ("${...}") the window resolves; an empty one leaves its line as it is.
struct CalibrationChange {
    enum class Button {
        Stays,
        Stop,   // a run has started: the start button stops it
        Start,  // the run is over: the start button starts another
    };
    std::string tips;
    // A message the user confirms before anything else; nothing else changed.
    std::string warning;
    std::optional<int> progress;
    Button button = Button::Stays;
    bool correctionsChanged = false;
    bool measuredChanged = false;
    // The output whose distance to the microphone has just arrived, -1 for none.
    int distanceChannel = -1;
    // The result was applied on the unit: the unit's settings have changed.
    bool applied = false;
};

// How an attempt to close the calibration window ends.
enum class CalibrationClose {
    StillRunning,    // the unit is measuring and must be stopped first
    Kept,            // the user went back to the window, the result still waiting
    Unchanged,       // nothing was applied: the unit's settings are as before
    MayHaveChanged,  // a result was applied or handled: the unit is read back
};

// The answer to the question a waiting result asks when the window closes.
enum class ResultChoice { Apply, Discard, Keep };

// One calibration window's runs as the unit sees them, without the window: what the installer
// chose (outputs, corrections, target curve), the run's step, what has arrived, the results,
// and whether a finished result was applied or discarded. It starts and stops the poller and
// sends the unit the run's controls; each report the unit sends the window is handed to one of
// its take() methods, and each says what the window now shows. Used on the GUI thread; the
// poller shares only the run state with it.
class CalibrationRun {
public:
    // The tip shown for a result button or the export with nothing to act on.
    static constexpr const char* kStartFirst = "${irc_start_tips}";

    // `hooks` are the poller's, called on its thread. The outputs of `live` say which channels
    // can be measured.
    CalibrationRun(DspDevice& device, Clock& clock, const SceneProfile& live,
                   AutoCalThread::Hooks hooks);
    CalibrationRun(const CalibrationRun&) = delete;
    CalibrationRun& operator=(const CalibrationRun&) = delete;

    // --- The installer's choices ---
    // Turns one of the corrections (a kIrcModule bit) on or off for the next run.
    void setModule(std::uint8_t bit, bool on);
    // Whether the curves of `channel`, and all corrections or all measurements, are drawn.
    void showChannel(int channel, bool on);
    void showCorrections(bool on) { showCorrections_ = on; }
    void showMeasured(bool on) { showMeasured_ = on; }
    // An empty output and a subwoofer cannot be measured; a subwoofer gets a tip saying so.
    bool measurable(int channel) const;
    bool subwoofer(int channel) const;
    // The outputs of the setting the window opened with that a sweep could damage.
    const std::vector<UnprotectedOutput>& unprotected() const { return unprotected_; }

    // --- Actions ---
    // Whether to start although outputs are not protected (asked only when some are not).
    using RiskAcceptance = std::function<bool(std::span<const UnprotectedOutput>)>;
    // The start button: starts a run of the chosen corrections on `channels` (a bit per output)
    // towards target curve `eqMode` (0 none), or stops the run going. The run's sweeps reach
    // every output, so a start with outputs unprotected needs `accept`'s yes.
    CalibrationChange startOrStop(std::uint16_t channels, int eqMode, const RiskAcceptance& accept);
    // Applies or discards a finished result on the unit.
    CalibrationChange apply();
    CalibrationChange discard();
    // Closing the window: a waiting result asks `ask` what to do with it; an unfinished one is
    // discarded on the unit.
    CalibrationClose close(const std::function<ResultChoice()>& ask);

    // --- The unit's reports and the poller's end ---
    CalibrationChange take(const CalibrationStatus& report);
    CalibrationChange take(const IrcDistanceReport& report);
    CalibrationChange take(const IrcEqReport& report);
    CalibrationChange take(const IrcSpectrumReport& report);
    CalibrationChange take(IrcRunEnd end);

    // --- What the window shows ---
    std::uint16_t channels() const { return channels_; }
    std::uint8_t modules() const { return modules_; }
    int eqMode() const { return eqMode_; }
    bool running() const { return state_.running; }
    bool resultReady() const { return resultReady_; }
    bool resultHandled() const { return resultHandled_; }
    const CalibrationResults& results() const { return results_; }
    // The outputs of the last run that was started; nothing to export before one.
    std::uint16_t runChannels() const { return runChannels_; }
    bool canExport() const { return runChannels_ != 0 && !state_.running; }
    float distance(int channel) const;
    using ChannelMask = std::array<std::uint8_t, CalibrationResults::kChannels>;
    ChannelMask correctionsShown() const { return showCorrections_ ? shown_ : ChannelMask{}; }
    ChannelMask measuredShown() const { return showMeasured_ ? shown_ : ChannelMask{}; }

private:
    // Whether a report still counts: none does once the user stopped the run.
    bool counts(int code);
    void sendControl(std::uint8_t control, std::uint8_t eqMode = 0);
    CalibrationChange ended(bool succeeded, std::string tips);
    // Shows the text of the run's step that `status` belongs to, never going back a step.
    void showStep(int status, CalibrationChange& change);
    bool resultWaiting() const;

    DspDevice& device_;
    std::array<int, CalibrationResults::kChannels> outputTypes_{};
    std::vector<UnprotectedOutput> unprotected_;
    std::uint16_t channels_ = 0;
    std::uint8_t modules_;
    int eqMode_ = 0;
    bool resultReady_ = false;
    bool resultHandled_ = false;
    // The run's step whose text is shown, -1 before the first.
    int shownStep_ = -1;
    std::uint16_t runChannels_ = 0;
    ChannelMask shown_{};
    bool showCorrections_ = true;
    bool showMeasured_ = true;
    std::array<float, CalibrationResults::kChannels> distances_{};
    CalibrationResults results_;

    IrcRunState state_;
    // Goes first: a run still going is stopped and waited for before the state it shares goes.
    AutoCalThread thread_;
};

}  // namespace oberin
