#include "sim/sim_handlers.h"

#include <algorithm>

#include "device/protocol.h"

namespace oberin::sim {
namespace {

SimFrame report(const SimFrame& request, std::vector<std::uint8_t> payload) {
    return SimFrame{request.mcmd, request.subcmd, kOpReport, std::move(payload)};
}

SimFrame ack(const SimFrame& request, std::uint8_t status) {
    return SimFrame{request.mcmd, request.subcmd, kOpAck, {status}};
}

// The PC announces itself or its leaving; the unit answers nothing, since the application
// reads no answer and a stray one would be taken as the answer to the next command.
void pcConnect(SimState& s, const SimFrame& f, SimReplies&) {
    s.pcConnected = !f.payload.empty() && f.payload[0] != 0;
}

void handshake(SimState& s, const SimFrame& f, SimReplies& out) {
    ++s.handshakes;
    const SimIdentity& id = s.identity;
    const std::uint8_t status = id.refuseHandshake ? kStatusRefused : kStatusReady;
    out.push_back(report(f, {status, id.model, id.masterVersion, id.slaveVersion}));
}

void flashVersion(SimState& s, const SimFrame& f, SimReplies& out) {
    const auto& v = s.identity.flashVersion;
    out.push_back(report(f, {v[0], v[1], v[2], v[3]}));
}

void bootloaderVersion(SimState& s, const SimFrame& f, SimReplies& out) {
    out.push_back(report(f, {s.identity.bootloaderVersion}));
}

constexpr SimHandlerEntry kHandlers[] = {
    {kGroupSystem, system_item::kPcConnect, kOpWrite, pcConnect},
    {kGroupSystem, system_item::kHandshake, kOpWrite, handshake},
    {kGroupSystem, system_item::kFlashVersion, kOpReadRequest, flashVersion},
    {kGroupSystem, system_item::kBootloaderVersion, kOpReadRequest, bootloaderVersion},
};

}  // namespace

std::span<const SimHandlerEntry> simHandlerTable() {
    return kHandlers;
}

void dispatchSimFrame(SimState& state, const SimFrame& frame, SimReplies& replies) {
    const auto table = simHandlerTable();
    const auto it = std::find_if(table.begin(), table.end(), [&](const SimHandlerEntry& e) {
        return e.mcmd == frame.mcmd && e.subcmd == frame.subcmd && e.optype == frame.optype;
    });
    if (it != table.end()) {
        it->handler(state, frame, replies);
    } else if (frame.optype == kOpWrite) {
        replies.push_back(ack(frame, kStatusReady));
    }
}

}  // namespace oberin::sim
