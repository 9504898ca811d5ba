#include "model/delay_units.h"

#include <algorithm>
#include <cmath>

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

TypedDelay delayFromTyped(double typed, DelayUnit unit) {
    if (unit == DelayUnit::Milliseconds) {
        const double ms = std::clamp(typed, double{kMinDelayMs}, double{kMaxDelayMs});
        return {ms, static_cast<float>(ms)};
    }
    const int max = maxOf(unit);
    // Cut toward zero first, so 34.6 cm is 34 cm; a reading past the int range is held at the
    // unit's end before it is cut.
    const double held = std::clamp(typed, 0.0, static_cast<double>(max));
    const int whole = static_cast<int>(held);
    return {static_cast<double>(whole),
            static_cast<float>(whole * double{kMaxDelayMs} / static_cast<double>(max))};
}

int delayInUnit(int microseconds, DelayUnit unit) {
    const double ms = microseconds / 1000.0;
    if (unit == DelayUnit::Milliseconds) {
        return static_cast<int>(std::lround(ms));
    }
    return static_cast<int>(std::lround(ms * maxOf(unit) / double{kMaxDelayMs}));
}

int delayMicroseconds(float ms) {
    return static_cast<int>(ms * 1000.0f);
}

}  // namespace oberin
