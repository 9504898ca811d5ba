#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "device/command_table.h"
#include "sim/sim_frame.h"
#include "sim/sim_state.h"

namespace oberin::sim {

// The frames a handler sends back, in order.
using SimReplies = std::vector<SimFrame>;

// Handles one received frame: reads and changes the state and appends its answers.
using SimHandler = void (*)(SimState& state, const SimFrame& frame, SimReplies& replies);

// One row of the dispatch table, keyed by (mcmd, subcmd, optype): those of the command a row of
// the command table sends, or, for the frames the PC sends outside it (the upgrade), the
// protocol's constants.
struct SimHandlerEntry {
    constexpr SimHandlerEntry(const CommandDef& command, SimHandler h)
        : mcmd(command.group), subcmd(command.item), optype(command.optype), handler(h) {}
    constexpr SimHandlerEntry(std::uint8_t group, std::uint8_t item, std::uint8_t op, SimHandler h)
        : mcmd(group), subcmd(item), optype(op), handler(h) {}

    std::uint8_t mcmd;
    std::uint8_t subcmd;
    std::uint8_t optype;
    SimHandler handler;
};

// Every frame the simulated unit understands.
std::span<const SimHandlerEntry> simHandlerTable();

// Runs the handler of the frame's key. Without one, a write (0xBB) is acknowledged with status
// 0x0A and anything else gets no answer.
void dispatchSimFrame(SimState& state, const SimFrame& frame, SimReplies& replies);

}  // namespace oberin::sim
