#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace oberin {

// One frame per 64-byte HID report, the same layout in both directions:
//   AA 55 LEN mcmd subcmd optype payload... CHK
// LEN counts mcmd, subcmd, optype and the payload; the byte sum from LEN through CHK is 0.
inline constexpr std::uint8_t kSync1 = 0xAA;
inline constexpr std::uint8_t kSync2 = 0x55;
inline constexpr std::size_t kInputReportSize = 64;
inline constexpr std::size_t kOutputReportSize = 65;  // report id 0, then the 64 report bytes
inline constexpr std::size_t kMaxPayload = 57;        // the payload of a frame filling 64 bytes
inline constexpr std::size_t kBodyCapacity = 60;      // subcmd, optype and payload of one frame

using OutputReport = std::array<std::uint8_t, kOutputReportSize>;

// CHK of a frame: 0 minus the sum of LEN, mcmd and the body (subcmd, optype, payload), mod 256.
std::uint8_t frameChecksum(std::uint8_t len, std::uint8_t mcmd, std::span<const std::uint8_t> body);

// The 65-byte output report of one frame, zero after CHK. nullopt when the payload is longer
// than kMaxPayload.
std::optional<OutputReport> buildOutputReport(std::uint8_t mcmd, std::uint8_t subcmd,
                                              std::uint8_t optype,
                                              std::span<const std::uint8_t> payload);

// A frame that passed its checksum: the group and the body (subcmd, optype, payload).
struct Frame {
    std::uint8_t mcmd = 0;
    std::array<std::uint8_t, kBodyCapacity> bodyBytes{};
    std::uint8_t bodyLength = 0;

    std::span<const std::uint8_t> body() const { return {bodyBytes.data(), bodyLength}; }
};

// The byte-wise frame parser of the receive side. Its state survives between reports, so a
// frame split over two reports is joined; garbage before the sync bytes is skipped, bytes
// between AA and 55 are skipped too, a bad checksum drops the frame, and a frame longer than
// the body capacity is dropped when the parser reaches the 64th byte.
class FrameParser {
public:
    // Feeds one byte; returns the frame it completes, if any.
    std::optional<Frame> feed(std::uint8_t byte);

private:
    unsigned state_ = 0;
    std::uint8_t len_ = 0;
    Frame frame_;
};

}  // namespace oberin
