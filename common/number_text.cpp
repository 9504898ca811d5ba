/*
 * Reads and writes decimal numbers through std::from_chars and std::to_chars, which ignore the
 * locale. leadingReal first skips blanks and a lone plus sign, and fixedText drops the minus sign
 * from any result that prints as zero.
 */
#include "common/number_text.h"

#include <array>
#include <cctype>
#include <charconv>
#include <cmath>

namespace oberin {

double leadingReal(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) {
        ++i;
    }
    // from_chars takes a minus sign but no plus sign.
    if (i < text.size() && text[i] == '+' && (i + 1 >= text.size() || text[i + 1] != '-')) {
        ++i;
    }
    double value = 0.0;
    const auto [end, ec] = std::from_chars(text.data() + i, text.data() + text.size(), value,
                                           std::chars_format::general);
    // No digits, an out-of-range value, and a spelt-out infinity or NaN all give 0.
    if (ec != std::errc() || !std::isfinite(value)) {
        return 0.0;
    }
    return value;
}

std::string fixedText(double value, int decimals) {
    if (!std::isfinite(value)) {
        value = 0.0;
    }
    std::array<char, 64> buffer{};
    auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                   std::chars_format::fixed, decimals);
    if (ec != std::errc()) {
        return "0";
    }
    std::string out(buffer.data(), end);
    // For example, -0.004 with 2 decimals prints "-0.00"; only '-', '0' and '.' remain, so the
    // sign is removed.
    if (out.starts_with('-') && out.find_first_not_of("-0.") == std::string::npos) {
        out.erase(0, 1);
    }
    return out;
}

}  // namespace oberin
