#pragma once

#include <cstdint>
#include <vector>

namespace oberin::testing_support {

// The fields of the frame an output report (report id first) carries.
struct SentFrame {
    std::uint8_t mcmd = 0;
    std::uint8_t subcmd = 0;
    std::uint8_t optype = 0;
    std::vector<std::uint8_t> payload;
    bool operator==(const SentFrame&) const = default;
};

inline SentFrame sentFrame(const std::vector<std::uint8_t>& report) {
    SentFrame f;
    if (report.size() < 8 || report[3] < 3 || report.size() < 7u + report[3] - 3u) {
        return f;
    }
    f.mcmd = report[4];
    f.subcmd = report[5];
    f.optype = report[6];
    f.payload.assign(report.begin() + 7, report.begin() + 7 + (report[3] - 3));
    return f;
}

}  // namespace oberin::testing_support
