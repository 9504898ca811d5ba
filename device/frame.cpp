/*
 * Turns commands into HID output reports and incoming report bytes back into checked frames.
 * buildOutputReport writes the frame after the report id byte and seals it with frameChecksum over
 * the same fields the parser later checks. FrameParser::step uses state_ as the position of the
 * next byte within the frame: 0 and 1 hunt the sync bytes, 2 takes LEN, 3 takes mcmd, and later
 * bytes are body bytes until the checksum at LEN + 3.
 */
#include "device/frame.h"

#include <algorithm>

namespace oberin {

std::uint8_t frameChecksum(std::uint8_t len, std::uint8_t mcmd,
                           std::span<const std::uint8_t> body) {
    unsigned sum = len + mcmd;
    for (std::uint8_t b : body) {
        sum += b;
    }
    // Example: LEN 4, mcmd 1 and body 02 03 04 sum to 14, so CHK is 242, and LEN through CHK sums
    // to 256, which is 0 mod 256.
    return static_cast<std::uint8_t>(0u - sum);
}

std::optional<OutputReport> buildOutputReport(std::uint8_t mcmd, std::uint8_t subcmd,
                                              std::uint8_t optype,
                                              std::span<const std::uint8_t> payload) {
    if (payload.size() > kMaxPayload) {
        return std::nullopt;
    }
    OutputReport report{};
    const auto len = static_cast<std::uint8_t>(payload.size() + 3);
    report[1] = kSync1;
    report[2] = kSync2;
    report[3] = len;
    report[4] = mcmd;
    report[5] = subcmd;
    report[6] = optype;
    std::copy(payload.begin(), payload.end(), report.begin() + 7);
    // The checksummed body runs from subcmd to the end of the payload.
    report[7 + payload.size()] =
        frameChecksum(len, mcmd, std::span<const std::uint8_t>(report).subspan(5, len - 1u));
    return report;
}

FrameParser::Step FrameParser::step(std::uint8_t byte) {
    if (state_ >= 2) {
        kept_.bytes[kept_.length++] = byte;
    }
    switch (state_) {
        case 0:
            if (byte == kSync1) {
                state_ = 1;
            }
            return Step::Busy;
        case 1:
            // Anything but the second sync byte is skipped without falling back to state 0.
            if (byte == kSync2) {
                state_ = 2;
                kept_.length = 0;
            }
            return Step::Busy;
        case 2:
            len_ = byte;
            state_ = 3;
            return Step::Busy;
        case 3:
            frame_.mcmd = byte;
            state_ = 4;
            return Step::Busy;
        default:
            break;
    }
    // Example: LEN 4 puts the body in states 4 to 6 and CHK at state 7. LEN 61 ends exactly at
    // state 64 and fills all 60 body bytes, because this test comes before the 64-byte drop below.
    if (state_ == len_ + 3u) {
        state_ = 0;
        frame_.bodyLength = static_cast<std::uint8_t>(len_ - 1);
        if (frameChecksum(len_, frame_.mcmd, frame_.body()) == byte) {
            kept_.length = 0;
            return Step::Complete;
        }
        return Step::Dropped;
    }
    if (state_ >= kInputReportSize) {
        state_ = 0;
        return Step::Dropped;
    }
    frame_.bodyBytes[state_ - 4] = byte;
    ++state_;
    return Step::Busy;
}

}  // namespace oberin
