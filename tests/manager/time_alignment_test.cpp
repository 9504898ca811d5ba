// Delays from the distances between the listening position and the speakers.
#include "manager/time_alignment.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>

namespace oberin {
namespace {

using Distances = std::array<std::optional<double>, kOutputChannels>;

TEST(TimeAlignment, TheFarthestGetsNothingAndTheOthersWaitForIt) {
    struct Case {
        const char* what;
        Distances distance;
        DistanceUnit unit;
        double celsius;
        std::array<std::optional<float>, kOutputChannels> expected;  // none: no row
        int refused = -1;
    };
    // Expected values worked out by hand from 331.3 sqrt(1 + T / 273.15) m/s.
    const Case cases[] = {
        {"1 m nearer at 20 degrees",
         {100.0, 200.0},
         DistanceUnit::Centimetres,
         20.0,
         {2.914f, 0.0f}},
        {"the same in inches", {39.37, 78.74}, DistanceUnit::Inches, 20.0, {2.914f, 0.0f}},
        {"colder air is slower", {100.0, 200.0}, DistanceUnit::Centimetres, 0.0, {3.018f, 0.0f}},
        {"outputs without a distance keep theirs",
         {std::nullopt, 250.0, std::nullopt, 100.0},
         DistanceUnit::Centimetres,
         35.0,
         {std::nullopt, 0.0f, std::nullopt, 4.263f}},
        {"equal distances need no delay",
         {120.0, 120.0, 120.0},
         DistanceUnit::Centimetres,
         20.0,
         {0.0f, 0.0f, 0.0f}},
        {"514 cm nearer is within 15 ms",
         {0.0, 514.0},
         DistanceUnit::Centimetres,
         20.0,
         {14.976f, 0.0f}},
        {"515 cm nearer is not", {0.0, 515.0}, DistanceUnit::Centimetres, 20.0, {15.005f, 0.0f}, 0},
        {"6 m across a room", {0.0, 600.0}, DistanceUnit::Centimetres, 20.0, {17.482f, 0.0f}, 0},
    };
    const auto live = std::make_unique<SceneProfile>();
    live->channels[3].delay = 7.0f;
    for (const Case& c : cases) {
        const AlignmentPlan plan = proposeDelays(*live, {c.distance, c.unit, c.celsius});
        ASSERT_TRUE(plan.error.empty()) << c.what;
        std::size_t row = 0;
        for (int ch = 0; ch < kOutputChannels; ++ch) {
            const auto& want = c.expected[static_cast<std::size_t>(ch)];
            if (!want) {
                continue;
            }
            ASSERT_LT(row, plan.rows.size()) << c.what;
            const DelayProposal& p = plan.rows[row++];
            EXPECT_EQ(p.channel, ch) << c.what;
            EXPECT_FLOAT_EQ(p.proposedMs, *want) << c.what << ", CH" << ch + 1;
            EXPECT_EQ(p.refused, ch == c.refused) << c.what << ", CH" << ch + 1;
            EXPECT_EQ(p.currentMs, live->channels[static_cast<std::size_t>(ch)].delay);
        }
        EXPECT_EQ(row, plan.rows.size()) << c.what;

        // Applied, the refused proposal leaves its output as it was.
        auto tune = std::make_unique<SceneProfile>(*live);
        applyDelays(*tune, plan);
        for (const DelayProposal& p : plan.rows) {
            EXPECT_EQ(tune->channels[static_cast<std::size_t>(p.channel)].delay,
                      p.refused ? p.currentMs : p.proposedMs)
                << c.what;
        }
    }
}

TEST(TimeAlignment, DistancesAndTemperaturesOutOfRangeProposeNothing) {
    const auto live = std::make_unique<SceneProfile>();
    const AlignmentInput bad[] = {
        {{-1.0, 100.0}, DistanceUnit::Centimetres, 20.0},
        {{100.0, 10001.0}, DistanceUnit::Centimetres, 20.0},
        {{100.0, 4000.0}, DistanceUnit::Inches, 20.0},
        {{100.0, std::nan("")}, DistanceUnit::Centimetres, 20.0},
        {{100.0, 200.0}, DistanceUnit::Centimetres, 90.0},
        {{100.0, 200.0}, DistanceUnit::Centimetres, -41.0},
    };
    for (const AlignmentInput& input : bad) {
        const AlignmentPlan plan = proposeDelays(*live, input);
        EXPECT_FALSE(plan.error.empty());
        EXPECT_TRUE(plan.rows.empty());
        auto tune = std::make_unique<SceneProfile>(*live);
        applyDelays(*tune, plan);
        EXPECT_EQ(tune->channels, live->channels);
    }
}

}  // namespace
}  // namespace oberin
