#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "model/audio_constants.h"
#include "model/crossover_settings.h"

namespace oberin {

// Speaker types an output channel can be assigned (the `outputs` codes), their menu entries,
// the band mask used for conflict checks, the mirror type used for link pairing and the
// crossover applied on assignment.
struct SpeakerTypeInfo {
    int32_t code;
    std::string_view menuItemId;
    std::string_view menuText;
    std::string_view labelText;
    int mask;
    int32_t mirror;  // 0: no mirror
    int32_t hpFs;
    int32_t hpSlope;
    int32_t lpFs;
    int32_t lpSlope;
    int32_t filterType;
};

inline constexpr int kSpeakerTypeCount = 25;

// clang-format off
inline constexpr std::array<SpeakerTypeInfo, kSpeakerTypeCount> kSpeakerTypes = {{
    {0,  "output_item_empty",                     "${empty}",            "${empty}",                0, 0,  20,   0, 20000, 0, 3},
    {1,  "output_menu_front_left_high_freq",      "${tweeter}",          "${front_left_tweeter}",   4, 7,  3400, 2, 20000, 0, 3},
    {2,  "output_menu_front_left_mid_freq",       "${midrange}",         "${front_left_midrange}",  2, 8,  600,  2, 1900,  2, 3},
    {3,  "output_menu_front_left_low_freq",       "${woofer}",           "${front_left_woofer}",    1, 9,  70,   3, 320,   2, 3},
    {4,  "output_menu_front_left_mid_high_freq",  "${midrange_tweeter}", "${front_left_mid_twee}",  6, 10, 600,  2, 20000, 0, 3},
    {5,  "output_menu_front_left_mid_low_freq",   "${midrange_woofer}",  "${front_left_mid_woof}",  3, 11, 70,   2, 1900,  2, 3},
    {6,  "output_menu_front_left_all_freq",       "${full}",             "${front_left_full}",      7, 12, 20,   0, 20000, 0, 3},
    {7,  "output_menu_front_right_high_freq",     "${tweeter}",          "${front_right_tweeter}",  4, 1,  3400, 2, 20000, 0, 3},
    {8,  "output_menu_front_right_mid_freq",      "${midrange}",         "${front_right_midrange}", 2, 2,  600,  2, 1900,  2, 3},
    {9,  "output_menu_front_right_low_freq",      "${woofer}",           "${front_right_woofer}",   1, 3,  70,   3, 320,   2, 3},
    {10, "output_menu_front_right_mid_high_freq", "${midrange_tweeter}", "${front_right_mid_twee}", 6, 4,  600,  2, 20000, 0, 3},
    {11, "output_menu_front_right_mid_low_freq",  "${midrange_woofer}",  "${front_right_mid_woof}", 3, 5,  70,   2, 1900,  2, 3},
    {12, "output_menu_front_right_all_freq",      "${full}",             "${front_right_full}",     7, 6,  20,   0, 20000, 0, 3},
    {13, "output_menu_rear_left_high_freq",       "${tweeter}",          "${rear_left_tweeter}",    4, 16, 3400, 2, 20000, 0, 3},
    {14, "output_menu_rear_left_low_freq",        "${woofer}",           "${rear_left_woofer}",     1, 17, 70,   3, 320,   2, 3},
    {15, "output_menu_rear_left_all_freq",        "${full}",             "${rear_left_full}",       7, 18, 20,   0, 20000, 0, 3},
    {16, "output_menu_rear_right_high_freq",      "${tweeter}",          "${rear_right_tweeter}",   4, 13, 3400, 2, 20000, 0, 3},
    {17, "output_menu_rear_right_low_freq",       "${woofer}",           "${rear_right_woofer}",    1, 14, 70,   3, 320,   2, 3},
    {18, "output_menu_rear_right_all_freq",       "${full}",             "${rear_right_full}",      7, 15, 20,   0, 20000, 0, 3},
    {19, "output_menu_center_high_freq",          "${tweeter}",          "${center_tweeter}",       4, 0,  3400, 2, 20000, 0, 3},
    {20, "output_menu_center_low_freq",           "${midrange}",         "${center_woofer}",        1, 0,  70,   3, 320,   2, 3},
    {21, "output_menu_center_all_freq",           "${full}",             "${center_full}",          7, 0,  20,   0, 20000, 0, 3},
    {22, "output_menu_subwoof_left",              "${left_subwoofer}",   "${left_subwoofer_freq}",  4, 23, 30,   4, 50,    2, 1},
    {23, "output_menu_subwoof_right",             "${right_subwoofer}",  "${right_subwoofer_freq}", 2, 22, 30,   4, 50,    2, 1},
    {24, "output_menu_subwoof_low",               "${woofer}",           "${subwoofer_freq}",       7, 0,  30,   4, 50,    2, 1},
}};
// clang-format on

// Group headers of the output-assignment menu; they carry no code.
struct SpeakerMenuHeader {
    std::string_view menuItemId;
    std::string_view menuText;
};

inline constexpr std::array<SpeakerMenuHeader, 8> kSpeakerMenuHeaders = {{
    {"output_menu_front", "${front}"},
    {"output_menu_front_left", "${left}"},
    {"output_menu_front_right", "${right}"},
    {"output_menu_rear", "${rear}"},
    {"output_menu_rear_left", "${left}"},
    {"output_menu_rear_right", "${right}"},
    {"output_menu_center", "${center}"},
    {"output_menu_subwoof", "${subwoofer}"},
}};

// The row of a code; a code outside 0-24 gets the row of 0 (empty).
const SpeakerTypeInfo& speakerTypeInfo(int32_t code);

// The code of an output-menu item ("output_menu_front_left_all_freq" -> 6,
// "output_item_empty" -> 0); nothing for a group header or an unknown name.
std::optional<int32_t> speakerTypeOfMenuItem(std::string_view menuItemId);

// The crossover a channel gets when the type is assigned, built through the filter setters.
CrossoverSettings crossoverForSpeakerType(int32_t code);

// The type on the other side of the car (1-6 <-> 7-12, 13-15 <-> 16-18, 22 <-> 23); 0 when
// there is none.
int32_t mirrorType(int32_t code);

// Conflict group: front left (0-6), front right (7-12), rear left (13-15), rear right
// (16-18), centre (19-21), subwoofer (22 and above).
int conflictGroup(int32_t code);

// Checks on the per-channel speaker types (`outputs`).
bool hasMirrorPair(std::span<const int32_t, kOutputChannels> outputs);
bool isTypeFree(std::span<const int32_t, kOutputChannels> outputs, int32_t code, int channel);
bool isTypeUsed(std::span<const int32_t, kOutputChannels> outputs, int32_t code);

// The channel each output pairs with for linking: the first other channel holding the mirror
// type of its speaker type; -1 for an unassigned output, a type without a mirror, or no channel
// holding the mirror.
std::array<int, kOutputChannels> mirrorPartners(std::span<const int32_t, kOutputChannels> outputs);

// The link partners in `partners` that name each other; every other entry -1.
std::array<int, kOutputChannels> mutualPartners(std::span<const int32_t, kOutputChannels> partners);

}  // namespace oberin
