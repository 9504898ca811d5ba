#include "cli/device_commands.h"

#include <algorithm>

namespace oberin::cli {
namespace {

using C = CallContext&;

DspResult bootloaderVersion(C c) {
    const DspResult answered = c.device.Get_Bootloader_Version();
    if (answered == DspResult::Ok) {
        // The unit's answer is kept by the device, not posted.
        std::fprintf(c.out, "BootloaderVersion version=%d\n", c.device.bootloaderVersion());
    }
    return answered;
}

// clang-format off
constexpr DeviceCommand kCommands[] = {
    // Connection and identity.
    {"PC_Connect", "on", [](C c) { return c.device.PC_Connect(c.args.u8(0)); }},
    {"Hand_Connect", "", [](C c) { return c.device.Hand_Connect(); }},
    {"Get_Flash_Version", "", [](C c) { return c.device.Get_Flash_Version(); }},
    {"Get_Bootloader_Version", "", bootloaderVersion},

    // Parameter writes.
    {"Source_Switch_Ctrl", "source_code", [](C c) { return c.device.Source_Switch_Ctrl(c.args.u8(0), Delivery::Synchronous); }},
    {"Main_Volume_Ctrl", "value:s8", [](C c) { return c.device.Main_Volume_Ctrl(c.args.s8(0), Delivery::Synchronous); }},
    {"Subwoofer_Volume_Ctrl", "value:s8", [](C c) { return c.device.Subwoofer_Volume_Ctrl(c.args.s8(0), Delivery::Synchronous); }},
    {"Mute_Ctrl", "mute", [](C c) { return c.device.Mute_Ctrl(c.args.u8(0), Delivery::Synchronous); }},
    {"Filter_Ctrl", "scene source channel filter frequency:u16 slope type", [](C c) {
        const CallArgs& a = c.args;
        return c.device.Filter_Ctrl(a.u8(0), a.u8(1), a.u8(2), a.u8(3), a.u16(4), a.u8(5), a.u8(6), Delivery::Synchronous); }},
    {"EQ_Ctrl", "scene source channel band frequency:u16 q:real gain:real", [](C c) {
        const CallArgs& a = c.args;
        return c.device.EQ_Ctrl(a.u8(0), a.u8(1), a.u8(2), a.u8(3), a.u16(4), a.real(5), a.real(6), Delivery::Synchronous); }},
    {"Delay_Ctrl", "scene source first last delays:reals", [](C c) {
        const CallArgs& a = c.args;
        return c.device.Delay_Ctrl(a.u8(0), a.u8(1), a.u8(2), a.u8(3), a.reals(4), Delivery::Synchronous); }},
    {"Trim_Ctrl", "scene source first last gains:reals", [](C c) {
        const CallArgs& a = c.args;
        return c.device.Trim_Ctrl(a.u8(0), a.u8(1), a.u8(2), a.u8(3), a.reals(4), Delivery::Synchronous); }},
    {"Mute_Ch_Ctrl", "scene source first last mutes:bytes", [](C c) {
        const CallArgs& a = c.args;
        return c.device.Mute_Ch_Ctrl(a.u8(0), a.u8(1), a.u8(2), a.u8(3), a.bytes(4), Delivery::Synchronous); }},
    {"Phase_Ctrl", "scene source first last phases:bytes", [](C c) {
        const CallArgs& a = c.args;
        return c.device.Phase_Ctrl(a.u8(0), a.u8(1), a.u8(2), a.u8(3), a.bytes(4), Delivery::Synchronous); }},
    {"Mix_Ch_Ctrl", "scene source first last masks:masks", [](C c) {
        const CallArgs& a = c.args;
        return c.device.Mix_Ch_Ctrl(a.u8(0), a.u8(1), a.u8(2), a.u8(3), a.words(4), Delivery::Synchronous); }},
    {"Remap_Ch_Ctrl", "scene source output inputs:bytes count", [](C c) {
        const CallArgs& a = c.args;
        return c.device.Remap_Ch_Ctrl(a.u8(0), a.u8(1), a.u8(2), a.bytes(3), a.u8(4), Delivery::Synchronous); }},
    {"CH_Type_Ctrl", "scene source first last types:bytes", [](C c) {
        const CallArgs& a = c.args;
        return c.device.CH_Type_Ctrl(a.u8(0), a.u8(1), a.u8(2), a.u8(3), a.bytes(4), Delivery::Synchronous); }},
    {"CH_Link_Ctrl", "scene link count pairs:bytes", [](C c) {
        const CallArgs& a = c.args;
        return c.device.CH_Link_Ctrl(a.u8(0), a.u8(1), a.u8(2), a.bytes(3), Delivery::Synchronous); }},
    {"CH_Lock_Ctrl", "scene lock", [](C c) { return c.device.CH_Lock_Ctrl(c.args.u8(0), c.args.u8(1), Delivery::Synchronous); }},
    {"DSP_Bypass_Ctrl", "scene source channel bypass", [](C c) {
        const CallArgs& a = c.args;
        return c.device.DSP_Bypass_Ctrl(a.u8(0), a.u8(1), a.u8(2), a.u8(3), Delivery::Synchronous); }},
    {"PEQ_Reset_Ctrl", "scene source count channels:bytes", [](C c) {
        const CallArgs& a = c.args;
        return c.device.PEQ_Reset_Ctrl(a.u8(0), a.u8(1), a.u8(2), a.bytes(3), Delivery::Synchronous); }},
    {"PEQ_Bypass_Ctrl", "scene source first last bypass:bytes", [](C c) {
        const CallArgs& a = c.args;
        return c.device.PEQ_Bypass_Ctrl(a.u8(0), a.u8(1), a.u8(2), a.u8(3), a.bytes(4), Delivery::Synchronous); }},
    {"Input_Trim_Ctrl", "scene source first last gains:bytes", [](C c) {
        const CallArgs& a = c.args;
        return c.device.Input_Trim_Ctrl(a.u8(0), a.u8(1), a.u8(2), a.u8(3), a.bytes(4), Delivery::Synchronous); }},
    {"Mute_Input_Ch_Ctrl", "scene source first last mutes:bytes", [](C c) {
        const CallArgs& a = c.args;
        return c.device.Mute_Input_Ch_Ctrl(a.u8(0), a.u8(1), a.u8(2), a.u8(3), a.bytes(4), Delivery::Synchronous); }},
    {"Input_Phase_Ctrl", "scene source first last phases:bytes", [](C c) {
        const CallArgs& a = c.args;
        return c.device.Input_Phase_Ctrl(a.u8(0), a.u8(1), a.u8(2), a.u8(3), a.bytes(4), Delivery::Synchronous); }},
    {"Input_EQ_Ctrl", "scene source channel first_band last_band frequencies:u16s qs:reals gains:reals", [](C c) {
        const CallArgs& a = c.args;
        return c.device.Input_EQ_Ctrl(a.u8(0), a.u8(1), a.u8(2), a.u8(3), a.u8(4), a.words(5), a.reals(6), a.reals(7), Delivery::Synchronous); }},
    {"Input_Mix_Trim_Ctrl", "scene source input first_output last_output trims:bytes", [](C c) {
        const CallArgs& a = c.args;
        return c.device.Input_Mix_Trim_Ctrl(a.u8(0), a.u8(1), a.u8(2), a.u8(3), a.u8(4), a.bytes(5), Delivery::Synchronous); }},
    {"Input_Ch_Threshold_Ctrl", "threshold:s8", [](C c) { return c.device.Input_Ch_Threshold_Ctrl(c.args.s8(0), Delivery::Synchronous); }},
    {"CH_Trim_Link_Ctrl", "scene link count pairs:bytes", [](C c) {
        const CallArgs& a = c.args;
        return c.device.CH_Trim_Link_Ctrl(a.u8(0), a.u8(1), a.u8(2), a.bytes(3), Delivery::Synchronous); }},
    {"CH_Delay_Link_Ctrl", "scene link count pairs:bytes", [](C c) {
        const CallArgs& a = c.args;
        return c.device.CH_Delay_Link_Ctrl(a.u8(0), a.u8(1), a.u8(2), a.bytes(3), Delivery::Synchronous); }},

    // Read requests.
    {"Get_Source_Config", "", [](C c) { return c.device.Get_Source_Config(); }},
    {"Get_Source", "", [](C c) { return c.device.Get_Source(); }},
    {"Get_Main_Volume", "", [](C c) { return c.device.Get_Main_Volume(); }},
    {"Get_Subwoofer_Volume", "", [](C c) { return c.device.Get_Subwoofer_Volume(); }},
    {"Get_Mute", "", [](C c) { return c.device.Get_Mute(); }},
    {"Get_Filter", "scene source first last", [](C c) {
        const CallArgs& a = c.args; return c.device.Get_Filter(a.u8(0), a.u8(1), a.u8(2), a.u8(3)); }},
    {"Get_EQ", "scene source channel first_band last_band", [](C c) {
        const CallArgs& a = c.args; return c.device.Get_EQ(a.u8(0), a.u8(1), a.u8(2), a.u8(3), a.u8(4)); }},
    {"Get_Delay", "scene source first last", [](C c) {
        const CallArgs& a = c.args; return c.device.Get_Delay(a.u8(0), a.u8(1), a.u8(2), a.u8(3)); }},
    {"Get_Trim", "scene source first last", [](C c) {
        const CallArgs& a = c.args; return c.device.Get_Trim(a.u8(0), a.u8(1), a.u8(2), a.u8(3)); }},
    {"Get_Mute_Ch", "scene source first last", [](C c) {
        const CallArgs& a = c.args; return c.device.Get_Mute_Ch(a.u8(0), a.u8(1), a.u8(2), a.u8(3)); }},
    {"Get_Phase", "scene source first last", [](C c) {
        const CallArgs& a = c.args; return c.device.Get_Phase(a.u8(0), a.u8(1), a.u8(2), a.u8(3)); }},
    {"Get_Mix_Ch", "scene source first last", [](C c) {
        const CallArgs& a = c.args; return c.device.Get_Mix_Ch(a.u8(0), a.u8(1), a.u8(2), a.u8(3)); }},
    {"Get_Remap_Ch", "scene source first last", [](C c) {
        const CallArgs& a = c.args; return c.device.Get_Remap_Ch(a.u8(0), a.u8(1), a.u8(2), a.u8(3)); }},
    {"Get_CH_Type", "scene source first last", [](C c) {
        const CallArgs& a = c.args; return c.device.Get_CH_Type(a.u8(0), a.u8(1), a.u8(2), a.u8(3)); }},
    {"Get_CH_Link", "scene", [](C c) { return c.device.Get_CH_Link(c.args.u8(0)); }},
    {"Get_CH_Lock", "scene", [](C c) { return c.device.Get_CH_Lock(c.args.u8(0)); }},
    {"Get_All_Bypass", "scene source first last", [](C c) {
        const CallArgs& a = c.args; return c.device.Get_All_Bypass(a.u8(0), a.u8(1), a.u8(2), a.u8(3)); }},
    {"Get_PEQ_Reset", "scene source first last", [](C c) {
        const CallArgs& a = c.args; return c.device.Get_PEQ_Reset(a.u8(0), a.u8(1), a.u8(2), a.u8(3)); }},
    {"Get_PEQ_Bypass", "scene source first last", [](C c) {
        const CallArgs& a = c.args; return c.device.Get_PEQ_Bypass(a.u8(0), a.u8(1), a.u8(2), a.u8(3)); }},
    {"Get_Input_Trim", "scene source first last", [](C c) {
        const CallArgs& a = c.args; return c.device.Get_Input_Trim(a.u8(0), a.u8(1), a.u8(2), a.u8(3)); }},
    {"Get_Mute_Input_Ch", "scene source first last", [](C c) {
        const CallArgs& a = c.args; return c.device.Get_Mute_Input_Ch(a.u8(0), a.u8(1), a.u8(2), a.u8(3)); }},
    {"Get_Input_Phase", "scene source first last", [](C c) {
        const CallArgs& a = c.args; return c.device.Get_Input_Phase(a.u8(0), a.u8(1), a.u8(2), a.u8(3)); }},
    {"Get_Input_EQ", "scene source channel first_band last_band", [](C c) {
        const CallArgs& a = c.args; return c.device.Get_Input_EQ(a.u8(0), a.u8(1), a.u8(2), a.u8(3), a.u8(4)); }},
    {"Get_Input_Mix_CH_Trim", "scene source input first_output last_output", [](C c) {
        const CallArgs& a = c.args; return c.device.Get_Input_Mix_CH_Trim(a.u8(0), a.u8(1), a.u8(2), a.u8(3), a.u8(4)); }},
    {"Get_Input_Threshold", "scene source", [](C c) { return c.device.Get_Input_Threshold(c.args.u8(0), c.args.u8(1), Delivery::Synchronous); }},
    {"Get_Input_Noise", "first last", [](C c) { return c.device.Get_Input_Noise(c.args.u8(0), c.args.u8(1), Delivery::Synchronous); }},
    {"Get_CH_Trim_Link", "scene", [](C c) { return c.device.Get_CH_Trim_Link(c.args.u8(0)); }},
    {"Get_CH_Delay_Link", "scene", [](C c) { return c.device.Get_CH_Delay_Link(c.args.u8(0)); }},

    // Calibration.
    {"IRC_Ctrl", "on ircch:u16 eqmode", [](C c) {
        const CallArgs& a = c.args; return c.device.IRC_Ctrl(a.u8(0), a.u16(1), a.u8(2), Delivery::Synchronous); }},
    {"IRC_Get", "", [](C c) { return c.device.IRC_Get(); }},
    {"IRC_Get_Distance", "first last", [](C c) { return c.device.IRC_Get_Distance(c.args.u8(0), c.args.u8(1)); }},
    {"IRC_Get_Trim", "first last", [](C c) { return c.device.IRC_Get_Trim(c.args.u8(0), c.args.u8(1)); }},
    {"IRC_Get_EQ", "channel first_band last_band", [](C c) {
        const CallArgs& a = c.args; return c.device.IRC_Get_EQ(a.u8(0), a.u8(1), a.u8(2)); }},
    {"IRC_Get_Spk_Size", "first last", [](C c) { return c.device.IRC_Get_Spk_Size(c.args.u8(0), c.args.u8(1)); }},
    {"IRC_Get_Spk_Phase", "first last", [](C c) { return c.device.IRC_Get_Spk_Phase(c.args.u8(0), c.args.u8(1)); }},
    {"IRC_Get_Spk_Level", "first last", [](C c) { return c.device.IRC_Get_Spk_Level(c.args.u8(0), c.args.u8(1)); }},
    {"IRC_Get_Spectrum", "channel first_band last_band", [](C c) {
        const CallArgs& a = c.args; return c.device.IRC_Get_Spectrum(a.u8(0), a.u8(1), a.u8(2)); }},
    {"IRC_Get_Noise_Level", "first last", [](C c) { return c.device.IRC_Get_Noise_Level(c.args.u8(0), c.args.u8(1)); }},
    {"IRC_Get_RTA", "", [](C c) { return c.device.IRC_Get_RTA(); }},
    {"IRC_Set_Test_Mic", "on", [](C c) { return c.device.IRC_Set_Test_Mic(c.args.u8(0), Delivery::Synchronous); }},
    {"IRC_Sel_Test_Module", "module", [](C c) { return c.device.IRC_Sel_Test_Module(c.args.u8(0), Delivery::Synchronous); }},

    // Scenes.
    {"SaveScene", "scene immediately", [](C c) { return c.device.SaveScene(c.args.u8(0), c.args.u8(1)); }},
    {"ReadScene", "from to", [](C c) { return c.device.ReadScene(c.args.u8(0), c.args.u8(1)); }},
    {"DeleteScene", "scene", [](C c) { return c.device.DeleteScene(c.args.u8(0)); }},
    {"SetSceneName", "scene name:bytes length", [](C c) {
        const CallArgs& a = c.args; return c.device.SetSceneName(a.u8(0), a.bytes(1), a.u8(2)); }},
    {"Get_Scene_Name", "scene", [](C c) { return c.device.Get_Scene_Name(c.args.u8(0)); }},
    {"SetSceneProfile", "scene start:u16 data:bytes length", [](C c) {
        const CallArgs& a = c.args; return c.device.SetSceneProfile(a.u8(0), a.u16(1), a.bytes(2), a.u8(3)); }},
    {"GetSceneProfile", "scene start:u16 length", [](C c) {
        const CallArgs& a = c.args; return c.device.GetSceneProfile(a.u8(0), a.u16(1), a.u8(2)); }},
    {"Get_Current_Scene", "", [](C c) { return c.device.Get_Current_Scene(); }},

    // System.
    {"Set_Power_Off_Time", "milliseconds:u16", [](C c) { return c.device.Set_Power_Off_Time(c.args.u16(0), Delivery::Synchronous); }},
    {"Get_Delay_Power_Off_Time", "", [](C c) { return c.device.Get_Delay_Power_Off_Time(); }},
    {"SetPWD", "password:bytes length", [](C c) { return c.device.SetPWD(c.args.bytes(0), c.args.u8(1)); }},
    {"Get_PWD", "", [](C c) { return c.device.Get_PWD(); }},
    {"Factory_Default_Ctrl", "", [](C c) { return c.device.Factory_Default_Ctrl(); }},

    // KTV effects.
    {"KTV_Mic_Vol_Ctrl", "value", [](C c) { return c.device.KTV_Mic_Vol_Ctrl(c.args.u8(0), Delivery::Synchronous); }},
    {"KTV_Music_Vol_Ctrl", "value", [](C c) { return c.device.KTV_Music_Vol_Ctrl(c.args.u8(0), Delivery::Synchronous); }},
    {"KTV_Howling_Ctrl", "value", [](C c) { return c.device.KTV_Howling_Ctrl(c.args.u8(0), Delivery::Synchronous); }},
    {"KTV_Echo_Level_Ctrl", "value", [](C c) { return c.device.KTV_Echo_Level_Ctrl(c.args.u8(0), Delivery::Synchronous); }},
    {"KTV_Echo_Delay_Ctrl", "value:u16", [](C c) { return c.device.KTV_Echo_Delay_Ctrl(c.args.u16(0), Delivery::Synchronous); }},
    {"KTV_Reverb_Level_Ctrl", "value", [](C c) { return c.device.KTV_Reverb_Level_Ctrl(c.args.u8(0), Delivery::Synchronous); }},
    {"KTV_Reverb_Time_Ctrl", "value", [](C c) { return c.device.KTV_Reverb_Time_Ctrl(c.args.u8(0), Delivery::Synchronous); }},
    {"KTV_Voice_Changer_Ctrl", "value", [](C c) { return c.device.KTV_Voice_Changer_Ctrl(c.args.u8(0), Delivery::Synchronous); }},
    {"KTV_Bass_Gain_Ctrl", "value:s8", [](C c) { return c.device.KTV_Bass_Gain_Ctrl(c.args.s8(0), Delivery::Synchronous); }},
    {"KTV_Treble_Gain_Ctrl", "value:s8", [](C c) { return c.device.KTV_Treble_Gain_Ctrl(c.args.s8(0), Delivery::Synchronous); }},
    {"Get_KTV_Mic_Vol", "", [](C c) { return c.device.Get_KTV_Mic_Vol(); }},
    {"Get_KTV_Music_Vol", "", [](C c) { return c.device.Get_KTV_Music_Vol(); }},
    {"Get_KTV_Howling", "", [](C c) { return c.device.Get_KTV_Howling(); }},
    {"Get_KTV_Echo_Level", "", [](C c) { return c.device.Get_KTV_Echo_Level(); }},
    {"Get_KTV_Echo_Delay", "", [](C c) { return c.device.Get_KTV_Echo_Delay(); }},
    {"Get_KTV_Reverb_Level", "", [](C c) { return c.device.Get_KTV_Reverb_Level(); }},
    {"Get_KTV_Reverb_Time", "", [](C c) { return c.device.Get_KTV_Reverb_Time(); }},
    {"Get_KTV_Voice_Changer", "", [](C c) { return c.device.Get_KTV_Voice_Changer(); }},
    {"Get_KTV_Bass_Gain", "", [](C c) { return c.device.Get_KTV_Bass_Gain(); }},
    {"Get_KTV_Treble_Gain", "", [](C c) { return c.device.Get_KTV_Treble_Gain(); }},
};
// clang-format on

}  // namespace

std::span<const DeviceCommand> deviceCommands() {
    return kCommands;
}

const DeviceCommand* findDeviceCommand(std::string_view name) {
    const auto it = std::find_if(std::begin(kCommands), std::end(kCommands),
                                 [&](const DeviceCommand& c) { return c.name == name; });
    return it == std::end(kCommands) ? nullptr : &*it;
}

}  // namespace oberin::cli
