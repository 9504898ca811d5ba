// The parameter writes of group 1, each a call of its row in the command table.
#include "device/command_table.h"
#include "device/unit_commands.h"

namespace oberin {

// delivery passes straight through run to call(); on a recording it is not used, and every write
// lands in the command list in call order.
DspResult UnitCommands::Source_Switch_Ctrl(std::uint8_t sourceCode, Delivery delivery) {
    return run(command("Source_Switch_Ctrl"), {sourceCode}, delivery);
}

// A volume of -20 dB is passed as 6 - (-20) = 26 and 0 dB as 6; the int8 range of -128 to 127
// spans 134 dB down to -121 dB.
DspResult UnitCommands::Main_Volume_Ctrl(std::int8_t value, Delivery delivery) {
    return run(command("Main_Volume_Ctrl"), {value}, delivery);
}

// Signed like the main volume, and the value is passed through as given.
DspResult UnitCommands::Subwoofer_Volume_Ctrl(std::int8_t value, Delivery delivery) {
    return run(command("Subwoofer_Volume_Ctrl"), {value}, delivery);
}

// No scene or channel is given; per-channel mutes go through Mute_Ch_Ctrl and Mute_Input_Ch_Ctrl.
DspResult UnitCommands::Mute_Ctrl(std::uint8_t mute, Delivery delivery) {
    return run(command("Mute_Ctrl"), {mute}, delivery);
}

// Seven values in this order address one filter of one channel. For example, filter 2, frequency
// 80 and slope 0 describe a bypassed high-pass at 80.
DspResult UnitCommands::Filter_Ctrl(std::uint8_t scene, std::uint8_t source, std::uint8_t channel,
                                    std::uint8_t filter, std::uint16_t frequency,
                                    std::uint8_t slope, std::uint8_t type, Delivery delivery) {
    return run(command("Filter_Ctrl"), {scene, source, channel, filter, frequency, slope, type},
               delivery);
}

// Addresses one band of one channel; q and gain go as floats, and the frequency as 16 bits, so at
// most 65535.
DspResult UnitCommands::EQ_Ctrl(std::uint8_t scene, std::uint8_t source, std::uint8_t channel,
                                std::uint8_t band, std::uint16_t frequency, float q, float gain,
                                Delivery delivery) {
    return run(command("EQ_Ctrl"), {scene, source, channel, band, frequency, q, gain}, delivery);
}

// A range write: channels 2 to 5 need four entries in delaysMs, one per channel in order.
DspResult UnitCommands::Delay_Ctrl(std::uint8_t scene, std::uint8_t source, std::uint8_t first,
                                   std::uint8_t last, std::span<const float> delaysMs,
                                   Delivery delivery) {
    return run(command("Delay_Ctrl"), {scene, source, first, last, delaysMs}, delivery);
}

// Same range form as Delay_Ctrl, with the gains in dB as floats.
DspResult UnitCommands::Trim_Ctrl(std::uint8_t scene, std::uint8_t source, std::uint8_t first,
                                  std::uint8_t last, std::span<const float> gainsDb,
                                  Delivery delivery) {
    return run(command("Trim_Ctrl"), {scene, source, first, last, gainsDb}, delivery);
}

// Same range form, with one mute byte per channel.
DspResult UnitCommands::Mute_Ch_Ctrl(std::uint8_t scene, std::uint8_t source, std::uint8_t first,
                                     std::uint8_t last, std::span<const std::uint8_t> mutes,
                                     Delivery delivery) {
    return run(command("Mute_Ch_Ctrl"), {scene, source, first, last, mutes}, delivery);
}

DspResult UnitCommands::Phase_Ctrl(std::uint8_t scene, std::uint8_t source, std::uint8_t first,
                                   std::uint8_t last, std::span<const std::uint8_t> phases,
                                   Delivery delivery) {
    return run(command("Phase_Ctrl"), {scene, source, first, last, phases}, delivery);
}

// Each mask is held in 32 bits, but the width sent follows the input channel count; on a recording
// that is CommandRecording::inputChannels, read when the frame is encoded.
DspResult UnitCommands::Mix_Ch_Ctrl(std::uint8_t scene, std::uint8_t source, std::uint8_t first,
                                    std::uint8_t last, std::span<const std::uint32_t> masks,
                                    Delivery delivery) {
    return run(command("Mix_Ch_Ctrl"), {scene, source, first, last, masks}, delivery);
}

// Not a range write: one output channel with a list of inputs and a count, passed span first and
// count after it.
DspResult UnitCommands::Remap_Ch_Ctrl(std::uint8_t scene, std::uint8_t source,
                                      std::uint8_t outputChannel,
                                      std::span<const std::uint8_t> inputs, std::uint8_t count,
                                      Delivery delivery) {
    return run(command("Remap_Ch_Ctrl"), {scene, source, outputChannel, inputs, count}, delivery);
}

DspResult UnitCommands::CH_Type_Ctrl(std::uint8_t scene, std::uint8_t source, std::uint8_t first,
                                     std::uint8_t last, std::span<const std::uint8_t> types,
                                     Delivery delivery) {
    return run(command("CH_Type_Ctrl"), {scene, source, first, last, types}, delivery);
}

// count pairs take 2 × count bytes; count 3 means six bytes: from, to, from, to, from, to.
DspResult UnitCommands::CH_Link_Ctrl(std::uint8_t scene, std::uint8_t link, std::uint8_t count,
                                     std::span<const std::uint8_t> pairs, Delivery delivery) {
    return run(command("CH_Link_Ctrl"), {scene, link, count, pairs}, delivery);
}

// Scene and lock flag only, with no channels.
DspResult UnitCommands::CH_Lock_Ctrl(std::uint8_t scene, std::uint8_t lock, Delivery delivery) {
    return run(command("CH_Lock_Ctrl"), {scene, lock}, delivery);
}

// channel goes to run like the other arguments; keeping it out of the frame is left to the row's
// encoder.
DspResult UnitCommands::DSP_Bypass_Ctrl(std::uint8_t scene, std::uint8_t source,
                                        std::uint8_t channel, std::uint8_t bypass,
                                        Delivery delivery) {
    return run(command("DSP_Bypass_Ctrl"), {scene, source, channel, bypass}, delivery);
}

// The channels are listed rather than given as a range, with count passed before the list.
DspResult UnitCommands::PEQ_Reset_Ctrl(std::uint8_t scene, std::uint8_t source, std::uint8_t count,
                                       std::span<const std::uint8_t> channels, Delivery delivery) {
    return run(command("PEQ_Reset_Ctrl"), {scene, source, count, channels}, delivery);
}

// Range form again: one bypass byte per channel from first to last.
DspResult UnitCommands::PEQ_Bypass_Ctrl(std::uint8_t scene, std::uint8_t source, std::uint8_t first,
                                        std::uint8_t last, std::span<const std::uint8_t> bypass,
                                        Delivery delivery) {
    return run(command("PEQ_Bypass_Ctrl"), {scene, source, first, last, bypass}, delivery);
}

// The input gains are single bytes here, unlike the float gains of Trim_Ctrl.
DspResult UnitCommands::Input_Trim_Ctrl(std::uint8_t scene, std::uint8_t source, std::uint8_t first,
                                        std::uint8_t last, std::span<const std::uint8_t> gains,
                                        Delivery delivery) {
    return run(command("Input_Trim_Ctrl"), {scene, source, first, last, gains}, delivery);
}

DspResult UnitCommands::Mute_Input_Ch_Ctrl(std::uint8_t scene, std::uint8_t source,
                                           std::uint8_t first, std::uint8_t last,
                                           std::span<const std::uint8_t> mutes, Delivery delivery) {
    return run(command("Mute_Input_Ch_Ctrl"), {scene, source, first, last, mutes}, delivery);
}

DspResult UnitCommands::Input_Phase_Ctrl(std::uint8_t scene, std::uint8_t source,
                                         std::uint8_t first, std::uint8_t last,
                                         std::span<const std::uint8_t> phases, Delivery delivery) {
    return run(command("Input_Phase_Ctrl"), {scene, source, first, last, phases}, delivery);
}

// Bands 1 to 3 need three entries in each of frequencies, qs and gains; a frequency of 70000 keeps
// only its low 16 bits, 4464.
DspResult UnitCommands::Input_EQ_Ctrl(std::uint8_t scene, std::uint8_t source, std::uint8_t channel,
                                      std::uint8_t firstBand, std::uint8_t lastBand,
                                      std::span<const std::uint32_t> frequencies,
                                      std::span<const float> qs, std::span<const float> gains,
                                      Delivery delivery) {
    return run(command("Input_EQ_Ctrl"),
               {scene, source, channel, firstBand, lastBand, frequencies, qs, gains}, delivery);
}

// One input channel and the outputs firstOutput to lastOutput, with one trim byte per output.
DspResult UnitCommands::Input_Mix_Trim_Ctrl(std::uint8_t scene, std::uint8_t source,
                                            std::uint8_t inputChannel, std::uint8_t firstOutput,
                                            std::uint8_t lastOutput,
                                            std::span<const std::uint8_t> trims,
                                            Delivery delivery) {
    return run(command("Input_Mix_Trim_Ctrl"),
               {scene, source, inputChannel, firstOutput, lastOutput, trims}, delivery);
}

// A single signed threshold in dB, such as -40, with no scene, source or channel.
DspResult UnitCommands::Input_Ch_Threshold_Ctrl(std::int8_t thresholdDb, Delivery delivery) {
    return run(command("Input_Ch_Threshold_Ctrl"), {thresholdDb}, delivery);
}

// Same pair layout as CH_Link_Ctrl: 2 × count bytes of from and to channels.
DspResult UnitCommands::CH_Trim_Link_Ctrl(std::uint8_t scene, std::uint8_t link, std::uint8_t count,
                                          std::span<const std::uint8_t> pairs, Delivery delivery) {
    return run(command("CH_Trim_Link_Ctrl"), {scene, link, count, pairs}, delivery);
}

// As CH_Trim_Link_Ctrl but for delay links; each of the three link writes has its own row.
DspResult UnitCommands::CH_Delay_Link_Ctrl(std::uint8_t scene, std::uint8_t link,
                                           std::uint8_t count, std::span<const std::uint8_t> pairs,
                                           Delivery delivery) {
    return run(command("CH_Delay_Link_Ctrl"), {scene, link, count, pairs}, delivery);
}

}  // namespace oberin
