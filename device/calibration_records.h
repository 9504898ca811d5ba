#pragma once

#include <cstdint>

#include "device/calibration_codes.h"

namespace oberin {

// The status of a calibration run as the unit reports it, one record per kind of status. Each
// names the status code it stands for (kStatus), which the run's poller and the log know.

// The run is at one of its measuring steps (irc_status::kStart to kSpeakerRtaTest).
struct CalibrationStepReport {
    int step = 0;
    int progress = 0;  // percent
    bool operator==(const CalibrationStepReport&) const = default;
};

// The measured response, or the proposed EQ, of a channel is ready to be read.
struct CalibrationSpectrumReadyReport {
    static constexpr std::uint8_t kStatus = irc_status::kSpectrumReady;
    int channel = 0;
    bool operator==(const CalibrationSpectrumReadyReport&) const = default;
};
struct CalibrationEqReadyReport {
    static constexpr std::uint8_t kStatus = irc_status::kEqReady;
    int channel = 0;
    bool operator==(const CalibrationEqReadyReport&) const = default;
};

// New results of the run are ready to be read.
struct CalibrationDataReport {
    static constexpr std::uint8_t kStatus = irc_status::kDataUpdate;
    int progress = 0;
    bool operator==(const CalibrationDataReport&) const = default;
};

// The run ended with a result, or the unit left it.
struct CalibrationDoneReport {
    static constexpr std::uint8_t kStatus = irc_status::kDone;
    int progress = 0;
    bool operator==(const CalibrationDoneReport&) const = default;
};
struct CalibrationExitReport {
    static constexpr std::uint8_t kStatus = irc_status::kExit;
    int progress = 0;
    bool operator==(const CalibrationExitReport&) const = default;
};

// The run failed (failure: one of irc_failure).
struct CalibrationFailedReport {
    static constexpr std::uint8_t kStatus = irc_status::kFailed;
    int failure = 0;
    bool operator==(const CalibrationFailedReport&) const = default;
};

}  // namespace oberin
