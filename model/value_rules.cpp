#include "model/value_rules.h"

#include <algorithm>
#include <cctype>
#include <cfloat>
#include <charconv>
#include <climits>
#include <cmath>
#include <string>

#include "model/audio_constants.h"
#include "model/scene_profile.h"
#include "model/value_limits.h"

namespace oberin {
namespace {

size_t skipBlanks(std::string_view text, size_t i = 0) {
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) {
        ++i;
    }
    return i;
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// The leading integer of a text as the usual C conversion reads it: blanks, a sign, digits.
std::optional<int32_t> leadingInteger(std::string_view text) {
    size_t i = skipBlanks(text);
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    if (i >= text.size() || !isDigit(text[i])) {
        return std::nullopt;
    }
    int64_t value = 0;
    for (; i < text.size() && isDigit(text[i]); ++i) {
        value = std::min<int64_t>(value * 10 + (text[i] - '0'), int64_t{INT_MAX} + 1);
    }
    value = negative ? -value : value;
    return static_cast<int32_t>(std::clamp<int64_t>(value, INT_MIN, INT_MAX));
}

const double kStepLogMin = std::log10(static_cast<double>(kMinFrequency));
const double kStepLogSpan = std::log10(static_cast<double>(kMaxFrequency)) - kStepLogMin;
constexpr int kLogSteps = 200;

int32_t frequencyAtStep(int step) {
    return static_cast<int32_t>(
        std::lround(std::pow(10.0, kStepLogMin + kStepLogSpan * step / kLogSteps)));
}

}  // namespace

std::optional<int32_t> readIntegerText(std::string_view text) {
    // Read as a real and cut toward zero, as the C conversion cuts "12.7" to 12, so that "1e9"
    // is the large number a user meant and is limited at the top, not read as 1.
    const std::optional<double> real = readRealText(text);
    if (!real) {
        return std::nullopt;
    }
    return static_cast<int32_t>(std::clamp(std::trunc(*real), double{INT_MIN}, double{INT_MAX}));
}

std::optional<double> readRealText(std::string_view text) {
    // The number is copied out with a decimal point and read by from_chars rather than strtod:
    // the reading must not depend on the process locale (a GUI sets it from the environment).
    size_t i = skipBlanks(text);
    std::string number;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        if (text[i] == '-') {
            number += '-';
        }
        ++i;
    }
    bool digits = false;
    for (; i < text.size() && isDigit(text[i]); ++i) {
        number += text[i];
        digits = true;
    }
    if (i < text.size() && (text[i] == '.' || text[i] == ',')) {
        number += '.';
        for (++i; i < text.size() && isDigit(text[i]); ++i) {
            number += text[i];
            digits = true;
        }
    }
    if (!digits) {
        return std::nullopt;
    }
    // An exponent counts only with digits after it ("2e" is 2).
    bool negativeExponent = false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        size_t e = i + 1;
        const bool sign = e < text.size() && (text[e] == '+' || text[e] == '-');
        negativeExponent = sign && text[e] == '-';
        e += sign ? 1 : 0;
        if (e < text.size() && isDigit(text[e])) {
            number += text.substr(i, e - i);
            for (; e < text.size() && isDigit(text[e]); ++e) {
                number += text[e];
            }
        }
    }
    double value = 0.0;
    const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
    (void)end;
    if (ec == std::errc::result_out_of_range) {
        const bool negative = number.front() == '-';
        if (negativeExponent) {
            return negative ? -0.0 : 0.0;
        }
        return negative ? -DBL_MAX : DBL_MAX;
    }
    return value;
}

bool isValidFrequency(int64_t hz) {
    return limitOf(Setting::BandFrequency).limit.holds(static_cast<double>(hz));
}

std::optional<int32_t> readFrequencyText(std::string_view text) {
    const size_t k = text.find_first_of("kK");
    if (k == std::string_view::npos || k == 0) {
        return readIntegerText(text);
    }
    const std::optional<int32_t> thousands = leadingInteger(text.substr(0, k));
    if (!thousands) {
        return std::nullopt;
    }
    const int64_t hundreds =
        k + 1 < text.size() ? leadingInteger(text.substr(k + 1, 1)).value_or(0) : 0;
    return static_cast<int32_t>(
        std::clamp<int64_t>(int64_t{*thousands} * 1000 + hundreds * 100, INT_MIN, INT_MAX));
}

float limitQ(float q) {
    return std::clamp(q, kMinQ, kMaxQ);
}

bool isValidQ(float q) {
    return limitOf(Setting::BandQ).limit.holds(static_cast<double>(q));
}

int32_t logFrequencyStep(int32_t hz, bool up) {
    const int32_t f = std::clamp(hz, kMinFrequency, kMaxFrequency);
    const int p = static_cast<int>((std::log10(static_cast<double>(f)) - kStepLogMin) * kLogSteps /
                                   kStepLogSpan);
    const auto stepBy = [&](int n) {
        return frequencyAtStep(up ? std::min(p + n, kLogSteps) : std::max(p - n, 0));
    };
    const int32_t next = stepBy(1);
    return next == f ? stepBy(2) : next;
}

int32_t limitInputThreshold(int64_t db) {
    return static_cast<int32_t>(nearestLegal(Setting::InputThreshold, static_cast<double>(db)));
}

bool isEqFlat(std::span<const EqBand> bands) {
    double sum = 0.0;
    for (const EqBand& b : bands) {
        sum += std::fabs(b.gain);
    }
    return sum < 0.01;
}

}  // namespace oberin
