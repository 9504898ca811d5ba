/*
 * Translates between HID reports and frames. parseOutputReport finds the first sync pair in the
 * bytes after the report id and checks LEN and the checksum from there. buildInputReport lays one
 * frame out from the start of a zeroed report, using the same checksum span.
 */
#include "sim/sim_frame.h"

#include <algorithm>

namespace oberin::sim {

std::optional<SimFrame> parseOutputReport(std::span<const std::uint8_t> report) {
    // Byte 0 is the report id; the unit receives the 64 bytes after it.
    if (report.size() < 2) {
        return std::nullopt;
    }
    const auto bytes = report.subspan(1, std::min(report.size() - 1, kInputReportSize));
    // Only the first sync pair is tried; a bad frame after it makes the whole report ignored
    // rather than searched further.
    for (std::size_t i = 0; i + 1 < bytes.size(); ++i) {
        if (bytes[i] != kSync1 || bytes[i + 1] != kSync2) {
            continue;
        }
        // LEN, then LEN bytes (mcmd, subcmd, optype, payload), then CHK.
        const std::size_t lenAt = i + 2;
        if (lenAt >= bytes.size()) {
            return std::nullopt;
        }
        const std::size_t len = bytes[lenAt];
        // CHK must also lie inside the body: with 64 body bytes and sync at 0, LEN 60 puts CHK at
        // index 63, while LEN 61 is refused.
        if (len < 3 || lenAt + 1 + len >= bytes.size()) {
            return std::nullopt;
        }
        const auto content = bytes.subspan(lenAt + 1, len);
        const std::uint8_t chk = bytes[lenAt + 1 + len];
        if (frameChecksum(static_cast<std::uint8_t>(len), content[0], content.subspan(1)) != chk) {
            return std::nullopt;
        }
        SimFrame f;
        f.mcmd = content[0];
        f.subcmd = content[1];
        f.optype = content[2];
        f.payload.assign(content.begin() + 3, content.end());
        return f;
    }
    return std::nullopt;
}

InputReport buildInputReport(const SimFrame& frame) {
    InputReport report{};
    // The unit never sends more than one report can hold.
    const std::size_t n = std::min(frame.payload.size(), kMaxPayload);
    const auto len = static_cast<std::uint8_t>(n + 3);
    report[0] = kSync1;
    report[1] = kSync2;
    report[2] = len;
    report[3] = frame.mcmd;
    report[4] = frame.subcmd;
    report[5] = frame.optype;
    std::copy_n(frame.payload.begin(), n, report.begin() + 6);
    // The checksum covers LEN, mcmd, then subcmd, optype and the payload, the same span
    // parseOutputReport checks.
    report[6 + n] = frameChecksum(len, frame.mcmd, std::span(report).subspan(4, n + 2));
    return report;
}

}  // namespace oberin::sim
