// The analysis graph's curves: outputs alone or summed, electrical or through their measurements.
#include "manager/acoustic_curves.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "response/channel_response.h"
#include "response/crossover_design.h"

namespace oberin {
namespace {

class AcousticCurvesTest : public ::testing::Test {
protected:
    AcousticCurvesTest() {
        for (ChannelSettings& ch : live->channels) {
            ch.crossover.hp.bypass = 1;
            ch.crossover.lp.bypass = 1;
            ch.bypass = 1;
        }
    }
    // A measurement of a speaker at `db` whose sound arrives `ms` late.
    void measure(int channel, double db, double ms, bool withPhase = true) {
        ChannelOverlays::OnGrid m;
        for (const double f : grid) {
            m.db.push_back(db);
            if (withPhase) {
                m.phaseDeg.push_back(std::remainder(-360.0 * f * ms / 1000.0, 360.0));
            }
        }
        overlays.setMeasurement(channel, std::move(m), "m.txt");
    }
    std::unique_ptr<SceneProfile> live = std::make_unique<SceneProfile>();
    ChannelOverlays overlays;
    std::span<const double, kResponsePoints> grid = StandardFrequencyGrid();
};

TEST_F(AcousticCurvesTest, SeveralOutputsAreDashedPartsBehindTheirSum) {
    live->channels[0].crossover.lp = {1000, kTypeLinkwitzRiley, 4, 0};
    live->channels[1].crossover.hp = {1000, kTypeLinkwitzRiley, 4, 0};
    const int pair[] = {0, 1};
    const AcousticCurves r = acousticCurves(*live, overlays, pair, ResponseView::Magnitude);
    ASSERT_EQ(r.curves.size(), 3u);
    EXPECT_TRUE(r.curves[0].dashed && r.curves[1].dashed && !r.curves[2].dashed);
    EXPECT_EQ(r.curves[2].label, "${analysis_sum}");
    EXPECT_FALSE(r.acoustic);
    for (std::size_t i = 0; i < kResponsePoints && grid[i] < 20000; ++i) {
        ASSERT_NEAR(r.curves[2].values[i], 0.0, 0.01) << grid[i];
    }
    EXPECT_EQ(r.axis.unit, "dB");
    EXPECT_GE(r.axis.max, 0.0);

    // The hint finds where the two meet and says the pair sums flat as set, not inverted.
    ASSERT_TRUE(r.polarity.has_value());
    EXPECT_NEAR(std::log2(r.polarity->hz / 1000.0), 0.0, 0.02);
    EXPECT_EQ(r.polarity->inverted, 1);
    EXPECT_NEAR(r.polarity->asSetDb, 0.0, 0.05);
    EXPECT_LT(r.polarity->invertedDb, -30.0);

    // Inverted, the pair cancels at its corner, and the hint says the other way round.
    live->channels[1].phase = 1;
    const AcousticCurves inverted = acousticCurves(*live, overlays, pair, ResponseView::Magnitude);
    ASSERT_TRUE(inverted.polarity.has_value());
    EXPECT_LT(inverted.polarity->asSetDb, -30.0);
    EXPECT_NEAR(inverted.polarity->invertedDb, 0.0, 0.05);
    const auto corner =
        static_cast<std::size_t>(std::lower_bound(grid.begin(), grid.end(), 1000.0) - grid.begin());
    EXPECT_LT(inverted.curves[2].values[corner], -20.0);
}

TEST_F(AcousticCurvesTest, OutputsThatNeverCrossOverGiveNoPolarityHint) {
    // A subwoofer below 80 Hz and a tweeter above 3 kHz: 40 dB apart wherever either plays.
    live->channels[4].crossover.lp = {80, kTypeLinkwitzRiley, 8, 0};
    live->channels[0].crossover.hp = {3000, kTypeLinkwitzRiley, 8, 0};
    const int pair[] = {4, 0};
    EXPECT_FALSE(acousticCurves(*live, overlays, pair, ResponseView::Magnitude).polarity);
    // Two flat outputs are alike everywhere: no crossing either.
    const int flat[] = {2, 3};
    EXPECT_FALSE(acousticCurves(*live, overlays, flat, ResponseView::Magnitude).polarity);
}

TEST_F(AcousticCurvesTest, AMeasurementWithPhasePredictsThePhaseOfItsOutput) {
    measure(2, 85.0, 1.0);
    live->channels[2].delay = 0.5f;
    const int one[] = {2};
    const AcousticCurves phase = acousticCurves(*live, overlays, one, ResponseView::Phase);
    ASSERT_TRUE(phase.acoustic);
    ASSERT_EQ(phase.curves.size(), 2u);  // measured, predicted
    const AcousticCurves delay = acousticCurves(*live, overlays, one, ResponseView::GroupDelay);
    const AcousticCurves level = acousticCurves(*live, overlays, one, ResponseView::Magnitude);
    for (std::size_t i = 0; i < kResponsePoints && grid[i] < 20000; ++i) {
        const double expected = std::remainder(-360.0 * grid[i] * 1.5 / 1000.0, 360.0);
        ASSERT_LT(std::fabs(std::remainder(phase.curves[1].values[i] - expected, 360.0)), 1e-6)
            << grid[i];
        ASSERT_NEAR(delay.curves[0].values[i], 1.0, 1e-6) << grid[i];
        ASSERT_NEAR(delay.curves[1].values[i], 1.5, 1e-6) << grid[i];
        ASSERT_NEAR(level.curves[1].values[i], 85.0, 1e-9);
    }
    EXPECT_EQ(delay.axis.unit, "ms");
    EXPECT_GE(delay.axis.max, 1.5);
    EXPECT_EQ(phase.axis.min, -180.0);
}

TEST_F(AcousticCurvesTest, TwoMeasuredSpeakersHalfAWavelengthApartCancel) {
    // The same level from both; one arrives 0.5 ms later, so at 1 kHz they are opposite.
    measure(0, 80.0, 0.0);
    measure(1, 80.0, 0.5);
    const int both[] = {0, 1};
    const AcousticCurves r = acousticCurves(*live, overlays, both, ResponseView::Magnitude);
    ASSERT_TRUE(r.acoustic);
    double deepestHz = 0;
    double deepest = 1e9;
    for (std::size_t i = 0; i < kResponsePoints && grid[i] < 1500; ++i) {
        if (r.curves[2].values[i] < deepest) {
            deepest = r.curves[2].values[i];
            deepestHz = grid[i];
        }
    }
    EXPECT_NEAR(deepestHz, 1000.0, 15.0);
    EXPECT_LT(deepest, 50.0);
    EXPECT_NEAR(r.curves[2].values[0], 80.0 + 20.0 * std::log10(2.0), 0.01);  // in phase at 1 Hz
}

TEST_F(AcousticCurvesTest, AMeasurementWithoutPhaseLeavesTheSumElectricalAndSaysWhich) {
    measure(0, 80.0, 0.0);
    measure(3, 80.0, 0.0, false);
    const int both[] = {0, 3};
    const AcousticCurves r = acousticCurves(*live, overlays, both, ResponseView::Magnitude);
    EXPECT_FALSE(r.acoustic);
    EXPECT_EQ(r.note, "${analysis_electrical} CH4");
    EXPECT_NEAR(r.curves[2].values[200], 20.0 * std::log10(2.0), 1e-9);
}

}  // namespace
}  // namespace oberin
