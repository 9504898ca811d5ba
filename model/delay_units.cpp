#include "model/delay_units.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "model/unit_steps.h"

namespace oberin {
namespace {

int maxOf(DelayUnit unit) {
    return kDelayUnitMax[static_cast<std::size_t>(unit)];
}

}  // namespace

DelayUnit delayUnitOfIndex(int index) {
    return index >= 0 && index < kDelayUnitCount ? static_cast<DelayUnit>(index)
                                                 : DelayUnit::Milliseconds;
}

float delayFromTyped(double typed, DelayUnit unit) {
    if (unit == DelayUnit::Milliseconds) {
        return delayOnUnitStep(typed);
    }
    // Held at the unit's end before anything else, so a reading past the range stays finite.
    const auto max = static_cast<double>(maxOf(unit));
    const double tenths = std::round(std::clamp(typed, 0.0, max) * 10.0);
    return delayOnUnitStep(tenths / 10.0 * double{kMaxDelayMs} / max);
}

std::string delayText(int microseconds, DelayUnit unit) {
    const double ms = microseconds / static_cast<double>(kDelayStepsPerMs);
    char text[32];
    if (unit == DelayUnit::Milliseconds) {
        std::snprintf(text, sizeof text, "%.3f", ms);
    } else {
        std::snprintf(text, sizeof text, "%.1f", ms * maxOf(unit) / double{kMaxDelayMs});
    }
    return text;
}

}  // namespace oberin
