#pragma once

#include <optional>

#include "device/unit_record.h"

namespace oberin {

// A calibration status record as the unit coded it: the status code (irc_status) and the byte
// that came with it (progress, channel or failure). For the tool's output and the run's tests.
struct CalibrationStatus {
    int status = 0;
    int value = 0;
    bool operator==(const CalibrationStatus&) const = default;
};

// The status a record stands for; nullopt for records that are no calibration status.
std::optional<CalibrationStatus> calibrationStatusOf(const UnitRecord& record);

}  // namespace oberin
