#include "model/value_rules.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <climits>
#include <cmath>

#include "model/audio_constants.h"
#include "model/scene_profile.h"

namespace oberin {
namespace {

// The leading integer of a text as the usual C conversion reads it: blanks, a sign, digits.
int32_t leadingInteger(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    int64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = std::min<int64_t>(value * 10 + (text[i] - '0'), int64_t{INT_MAX} + 1);
    }
    value = negative ? -value : value;
    return static_cast<int32_t>(std::clamp<int64_t>(value, INT_MIN, INT_MAX));
}

const double kLogMin = std::log10(static_cast<double>(kMinFrequency));
const double kLogSpan = std::log10(static_cast<double>(kMaxFrequency)) - kLogMin;
constexpr int kLogSteps = 200;

int32_t frequencyAtStep(int step) {
    return static_cast<int32_t>(std::lround(std::pow(10.0, kLogMin + kLogSpan * step / kLogSteps)));
}

}  // namespace

int32_t parseIntegerText(std::string_view text) {
    return leadingInteger(text);
}

double parseRealText(std::string_view text) {
    // from_chars rather than strtod: the reading must not depend on the process locale (a GUI
    // sets it from the environment, and a decimal comma would cut "1.5" to 1).
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) {
        ++i;
    }
    if (i < text.size() && text[i] == '+') {
        ++i;
        if (i < text.size() && text[i] == '-') {
            return 0.0;
        }
    }
    double value = 0.0;
    const auto [end, ec] = std::from_chars(text.data() + i, text.data() + text.size(), value,
                                           std::chars_format::general);
    (void)end;
    return ec == std::errc() && std::isfinite(value) ? value : 0.0;
}

bool isValidFrequency(int64_t hz) {
    return hz >= kMinFrequency && hz <= kMaxFrequency;
}

int32_t parseFrequencyText(std::string_view text) {
    const size_t k = text.find_first_of("kK");
    if (k == std::string_view::npos || k == 0) {
        return leadingInteger(text);
    }
    const int64_t thousands = leadingInteger(text.substr(0, k));
    const int64_t hundreds = k + 1 < text.size() ? leadingInteger(text.substr(k + 1, 1)) : 0;
    return static_cast<int32_t>(
        std::clamp<int64_t>(thousands * 1000 + hundreds * 100, INT_MIN, INT_MAX));
}

float limitQ(float q) {
    return std::clamp(q, kMinQ, kMaxQ);
}

bool isValidQ(float q) {
    return q >= kMinQ && q <= kMaxQ;
}

int32_t logFrequencyStep(int32_t hz, bool up) {
    const int32_t f = std::clamp(hz, kMinFrequency, kMaxFrequency);
    const int p =
        static_cast<int>((std::log10(static_cast<double>(f)) - kLogMin) * kLogSteps / kLogSpan);
    const auto stepBy = [&](int n) {
        return frequencyAtStep(up ? std::min(p + n, kLogSteps) : std::max(p - n, 0));
    };
    const int32_t next = stepBy(1);
    return next == f ? stepBy(2) : next;
}

int32_t limitInputThreshold(int64_t db) {
    return static_cast<int32_t>(std::clamp<int64_t>(db, kInputThresholdOff, kInputThresholdMax));
}

bool isEqFlat(std::span<const EqBand> bands) {
    double sum = 0.0;
    for (const EqBand& b : bands) {
        sum += std::fabs(b.gain);
    }
    return sum < 0.01;
}

}  // namespace oberin
