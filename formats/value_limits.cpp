#include "formats/value_limits.h"

#include <array>
#include <cstdio>

namespace oberin {
namespace {

struct Limit {
    Quantity quantity;
    double low;
    double high;
    bool lowExcluded;  // Q and slopes must be above 0, not at it
    const char* lowText;
    const char* highText;
    const char* unit;
};

// Wide enough for every real file, narrow enough that the arithmetic downstream stays finite.
constexpr std::array kLimits{
    Limit{Quantity::FilterFrequency, 1.0, 100000.0, false, "1", "100000", " Hz"},
    Limit{Quantity::Gain, -60.0, 60.0, false, "-60", "60", " dB"},
    Limit{Quantity::Q, 0.0, 100.0, true, "0", "100", ""},
    Limit{Quantity::Coefficient, -1e6, 1e6, false, "-1000000", "1000000", ""},
    Limit{Quantity::MeasuredFrequency, 0.0, 1e6, true, "0", "1000000", " Hz"},
    Limit{Quantity::Level, -500.0, 500.0, false, "-500", "500", " dB"},
    Limit{Quantity::Phase, -1e6, 1e6, false, "-1000000", "1000000", " degrees"},
    Limit{Quantity::ShelfSlope, 0.0, 24.0, true, "0", "24", " dB/octave"},
    Limit{Quantity::DelayMs, 0.0, 10000.0, false, "0", "10000", " ms"},
    Limit{Quantity::DelaySamples, 0.0, 1e7, false, "0", "10000000", " samples"},
};

}  // namespace

std::string rangeProblem(std::string_view name, Quantity quantity, double value) {
    for (const Limit& limit : kLimits) {
        if (limit.quantity != quantity) {
            continue;
        }
        const bool aboveLow = limit.lowExcluded ? value > limit.low : value >= limit.low;
        if (aboveLow && value <= limit.high) {
            return {};
        }
        char what[160];
        if (limit.lowExcluded && !aboveLow) {
            std::snprintf(what, sizeof what, "%.*s must be greater than %s%s",
                          static_cast<int>(name.size()), name.data(), limit.lowText, limit.unit);
        } else {
            std::snprintf(what, sizeof what, "%.*s must be within %s..%s%s",
                          static_cast<int>(name.size()), name.data(), limit.lowText, limit.highText,
                          limit.unit);
        }
        return what;
    }
    return {};
}

}  // namespace oberin
