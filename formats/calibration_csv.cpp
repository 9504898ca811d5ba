#include "formats/calibration_csv.h"

#include <algorithm>
#include <cstdio>
#include <span>

#include "response/eq_plot_geometry.h"

namespace oberin {
namespace {

void appendRow(std::string& out, int channel, const char* kind, double hz, double db) {
    char line[96];
    const int n = std::snprintf(line, sizeof line, "%d,%s,%.2f,%.2f\n", channel + 1, kind, hz, db);
    out.append(line, static_cast<size_t>(std::max(0, n)));
}

// The rows of one channel's curve: `points` entries from `offset`, those on the graph's axis.
void appendCurve(std::string& out, int channel, const char* kind, std::span<const double> freq,
                 std::span<const double> db, std::size_t offset, int points) {
    for (std::size_t k = offset; k < offset + static_cast<std::size_t>(points); ++k) {
        if (freq[k] >= kAxisMinHz && freq[k] <= kAxisMaxHz) {
            appendRow(out, channel, kind, freq[k], db[k]);
        }
    }
}

}  // namespace

std::string calibrationCsv(const CalibrationResults& results, std::uint16_t channelMask) {
    std::string out = "channel,kind,frequency_hz,level_db\n";
    for (int c = 0; c < CalibrationResults::kChannels; ++c) {
        if ((channelMask >> c & 1) == 0) {
            continue;
        }
        const auto channel = static_cast<std::size_t>(c);
        appendCurve(out, c, "measured", results.measuredFreq(), results.measuredDb(),
                    channel * static_cast<std::size_t>(kMeasuredPoints), kMeasuredPoints);
        appendCurve(out, c, "correction", results.correctionFreq(), results.correctionDb(),
                    channel * static_cast<std::size_t>(kResponsePoints), kResponsePoints);
    }
    return out;
}

}  // namespace oberin
