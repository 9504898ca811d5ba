#pragma once

#include <filesystem>
#include <span>
#include <string_view>
#include <vector>

#include "formats/parsed.h"

namespace oberin {

// A measured response: strictly rising frequencies, the level at each, and the phase at each
// when the file had a phase column (empty otherwise). At least two points; all finite.
struct Measurement {
    std::vector<double> frequencyHz;
    std::vector<double> db;
    std::vector<double> phaseDeg;
    bool operator==(const Measurement&) const = default;
};

// Measurement text exports and FRD files: "*" comment lines before the data, then rows of
// frequency, level and optional phase separated by a comma, spaces or tabs; every row has the
// same number of columns.
Parsed<Measurement> parseMeasurementText(std::string_view text);
Parsed<Measurement> readMeasurementFile(const std::filesystem::path& path);

// The measurement's level at each of `frequencies`: linear in log frequency, the end values held
// outside the measured range.
std::vector<double> measurementDbAt(const Measurement& measurement,
                                    std::span<const double> frequencies);

// The phase likewise, unwrapped before interpolating and wrapped to -180..180 after; zeros when
// the measurement has no phase.
std::vector<double> measurementPhaseAt(const Measurement& measurement,
                                       std::span<const double> frequencies);

}  // namespace oberin
