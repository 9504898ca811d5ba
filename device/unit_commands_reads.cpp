// The read requests of group 1, each a call of its row in the command table. The unit answers
// each with a report of the same item, which the decoders turn into records.
#include "device/command_table.h"
#include "device/unit_commands.h"

namespace oberin {

// Takes no arguments. run's default delivery makes this request synchronous, and so every request
// below that has no Delivery parameter.
DspResult UnitCommands::Get_Source_Config() {
    return run(command("Get_Source_Config"), {});
}

// This and the three reads after it name no scene, source or channel.
DspResult UnitCommands::Get_Source() {
    return run(command("Get_Source"), {});
}

DspResult UnitCommands::Get_Main_Volume() {
    return run(command("Get_Main_Volume"), {});
}

DspResult UnitCommands::Get_Subwoofer_Volume() {
    return run(command("Get_Subwoofer_Volume"), {});
}

DspResult UnitCommands::Get_Mute() {
    return run(command("Get_Mute"), {});
}

// Scene, source and a channel range as in the range writes: first 2, last 5 covers channels 2, 3,
// 4 and 5; many reads below share this form.
DspResult UnitCommands::Get_Filter(std::uint8_t scene, std::uint8_t source, std::uint8_t first,
                                   std::uint8_t last) {
    return run(command("Get_Filter"), {scene, source, first, last});
}

// One channel with a band range, unlike the channel ranges around it; Get_Input_EQ below uses the
// same five-argument order.
DspResult UnitCommands::Get_EQ(std::uint8_t scene, std::uint8_t source, std::uint8_t channel,
                               std::uint8_t firstBand, std::uint8_t lastBand) {
    return run(command("Get_EQ"), {scene, source, channel, firstBand, lastBand});
}

DspResult UnitCommands::Get_Delay(std::uint8_t scene, std::uint8_t source, std::uint8_t first,
                                  std::uint8_t last) {
    return run(command("Get_Delay"), {scene, source, first, last});
}

DspResult UnitCommands::Get_Trim(std::uint8_t scene, std::uint8_t source, std::uint8_t first,
                                 std::uint8_t last) {
    return run(command("Get_Trim"), {scene, source, first, last});
}

DspResult UnitCommands::Get_Mute_Ch(std::uint8_t scene, std::uint8_t source, std::uint8_t first,
                                    std::uint8_t last) {
    return run(command("Get_Mute_Ch"), {scene, source, first, last});
}

DspResult UnitCommands::Get_Phase(std::uint8_t scene, std::uint8_t source, std::uint8_t first,
                                  std::uint8_t last) {
    return run(command("Get_Phase"), {scene, source, first, last});
}

// A read sends no masks, so the input channel count that sets the width of Mix_Ch_Ctrl's masks
// plays no part here.
DspResult UnitCommands::Get_Mix_Ch(std::uint8_t scene, std::uint8_t source, std::uint8_t first,
                                   std::uint8_t last) {
    return run(command("Get_Mix_Ch"), {scene, source, first, last});
}

// Takes a channel range, although Remap_Ch_Ctrl writes one output channel at a time with a list of
// inputs and a count.
DspResult UnitCommands::Get_Remap_Ch(std::uint8_t scene, std::uint8_t source, std::uint8_t first,
                                     std::uint8_t last) {
    return run(command("Get_Remap_Ch"), {scene, source, first, last});
}

DspResult UnitCommands::Get_CH_Type(std::uint8_t scene, std::uint8_t source, std::uint8_t first,
                                    std::uint8_t last) {
    return run(command("Get_CH_Type"), {scene, source, first, last});
}

// Takes only a scene, matching CH_Link_Ctrl, which writes the pairs under a scene and a link
// number.
DspResult UnitCommands::Get_CH_Link(std::uint8_t scene) {
    return run(command("Get_CH_Link"), {scene});
}

// The lock is likewise asked per scene alone.
DspResult UnitCommands::Get_CH_Lock(std::uint8_t scene) {
    return run(command("Get_CH_Lock"), {scene});
}

// Takes the same scene, source and channel range as its neighbours, whereas its write,
// DSP_Bypass_Ctrl, names one channel and does not even send it.
DspResult UnitCommands::Get_All_Bypass(std::uint8_t scene, std::uint8_t source, std::uint8_t first,
                                       std::uint8_t last) {
    return run(command("Get_All_Bypass"), {scene, source, first, last});
}

// Asks by channel range, whereas PEQ_Reset_Ctrl writes a count and a list of channels.
DspResult UnitCommands::Get_PEQ_Reset(std::uint8_t scene, std::uint8_t source, std::uint8_t first,
                                      std::uint8_t last) {
    return run(command("Get_PEQ_Reset"), {scene, source, first, last});
}

DspResult UnitCommands::Get_PEQ_Bypass(std::uint8_t scene, std::uint8_t source, std::uint8_t first,
                                       std::uint8_t last) {
    return run(command("Get_PEQ_Bypass"), {scene, source, first, last});
}

DspResult UnitCommands::Get_Input_Trim(std::uint8_t scene, std::uint8_t source, std::uint8_t first,
                                       std::uint8_t last) {
    return run(command("Get_Input_Trim"), {scene, source, first, last});
}

DspResult UnitCommands::Get_Mute_Input_Ch(std::uint8_t scene, std::uint8_t source,
                                          std::uint8_t first, std::uint8_t last) {
    return run(command("Get_Mute_Input_Ch"), {scene, source, first, last});
}

DspResult UnitCommands::Get_Input_Phase(std::uint8_t scene, std::uint8_t source, std::uint8_t first,
                                        std::uint8_t last) {
    return run(command("Get_Input_Phase"), {scene, source, first, last});
}

// Same form as Get_EQ: one channel and a band range, for the input side.
DspResult UnitCommands::Get_Input_EQ(std::uint8_t scene, std::uint8_t source, std::uint8_t channel,
                                     std::uint8_t firstBand, std::uint8_t lastBand) {
    return run(command("Get_Input_EQ"), {scene, source, channel, firstBand, lastBand});
}

// Uses the addressing of Input_Mix_Trim_Ctrl: one input channel, then a range of outputs. The name
// string differs in case and wording from the write's.
DspResult UnitCommands::Get_Input_Mix_CH_Trim(std::uint8_t scene, std::uint8_t source,
                                              std::uint8_t inputChannel, std::uint8_t firstOutput,
                                              std::uint8_t lastOutput) {
    return run(command("Get_Input_Mix_CH_Trim"),
               {scene, source, inputChannel, firstOutput, lastOutput});
}

// This and Get_Input_Noise are the only reads here that pass a delivery through, so a caller may
// queue them instead of waiting.
DspResult UnitCommands::Get_Input_Threshold(std::uint8_t scene, std::uint8_t source,
                                            Delivery delivery) {
    return run(command("Get_Input_Threshold"), {scene, source}, delivery);
}

// firstInput and lastInput bound the inputs asked for; no scene or source is given.
DspResult UnitCommands::Get_Input_Noise(std::uint8_t firstInput, std::uint8_t lastInput,
                                        Delivery delivery) {
    return run(command("Get_Input_Noise"), {firstInput, lastInput}, delivery);
}

// Scene only, as for Get_CH_Link; trim links and delay links are each read under their own row.
DspResult UnitCommands::Get_CH_Trim_Link(std::uint8_t scene) {
    return run(command("Get_CH_Trim_Link"), {scene});
}

DspResult UnitCommands::Get_CH_Delay_Link(std::uint8_t scene) {
    return run(command("Get_CH_Delay_Link"), {scene});
}

}  // namespace oberin
