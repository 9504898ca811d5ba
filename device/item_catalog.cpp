/*
 * Holds the fixed table of every known (group, item) pair with its wire name, the command names
 * that write and read it, and the layout of its report, and answers lookups on it. Within each
 * group the entries run in rising item order, with gaps where an item number is unused, and the
 * groups follow one another as 1, 2, 3 and 7. itemCatalog hands out the whole table and findItem
 * picks one entry. headerLength turns an entry's reportHeader into the offset where per-entry
 * values begin, which a decoder combines with reportEntryBytes to step through a report.
 */
#include "device/item_catalog.h"

#include <algorithm>
#include <array>

#include "device/protocol.h"

namespace oberin {
namespace {

using H = PayloadHeader;

// clang-format off
constexpr std::array kCatalog = {
    // Group 1, DSP parameters.
    ItemInfo{kGroupDsp,  0, "DSP_SOURCE_CONFIG",     "",                       "Get_Source_Config",     H::Count,            1},
    ItemInfo{kGroupDsp,  1, "DSP_SOURCE_SWITCH",     "Source_Switch_Ctrl",     "Get_Source",            H::None,             1},
    ItemInfo{kGroupDsp,  2, "DSP_VOLUME",            "Main_Volume_Ctrl",       "Get_Main_Volume",       H::None,             1},
    ItemInfo{kGroupDsp,  3, "DSP_SUBWOOFER_VOLUME",  "Subwoofer_Volume_Ctrl",  "Get_Subwoofer_Volume",  H::None,             1},
    ItemInfo{kGroupDsp,  4, "DSP_MUTE",              "Mute_Ctrl",              "Get_Mute",              H::None,             1},
    ItemInfo{kGroupDsp,  5, "DSP_FILTER_GET",        "Filter_Ctrl",            "Get_Filter",            H::Range,            8},
    ItemInfo{kGroupDsp,  6, "DSP_EQ_CH",             "EQ_Ctrl",                "Get_EQ",                H::BandRange,        6},
    ItemInfo{kGroupDsp,  7, "DSP_DELAY_CH",          "Delay_Ctrl",             "Get_Delay",             H::Range,            3},
    ItemInfo{kGroupDsp,  8, "DSP_TRIM_CH",           "Trim_Ctrl",              "Get_Trim",              H::Range,            1},
    ItemInfo{kGroupDsp,  9, "DSP_MUTE_CH",           "Mute_Ch_Ctrl",           "Get_Mute_Ch",           H::Range,            1},
    ItemInfo{kGroupDsp, 10, "DSP_PHASE_CH",          "Phase_Ctrl",             "Get_Phase",             H::Range,            1},
    // The mask is 1 byte, or 2 when the input channel count is 9 or more.
    ItemInfo{kGroupDsp, 11, "DSP_MIX_CH",            "Mix_Ch_Ctrl",            "Get_Mix_Ch",            H::Range,            1},
    ItemInfo{kGroupDsp, 12, "DSP_REMAP_CH",          "Remap_Ch_Ctrl",          "Get_Remap_Ch",          H::Range,            0},
    ItemInfo{kGroupDsp, 13, "DSP_CH_TYPE",           "CH_Type_Ctrl",           "Get_CH_Type",           H::Range,            1},
    ItemInfo{kGroupDsp, 14, "DSP_CH_LINK",           "CH_Link_Ctrl",           "Get_CH_Link",           H::Link,             1},
    ItemInfo{kGroupDsp, 15, "DSP_CH_LOCK",           "CH_Lock_Ctrl",           "Get_CH_Lock",           H::None,             1},
    ItemInfo{kGroupDsp, 16, "DSP_ALL_BYPASS",        "DSP_Bypass_Ctrl",        "Get_All_Bypass",        H::Range,            0},
    ItemInfo{kGroupDsp, 17, "DSP_EQ_RESET",          "PEQ_Reset_Ctrl",         "Get_PEQ_Reset",         H::Range,            0},
    ItemInfo{kGroupDsp, 18, "DSP_EQ_BYPASS",         "PEQ_Bypass_Ctrl",        "Get_PEQ_Bypass",        H::Range,            1},
    ItemInfo{kGroupDsp, 19, "DSP_IRC_CTRL",          "IRC_Ctrl",               "IRC_Get",               H::None,             5},
    ItemInfo{kGroupDsp, 20, "DSP_IRC_DISTANCE",      "",                       "IRC_Get_Distance",      H::FirstLast,        2},
    ItemInfo{kGroupDsp, 21, "IRC_CH_TRIM",           "",                       "IRC_Get_Trim",          H::FirstLast,        1},
    ItemInfo{kGroupDsp, 22, "DSP_IRC_EQ",            "",                       "IRC_Get_EQ",            H::ChannelBandRange, 6},
    ItemInfo{kGroupDsp, 23, "DSP_IRC_SPK_SIZE",      "",                       "IRC_Get_Spk_Size",      H::FirstLast,        1},
    ItemInfo{kGroupDsp, 24, "DSP_IRC_SPK_PHASE",     "",                       "IRC_Get_Spk_Phase",     H::FirstLast,        1},
    ItemInfo{kGroupDsp, 25, "DSP_IRC_SPK_LEVEL",     "",                       "IRC_Get_Spk_Level",     H::FirstLast,        1},
    ItemInfo{kGroupDsp, 26, "DSP_IRC_SPECTRUM",      "",                       "IRC_Get_Spectrum",      H::ChannelBandRange, 5},
    ItemInfo{kGroupDsp, 27, "DSP_IRC_NOISE_LEVEL",   "",                       "IRC_Get_Noise_Level",   H::FirstLast,        1},
    ItemInfo{kGroupDsp, 28, "DSP_IRC_RTA",           "",                       "IRC_Get_RTA",           H::None,             0},
    ItemInfo{kGroupDsp, 29, "DSP_IRC_TEST_MIC",      "IRC_Set_Test_Mic",       "",                      H::None,             0},
    ItemInfo{kGroupDsp, 30, "DSP_IRC_TEST_MODULE",   "IRC_Sel_Test_Module",    "",                      H::None,             0},
    ItemInfo{kGroupDsp, 32, "DSP_INPUT_TRIM_CH",     "Input_Trim_Ctrl",        "Get_Input_Trim",        H::Range,            1},
    ItemInfo{kGroupDsp, 33, "DSP_INPUT_CH_MUTE",     "Mute_Input_Ch_Ctrl",     "Get_Mute_Input_Ch",     H::Range,            1},
    ItemInfo{kGroupDsp, 34, "INPUT_CH_PHASE",        "Input_Phase_Ctrl",       "Get_Input_Phase",       H::Range,            1},
    ItemInfo{kGroupDsp, 35, "DSP_INPUT_EQ_CH",       "Input_EQ_Ctrl",          "Get_Input_EQ",          H::BandRange,        6},
    ItemInfo{kGroupDsp, 36, "DSP_INPUT_MIX_CH_TRIM", "Input_Mix_Trim_Ctrl",    "Get_Input_Mix_CH_Trim", H::MixTrim,          1},
    ItemInfo{kGroupDsp, 38, "DSP_INPUT_THRESHOLD",   "Input_Ch_Threshold_Ctrl","Get_Input_Threshold",   H::None,             1},
    ItemInfo{kGroupDsp, 39, "INPUT_NOISE",           "",                       "Get_Input_Noise",       H::FirstLast,        2},
    ItemInfo{kGroupDsp, 48, "DSP_CH_TRIM_LINK",      "CH_Trim_Link_Ctrl",      "Get_CH_Trim_Link",      H::Link,             1},
    ItemInfo{kGroupDsp, 49, "DSP_CH_DELAY_LINK",     "CH_Delay_Link_Ctrl",     "Get_CH_Delay_Link",     H::Link,             1},
    // Group 2, scenes, scene data and DSP flash upgrade.
    ItemInfo{kGroupScene,  3, "FLASH_UPGRADE_START",  "", "", H::None, 0},
    ItemInfo{kGroupScene,  4, "FLASH_UPGRADE_DATA",   "", "", H::None, 0},
    ItemInfo{kGroupScene,  5, "FLASH_UPGRADE_FINISH", "", "", H::None, 0},
    ItemInfo{kGroupScene,  8, "SCENE_SAVE",           "SaveScene",       "",                  H::None, 0},
    ItemInfo{kGroupScene,  9, "SCENE_READ",           "ReadScene",       "",                  H::None, 0},
    ItemInfo{kGroupScene, 10, "SCENE_DELETE",         "DeleteScene",     "",                  H::None, 0},
    ItemInfo{kGroupScene, 11, "SCENE_NAME",           "SetSceneName",    "Get_Scene_Name",    H::None, 16},
    ItemInfo{kGroupScene, 12, "SCENE_DATA",           "SetSceneProfile", "GetSceneProfile",   H::None, 0},
    ItemInfo{kGroupScene, 13, "SCENE_UNNAMED",        "",                "",                  H::None, 0},
    ItemInfo{kGroupScene, 14, "SCENE_CURRENT",        "",                "Get_Current_Scene", H::None, 1},
    // Group 3, system and MCU.
    ItemInfo{kGroupSystem,   1, "MCU_UPGRADE_ENTER",   "", "", H::None, 0},
    ItemInfo{kGroupSystem,   2, "MCU_UPGRADE_START",   "", "", H::None, 0},
    ItemInfo{kGroupSystem,   3, "MCU_UPGRADE_DATA",    "", "", H::None, 0},
    ItemInfo{kGroupSystem,   4, "MCU_UPGRADE_FINISH",  "", "", H::None, 0},
    ItemInfo{kGroupSystem,   8, "MCU_HANDSHAKE",        "Hand_Connect",         "",                         H::None, 4},
    ItemInfo{kGroupSystem,  11, "MCU_GET_DSPFLASH_VER", "",                     "Get_Flash_Version",        H::None, 4},
    ItemInfo{kGroupSystem,  12, "MCU_BOOTLOADER_VER",   "",                     "Get_Bootloader_Version",   H::None, 1},
    ItemInfo{kGroupSystem,  13, "MCU_PASSWORD",         "SetPWD",               "Get_PWD",                  H::Count, 1},
    ItemInfo{kGroupSystem,  31, "MCU_PC_CONNECT",       "PC_Connect",           "",                         H::None, 0},
    ItemInfo{kGroupSystem,  96, "MCU_INIT",             "",                     "",                         H::None, 0},
    ItemInfo{kGroupSystem, 143, "MCU_REBOOT",           "MCU_Reboot_Ctrl",      "",                         H::None, 0},
    ItemInfo{kGroupSystem, 144, "MCU_FACTORY_DEFAULT",  "Factory_Default_Ctrl", "",                         H::None, 0},
    ItemInfo{kGroupSystem, 145, "MCU_POWER_OFF_DELAY",  "Set_Power_Off_Time",   "Get_Delay_Power_Off_Time", H::None, 2},
    ItemInfo{kGroupSystem, 160, "MCU2_UPGRADE_ENTER",   "", "", H::None, 0},
    ItemInfo{kGroupSystem, 161, "MCU2_UPGRADE_START",   "", "", H::None, 0},
    ItemInfo{kGroupSystem, 162, "MCU2_UPGRADE_DATA",    "", "", H::None, 0},
    ItemInfo{kGroupSystem, 163, "MCU2_UPGRADE_FINISH",  "", "", H::None, 0},
    // Group 7, KTV effects.
    ItemInfo{kGroupKtv,  1, "KTV_MIC_VOL",       "KTV_Mic_Vol_Ctrl",       "Get_KTV_Mic_Vol",       H::None, 1},
    ItemInfo{kGroupKtv,  2, "KTV_MUSIC_VOL",     "KTV_Music_Vol_Ctrl",     "Get_KTV_Music_Vol",     H::None, 1},
    ItemInfo{kGroupKtv,  3, "KTV_HOWLING",       "KTV_Howling_Ctrl",       "Get_KTV_Howling",       H::None, 1},
    ItemInfo{kGroupKtv,  4, "KTV_ECHO_LEVEL",    "KTV_Echo_Level_Ctrl",    "Get_KTV_Echo_Level",    H::None, 1},
    ItemInfo{kGroupKtv,  5, "KTV_ECHO_DELAY",    "KTV_Echo_Delay_Ctrl",    "Get_KTV_Echo_Delay",    H::None, 2},
    ItemInfo{kGroupKtv,  6, "KTV_REVERB_LEVEL",  "KTV_Reverb_Level_Ctrl",  "Get_KTV_Reverb_Level",  H::None, 1},
    ItemInfo{kGroupKtv,  7, "KTV_REVERB_TIME",   "KTV_Reverb_Time_Ctrl",   "Get_KTV_Reverb_Time",   H::None, 1},
    ItemInfo{kGroupKtv,  8, "KTV_VOICE_CHANGER", "KTV_Voice_Changer_Ctrl", "Get_KTV_Voice_Changer", H::None, 1},
    ItemInfo{kGroupKtv,  9, "KTV_BASS_GAIN",     "KTV_Bass_Gain_Ctrl",     "Get_KTV_Bass_Gain",     H::None, 1},
    ItemInfo{kGroupKtv, 10, "KTV_TREBLE_GAIN",   "KTV_Treble_Gain_Ctrl",   "Get_KTV_Treble_Gain",   H::None, 1},
};
// clang-format on

}  // namespace

// The span views the namespace-scope constexpr array, which lives for the whole program, so
// callers may keep it.
std::span<const ItemInfo> itemCatalog() {
    return kCatalog;
}

// A linear scan over the whole table returns the first entry matching both numbers, by value. Its
// string_view fields view string literals, which have static storage, so the copy stays usable
// after the call.
std::optional<ItemInfo> findItem(std::uint8_t group, std::uint8_t item) {
    const auto it = std::find_if(kCatalog.begin(), kCatalog.end(), [&](const ItemInfo& i) {
        // Both numbers must match because item numbers repeat across groups: item 3 exists in
        // every one of the four groups.
        return i.group == group && i.item == item;
    });
    // Reached for item numbers the table skips, such as 31 or 37 under kGroupDsp, and for any
    // group with no entries.
    if (it == kCatalog.end()) {
        return std::nullopt;
    }
    return *it;
}

// Each offset equals the number of header fields listed for that layout, so entry n starts at
// headerLength plus n times reportEntryBytes.
std::uint8_t headerLength(PayloadHeader header) {
    switch (header) {
        // Values start at byte 0, as with the 4 bytes of MCU_HANDSHAKE or the 16 of SCENE_NAME.
        case PayloadHeader::None:
            return 0;
        // Scene, source, first channel, last channel. Example: DSP_FILTER_GET has 8 bytes per
        // channel, so the third channel of the range starts at 4 + 2 × 8 = 20.
        case PayloadHeader::Range:
            return 4;
        // Scene, source, channel, first band, last band. Example: DSP_EQ_CH has 6 bytes per band,
        // so the second band of the range starts at 5 + 6 = 11.
        case PayloadHeader::BandRange:
            return 5;
        // Scene and link state; the link bytes of a report follow.
        case PayloadHeader::Link:
            return 2;
        // First and last channel only, with no scene or source byte.
        case PayloadHeader::FirstLast:
            return 2;
        // Channel, first band, last band: the second band of DSP_IRC_EQ starts at 3 + 6 = 9.
        case PayloadHeader::ChannelBandRange:
            return 3;
        // Scene, source, input channel, first output, last output, so the one-byte entries of
        // DSP_INPUT_MIX_CH_TRIM start at 5.
        case PayloadHeader::MixTrim:
            return 5;
        // A single count byte; for DSP_SOURCE_CONFIG and MCU_PASSWORD, both one byte per entry,
        // entry n sits at 1 + n.
        case PayloadHeader::Count:
            return 1;
    }
    // Only a value outside the listed enumerators reaches here, and it gets the same 0 as None.
    return 0;
}

}  // namespace oberin
