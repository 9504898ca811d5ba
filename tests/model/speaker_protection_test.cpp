// Which outputs the speaker protection names: tweeters and midranges whose high-pass is off or
// below the type's own default corner, and never a type that takes low frequencies.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "model/speaker_protection.h"
#include "model/speaker_types.h"

namespace oberin {
namespace {

// A scene with `type` on CH3 and its high-pass as given (slope 0: off), every other output empty.
SceneProfile sceneWith(int32_t type, int32_t hpFs, int32_t hpSlope) {
    SceneProfile scene;
    scene.outputs = {0, 0, type, 0, 0, 0};
    scene.channels[2].crossover.setHpFreq(hpFs);
    scene.channels[2].crossover.setHpSlope(hpSlope);
    return scene;
}

TEST(SpeakerProtection, NamesFragileTypesBelowTheirCorner) {
    const struct {
        int32_t type;
        int32_t hpFs;
        int32_t hpSlope;
        std::optional<int32_t> shownHighPass;  // nothing: no warning expected
        int32_t safe;
        bool warned;
    } cases[] = {
        // Tweeters: 3400 Hz.
        {1, 3400, 2, std::nullopt, 3400, false},
        {1, 3399, 2, 3399, 3400, true},
        {7, 20, 0, std::nullopt, 3400, true},  // off
        {13, 8000, 4, std::nullopt, 3400, false},
        {16, 1000, 1, 1000, 3400, true},
        {19, 3400, 0, std::nullopt, 3400, true},  // at the corner but off
        // Midranges and midrange-tweeters: 600 Hz.
        {2, 600, 2, std::nullopt, 600, false},
        {8, 250, 2, 250, 600, true},
        {4, 20, 0, std::nullopt, 600, true},
        {10, 599, 3, 599, 600, true},
        // The centre midrange keeps its own default corner, 70 Hz.
        {20, 70, 3, std::nullopt, 70, false},
        {20, 20, 0, std::nullopt, 70, true},
        // Types that take low frequencies are never named, whatever their high-pass.
        {0, 20, 0, std::nullopt, 0, false},
        {3, 20, 0, std::nullopt, 0, false},
        {5, 20, 0, std::nullopt, 0, false},
        {6, 20, 0, std::nullopt, 0, false},
        {22, 20, 0, std::nullopt, 0, false},
        {24, 20, 0, std::nullopt, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "type " << c.type << " hp " << c.hpFs << "/" << c.hpSlope);
        const auto found = unprotectedOutputs(sceneWith(c.type, c.hpFs, c.hpSlope));
        if (!c.warned) {
            EXPECT_TRUE(found.empty());
            continue;
        }
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(found[0], (UnprotectedOutput{2, c.type, c.shownHighPass, c.safe}));
    }
}

TEST(SpeakerProtection, SafeCornerIsTheTypesDefaultHighPass) {
    for (int32_t type = 0; type < kSpeakerTypeCount; ++type) {
        if (const auto safe = safeHighPass(type)) {
            EXPECT_EQ(*safe, crossoverForSpeakerType(type).hpFreq()) << type;
            // A type assigned with its own crossover is protected.
            SceneProfile scene = sceneWith(type, 20, 0);
            scene.channels[2].crossover = crossoverForSpeakerType(type);
            EXPECT_TRUE(unprotectedOutputs(scene).empty()) << type;
        }
    }
    EXPECT_FALSE(safeHighPass(-1));
    EXPECT_FALSE(safeHighPass(kSpeakerTypeCount));
}

TEST(SpeakerProtection, WarningNamesEachOutputInChannelOrder) {
    SceneProfile scene;
    scene.outputs = {1, 8, 3, 0, 0, 0};
    scene.channels[0].crossover.setHpSlope(0);
    scene.channels[1].crossover.setHpFreq(300);
    scene.channels[1].crossover.setHpSlope(2);
    const auto found = unprotectedOutputs(scene);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(unprotectedWarning(found),
              "${unprotected_outputs_tips}\n"
              "CH1 \u00B7 ${front_left_tweeter} (${tweeter}): ${high_pass} ${none}, "
              "${safe_from} 3400 Hz\n"
              "CH2 \u00B7 ${front_right_midrange} (${midrange}): ${high_pass} 300 Hz, "
              "${safe_from} 600 Hz");
}

}  // namespace
}  // namespace oberin
