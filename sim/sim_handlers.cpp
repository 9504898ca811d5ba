/*
 * Gathers all handler families into one table and routes each received frame to the first row
 * whose mcmd, subcmd and optype all match. The connection items are answered here: the PC's
 * connect notice, the handshake with its status, model and two version bytes, and the flash and
 * bootloader version reads.
 */
#include "sim/sim_handlers.h"

#include <algorithm>
#include <vector>

#include "device/command_table.h"
#include "device/protocol.h"
#include "sim/sim_handler_support.h"

namespace oberin::sim {
namespace {

// The PC announces itself or its leaving; the unit answers nothing, since the application
// reads no answer and a stray one would be taken as the answer to the next command.
void pcConnect(SimState& s, const SimFrame& f, SimReplies&) {
    // An empty payload counts as leaving.
    s.pcConnected = !f.payload.empty() && f.payload[0] != 0;
}

void handshake(SimState& s, const SimFrame& f, SimReplies& out) {
    // The number of handshakes is kept in the state. A refusal still sends the model and versions;
    // only the status byte changes.
    ++s.handshakes;
    const SimIdentity& id = s.identity;
    const std::uint8_t status = id.refuseHandshake ? kStatusRefused : kStatusReady;
    out.push_back(simReport(f, {status, id.model, id.masterVersion, id.slaveVersion}));
}

void flashVersion(SimState& s, const SimFrame& f, SimReplies& out) {
    const auto& v = s.identity.flashVersion;
    out.push_back(simReport(f, {v[0], v[1], v[2], v[3]}));
}

void bootloaderVersion(SimState& s, const SimFrame& f, SimReplies& out) {
    out.push_back(simReport(f, {s.identity.bootloaderVersion}));
}

constexpr SimHandlerEntry kConnectionHandlers[] = {
    {command("PC_Connect"), pcConnect},
    {command("Hand_Connect"), handshake},
    {command("Get_Flash_Version"), flashVersion},
    {command("Get_Bootloader_Version"), bootloaderVersion},
};

std::vector<SimHandlerEntry> allHandlers() {
    std::vector<SimHandlerEntry> all;
    for (const auto family :
         {simConnectionHandlers(), simOutputHandlers(), simInputHandlers(), simSceneHandlers(),
          simCalibrationHandlers(), simSystemHandlers(), simKtvHandlers(), simUpgradeHandlers()}) {
        all.insert(all.end(), family.begin(), family.end());
    }
    return all;
}

}  // namespace

std::span<const SimHandlerEntry> simConnectionHandlers() {
    return kConnectionHandlers;
}

std::span<const SimHandlerEntry> simHandlerTable() {
    // The table is built once, on the first call, and kept for the rest of the program.
    static const std::vector<SimHandlerEntry> table = allHandlers();
    return table;
}

void dispatchSimFrame(SimState& state, const SimFrame& frame, SimReplies& replies) {
    const auto table = simHandlerTable();
    const auto it = std::find_if(table.begin(), table.end(), [&](const SimHandlerEntry& e) {
        return e.mcmd == frame.mcmd && e.subcmd == frame.subcmd && e.optype == frame.optype;
    });
    if (it != table.end()) {
        it->handler(state, frame, replies);
    } else if (frame.optype == kOpWrite) {
        replies.push_back(simAck(frame, kStatusReady));
    }
}

}  // namespace oberin::sim
