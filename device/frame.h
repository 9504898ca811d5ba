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
//
// A dropped frame's bytes after its sync bytes are looked through again: the unit may reset
// in the middle of a frame, and the half frame it leaves would otherwise take the start of its
// next answer with it. (Bytes skipped between AA and 55 need no second look: parsing from any
// sync byte among them reaches the same 55 and the same frame.)
class FrameParser {
public:
    // Feeds one byte; calls onFrame(const Frame&) for each frame it completes (more than one
    // only when a dropped frame held whole frames).
    template <typename OnFrame>
    void feed(std::uint8_t byte, OnFrame&& onFrame) {
        switch (step(byte)) {
            case Step::Busy:
                return;
            case Step::Complete:
                onFrame(frame_);
                return;
            case Step::Dropped:
                break;
        }
        // A copy: looking through the bytes again starts a new frame, and may drop it too.
        const Kept again = kept_;
        kept_.length = 0;
        for (std::size_t i = 0; i < again.length; ++i) {
            feed(again.bytes[i], onFrame);
        }
    }

private:
    enum class Step { Busy, Complete, Dropped };

    // The bytes of the frame being parsed after its sync bytes: LEN up to the byte that ends or
    // drops it.
    struct Kept {
        std::array<std::uint8_t, kInputReportSize> bytes{};
        std::size_t length = 0;
    };

    Step step(std::uint8_t byte);

    unsigned state_ = 0;
    std::uint8_t len_ = 0;
    Frame frame_;
    Kept kept_;
};

}  // namespace oberin
