/*
 * Checks the model's rules against values written out here: the defaults of a fresh EqualizerData,
 * what SceneProfile::reset restores, the FilterSettings setters, the speaker-type table with its
 * mirror and conflict checks, the input-source table, the text readers, rounding onto the unit's
 * steps, delay units, frequency stepping and the Q and flatness checks. The listed tables and
 * cases are the expected behaviour, so a change to a model rule must show up as a change here. No
 * state is shared between tests. Profiles and EqualizerData are created with make_unique, each
 * test building its own.
 */
#include <gtest/gtest.h>

#include <array>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "model/delay_units.h"
#include "model/equalizer_data.h"
#include "model/input_sources.h"
#include "model/speaker_types.h"
#include "model/unit_steps.h"
#include "model/value_rules.h"

namespace oberin {
namespace {

// The 31 ISO third-octave centres the bands start at (31 rather than 31.5).
constexpr std::array<int32_t, 31> kListedIsoFrequencies = {
    20,  25,   31,   40,   50,   63,   80,   100,  125,  160,  200,  250,   315,   400,   500,  630,
    800, 1000, 1250, 1600, 2000, 2500, 3150, 4000, 5000, 6300, 8000, 10000, 12500, 16000, 20000};

TEST(EqualizerData, FreshDataHoldsTheDefaults) {
    const auto data = std::make_unique<EqualizerData>();
    // Only the live scene and the first and last stored scenes are sampled, on the rule that every
    // scene starts from the same defaults.
    for (const SceneProfile* p : {&data->live, &data->storedScenes[0], &data->storedScenes[9]}) {
        EXPECT_EQ(p->outputs, (ChannelInts{6, 12, 15, 18, 22, 23}));
        EXPECT_EQ(p->modelCode, -1);
        EXPECT_EQ(p->mainVolume, -5);
        EXPECT_EQ(p->inputThreshold, -40);
        EXPECT_EQ(p->channelCount, 6);
        EXPECT_EQ(p->linkOutputs, (ChannelInts{-1, -1, -1, -1, -1, -1}));
        EXPECT_EQ(p->aux, (std::array<int32_t, 11>{0, 0, 60, 60, 0, 0, 0, 0, 0, 0, 0}));
        // FilterSettings compares as {fs, type, slope, bypass}: the first four outputs start with
        // both sides at slope 0 and bypass 1, and bpType 0. That is the crossover the table below
        // gives the full-range types 6, 12, 15 and 18 they hold by default.
        for (int c = 0; c < 4; ++c) {
            const CrossoverSettings& x = p->channels[c].crossover;
            EXPECT_EQ(x.bpType, 0);
            EXPECT_EQ(x.hp, (FilterSettings{20, 3, 0, 1}));
            EXPECT_EQ(x.lp, (FilterSettings{20000, 3, 0, 1}));
        }
        // Outputs 5 and 6 hold types 22 and 23 by default, and their crossover is the subwoofer
        // row of the table: high-pass 30 Hz slope 4, low-pass 50 Hz slope 2, type 1. bpType 3
        // marks both sides active.
        for (int c = 4; c < 6; ++c) {
            const ChannelSettings& ch = p->channels[c];
            EXPECT_EQ(ch.crossover.bpType, 3);
            EXPECT_EQ(ch.crossover.hp, (FilterSettings{30, 1, 4, 0}));
            EXPECT_EQ(ch.crossover.lp, (FilterSettings{50, 1, 2, 0}));
        }
        for (int c = 0; c < 6; ++c) {
            const ChannelSettings& ch = p->channels[c];
            EXPECT_EQ(ch.eqSize, 31);
            EXPECT_EQ(ch.bypass, 1);
            EXPECT_EQ(ch.gain, 0.0f);
            EXPECT_EQ(p->bandCount(c), 31);
            for (int b = 0; b < 31; ++b) {
                // EqBand compares with gain first, then Q, then frequency: each band starts flat
                // at gain 0 and Q 5.8 on its listed ISO centre.
                EXPECT_EQ(p->bandsOf(c)[b], (EqBand{0.0f, 5.8f, kListedIsoFrequencies[b], 1}));
            }
        }
        for (const auto& spare : p->spareBands) {
            // Index 10 of each spare set is 200 Hz, the eleventh listed centre, so spare sets
            // carry the same layout as the live bands.
            EXPECT_EQ(spare[10], (EqBand{0.0f, 5.8f, 200, 1}));
        }
        // Routing rows 4 and 5 are equal, and rows 6 and 0 are equal, so a change to one default
        // row must be made to its twin too.
        EXPECT_EQ(p->inputs[0], (ChannelInts{1, 2, 1, 2, 3, 3}));
        EXPECT_EQ(p->inputs[5], (ChannelInts{1, 2, 4, 8, 3, 3}));
        EXPECT_EQ(p->inputs[4], p->inputs[5]);
        EXPECT_EQ(p->inputs[6], p->inputs[0]);
        EXPECT_EQ(p->mixLevel[6][7][5], 100);
        EXPECT_EQ(p->mixFlag[6][7][5], 0);
    }
    for (const SceneName& name : data->sceneNames) {
        // An all-zero name slot reads as an empty name.
        EXPECT_EQ(name, SceneName{});
    }
}

// The edits reach scalars, a crossover setter, band gains, outputs, mix levels, curveDb and aux.
// Equality with a fresh profile after reset therefore needs both reset and operator== to cover
// each of those fields.
TEST(SceneProfile, ResetUndoesEveryChange) {
    auto p = std::make_unique<SceneProfile>();
    const auto fresh = std::make_unique<SceneProfile>();
    p->modelCode = 34;
    p->channels[2].crossover.setLpSlope(5);
    p->bandsOf(3)[7].gain = 4.0f;
    p->outputs[0] = 1;
    p->mixLevel[1][2][3] = 7;
    p->curveDb[1][100] = -3.0;
    p->aux[0] = 5000;
    p->reset();
    EXPECT_TRUE(*p == *fresh);
}

// The cases list the value passed, then the fs, type, slope and bypass expected after the call.
TEST(FilterSettings, SettersApplyTheLimitRules) {
    struct Case {
        int32_t value;
        int32_t fs, type, slope, bypass;
    };
    const Case cases[] = {
        {19, 20, 1, 0, 1},       {20001, 20, 1, 0, 1}, {20, 20, 1, 0, 1},
        {20000, 20000, 1, 0, 1}, {0, 20, 1, 0, 1},     {-2, 20, 1, 0, 1},
    };
    // setFs keeps only values from 20 to 20000 and ignores the rest rather than clamping. For
    // example, 20001 leaves the default 20 in place, not 20000, and so do 19, 0 and -2.
    for (const Case& c : cases) {
        FilterSettings f;
        f.setFs(c.value);
        EXPECT_EQ(f.fs, c.fs) << c.value;
    }
    // setType stores only codes 2 and 3. Every other code, including 0, 4 and -1, is stored as 1.
    for (const auto& [code, stored] : {std::pair{0, 1}, {4, 1}, {-1, 1}, {1, 1}, {2, 2}, {3, 3}}) {
        FilterSettings f;
        f.setType(code);
        EXPECT_EQ(f.type, stored) << code;
    }
    // Each filter starts at slope 3 with bypass 0. A slope of 0 or below is stored as 0 and sets
    // bypass 1, while a positive slope is kept as given and clears bypass. For example, -2 gives
    // slope 0 and bypass 1, and 8 gives slope 8 and bypass 0.
    for (const auto& [code, slope, bypass] :
         {std::tuple{-2, 0, 1}, {0, 0, 1}, {1, 1, 0}, {8, 8, 0}, {12, 12, 0}}) {
        FilterSettings f{100, 2, 3, 0};
        f.setSlope(code);
        EXPECT_EQ(f.slope, slope) << code;
        EXPECT_EQ(f.bypass, bypass) << code;
    }
}

// The speaker types as the unit's documentation lists them: menu item, menu and label texts,
// band mask, mirror type, and the crossover a type brings (high-pass fs / slope, low-pass fs /
// slope, filter type).
struct ListedSpeakerType {
    const char* menuItemId;
    const char* menuText;
    const char* labelText;
    // Within one position, types whose masks share a bit cannot sit on two outputs at once; see
    // the conflict checks below.
    int mask;
    int32_t mirror;
    // A slope of 0 means that side is off: the expected crossover gets bypass 1 there and no bit
    // in bpType.
    int32_t hpFs, hpSlope, lpFs, lpSlope, type;
};

// clang-format off
const ListedSpeakerType kListedSpeakerTypes[] = {
    {"output_item_empty",                     "${empty}",            "${empty}",                0, 0,  20,   0, 20000, 0, 3},
    {"output_menu_front_left_high_freq",      "${tweeter}",          "${front_left_tweeter}",   4, 7,  3400, 2, 20000, 0, 3},
    {"output_menu_front_left_mid_freq",       "${midrange}",         "${front_left_midrange}",  2, 8,  600,  2, 1900,  2, 3},
    {"output_menu_front_left_low_freq",       "${woofer}",           "${front_left_woofer}",    1, 9,  70,   3, 320,   2, 3},
    {"output_menu_front_left_mid_high_freq",  "${midrange_tweeter}", "${front_left_mid_twee}",  6, 10, 600,  2, 20000, 0, 3},
    {"output_menu_front_left_mid_low_freq",   "${midrange_woofer}",  "${front_left_mid_woof}",  3, 11, 70,   2, 1900,  2, 3},
    {"output_menu_front_left_all_freq",       "${full}",             "${front_left_full}",      7, 12, 20,   0, 20000, 0, 3},
    {"output_menu_front_right_high_freq",     "${tweeter}",          "${front_right_tweeter}",  4, 1,  3400, 2, 20000, 0, 3},
    {"output_menu_front_right_mid_freq",      "${midrange}",         "${front_right_midrange}", 2, 2,  600,  2, 1900,  2, 3},
    {"output_menu_front_right_low_freq",      "${woofer}",           "${front_right_woofer}",   1, 3,  70,   3, 320,   2, 3},
    {"output_menu_front_right_mid_high_freq", "${midrange_tweeter}", "${front_right_mid_twee}", 6, 4,  600,  2, 20000, 0, 3},
    {"output_menu_front_right_mid_low_freq",  "${midrange_woofer}",  "${front_right_mid_woof}", 3, 5,  70,   2, 1900,  2, 3},
    {"output_menu_front_right_all_freq",      "${full}",             "${front_right_full}",     7, 6,  20,   0, 20000, 0, 3},
    {"output_menu_rear_left_high_freq",       "${tweeter}",          "${rear_left_tweeter}",    4, 16, 3400, 2, 20000, 0, 3},
    {"output_menu_rear_left_low_freq",        "${woofer}",           "${rear_left_woofer}",     1, 17, 70,   3, 320,   2, 3},
    {"output_menu_rear_left_all_freq",        "${full}",             "${rear_left_full}",       7, 18, 20,   0, 20000, 0, 3},
    {"output_menu_rear_right_high_freq",      "${tweeter}",          "${rear_right_tweeter}",   4, 13, 3400, 2, 20000, 0, 3},
    {"output_menu_rear_right_low_freq",       "${woofer}",           "${rear_right_woofer}",    1, 14, 70,   3, 320,   2, 3},
    {"output_menu_rear_right_all_freq",       "${full}",             "${rear_right_full}",      7, 15, 20,   0, 20000, 0, 3},
    {"output_menu_center_high_freq",          "${tweeter}",          "${center_tweeter}",       4, 0,  3400, 2, 20000, 0, 3},
    {"output_menu_center_low_freq",           "${midrange}",         "${center_woofer}",        1, 0,  70,   3, 320,   2, 3},
    {"output_menu_center_all_freq",           "${full}",             "${center_full}",          7, 0,  20,   0, 20000, 0, 3},
    {"output_menu_subwoof_left",              "${left_subwoofer}",   "${left_subwoofer_freq}",  4, 23, 30,   4, 50,    2, 1},
    {"output_menu_subwoof_right",             "${right_subwoofer}",  "${right_subwoofer_freq}", 2, 22, 30,   4, 50,    2, 1},
    {"output_menu_subwoof_low",               "${woofer}",           "${subwoofer_freq}",       7, 0,  30,   4, 50,    2, 1},
};
// clang-format on

TEST(SpeakerTypes, TableHoldsTheListedTypesAndTheirCrossovers) {
    // The table's row index is the speaker-type code, so it must hold exactly kSpeakerTypeCount
    // rows in code order.
    ASSERT_EQ(std::size(kListedSpeakerTypes), static_cast<size_t>(kSpeakerTypeCount));
    for (int code = 0; code < kSpeakerTypeCount; ++code) {
        SCOPED_TRACE(code);
        const ListedSpeakerType& listed = kListedSpeakerTypes[code];
        const SpeakerTypeInfo& row = speakerTypeInfo(code);
        EXPECT_EQ(row.code, code);
        EXPECT_EQ(row.menuItemId, listed.menuItemId);
        EXPECT_EQ(row.menuText, listed.menuText);
        EXPECT_EQ(row.labelText, listed.labelText);
        EXPECT_EQ(row.mask, listed.mask);
        EXPECT_EQ(mirrorType(code), listed.mirror);
        const CrossoverSettings x = crossoverForSpeakerType(code);
        // Both sides take the row's filter type, and bypass is 1 exactly when the listed slope is
        // 0.
        EXPECT_EQ(x.hp, (FilterSettings{listed.hpFs, listed.type, listed.hpSlope,
                                        listed.hpSlope == 0 ? 1 : 0}));
        EXPECT_EQ(x.lp, (FilterSettings{listed.lpFs, listed.type, listed.lpSlope,
                                        listed.lpSlope == 0 ? 1 : 0}));
        // bpType holds bit 1 for an active high-pass and bit 2 for an active low-pass. For
        // example, code 3 (woofer, slopes 3 and 2) gives 3, and code 1 (tweeter, low-pass slope 0)
        // gives 1.
        EXPECT_EQ(x.bpType, (listed.hpSlope != 0 ? 1 : 0) | (listed.lpSlope != 0 ? 2 : 0));
    }
    // Codes outside the table, above or below, fall back to the crossover of the empty type 0.
    EXPECT_EQ(crossoverForSpeakerType(25), crossoverForSpeakerType(0));
    EXPECT_EQ(crossoverForSpeakerType(-1), crossoverForSpeakerType(0));
    EXPECT_EQ(crossoverForSpeakerType(3).bpType, 3);
    EXPECT_EQ(crossoverForSpeakerType(1).bpType, 1);
}

// Mirroring works both ways: 1 and 7, 6 and 12, 13 and 16, 15 and 18, 22 and 23. The centre types
// 19, 21 and 24, the empty type and out-of-range codes all map to 0.
TEST(SpeakerTypes, MirrorTypes) {
    const std::pair<int32_t, int32_t> cases[] = {
        {19, 0},  {24, 0},  {22, 23}, {23, 22}, {1, 7}, {6, 12}, {7, 1},  {12, 6},
        {13, 16}, {15, 18}, {16, 13}, {18, 15}, {0, 0}, {21, 0}, {25, 0}, {-4, 0}};
    for (const auto& [code, mirror] : cases) {
        EXPECT_EQ(mirrorType(code), mirror) << code;
    }
}

// isTypeFree takes the outputs, the candidate type and the channel it would go on. It fails when
// another channel holds a type of the same position whose mask shares a bit with the candidate's.
TEST(SpeakerTypes, ConflictAndUseChecks) {
    ChannelInts outputs = {0, 12, 15, 18, 0, 0};
    outputs[1] = 1;                           // channel 1 holds a front-left tweeter (mask 4)
    EXPECT_FALSE(isTypeFree(outputs, 6, 0));  // masks 7 and 4 overlap
    // Channel 2 holds 15, a rear full type, so the only clash for type 6 there is still the
    // front-left tweeter on channel 1.
    EXPECT_FALSE(isTypeFree(outputs, 6, 2));
    EXPECT_TRUE(isTypeFree(outputs, 3, 2));   // woofer, mask 1
    EXPECT_TRUE(isTypeFree(outputs, 6, 1));   // the channel's own type does not count
    EXPECT_TRUE(isTypeFree(outputs, 12, 0));  // another group

    // Channel 5 holds 23 (mask 2), so 22 (mask 4) fits. Once channel 5 holds 24 (mask 7), the bit
    // 4 overlaps and 22 no longer fits.
    ChannelInts subs = {0, 0, 0, 0, 0, 23};
    EXPECT_TRUE(isTypeFree(subs, 22, 4));  // masks 4 and 2
    subs[5] = 24;
    EXPECT_FALSE(isTypeFree(subs, 22, 4));
    EXPECT_TRUE(isTypeFree(subs, 0, 4));  // empty never conflicts
    // A code beyond the table is treated like empty and reported free.
    EXPECT_TRUE(isTypeFree(subs, 99, 4));

    // isTypeUsed asks whether any channel holds exactly that type.
    EXPECT_TRUE(isTypeUsed(subs, 24));
    EXPECT_FALSE(isTypeUsed(subs, 22));

    // The defaults hold 6 with its mirror 12. In the second set none of 6, 13, 19, 20, 21 or 24
    // finds its partner, since 12 and 16 are absent and the centre types mirror to 0.
    EXPECT_TRUE(hasMirrorPair(kDefaultOutputs));
    EXPECT_FALSE(hasMirrorPair(ChannelInts{6, 13, 19, 20, 21, 24}));
    EXPECT_TRUE(hasMirrorPair(ChannelInts{0, 0, 0, 0, 22, 23}));
}

// Only sources 2 and 5 have trims, 2 and 4 of them. Every other index, including out-of-range -1
// and 7, has none.
TEST(InputSources, TrimCountsAndDeviceCodes) {
    EXPECT_EQ(sourceTrimCount(2), 2);
    EXPECT_EQ(sourceTrimCount(5), 4);
    for (const int s : {0, 1, 3, 4, 6, -1, 7}) {
        EXPECT_EQ(sourceTrimCount(s), 0) << s;
    }
    // Source index, the unit's code for it, its combo item, offered or hidden.
    struct Listed {
        int index;
        int code;
        std::string_view control;
        bool visible;
    };
    const Listed listed[] = {
        {0, 0x51, "source_opt", false}, {1, 0x52, "source_coax", false},
        {2, 0x53, "source_bt", true},   {3, 0x54, "source_aux", false},
        {4, 0x55, "source_low", false}, {5, 0x56, "source_hi", true},
        {6, 0x57, "source_dmp", false},
    };
    // The seven rows use consecutive device codes 0x51 to 0x57 in index order. Only indices 2 and
    // 5 are offered, the same two that have trims.
    ASSERT_EQ(kInputSourceTable.size(), std::size(listed));
    for (const Listed& l : listed) {
        SCOPED_TRACE(l.index);
        EXPECT_EQ(sourceIndexFromDeviceCode(l.code), l.index);
        const InputSourceInfo& row = kInputSourceTable[static_cast<size_t>(l.index)];
        EXPECT_EQ(row.index, l.index);
        EXPECT_EQ(row.deviceCode, l.code);
        EXPECT_EQ(row.control, l.control);
        EXPECT_EQ(row.visible, l.visible);
    }
    EXPECT_EQ(kInitialSourceItem, 5);
    // Device codes outside the table map to index 4 rather than failing.
    EXPECT_EQ(sourceIndexFromDeviceCode(0x50), 4);
    EXPECT_EQ(sourceIndexFromDeviceCode(0x58), 4);
}

// Texts that hold no number give no value at all, so a typo never becomes 0 on the unit.
TEST(ValueRules, FrequencyText) {
    // Leading spaces and trailing text are skipped. A k or K after digits multiplies by 1000 and
    // the digit after it gives hundreds, so "2k5" reads 2500 and "1K2" reads 1200. A comma ends
    // the number ("12,5" reads 12), too-large values saturate to INT_MAX, and no range check is
    // applied here: 25000 and -30 come back as read.
    const std::pair<const char*, std::optional<int32_t>> cases[] = {
        {"2k5", 2500},         {"1k", 1000},
        {"1K2", 1200},         {"k5", std::nullopt},
        {"25000", 25000},      {"120Hz", 120},
        {"  80", 80},          {"", std::nullopt},
        {"abc", std::nullopt}, {"-30", -30},
        {"20k", 20000},        {"2k5Hz", 2500},
        {"3kx", 3000},         {"99999999999", INT_MAX},
        {" ", std::nullopt},   {"-", std::nullopt},
        {"-k5", std::nullopt}, {"1e9", 1000000000},
        {"12,5", 12},
    };
    for (const auto& [text, value] : cases) {
        EXPECT_EQ(readFrequencyText(text), value) << text;
    }
    // The valid range is 20 to 20000 Hz, both ends included.
    EXPECT_TRUE(isValidFrequency(20));
    EXPECT_TRUE(isValidFrequency(20000));
    EXPECT_FALSE(isValidFrequency(19));
    EXPECT_FALSE(isValidFrequency(20001));
}

TEST(ValueRules, IntegerAndRealText) {
    // Leading spaces and one sign are allowed, but "+-3" is not. Trailing text is ignored and a
    // fraction is dropped ("3.9" reads 3), yet an exponent is honoured ("2.5e1" reads 25).
    // Out-of-range values saturate to INT_MIN or INT_MAX. Unlike the real reader, a comma ends the
    // number.
    const std::pair<const char*, std::optional<int32_t>> integers[] = {
        {"-12dB", -12},
        {"5", 5},
        {" +7", 7},
        {"Off", std::nullopt},
        {"", std::nullopt},
        {"-70", -70},
        {"3.9", 3},
        {"12,5", 12},
        {" ", std::nullopt},
        {"-", std::nullopt},
        {"+-3", std::nullopt},
        {"1e9", 1000000000},
        {"2.5e1", 25},
        {"1e99", INT_MAX},
        {"-999", -999},
        {"-99999999999", INT_MIN},
    };
    for (const auto& [text, value] : integers) {
        EXPECT_EQ(readIntegerText(text), value) << text;
    }
    // A comma counts as a decimal point and trailing units are ignored. A dangling exponent is
    // dropped ("2e" reads 2). Overflow saturates to plus or minus DBL_MAX and underflow gives 0.
    // Words for non-finite values, a lone sign and a lone point or comma give nothing.
    const std::pair<const char*, std::optional<double>> reals[] = {
        {"34.6", 34.6},
        {"1.500ms", 1.5},
        {"  -0.25", -0.25},
        {"+2", 2.0},
        {"600", 600.0},
        {"1e1", 10.0},
        {"2e", 2.0},
        {"1e9", 1e9},
        {".5", 0.5},
        {"5.", 5.0},
        // A decimal comma reads as a decimal point.
        {"12,5", 12.5},
        {"-0,75dB", -0.75},
        {"abc", std::nullopt},
        {"", std::nullopt},
        {" ", std::nullopt},
        {"+-3", std::nullopt},
        {"-", std::nullopt},
        {".", std::nullopt},
        {",", std::nullopt},
        // Never a value that is not finite.
        {"nan", std::nullopt},
        {"inf", std::nullopt},
        {"-infinity", std::nullopt},
        {"1e999", DBL_MAX},
        {"-1e999", -DBL_MAX},
        {"1e-999", 0.0},
    };
    for (const auto& [text, value] : reals) {
        EXPECT_EQ(readRealText(text), value) << text;
    }
}

// The unit keeps Q and gain in tenths and delays in thousandths of a millisecond; the window
// takes the nearest of them, never the one below.
TEST(UnitSteps, NearestStep) {
    // Q rounds to the nearest tenth and is then held between 0.5 and 9.0. For example, 0.1 becomes
    // 0.5 and 12 becomes 9.0. 0.549 and 0.551 fall on either side of the 0.55 midpoint, giving 0.5
    // and 0.6.
    const std::pair<float, float> qs[] = {
        {2.89f, 2.9f}, {2.84f, 2.8f}, {2.8f, 2.8f},  {5.86f, 5.9f},  {0.1f, 0.5f},
        {0.53f, 0.5f}, {8.97f, 9.0f}, {12.0f, 9.0f}, {0.549f, 0.5f}, {0.551f, 0.6f},
    };
    for (const auto& [q, step] : qs) {
        EXPECT_EQ(qOnUnitStep(q), step) << q;
    }
    // Gain rounds to the nearest tenth symmetrically about zero, so -3.27 becomes -3.3 and -0.04
    // becomes zero.
    const std::pair<float, float> gains[] = {
        {3.27f, 3.3f}, {-3.27f, -3.3f}, {17.1f, 17.1f}, {-0.04f, 0.0f}, {-18.0f, -18.0f},
    };
    for (const auto& [gain, step] : gains) {
        EXPECT_EQ(gainOnUnitStep(gain), step) << gain;
    }
    // Delay rounds to the nearest thousandth of a millisecond and is held between 0 and 15 ms. For
    // example, 0.34682 becomes 0.347, -1 becomes 0, and 1e300 becomes 15.
    EXPECT_EQ(delayOnUnitStep(0.34682), 0.347f);
    EXPECT_EQ(delayOnUnitStep(1.0215), 1.022f);
    EXPECT_EQ(delayOnUnitStep(-1.0), 0.0f);
    EXPECT_EQ(delayOnUnitStep(1e300), 15.0f);
    // A delay on its step is that step, however its float falls.
    for (int us = 0; us <= 15000; ++us) {
        ASSERT_EQ(delayMicroseconds(delayOnUnitStep(us / 1000.0)), us) << us;
    }
}

// placeOnUnitSteps reaches both the live scene and the stored scenes. Gain -3.26 becomes -3.3 and
// Q 2.89 becomes 2.9, while the frequency 1000 is left alone. Q 12 is clamped to 9 and a delay of
// 20 ms is clamped to 15.
TEST(UnitSteps, AProfileFromAFileIsPutOnTheSteps) {
    auto data = std::make_unique<EqualizerData>();
    data->live.bands[2][5] = EqBand{-3.26f, 2.89f, 1000, 0};
    data->live.channels[2].delay = 0.3466f;
    data->storedScenes[9].bands[5][30].q = 12.0f;
    data->storedScenes[9].channels[5].delay = 20.0f;
    placeOnUnitSteps(*data);
    EXPECT_EQ(data->live.bands[2][5], (EqBand{-3.3f, 2.9f, 1000, 0}));
    EXPECT_EQ(data->live.channels[2].delay, 0.347f);
    EXPECT_EQ(data->storedScenes[9].bands[5][30].q, 9.0f);
    EXPECT_EQ(data->storedScenes[9].channels[5].delay, 15.0f);
    // Values already on a step stay as they are.
    const auto before = std::make_unique<EqualizerData>(*data);
    placeOnUnitSteps(*data);
    EXPECT_TRUE(data->live == before->live);
    EXPECT_TRUE(data->storedScenes == before->storedScenes);
}

// Each case is a typed value in a unit, the whole microseconds it steps to, and the text then
// shown for that unit.
TEST(DelayUnits, TypedShownAndStepped) {
    struct Case {
        double typed;
        DelayUnit unit;
        int microseconds;
        const char* shown;
    };
    for (const Case& c : {
             // At 34.6 cm per millisecond, 12 cm is 346.8 microseconds, which rounds to 347. 12.54
             // cm lands on the same 361 microseconds as 12.5 and so shows as 12.5.
             Case{12.0, DelayUnit::Centimetres, 347, "12.0"},
             Case{12.5, DelayUnit::Centimetres, 361, "12.5"},
             Case{12.54, DelayUnit::Centimetres, 361, "12.5"},
             Case{34.6, DelayUnit::Centimetres, 1000, "34.6"},
             Case{600.0, DelayUnit::Centimetres, 15000, "519.0"},
             Case{-5.0, DelayUnit::Centimetres, 0, "0.0"},
             Case{16.5, DelayUnit::Inches, 1213, "16.5"},
             Case{1e9, DelayUnit::Inches, 15000, "204.0"},
             Case{0.3466, DelayUnit::Milliseconds, 347, "0.347"},
             Case{1e9, DelayUnit::Milliseconds, 15000, "15.000"},
         }) {
        const int us = delayMicroseconds(delayFromTyped(c.typed, c.unit));
        EXPECT_EQ(us, c.microseconds) << c.typed;
        EXPECT_EQ(delayText(us, c.unit), c.shown) << c.typed;
    }
    // Every tenth of a centimetre or an inch shows back as typed, and one step of the arrows
    // (21 microseconds) changes what an inch or centimetre field shows.
    for (const DelayUnit unit : {DelayUnit::Centimetres, DelayUnit::Inches}) {
        // 519 cm and 204 in are what the 15000-microsecond limit shows, so every tenth up to the
        // limit is typed.
        const int tenths = (unit == DelayUnit::Centimetres ? 519 : 204) * 10;
        for (int t = 0; t <= tenths; ++t) {
            // Builds the text a user would type, for example t = 125 gives "12.5".
            const std::string typed = std::to_string(t / 10) + "." + std::to_string(t % 10);
            ASSERT_EQ(delayText(delayMicroseconds(delayFromTyped(t / 10.0, unit)), unit), typed);
        }
        // The steps go 0, 21, 42 and so on while the next one stays within 15000. Each
        // neighbouring pair must show different text.
        for (int us = 0; us + 21 <= 15000; us += 21) {
            ASSERT_NE(delayText(us, unit), delayText(us + 21, unit)) << us;
        }
    }
}

TEST(ValueRules, LogarithmicStep) {
    // Stepping up from 20 gives 21 and stepping down stays at 20. At 20000 it is the reverse, so
    // each end is held.
    EXPECT_EQ(logFrequencyStep(20, true), 21);
    EXPECT_EQ(logFrequencyStep(20, false), 20);
    EXPECT_EQ(logFrequencyStep(20000, true), 20000);
    EXPECT_LT(logFrequencyStep(20000, false), 20000);
    // Every step moves, and up then down comes back near where it started.
    for (int32_t f = 20; f < 20000; f = logFrequencyStep(f, true)) {
        const int32_t up = logFrequencyStep(f, true);
        ASSERT_GT(up, f);
        ASSERT_LE(up, 20000);
        ASSERT_LT(logFrequencyStep(up, false), up);
    }
    EXPECT_EQ(logFrequencyStep(5, true), 21);  // outside the range: taken at its end
}

TEST(ValueRules, QLimitAndFlatness) {
    // limitQ clamps to 0.5 to 9.0. isValidQ accepts the same closed range and rejects NaN and
    // infinity.
    EXPECT_EQ(limitQ(12.0f), 9.0f);
    EXPECT_EQ(limitQ(0.1f), 0.5f);
    EXPECT_EQ(limitQ(2.5f), 2.5f);
    for (const float q : {0.5f, 5.8f, 9.0f}) {
        EXPECT_TRUE(isValidQ(q)) << q;
    }
    for (const float q : {0.0f, 0.49f, 9.01f, -5.8f, std::nanf(""), INFINITY}) {
        EXPECT_FALSE(isValidQ(q)) << q;
    }
    // Gains of -0.004 and 0.004 on two bands pass together, but the third band at 0.004 as well
    // makes the set fail. Flatness is therefore judged over the whole array.
    std::array<EqBand, 3> bands{};
    EXPECT_TRUE(isEqFlat(bands));
    bands[1].gain = -0.004f;
    bands[2].gain = 0.004f;
    EXPECT_TRUE(isEqFlat(bands));
    bands[0].gain = 0.004f;
    EXPECT_FALSE(isEqFlat(bands));
}

}  // namespace
}  // namespace oberin
