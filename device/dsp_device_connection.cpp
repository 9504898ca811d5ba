// The connection commands of DspDevice: PC announcement, handshake and version queries.
#include "common/debug_log.h"
#include "device/command_table.h"
#include "device/dsp_device.h"

namespace oberin {

DspResult DspDevice::PC_Connect(std::uint8_t on) {
    return run(command("PC_Connect"), {on});
}

DspResult DspDevice::Hand_Connect() {
    OLOG("Hand_Connect\n");
    const auto command = DspCommand::make(kGroupSystem, system_item::kHandshake, kOpWrite, {});
    return exchange(*command, kReadTimeoutMs);
}

DspResult DspDevice::Get_Flash_Version() {
    return run(command("Get_Flash_Version"), {});
}

DspResult DspDevice::Get_Bootloader_Version() {
    return run(command("Get_Bootloader_Version"), {});
}

}  // namespace oberin
