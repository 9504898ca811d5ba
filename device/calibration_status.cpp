#include "device/calibration_status.h"

namespace oberin {
namespace {

std::optional<CalibrationStatus> statusOf(const CalibrationStepReport& r) {
    return CalibrationStatus{r.step, r.progress};
}
std::optional<CalibrationStatus> statusOf(const CalibrationSpectrumReadyReport& r) {
    return CalibrationStatus{r.kStatus, r.channel};
}
std::optional<CalibrationStatus> statusOf(const CalibrationEqReadyReport& r) {
    return CalibrationStatus{r.kStatus, r.channel};
}
std::optional<CalibrationStatus> statusOf(const CalibrationDataReport& r) {
    return CalibrationStatus{r.kStatus, r.progress};
}
std::optional<CalibrationStatus> statusOf(const CalibrationDoneReport& r) {
    return CalibrationStatus{r.kStatus, r.progress};
}
std::optional<CalibrationStatus> statusOf(const CalibrationExitReport& r) {
    return CalibrationStatus{r.kStatus, r.progress};
}
std::optional<CalibrationStatus> statusOf(const CalibrationFailedReport& r) {
    return CalibrationStatus{r.kStatus, r.failure};
}
std::optional<CalibrationStatus> statusOf(const auto&) {
    return std::nullopt;
}

}  // namespace

std::optional<CalibrationStatus> calibrationStatusOf(const UnitRecord& record) {
    return std::visit([](const auto& r) { return statusOf(r); }, record);
}

}  // namespace oberin
