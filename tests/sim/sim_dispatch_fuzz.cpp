// Arbitrary frames, as a faulty or hostile host might send them, through every handler of the
// simulated unit. Each answer must fit one frame and name the item it answers.
#include <algorithm>
#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <span>

#include "device/frame.h"
#include "sim/sim_handlers.h"

namespace {

constexpr std::array<std::uint8_t, 4> kGroups = {1, 2, 3, 7};
constexpr std::array<std::uint8_t, 2> kOps = {0xBB, 0x66};

}  // namespace

// Input: frames of [group and operation selector, item, time step, payload length, payload].
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace oberin;
    using namespace oberin::sim;
    const std::span<const std::uint8_t> input(data, size);
    SimState state;
    std::size_t at = 0;
    while (at + 4 <= input.size()) {
        SimFrame frame;
        frame.mcmd = kGroups[input[at] % kGroups.size()];
        frame.optype = kOps[(input[at] >> 2) % kOps.size()];
        frame.subcmd = input[at + 1];
        state.now += std::chrono::milliseconds(input[at + 2] * 20);
        const std::size_t length =
            std::min<std::size_t>({input[at + 3], kMaxPayload, input.size() - at - 4});
        frame.payload.assign(input.begin() + static_cast<long>(at + 4),
                             input.begin() + static_cast<long>(at + 4 + length));
        at += 4 + length;

        SimReplies replies;
        dispatchSimFrame(state, frame, replies);
        for (const SimFrame& reply : replies) {
            if (reply.payload.size() > kMaxPayload || reply.mcmd != frame.mcmd ||
                reply.subcmd != frame.subcmd) {
                __builtin_trap();
            }
            (void)buildInputReport(reply);
        }
    }
    return 0;
}
