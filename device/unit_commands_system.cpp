// The system commands of group 3: power-off delay, device password and factory default. Each
// a call of its row in the command table.
#include "device/command_table.h"
#include "device/unit_commands.h"

namespace oberin {

DspResult UnitCommands::Set_Power_Off_Time(std::uint16_t milliseconds, Delivery delivery) {
    return run(command("Set_Power_Off_Time"), {milliseconds}, delivery);
}

DspResult UnitCommands::Get_Delay_Power_Off_Time() {
    return run(command("Get_Delay_Power_Off_Time"), {});
}

DspResult UnitCommands::SetPWD(std::span<const std::uint8_t> password, std::uint8_t length) {
    return run(command("SetPWD"), {password, length});
}

DspResult UnitCommands::Get_PWD() {
    return run(command("Get_PWD"), {});
}

DspResult UnitCommands::Factory_Default_Ctrl() {
    return run(command("Factory_Default_Ctrl"), {});
}

}  // namespace oberin
