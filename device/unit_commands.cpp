#include "device/unit_commands.h"

#include "device/command_table.h"
#include "device/dsp_device.h"

namespace oberin {

DspResult UnitCommands::run(const CommandDef& definition, std::initializer_list<CommandArg> args,
                            Delivery delivery) {
    return link_->call(definition, std::span(args.begin(), args.size()), delivery);
}

DspResult UnitCommands::Get_Flash_Version() {
    return run(command("Get_Flash_Version"), {});
}

DspResult UnitCommands::Get_Bootloader_Version() {
    return run(command("Get_Bootloader_Version"), {});
}

}  // namespace oberin
