#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>

#include "response/channel_response.h"
#include "response/frequency_grid.h"
#include "response/response.h"
#include "tests/support/literal_response.h"

namespace oberin {
namespace {

using Curve = std::array<double, kResponsePoints>;

Curve grid() {
    Curve g{};
    BuildFrequencyGrid(48000.0, g);
    return g;
}

class ChannelResponseTest : public ::testing::Test {
protected:
    std::unique_ptr<SceneProfile> profile = std::make_unique<SceneProfile>();
};

TEST_F(ChannelResponseTest, FullRangeChannelWithFlatEqIsZeroEverywhere) {
    profile->curveDb[0].fill(99.0);
    ComputeChannelResponse(*profile, 0, true);
    EXPECT_EQ(profile->curveFreq[0], grid());
    for (const double db : profile->curveDb[0]) {
        ASSERT_EQ(db, 0.0);
    }
    EXPECT_EQ(profile->hpResponse, Curve{});
    EXPECT_EQ(profile->lpResponse, Curve{});
}

TEST_F(ChannelResponseTest, SubwooferChannelIsTheSumOfItsFilters) {
    ComputeChannelResponse(*profile, 4, true);
    const Curve g = grid();
    Curve hp{}, lp{};
    HighPassResponse(30.0, 4, kTypeButterworth, g, hp);
    LowPassResponse(50.0, 2, kTypeButterworth, g, lp);
    EXPECT_EQ(profile->hpResponse, hp);
    EXPECT_EQ(profile->lpResponse, lp);
    for (size_t p = 0; p < kResponsePoints; ++p) {
        ASSERT_NEAR(profile->curveDb[4][p], hp[p] + lp[p], 1e-12);
    }
    // Other channels keep their last curve.
    EXPECT_EQ(profile->curveDb[5], Curve{});
}

TEST_F(ChannelResponseTest, DisabledOrBypassedBandsContributeNothing) {
    auto bands = profile->bandsOf(1);
    bands[17].gain = 9.0f;  // 1000 Hz
    bands[17].enable = 0;
    ComputeChannelResponse(*profile, 1, false);
    const Curve disabled = profile->curveDb[1];
    bands[17].enable = 1;
    ComputeChannelResponse(*profile, 1, true);
    const Curve bypassed = profile->curveDb[1];
    ComputeChannelResponse(*profile, 1, false);
    const Curve active = profile->curveDb[1];
    for (size_t p = 0; p < kResponsePoints; ++p) {
        ASSERT_EQ(disabled[p], 0.0);
        ASSERT_EQ(bypassed[p], 0.0);
    }
    const Curve g = grid();
    const size_t near1k =
        static_cast<size_t>(std::lower_bound(g.begin(), g.end(), 1000.0) - g.begin());
    EXPECT_NEAR(profile->curveFreq[1][near1k], 1000.0, 15.0);
    EXPECT_GT(active[near1k], 8.0);
}

TEST_F(ChannelResponseTest, FiltersCountWhateverTheEqBypass) {
    ChannelSettings& ch = profile->channels[2];
    ch.crossover.setHpSlope(2);
    ch.crossover.setLpSlope(2);
    ch.crossover.setLpFreq(1000);
    ComputeChannelResponse(*profile, 2, true);
    EXPECT_LT(profile->curveDb[2][450], -20.0);
}

TEST_F(ChannelResponseTest, BusyChannelMatchesTheSectionBySectionEvaluation) {
    for (const int type : {kTypeButterworth, kTypeLinkwitzRiley, kTypeBessel}) {
        SCOPED_TRACE(type);
        ChannelSettings& ch = profile->channels[3];
        ch.crossover.setHpFreq(45);
        ch.crossover.setHpType(type);
        ch.crossover.setHpSlope(7);
        ch.crossover.setLpFreq(12000);
        ch.crossover.setLpType(type);
        ch.crossover.setLpSlope(8);
        auto bands = profile->bandsOf(3);
        for (int b = 0; b < kEqBands; ++b) {
            bands[b].gain = static_cast<float>((b % 7) * 3 - 9);
            bands[b].q = 0.5f + 0.27f * static_cast<float>(b);
        }
        ComputeChannelResponse(*profile, 3, false);
        const LiteralCurve expected = literalChannelResponse(*profile, 3, false);
        for (size_t p = 0; p < kResponsePoints; ++p) {
            ASSERT_NEAR(profile->curveDb[3][p], expected.db[p], 1e-9) << p;
            ASSERT_EQ(profile->curveFreq[3][p], expected.freq[p]) << p;
        }
    }
}

TEST_F(ChannelResponseTest, EmptyBandListStillShowsTheFilters) {
    profile->channels[4].eqSize = 0;
    profile->curveDb[4].fill(99.0);
    ComputeChannelResponse(*profile, 4, false);
    for (size_t p = 0; p < kResponsePoints; ++p) {
        ASSERT_EQ(profile->curveDb[4][p], profile->hpResponse[p] + profile->lpResponse[p]);
    }
}

}  // namespace
}  // namespace oberin
