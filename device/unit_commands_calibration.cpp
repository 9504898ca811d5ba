// The automatic calibration commands of group 1: start and steer a run, and read its results.
// Each a call of its row in the command table.
#include "device/command_table.h"
#include "device/unit_commands.h"

namespace oberin {

// The three values go to run in this order, and delivery decides how the write goes out, as for
// the two other calibration writes below.
DspResult UnitCommands::IRC_Ctrl(std::uint8_t on, std::uint16_t ircch, std::uint8_t eqmode,
                                 Delivery delivery) {
    return run(command("IRC_Ctrl"), {on, ircch, eqmode}, delivery);
}

// With no argument and no delivery, run's default, Delivery::Synchronous, applies here and to
// every request in this file.
DspResult UnitCommands::IRC_Get() {
    return run(command("IRC_Get"), {});
}

// first and last bound a channel range; the same two-byte form serves trim, speaker size, phase,
// level and noise level below.
DspResult UnitCommands::IRC_Get_Distance(std::uint8_t first, std::uint8_t last) {
    return run(command("IRC_Get_Distance"), {first, last});
}

DspResult UnitCommands::IRC_Get_Trim(std::uint8_t first, std::uint8_t last) {
    return run(command("IRC_Get_Trim"), {first, last});
}

// Takes one channel and a band range, in the same order as IRC_Get_Spectrum.
DspResult UnitCommands::IRC_Get_EQ(std::uint8_t channel, std::uint8_t firstBand,
                                   std::uint8_t lastBand) {
    return run(command("IRC_Get_EQ"), {channel, firstBand, lastBand});
}

DspResult UnitCommands::IRC_Get_Spk_Size(std::uint8_t first, std::uint8_t last) {
    return run(command("IRC_Get_Spk_Size"), {first, last});
}

DspResult UnitCommands::IRC_Get_Spk_Phase(std::uint8_t first, std::uint8_t last) {
    return run(command("IRC_Get_Spk_Phase"), {first, last});
}

DspResult UnitCommands::IRC_Get_Spk_Level(std::uint8_t first, std::uint8_t last) {
    return run(command("IRC_Get_Spk_Level"), {first, last});
}

DspResult UnitCommands::IRC_Get_Spectrum(std::uint8_t channel, std::uint8_t firstBand,
                                         std::uint8_t lastBand) {
    return run(command("IRC_Get_Spectrum"), {channel, firstBand, lastBand});
}

DspResult UnitCommands::IRC_Get_Noise_Level(std::uint8_t first, std::uint8_t last) {
    return run(command("IRC_Get_Noise_Level"), {first, last});
}

// Takes no arguments; only its row says what the unit returns.
DspResult UnitCommands::IRC_Get_RTA() {
    return run(command("IRC_Get_RTA"), {});
}

// Unlike the requests, this takes a delivery, so the caller chooses how it is sent.
DspResult UnitCommands::IRC_Set_Test_Mic(std::uint8_t on, Delivery delivery) {
    return run(command("IRC_Set_Test_Mic"), {on}, delivery);
}

DspResult UnitCommands::IRC_Sel_Test_Module(std::uint8_t module, Delivery delivery) {
    return run(command("IRC_Sel_Test_Module"), {module}, delivery);
}

}  // namespace oberin
