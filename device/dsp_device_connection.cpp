// The connection commands of DspDevice: PC announcement, handshake and version queries.
#include "common/debug_log.h"
#include "device/dsp_device.h"

namespace oberin {

void DspDevice::PC_Connect(std::uint8_t on) {
    OLOG("PC_Connect = %d\n", on);
    SendCtrlCommand(kGroupSystem, system_item::kPcConnect, kOpWrite, std::span(&on, 1));
}

bool DspDevice::Hand_Connect() {
    OLOG("Hand_Connect\n");
    const auto command = DspCommand::make(kGroupSystem, system_item::kHandshake, kOpWrite, {});
    return exchange(*command, kReadTimeoutMs);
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
