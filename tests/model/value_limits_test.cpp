// The table of the unit's limits: the nearest legal value of each setting, and how a value held
// within its limit is named in a file's terms and in the window's.
#include <gtest/gtest.h>

#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "model/value_limits.h"
#include "model/value_rules.h"

namespace oberin {
namespace {

struct NearestCase {
    Setting setting;
    double value;
    double nearest;
};

TEST(ValueLimits, NearestLegalValueIsHeldAndOnTheUnitsStep) {
    const NearestCase cases[] = {
        {Setting::MainVolume, -250, -60},
        {Setting::MainVolume, 40, 6},
        {Setting::MainVolume, -12, -12},
        {Setting::BandGain, -1e6, -18},
        {Setting::BandGain, 12.04, 12},
        {Setting::BandGain, 3.26, 3.3},
        {Setting::BandQ, 0, 0.5},
        {Setting::BandQ, 2.89, 2.9},
        {Setting::BandQ, 9.01, 9},
        {Setting::BandFrequency, 66536, 20000},
        {Setting::BandFrequency, 19, 20},
        {Setting::FilterCorner, -5, 20},
        {Setting::FilterFamily, 0, 1},
        {Setting::FilterFamily, 9, 3},
        {Setting::FilterSlope, 12, 8},
        {Setting::ChannelDelay, 40, 15},
        {Setting::ChannelDelay, 2.5214, 2.521},
        {Setting::ChannelLevel, 5, 0},
        {Setting::ChannelLevel, -12.5, -12.5},
        {Setting::ChannelMute, 2, 1},
        {Setting::ChannelPhase, -1, 0},
        {Setting::SpeakerType, 77, 24},
        {Setting::LinkPartner, 6, 5},
        {Setting::LinkPartner, -4, -1},
        {Setting::CurrentChannel, 6, 5},
        {Setting::Routing, 99, 63},
        {Setting::MainMute, 3, 1},
        {Setting::InputThreshold, -100, -61},
        {Setting::InputThreshold, -10, -40},
    };
    for (const NearestCase& c : cases) {
        SCOPED_TRACE(std::string(limitOf(c.setting).fileKey) + " " + std::to_string(c.value));
        EXPECT_NEAR(nearestLegal(c.setting, c.value), c.nearest, 1e-9);
    }
}

TEST(ValueLimits, TheEditorsRulesAreTheTablesRules) {
    EXPECT_TRUE(isValidFrequency(20));
    EXPECT_FALSE(isValidFrequency(20001));
    EXPECT_FALSE(isValidQ(0.49f));
    EXPECT_TRUE(isValidQ(9.0f));
    EXPECT_EQ(limitInputThreshold(-100), -61);
    EXPECT_EQ(limitInputThreshold(0), -40);
}

struct NamingCase {
    ValueWarning warning;
    bool wholeFile;
    const char* line;
    const char* text;
};

TEST(ValueLimits, AWarningNamesThePathTheValueReadAndTheValueUsed) {
    const NamingCase cases[] = {
        {{Setting::MainVolume, {0, -1, -1}, -250, -60},
         true,
         "mainVolume: read -250, used -60",
         "${limit_main_volume}: -250 \u2192 -60"},
        {{Setting::BandGain, {0, 1, 4}, -1e6, -18},
         true,
         "currentProfile.channels[1].eqArray[4].eqGain: read -1000000, used -18",
         "${limit_band_gain}, CH2, ${limit_band} 5: -1000000 \u2192 -18"},
        {{Setting::BandQ, {0, 1, 4}, 0, 0.5},
         false,
         "channels[1].eqArray[4].eqFactor: read 0, used 0.5",
         "${limit_band_q}, CH2, ${limit_band} 5: 0 \u2192 0.5"},
        {{Setting::FilterCorner, {3, 0, 1}, 25000, 20000},
         true,
         "sceneArray[2].channels[0].crossover.lp.fs: read 25000, used 20000",
         "${limit_filter_corner}, ${limit_stored_scene} 3, CH1, ${low_pass}: 25000 \u2192 20000"},
        {{Setting::Routing, {0, 4, 3}, 99, 63},
         false,
         "inputs[3][4]: read 99, used 63",
         "${limit_routing}, CH5: 99 \u2192 63"},
        {{Setting::SpeakerType, {10, 2, -1}, 77, 24},
         true,
         "sceneArray[9].outputs[2]: read 77, used 24",
         "${limit_speaker_type}, ${limit_stored_scene} 10, CH3: 77 \u2192 24"},
        {{Setting::InputThreshold, {0, -1, -1}, -10, -40},
         true,
         "currentProfile.inputThreshold: read -10, used -40",
         "${limit_input_threshold}: -10 \u2192 -40"},
    };
    for (const NamingCase& c : cases) {
        EXPECT_EQ(warningLine(c.warning, c.wholeFile), c.line);
        EXPECT_EQ(warningText(c.warning), c.text);
    }
}

TEST(ValueLimits, TheNoticeListsADozenValuesAndCountsTheRest) {
    std::vector<ValueWarning> warnings;
    for (int c = 0; c < 15; ++c) {
        warnings.push_back({Setting::ChannelDelay, {0, c % 6, -1}, 40, 15});
    }
    const std::string notice = warningNotice(warnings);
    EXPECT_EQ(notice.rfind("${limit_notice}\n", 0), 0u) << notice;
    EXPECT_EQ(std::count(notice.begin(), notice.end(), '\n'), 13);
    EXPECT_NE(notice.find("\n${limit_more} 3"), std::string::npos) << notice;
    EXPECT_EQ(warningNotice(std::span(warnings).first(1)),
              "${limit_notice}\n${limit_delay}, CH1: 40 \u2192 15");
}

}  // namespace
}  // namespace oberin
