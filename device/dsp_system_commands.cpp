// The system commands of group 3: power-off delay, device password and factory default.
#include <array>
#include <string>

#include "common/debug_log.h"
#include "device/command_payload.h"
#include "device/dsp_device.h"
#include "device/value_encoding.h"

namespace oberin {

// The delay goes out as the two bytes from encodeU16. The caller picks whether the command is
// queued or sent and answered synchronously.
DspResult DspDevice::Set_Power_Off_Time(std::uint16_t milliseconds, Delivery delivery) {
    OLOG("Set_Power_Off_Time = %dms\n", milliseconds);
    return deliver(kGroupSystem, system_item::kPowerOffDelay, kOpWrite, encodeU16(milliseconds),
                   delivery);
}

DspResult DspDevice::Get_Delay_Power_Off_Time() {
    OLOG("Get_Delay_Power_Off_Time\n");
    // Waits for the answer using kShortReadTimeoutMs instead of the default read time-out.
    return request(kGroupSystem, system_item::kPowerOffDelay, {}, kShortReadTimeoutMs);
}

DspResult DspDevice::SetPWD(std::span<const std::uint8_t> password, std::uint8_t length) {
    // The only header byte is the declared length. Too few password bytes, or a length that
    // overflows kPasswordBuffer, yields Refused before anything is logged or sent.
    const std::array<std::uint8_t, 1> header{length};
    auto p = CommandPayload::layout("SetPWD", header, length, 1, password.size(), kPasswordBuffer);
    if (!p) {
        return DspResult::Refused;
    }
    // The password is a secret: the log shows one '*' per byte.
    OLOG("SetPWD len(%d), (password)%s\n", length, std::string(length, '*').c_str());
    for (std::size_t i = 0; i < p->entryCount(); ++i) {
        p->entry(i)[0] = password[i];
    }
    return deliver(kGroupSystem, system_item::kPassword, kOpWrite, p->bytes(),
                   Delivery::Synchronous);
}

DspResult DspDevice::Get_PWD() {
    return request(kGroupSystem, system_item::kPassword, {});
}

// Sends an empty payload, always synchronously, and waits with its own kFactoryDefaultTimeoutMs
// rather than the default time-out.
DspResult DspDevice::Factory_Default_Ctrl() {
    return deliver(kGroupSystem, system_item::kFactoryDefault, kOpWrite, {}, Delivery::Synchronous,
                   kFactoryDefaultTimeoutMs);
}

}  // namespace oberin
