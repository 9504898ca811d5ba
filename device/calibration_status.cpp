#include "device/calibration_status.h"

#include <type_traits>

namespace oberin {
namespace {

// A status record names its code (kStatus, or the step of a measuring step) and carries one
// value: a channel, a progress or a failure.
template <typename Record>
std::optional<CalibrationStatus> statusOf(const Record& r) {
    if constexpr (std::is_same_v<Record, CalibrationStepReport>) {
        return CalibrationStatus{r.step, r.progress};
    } else if constexpr (requires {
                             Record::kStatus;
                             r.channel;
                         }) {
        return CalibrationStatus{Record::kStatus, r.channel};
    } else if constexpr (requires {
                             Record::kStatus;
                             r.progress;
                         }) {
        return CalibrationStatus{Record::kStatus, r.progress};
    } else if constexpr (requires {
                             Record::kStatus;
                             r.failure;
                         }) {
        return CalibrationStatus{Record::kStatus, r.failure};
    } else {
        return std::nullopt;
    }
}

}  // namespace

std::optional<CalibrationStatus> calibrationStatusOf(const UnitRecord& record) {
    return std::visit([](const auto& r) { return statusOf(r); }, record);
}

}  // namespace oberin
