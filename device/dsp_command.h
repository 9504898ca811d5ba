#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "device/frame.h"

namespace oberin {

// One command on its way to the unit: the frame's group, item, operation and payload. A value
// type: the queue owns the payload with the record, so a dropped or drained command frees it.
struct DspCommand {
    std::uint8_t mcmd = 0;
    std::uint8_t subcmd = 0;
    std::uint8_t optype = 0;
    std::array<std::uint8_t, kMaxPayload> payloadBytes{};
    std::uint8_t len = 0;

    std::span<const std::uint8_t> payload() const { return {payloadBytes.data(), len}; }

    // nullopt when the payload does not fit one frame.
    static std::optional<DspCommand> make(std::uint8_t mcmd, std::uint8_t subcmd,
                                          std::uint8_t optype,
                                          std::span<const std::uint8_t> payload) {
        if (payload.size() > kMaxPayload) {
            return std::nullopt;
        }
        DspCommand c;
        c.mcmd = mcmd;
        c.subcmd = subcmd;
        c.optype = optype;
        std::copy(payload.begin(), payload.end(), c.payloadBytes.begin());
        c.len = static_cast<std::uint8_t>(payload.size());
        return c;
    }
};

}  // namespace oberin
