#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "device/frame.h"

namespace oberin {

// The sizes of the buffers the encoders lay their payloads out in. They bound how many
// entries one call can carry; the 57-byte payload of one frame bounds it first where smaller.
inline constexpr std::size_t kSmallBuffer = 10;      // single values, Filter_Ctrl, PEQ_Reset_Ctrl
inline constexpr std::size_t kThresholdBuffer = 20;  // Input_Ch_Threshold_Ctrl
inline constexpr std::size_t kStandardBuffer = 40;   // the range, link and mix-trim commands
inline constexpr std::size_t kInputEqBuffer = 60;    // Input_EQ_Ctrl
inline constexpr std::size_t kSceneNameBuffer = 32;  // SetSceneName: a name of at most 30 bytes
inline constexpr std::size_t kSceneDataBuffer = 60;  // SetSceneProfile
inline constexpr std::size_t kPasswordBuffer = 28;   // SetPWD: a password of at most 27 bytes

// The entries of a channel or band range: last - first + 1, or none when last is below first
// (the header alone is still sent then).
std::size_t rangeEntryCount(std::uint8_t first, std::uint8_t last);

// The payload of one command: a header, then a run of equally sized entries. Built only by
// layout(), which has checked that it fits, so entry() never reaches past it.
class CommandPayload {
public:
    // Lays out `header` followed by `entries` entries of `entryBytes` each, zero-filled for the
    // caller to set. Refuses with a log line naming `command` and nullopt when the payload
    // would exceed min(bufferBytes, 57) or when fewer than `entries` values were given.
    static std::optional<CommandPayload> layout(std::string_view command,
                                                std::span<const std::uint8_t> header,
                                                std::size_t entries, std::size_t entryBytes,
                                                std::size_t valuesGiven, std::size_t bufferBytes);

    std::size_t entryCount() const { return entries_; }
    // Entry i (i below entryCount()), entryBytes long.
    std::span<std::uint8_t> entry(std::size_t i);
    template <std::size_t N>
    void setEntry(std::size_t i, const std::array<std::uint8_t, N>& value) {
        const auto e = entry(i);
        for (std::size_t k = 0; k < N && k < e.size(); ++k) {
            e[k] = value[k];
        }
    }
    std::span<const std::uint8_t> bytes() const { return {bytes_.data(), length_}; }

private:
    CommandPayload() = default;

    std::array<std::uint8_t, kMaxPayload> bytes_{};
    std::size_t length_ = 0;
    std::size_t headerLength_ = 0;
    std::size_t entryBytes_ = 0;
    std::size_t entries_ = 0;
};

// The range header family: scene, source, first, last, then one entry of entryBytes per channel
// from first to last inclusive; in the standard 40-byte buffer.
std::optional<CommandPayload> layoutRange(std::string_view command, std::uint8_t scene,
                                          std::uint8_t source, std::uint8_t first,
                                          std::uint8_t last, std::size_t entryBytes,
                                          std::size_t valuesGiven);

}  // namespace oberin
