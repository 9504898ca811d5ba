// The connection commands of DspDevice: PC announcement, handshake and version queries.
#include <chrono>

#include "common/debug_log.h"
#include "device/dsp_device.h"

namespace oberin {

void DspDevice::PC_Connect(std::uint8_t on) {
    OLOG("PC_Connect = %d\n", on);
    SendCtrlCommand(kGroupSystem, system_item::kPcConnect, kOpWrite, std::span(&on, 1));
}

bool DspDevice::Hand_Connect() {
    OLOG("Hand_Connect\n");
    std::lock_guard lock(exchangeMutex_);
    identity_.forgetHandshake();
    sendLocked(kGroupSystem, system_item::kHandshake, kOpWrite, {});
    // A report that comes before the answer (the unit's INIT notice, a late answer to an earlier
    // command) is decoded and posted as usual and does not end the wait; a read that fails or
    // times out does.
    const auto deadline = clock_.now() + std::chrono::milliseconds(kReadTimeoutMs);
    while (!identity_.handshakeAnswered.load()) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - clock_.now());
        if (left.count() <= 0 || !readLocked(static_cast<int>(left.count()))) {
            break;
        }
    }
    return identity_.handshakeAnswered.load();
}

bool DspDevice::Get_Flash_Version() {
    OLOG("Get_Flash_Version\n");
    const auto command =
        DspCommand::make(kGroupSystem, system_item::kFlashVersion, kOpReadRequest, {});
    return exchange(*command, kShortReadTimeoutMs);
}

bool DspDevice::Get_Bootloader_Version() {
    OLOG("Get_Bootloader_Version\n");
    const auto command =
        DspCommand::make(kGroupSystem, system_item::kBootloaderVersion, kOpReadRequest, {});
    return exchange(*command, kShortReadTimeoutMs);
}

}  // namespace oberin
