#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <vector>

#include "device/command_args.h"
#include "device/dsp_command.h"
#include "device/dsp_result.h"

namespace oberin {

class DspDevice;
struct CommandDef;

// Commands laid out without a unit: what a sequence of calls would send, frame by frame, read
// off before (or instead of) sending it. The input channel count sets the width of the routing
// masks, as the unit's does on a link.
struct CommandRecording {
    int inputChannels = 0;
    std::vector<DspCommand> commands;
};

// The unit's commands by name, over one link: each is DspDevice::call() of the row of its name
// in the command table (device/command_table.h), which says its frame, arguments, log line,
// encoder, time-out and how it is exchanged. A value that only refers to its link: hand it
// around by value, and keep the link alive while it is used.
class UnitCommands {
public:
    // Implicit: wherever commands are asked of a link, the link itself may be handed in.
    UnitCommands(DspDevice& link) : link_(&link) {}
    // Every call adds its frame to `recording` and returns Ok (Refused for arguments that do
    // not lay out); nothing is sent. Such commands have no link().
    UnitCommands(CommandRecording& recording) : recording_(&recording) {}

    DspDevice& link() const { return *link_; }

    // Version queries (500 ms); the flash version is published, the bootloader version stored.
    DspResult Get_Flash_Version();
    DspResult Get_Bootloader_Version();

    // --- Parameter writes (group 1) ---
    DspResult Source_Switch_Ctrl(std::uint8_t sourceCode, Delivery delivery);
    // value: 6 minus the volume in dB.
    DspResult Main_Volume_Ctrl(std::int8_t value, Delivery delivery);
    DspResult Subwoofer_Volume_Ctrl(std::int8_t value, Delivery delivery);
    DspResult Mute_Ctrl(std::uint8_t mute, Delivery delivery);
    // filter: 2 high-pass, 1 low-pass; slope 0 for a bypassed filter.
    DspResult Filter_Ctrl(std::uint8_t scene, std::uint8_t source, std::uint8_t channel,
                          std::uint8_t filter, std::uint16_t frequency, std::uint8_t slope,
                          std::uint8_t type, Delivery delivery);
    DspResult EQ_Ctrl(std::uint8_t scene, std::uint8_t source, std::uint8_t channel,
                      std::uint8_t band, std::uint16_t frequency, float q, float gain,
                      Delivery delivery);
    // The range commands carry one value per channel from first to last inclusive.
    DspResult Delay_Ctrl(std::uint8_t scene, std::uint8_t source, std::uint8_t first,
                         std::uint8_t last, std::span<const float> delaysMs, Delivery delivery);
    DspResult Trim_Ctrl(std::uint8_t scene, std::uint8_t source, std::uint8_t first,
                        std::uint8_t last, std::span<const float> gainsDb, Delivery delivery);
    DspResult Mute_Ch_Ctrl(std::uint8_t scene, std::uint8_t source, std::uint8_t first,
                           std::uint8_t last, std::span<const std::uint8_t> mutes,
                           Delivery delivery);
    DspResult Phase_Ctrl(std::uint8_t scene, std::uint8_t source, std::uint8_t first,
                         std::uint8_t last, std::span<const std::uint8_t> phases,
                         Delivery delivery);
    // Mask width by the input channel count at the time of the call.
    DspResult Mix_Ch_Ctrl(std::uint8_t scene, std::uint8_t source, std::uint8_t first,
                          std::uint8_t last, std::span<const std::uint32_t> masks,
                          Delivery delivery);
    DspResult Remap_Ch_Ctrl(std::uint8_t scene, std::uint8_t source, std::uint8_t outputChannel,
                            std::span<const std::uint8_t> inputs, std::uint8_t count,
                            Delivery delivery);
    DspResult CH_Type_Ctrl(std::uint8_t scene, std::uint8_t source, std::uint8_t first,
                           std::uint8_t last, std::span<const std::uint8_t> types,
                           Delivery delivery);
    // The link commands: count pairs of (from channel, to channel), 2 x count bytes.
    DspResult CH_Link_Ctrl(std::uint8_t scene, std::uint8_t link, std::uint8_t count,
                           std::span<const std::uint8_t> pairs, Delivery delivery);
    DspResult CH_Lock_Ctrl(std::uint8_t scene, std::uint8_t lock, Delivery delivery);
    // The channel is only logged, not sent.
    DspResult DSP_Bypass_Ctrl(std::uint8_t scene, std::uint8_t source, std::uint8_t channel,
                              std::uint8_t bypass, Delivery delivery);
    DspResult PEQ_Reset_Ctrl(std::uint8_t scene, std::uint8_t source, std::uint8_t count,
                             std::span<const std::uint8_t> channels, Delivery delivery);
    DspResult PEQ_Bypass_Ctrl(std::uint8_t scene, std::uint8_t source, std::uint8_t first,
                              std::uint8_t last, std::span<const std::uint8_t> bypass,
                              Delivery delivery);
    DspResult Input_Trim_Ctrl(std::uint8_t scene, std::uint8_t source, std::uint8_t first,
                              std::uint8_t last, std::span<const std::uint8_t> gains,
                              Delivery delivery);
    DspResult Mute_Input_Ch_Ctrl(std::uint8_t scene, std::uint8_t source, std::uint8_t first,
                                 std::uint8_t last, std::span<const std::uint8_t> mutes,
                                 Delivery delivery);
    DspResult Input_Phase_Ctrl(std::uint8_t scene, std::uint8_t source, std::uint8_t first,
                               std::uint8_t last, std::span<const std::uint8_t> phases,
                               Delivery delivery);
    // One value of each array per band from firstBand to lastBand; frequencies by their low
    // 16 bits.
    DspResult Input_EQ_Ctrl(std::uint8_t scene, std::uint8_t source, std::uint8_t channel,
                            std::uint8_t firstBand, std::uint8_t lastBand,
                            std::span<const std::uint32_t> frequencies, std::span<const float> qs,
                            std::span<const float> gains, Delivery delivery);
    DspResult Input_Mix_Trim_Ctrl(std::uint8_t scene, std::uint8_t source,
                                  std::uint8_t inputChannel, std::uint8_t firstOutput,
                                  std::uint8_t lastOutput, std::span<const std::uint8_t> trims,
                                  Delivery delivery);
    DspResult Input_Ch_Threshold_Ctrl(std::int8_t thresholdDb, Delivery delivery);
    DspResult CH_Trim_Link_Ctrl(std::uint8_t scene, std::uint8_t link, std::uint8_t count,
                                std::span<const std::uint8_t> pairs, Delivery delivery);
    DspResult CH_Delay_Link_Ctrl(std::uint8_t scene, std::uint8_t link, std::uint8_t count,
                                 std::span<const std::uint8_t> pairs, Delivery delivery);

    // --- Read requests (group 1): synchronous ---
    DspResult Get_Source_Config();  // 500 ms
    DspResult Get_Source();
    DspResult Get_Main_Volume();
    DspResult Get_Subwoofer_Volume();
    DspResult Get_Mute();
    DspResult Get_Filter(std::uint8_t scene, std::uint8_t source, std::uint8_t first,
                         std::uint8_t last);
    DspResult Get_EQ(std::uint8_t scene, std::uint8_t source, std::uint8_t channel,
                     std::uint8_t firstBand, std::uint8_t lastBand);
    DspResult Get_Delay(std::uint8_t scene, std::uint8_t source, std::uint8_t first,
                        std::uint8_t last);
    DspResult Get_Trim(std::uint8_t scene, std::uint8_t source, std::uint8_t first,
                       std::uint8_t last);
    DspResult Get_Mute_Ch(std::uint8_t scene, std::uint8_t source, std::uint8_t first,
                          std::uint8_t last);
    DspResult Get_Phase(std::uint8_t scene, std::uint8_t source, std::uint8_t first,
                        std::uint8_t last);
    DspResult Get_Mix_Ch(std::uint8_t scene, std::uint8_t source, std::uint8_t first,
                         std::uint8_t last);
    DspResult Get_Remap_Ch(std::uint8_t scene, std::uint8_t source, std::uint8_t first,
                           std::uint8_t last);
    DspResult Get_CH_Type(std::uint8_t scene, std::uint8_t source, std::uint8_t first,
                          std::uint8_t last);
    DspResult Get_CH_Link(std::uint8_t scene);
    DspResult Get_CH_Lock(std::uint8_t scene);
    DspResult Get_All_Bypass(std::uint8_t scene, std::uint8_t source, std::uint8_t first,
                             std::uint8_t last);
    DspResult Get_PEQ_Reset(std::uint8_t scene, std::uint8_t source, std::uint8_t first,
                            std::uint8_t last);
    DspResult Get_PEQ_Bypass(std::uint8_t scene, std::uint8_t source, std::uint8_t first,
                             std::uint8_t last);
    DspResult Get_Input_Trim(std::uint8_t scene, std::uint8_t source, std::uint8_t first,
                             std::uint8_t last);
    DspResult Get_Mute_Input_Ch(std::uint8_t scene, std::uint8_t source, std::uint8_t first,
                                std::uint8_t last);
    DspResult Get_Input_Phase(std::uint8_t scene, std::uint8_t source, std::uint8_t first,
                              std::uint8_t last);
    DspResult Get_Input_EQ(std::uint8_t scene, std::uint8_t source, std::uint8_t channel,
                           std::uint8_t firstBand, std::uint8_t lastBand);
    DspResult Get_Input_Mix_CH_Trim(std::uint8_t scene, std::uint8_t source,
                                    std::uint8_t inputChannel, std::uint8_t firstOutput,
                                    std::uint8_t lastOutput);
    // These two follow the delivery rule (the noise dialog queues Get_Input_Noise).
    DspResult Get_Input_Threshold(std::uint8_t scene, std::uint8_t source, Delivery delivery);
    DspResult Get_Input_Noise(std::uint8_t firstInput, std::uint8_t lastInput, Delivery delivery);
    DspResult Get_CH_Trim_Link(std::uint8_t scene);
    DspResult Get_CH_Delay_Link(std::uint8_t scene);

    // --- Scene commands (group 2): synchronous, 10 s ---
    DspResult SaveScene(std::uint8_t scene, std::uint8_t immediately);
    // to 0 makes scene `from` live; to 255 makes it readable under its own number.
    DspResult ReadScene(std::uint8_t from, std::uint8_t to);
    DspResult DeleteScene(std::uint8_t scene);
    // The first `length` bytes of `name`, at most 30.
    DspResult SetSceneName(std::uint8_t scene, std::span<const std::uint8_t> name,
                           std::uint8_t length);
    DspResult Get_Scene_Name(std::uint8_t scene);
    // The first `length` bytes of `data` at offset `start` of the scene's data, at most 53.
    DspResult SetSceneProfile(std::uint8_t scene, std::uint16_t start,
                              std::span<const std::uint8_t> data, std::uint8_t length);
    DspResult GetSceneProfile(std::uint8_t scene, std::uint16_t start, std::uint8_t length);
    DspResult Get_Current_Scene();

    // --- KTV effects (group 7): writes by the delivery rule, reads
    // synchronous, 10 s ---
    DspResult KTV_Mic_Vol_Ctrl(std::uint8_t value, Delivery delivery);
    DspResult KTV_Music_Vol_Ctrl(std::uint8_t value, Delivery delivery);
    DspResult KTV_Howling_Ctrl(std::uint8_t value, Delivery delivery);
    DspResult KTV_Echo_Level_Ctrl(std::uint8_t value, Delivery delivery);
    DspResult KTV_Echo_Delay_Ctrl(std::uint16_t value, Delivery delivery);
    DspResult KTV_Reverb_Level_Ctrl(std::uint8_t value, Delivery delivery);
    DspResult KTV_Reverb_Time_Ctrl(std::uint8_t value, Delivery delivery);
    DspResult KTV_Voice_Changer_Ctrl(std::uint8_t value, Delivery delivery);
    DspResult KTV_Bass_Gain_Ctrl(std::int8_t value, Delivery delivery);
    DspResult KTV_Treble_Gain_Ctrl(std::int8_t value, Delivery delivery);
    DspResult Get_KTV_Mic_Vol();
    DspResult Get_KTV_Music_Vol();
    DspResult Get_KTV_Howling();
    DspResult Get_KTV_Echo_Level();
    DspResult Get_KTV_Echo_Delay();
    DspResult Get_KTV_Reverb_Level();
    DspResult Get_KTV_Reverb_Time();
    DspResult Get_KTV_Voice_Changer();
    DspResult Get_KTV_Bass_Gain();
    DspResult Get_KTV_Treble_Gain();

    // --- Calibration (group 1): the three writes by the delivery
    // rule, the requests synchronous, 10 s ---
    DspResult IRC_Ctrl(std::uint8_t on, std::uint16_t ircch, std::uint8_t eqmode,
                       Delivery delivery);
    DspResult IRC_Get();
    DspResult IRC_Get_Distance(std::uint8_t first, std::uint8_t last);
    DspResult IRC_Get_Trim(std::uint8_t first, std::uint8_t last);
    DspResult IRC_Get_EQ(std::uint8_t channel, std::uint8_t firstBand, std::uint8_t lastBand);
    DspResult IRC_Get_Spk_Size(std::uint8_t first, std::uint8_t last);
    DspResult IRC_Get_Spk_Phase(std::uint8_t first, std::uint8_t last);
    DspResult IRC_Get_Spk_Level(std::uint8_t first, std::uint8_t last);
    DspResult IRC_Get_Spectrum(std::uint8_t channel, std::uint8_t firstBand, std::uint8_t lastBand);
    DspResult IRC_Get_Noise_Level(std::uint8_t first, std::uint8_t last);
    DspResult IRC_Get_RTA();
    DspResult IRC_Set_Test_Mic(std::uint8_t on, Delivery delivery);
    DspResult IRC_Sel_Test_Module(std::uint8_t module, Delivery delivery);

    // --- System commands (group 3) ---
    DspResult Set_Power_Off_Time(std::uint16_t milliseconds, Delivery delivery);
    DspResult Get_Delay_Power_Off_Time();  // 500 ms
    // The first `length` bytes of `password`, at most 27; the log never shows them.
    DspResult SetPWD(std::span<const std::uint8_t> password, std::uint8_t length);
    DspResult Get_PWD();
    DspResult Factory_Default_Ctrl();  // 30 s

private:
    // call() of `definition` with the arguments listed in place.
    DspResult run(const CommandDef& definition, std::initializer_list<CommandArg> args,
                  Delivery delivery = Delivery::Synchronous);

    DspDevice* link_ = nullptr;
    CommandRecording* recording_ = nullptr;
};

}  // namespace oberin
