// The connection commands of DspDevice: PC announcement, handshake and version queries.
#include "common/debug_log.h"
#include "device/dsp_device.h"

namespace oberin {

DspResult DspDevice::PC_Connect(std::uint8_t on) {
    OLOG("PC_Connect = %d\n", on);
    return SendCtrlCommand(kGroupSystem, system_item::kPcConnect, kOpWrite, std::span(&on, 1));
}

DspResult DspDevice::Hand_Connect() {
    OLOG("Hand_Connect\n");
    const auto command = DspCommand::make(kGroupSystem, system_item::kHandshake, kOpWrite, {});
    return exchange(*command, kReadTimeoutMs);
}

DspResult DspDevice::Get_Flash_Version() {
    OLOG("Get_Flash_Version\n");
    const auto command =
        DspCommand::make(kGroupSystem, system_item::kFlashVersion, kOpReadRequest, {});
    return exchange(*command, kShortReadTimeoutMs);
}

DspResult DspDevice::Get_Bootloader_Version() {
    OLOG("Get_Bootloader_Version\n");
    const auto command =
        DspCommand::make(kGroupSystem, system_item::kBootloaderVersion, kOpReadRequest, {});
    return exchange(*command, kShortReadTimeoutMs);
}

}  // namespace oberin
