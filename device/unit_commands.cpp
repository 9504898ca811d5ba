/*
 * Sends each named unit command through run(). With a link, run hands the arguments to
 * DspDevice::call(). With a recording, it encodes the frame locally and appends it, and sends
 * nothing.
 */
#include "device/unit_commands.h"

#include "device/command_table.h"
#include "device/dsp_device.h"

namespace oberin {

DspResult UnitCommands::run(const CommandDef& definition, std::initializer_list<CommandArg> args,
                            Delivery delivery) {
    if (recording_ == nullptr) {
        // The span views the initializer list's array, which lives only until this call returns.
        return link_->call(definition, std::span(args.begin(), args.size()), delivery);
    }
    const CommandArgs values(std::span(args.begin(), args.size()));
    const auto payload = encodeCommand(definition, values, recording_->inputChannels);
    // A payload that encodes but misused its arguments is refused as well, and nothing is
    // recorded.
    if (!payload || values.misused()) {
        return DspResult::Refused;
    }
    const auto frame =
        DspCommand::make(definition.group, definition.item, definition.optype, payload->bytes());
    if (!frame) {
        return DspResult::Refused;
    }
    recording_->commands.push_back(*frame);
    return DspResult::Ok;
}

DspResult UnitCommands::Get_Flash_Version() {
    return run(command("Get_Flash_Version"), {});
}

DspResult UnitCommands::Get_Bootloader_Version() {
    return run(command("Get_Bootloader_Version"), {});
}

}  // namespace oberin
