#include "formats/number_text.h"

#include <charconv>

namespace oberin {
namespace {

// to_chars, unlike printf, ignores the locale the GUI toolkit sets, so a file written in any
// language setting uses decimal points.
std::string formatted(double value, std::chars_format format, int precision) {
    char text[400];
    const auto result = std::to_chars(text, text + sizeof text, value, format, precision);
    return std::string(text, result.ptr);
}

double readBack(const std::string& text) {
    double value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

}  // namespace

std::string fixedRoundTrip(double value, int minDecimals) {
    // 17 significant digits always suffice, so the loop ends by the time the decimals reach the
    // digits below the value's leading one.
    for (int decimals = minDecimals; decimals < 340; ++decimals) {
        std::string text = formatted(value, std::chars_format::fixed, decimals);
        if (readBack(text) == value) {
            return text;
        }
    }
    return seventeenDigits(value);
}

std::string shortestText(double value) {
    char text[64];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

std::string seventeenDigits(double value) {
    return formatted(value, std::chars_format::general, 17);
}

}  // namespace oberin
