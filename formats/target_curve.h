#pragma once

#include <filesystem>
#include <span>
#include <string_view>
#include <vector>

#include "formats/parsed.h"

namespace oberin {

// A target (house) curve: at least two points of strictly rising frequency and level.
struct TargetCurve {
    std::vector<double> frequencyHz;
    std::vector<double> db;
    bool operator==(const TargetCurve&) const = default;
};

// Rows of frequency and level separated by a comma, spaces or tabs; lines that do not start
// with a number (comments, column titles) are skipped.
Parsed<TargetCurve> parseTargetCurveText(std::string_view text);
Parsed<TargetCurve> readTargetCurveFile(const std::filesystem::path& path);

// The curve at each of `frequencies`: linear in log frequency between points, flat beyond the
// first and last.
std::vector<double> targetDbAt(const TargetCurve& curve, std::span<const double> frequencies);

}  // namespace oberin
