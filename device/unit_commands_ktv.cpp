// The KTV effect commands of group 7, each a call of its row in the command table.
#include "device/command_table.h"
#include "device/unit_commands.h"

namespace oberin {

// Every KTV write has this one-value form; from one write to the next, only the name string and
// the value's type differ.
DspResult UnitCommands::KTV_Mic_Vol_Ctrl(std::uint8_t value, Delivery delivery) {
    return run(command("KTV_Mic_Vol_Ctrl"), {value}, delivery);
}

DspResult UnitCommands::KTV_Music_Vol_Ctrl(std::uint8_t value, Delivery delivery) {
    return run(command("KTV_Music_Vol_Ctrl"), {value}, delivery);
}

DspResult UnitCommands::KTV_Howling_Ctrl(std::uint8_t value, Delivery delivery) {
    return run(command("KTV_Howling_Ctrl"), {value}, delivery);
}

DspResult UnitCommands::KTV_Echo_Level_Ctrl(std::uint8_t value, Delivery delivery) {
    return run(command("KTV_Echo_Level_Ctrl"), {value}, delivery);
}

// This is the only 16-bit value among the KTV writes, so a delay above 255, such as 300, can be
// passed.
DspResult UnitCommands::KTV_Echo_Delay_Ctrl(std::uint16_t value, Delivery delivery) {
    return run(command("KTV_Echo_Delay_Ctrl"), {value}, delivery);
}

DspResult UnitCommands::KTV_Reverb_Level_Ctrl(std::uint8_t value, Delivery delivery) {
    return run(command("KTV_Reverb_Level_Ctrl"), {value}, delivery);
}

DspResult UnitCommands::KTV_Reverb_Time_Ctrl(std::uint8_t value, Delivery delivery) {
    return run(command("KTV_Reverb_Time_Ctrl"), {value}, delivery);
}

DspResult UnitCommands::KTV_Voice_Changer_Ctrl(std::uint8_t value, Delivery delivery) {
    return run(command("KTV_Voice_Changer_Ctrl"), {value}, delivery);
}

// Signed, unlike the volumes and levels above, so a cut such as -6 can be passed; the treble write
// below is the same.
DspResult UnitCommands::KTV_Bass_Gain_Ctrl(std::int8_t value, Delivery delivery) {
    return run(command("KTV_Bass_Gain_Ctrl"), {value}, delivery);
}

DspResult UnitCommands::KTV_Treble_Gain_Ctrl(std::int8_t value, Delivery delivery) {
    return run(command("KTV_Treble_Gain_Ctrl"), {value}, delivery);
}

// The reads take no arguments and no delivery, so each goes by run's default,
// Delivery::Synchronous.
DspResult UnitCommands::Get_KTV_Mic_Vol() {
    return run(command("Get_KTV_Mic_Vol"), {});
}

DspResult UnitCommands::Get_KTV_Music_Vol() {
    return run(command("Get_KTV_Music_Vol"), {});
}

DspResult UnitCommands::Get_KTV_Howling() {
    return run(command("Get_KTV_Howling"), {});
}

DspResult UnitCommands::Get_KTV_Echo_Level() {
    return run(command("Get_KTV_Echo_Level"), {});
}

// Reads what KTV_Echo_Delay_Ctrl sets, but the row is looked up by this exact name string, not by
// the write's.
DspResult UnitCommands::Get_KTV_Echo_Delay() {
    return run(command("Get_KTV_Echo_Delay"), {});
}

DspResult UnitCommands::Get_KTV_Reverb_Level() {
    return run(command("Get_KTV_Reverb_Level"), {});
}

DspResult UnitCommands::Get_KTV_Reverb_Time() {
    return run(command("Get_KTV_Reverb_Time"), {});
}

DspResult UnitCommands::Get_KTV_Voice_Changer() {
    return run(command("Get_KTV_Voice_Changer"), {});
}

// On a recording, a read is laid out as a frame just like a write, and nothing comes back.
DspResult UnitCommands::Get_KTV_Bass_Gain() {
    return run(command("Get_KTV_Bass_Gain"), {});
}

DspResult UnitCommands::Get_KTV_Treble_Gain() {
    return run(command("Get_KTV_Treble_Gain"), {});
}

}  // namespace oberin
