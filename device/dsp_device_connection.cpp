// The connection commands of DspDevice: the PC announcement and the handshake.
#include <chrono>

#include "common/debug_log.h"
#include "device/command_table.h"
#include "device/dsp_device.h"

namespace oberin {

DspResult DspDevice::PC_Connect(std::uint8_t on) {
    const CommandArg args[] = {on};
    return call(command("PC_Connect"), args, Delivery::Synchronous);
}

DspResult DspDevice::Hand_Connect() {
    OLOG("Hand_Connect\n");
    std::lock_guard lock(exchangeMutex_);
    identity_.forgetHandshake();
    if (const DspResult sent = sendLocked(kGroupSystem, system_item::kHandshake, kOpWrite, {});
        sent != DspResult::Ok) {
        return sent;
    }
    // A report that comes before the answer (the unit's INIT notice, a late answer to an earlier
    // command) is decoded and published as usual and does not end the wait; a read that fails or
    // times out does.
    const auto deadline = clock_.now() + std::chrono::milliseconds(kReadTimeoutMs);
    while (!identity_.handshakeAnswered.load()) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - clock_.now());
        if (left.count() <= 0) {
            return DspResult::NoAnswer;
        }
        if (const DspResult read = readLocked(static_cast<int>(left.count()));
            read != DspResult::Ok && read != DspResult::UnitRefused) {
            return read;
        }
    }
    return DspResult::Ok;
}

}  // namespace oberin
