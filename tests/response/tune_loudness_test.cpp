// The loudness two tunes are matched by: the mean over the grid of the outputs' power sum.
#include "response/tune_loudness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "response/channel_response.h"

namespace oberin {
namespace {

// A tune where only channel 0 plays, flat: a full-range output without crossovers, EQ bypassed.
std::unique_ptr<SceneProfile> oneFlatOutput() {
    auto p = std::make_unique<SceneProfile>();
    p->outputs = {6, 0, 0, 0, 0, 0};
    return p;
}

TEST(TuneLoudnessTest, HandComputedCases) {
    auto p = oneFlatOutput();
    EXPECT_NEAR(tuneLoudnessDb(*p), 0.0, 1e-9);
    p->channels[0].gain = -6.0f;
    EXPECT_NEAR(tuneLoudnessDb(*p), -6.0, 1e-9);
    // Two flat outputs at 0 dB add as powers: 10 log10(2).
    p->channels[0].gain = 0.0f;
    p->outputs[1] = 12;
    EXPECT_NEAR(tuneLoudnessDb(*p), 10.0 * std::log10(2.0), 1e-9);
    // A muted output, or one with no speaker, does not play.
    p->channels[1].mute = 1;
    EXPECT_NEAR(tuneLoudnessDb(*p), 0.0, 1e-9);
    p->outputs[0] = 0;
    EXPECT_TRUE(std::isinf(tuneLoudnessDb(*p)));
}

TEST(TuneLoudnessTest, ATuneLouderByAShelfIsPlayedQuieterBySoMuch) {
    const auto a = oneFlatOutput();
    a->mainVolume = -10;
    // Every level 6 dB up is 6 dB louder everywhere.
    auto louder = std::make_unique<SceneProfile>(*a);
    louder->channels[0].gain = 6.0f;
    EXPECT_EQ(matchedMainVolume(*a, *louder), -16);
    EXPECT_EQ(matchedMainVolume(*louder, *a), -4);

    // A +6 dB shelf of the upper bands: one output, so the loudness is the mean of its curve.
    auto shelf = std::make_unique<SceneProfile>(*a);
    shelf->channels[0].bypass = 0;
    for (int b = 16; b < kEqBands; ++b) {
        shelf->bands[0][static_cast<std::size_t>(b)].gain = 6.0f;
    }
    auto curve = std::make_unique<SceneProfile>(*shelf);
    ComputeChannelResponse(*curve, 0, false);
    const auto grid = StandardFrequencyGrid();
    double sum = 0;
    int n = 0;
    for (std::size_t p = 0; p < grid.size(); ++p) {
        if (grid[p] >= 20.0 && grid[p] <= 20000.0) {
            sum += curve->curveDb[0][p];
            ++n;
        }
    }
    const double mean = sum / n;
    ASSERT_GT(mean, 1.0);
    EXPECT_NEAR(tuneLoudnessDb(*shelf), mean, 1e-9);
    EXPECT_EQ(matchedMainVolume(*a, *shelf), static_cast<int>(std::round(-10 - mean)));
    // Held within the volume's limits.
    a->mainVolume = -58;
    EXPECT_EQ(matchedMainVolume(*a, *louder), -60);
}

}  // namespace
}  // namespace oberin
