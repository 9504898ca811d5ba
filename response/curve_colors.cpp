#include "response/curve_colors.h"

#include <cctype>

namespace oberin {

namespace {

uint32_t parseHex(std::string_view text) {
    uint32_t value = 0;
    for (char c : text) {
        if (!std::isxdigit(static_cast<unsigned char>(c))) {
            break;
        }
        const int digit = std::isdigit(static_cast<unsigned char>(c))
                              ? c - '0'
                              : std::tolower(static_cast<unsigned char>(c)) - 'a' + 10;
        value = (value << 4) | static_cast<uint32_t>(digit);
    }
    return value;
}

}  // namespace

uint32_t parseArgb(std::string_view text) {
    if (!text.empty() && text.front() == '#') {
        text.remove_prefix(1);
    }
    return parseHex(text);
}

std::vector<uint32_t> parseCurveColors(std::string_view text) {
    std::vector<uint32_t> colors;
    if (!text.empty() && text.front() == '#') {
        text.remove_prefix(1);
    }
    if (text.empty()) {
        return colors;
    }
    while (colors.size() < kMaxCurveColors) {
        const size_t cut = text.find(" #");
        colors.push_back(parseHex(text.substr(0, cut)));
        if (cut == std::string_view::npos) {
            break;
        }
        text.remove_prefix(cut + 2);
    }
    return colors;
}

uint32_t curveColorOf(const std::vector<uint32_t>& colors, int channel) {
    return channel >= 0 && static_cast<size_t>(channel) < colors.size() ? colors[channel]
                                                                        : kDefaultCurveColor;
}

}  // namespace oberin
