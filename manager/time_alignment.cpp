#include "manager/time_alignment.h"

#include <algorithm>
#include <cmath>

#include "model/audio_constants.h"

namespace oberin {
namespace {

constexpr double kCmPerInch = 2.54;
constexpr double kMostCm = 10000.0;  // 100 m: a car, or a large room
constexpr double kColdest = -40.0;
constexpr double kHottest = 85.0;
constexpr double kStepsPerMs = 1000.0;  // the unit keeps thousandths of a millisecond

}  // namespace

double speedOfSound(double celsius) {
    return 331.3 * std::sqrt(1.0 + celsius / 273.15);
}

AlignmentPlan proposeDelays(const SceneProfile& live, const AlignmentInput& input) {
    AlignmentPlan plan;
    if (!std::isfinite(input.celsius) || input.celsius < kColdest || input.celsius > kHottest) {
        plan.error = "${align_bad_temperature}";
        return plan;
    }
    const double cmPerUnit = input.unit == DistanceUnit::Inches ? kCmPerInch : 1.0;
    double farthest = 0.0;
    bool any = false;
    for (const auto& d : input.distance) {
        if (!d) {
            continue;
        }
        const double cm = *d * cmPerUnit;
        if (!std::isfinite(cm) || cm < 0.0 || cm > kMostCm) {
            plan.error = "${align_bad_distance}";
            return plan;
        }
        farthest = any ? std::max(farthest, cm) : cm;
        any = true;
    }
    const double cmPerMs = speedOfSound(input.celsius) * 100.0 / 1000.0;
    for (int c = 0; c < kOutputChannels; ++c) {
        const auto& d = input.distance[static_cast<std::size_t>(c)];
        if (!d) {
            continue;
        }
        DelayProposal row;
        row.channel = c;
        row.currentMs = live.channels[static_cast<std::size_t>(c)].delay;
        row.exactMs = (farthest - *d * cmPerUnit) / cmPerMs;
        const double steps = std::round(row.exactMs * kStepsPerMs);
        row.proposedMs = static_cast<float>(steps / kStepsPerMs);
        if (row.proposedMs > kMaxDelayMs) {
            row.refused = true;
            row.reason = "${align_beyond_limit}";
        }
        plan.rows.push_back(row);
    }
    return plan;
}

void applyDelays(SceneProfile& tune, const AlignmentPlan& plan) {
    if (!plan.error.empty()) {
        return;
    }
    for (const DelayProposal& row : plan.rows) {
        if (!row.refused) {
            tune.channels[static_cast<std::size_t>(row.channel)].delay = row.proposedMs;
        }
    }
}

}  // namespace oberin
