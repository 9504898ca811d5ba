// An output's chain as a complex response, checked against formulas written here.
#include "response/complex_response.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <memory>
#include <numbers>
#include <random>

#include "response/channel_response.h"
#include "response/crossover_design.h"

namespace oberin {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kFs = 48000.0;

double wrap(double deg) {
    deg = std::remainder(deg, 360.0);
    return deg <= -180.0 ? deg + 360.0 : deg;
}

// The difference of two phases in degrees, whichever way round the circle is shorter.
double phaseApart(double a, double b) {
    return std::fabs(wrap(a - b));
}

class ComplexResponseTest : public ::testing::Test {
protected:
    // Every output flat: no crossover filter, EQ bypassed, 0 dB, no delay.
    ComplexResponseTest() {
        for (ChannelSettings& ch : p->channels) {
            ch.crossover.hp.bypass = 1;
            ch.crossover.lp.bypass = 1;
            ch.bypass = 1;
        }
    }
    void crossover(int channel, PassBand band, double fc, int slope, int type) {
        FilterSettings& f = band == PassBand::HighPass
                                ? p->channels[static_cast<std::size_t>(channel)].crossover.hp
                                : p->channels[static_cast<std::size_t>(channel)].crossover.lp;
        f = {};
        f.bypass = 0;
        f.fs = static_cast<int>(fc);
        f.slope = slope;
        f.type = type;
    }
    std::unique_ptr<SceneProfile> p = std::make_unique<SceneProfile>();
    std::span<const double, kResponsePoints> grid = StandardFrequencyGrid();
};

TEST_F(ComplexResponseTest, TheMagnitudeIsTheCurveOfEveryTune) {
    std::mt19937 random(7);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int tune = 0; tune < 20; ++tune) {
        const int c = tune % kOutputChannels;
        ChannelSettings& ch = p->channels[static_cast<std::size_t>(c)];
        ch.bypass = 0;
        ch.gain = -static_cast<float>(unit(random) * 20.0);
        ch.delay = static_cast<float>(unit(random) * 15.0);
        ch.phase = tune % 2;
        crossover(c, PassBand::HighPass, 20.0 + unit(random) * 200.0, 1 + tune % 8, 1 + tune % 3);
        crossover(c, PassBand::LowPass, 2000.0 + unit(random) * 15000.0, 1 + (tune * 3) % 8,
                  1 + (tune + 1) % 3);
        for (EqBand& band : p->bandsOf(c)) {
            band.gain = static_cast<float>(std::round((unit(random) * 24.0 - 12.0) * 10.0) / 10.0);
            band.q = static_cast<float>(0.5 + unit(random) * 8.0);
        }
        ComputeChannelResponse(*p, c, false);
        const ComplexResponse filters = channelChainResponse(*p, c, {false, false, false});
        const ComplexResponse played = channelChainResponse(*p, c);
        for (std::size_t i = 0; i < kResponsePoints; ++i) {
            if (p->curveDb[static_cast<std::size_t>(c)][i] < -300.0) {
                continue;  // at the floors, where nothing is heard
            }
            ASSERT_NEAR(filters.db(i), p->curveDb[static_cast<std::size_t>(c)][i], 1e-9)
                << "tune " << tune << " at " << grid[i] << " Hz";
            // Level, polarity and delay change the magnitude by the level only.
            ASSERT_NEAR(played.db(i), filters.db(i) + ch.gain, 1e-9);
        }
    }
}

TEST_F(ComplexResponseTest, APureDelayTurnsThePhaseAndDelaysTheGroupByItself) {
    for (const double ms : {0.02, 0.5, 2.0833, 15.0}) {
        p->channels[2].delay = static_cast<float>(ms);
        const double d = double{p->channels[2].delay};
        const ComplexResponse r = channelChainResponse(*p, 2);
        for (std::size_t i = 0; i + 1 < kResponsePoints; ++i) {
            ASSERT_LT(phaseApart(r.phaseDeg(i), wrap(-360.0 * grid[i] * d / 1000.0)), 1e-6)
                << ms << " ms at " << grid[i] << " Hz";
            ASSERT_NEAR(r.groupDelayMs(i), d, 1e-9);
            ASSERT_NEAR(r.db(i), 0.0, 1e-9);
        }
    }
}

// The analog phase of a Linkwitz-Riley pair's sum, (s^2 - sqrt2 s + 1) / (s^2 + sqrt2 s + 1),
// at the frequency the bilinear transform with its corner kept in place maps f to.
double allpassPhaseDeg(double f, double fc) {
    const double omega = std::tan(kPi * f / kFs) / std::tan(kPi * fc / kFs);
    const std::complex<double> s{0.0, omega};
    const std::complex<double> h =
        (s * s - std::sqrt(2.0) * s + 1.0) / (s * s + std::sqrt(2.0) * s + 1.0);
    return std::arg(h) * 180.0 / kPi;
}

TEST_F(ComplexResponseTest, ALinkwitzRileyPairSumsFlatWithTheAllpassPhaseAndNullsInverted) {
    for (const double fc : {80.0, 1000.0, 3500.0}) {
        crossover(0, PassBand::LowPass, fc, 4, kTypeLinkwitzRiley);
        crossover(1, PassBand::HighPass, fc, 4, kTypeLinkwitzRiley);
        const int pair[] = {0, 1};
        p->channels[1].phase = 0;
        const ComplexResponse sum = summedResponse(*p, pair);
        for (std::size_t i = 0; i < kResponsePoints && grid[i] < 20000.0; ++i) {
            ASSERT_NEAR(sum.db(i), 0.0, 0.01) << fc << " Hz pair at " << grid[i] << " Hz";
            ASSERT_LT(phaseApart(sum.phaseDeg(i), allpassPhaseDeg(grid[i], fc)), 0.01)
                << fc << " Hz pair at " << grid[i] << " Hz";
        }
        // One side inverted: the two cancel at the corner.
        p->channels[1].phase = 1;
        const ComplexResponse inverted = summedResponse(*p, pair);
        double deepest = 0.0;
        double deepestHz = 0.0;
        for (std::size_t i = 0; i < kResponsePoints; ++i) {
            if (inverted.db(i) < deepest) {
                deepest = inverted.db(i);
                deepestHz = grid[i];
            }
        }
        EXPECT_LT(deepest, -30.0) << fc;
        EXPECT_NEAR(std::log2(deepestHz / fc), 0.0, 0.02) << fc;
    }
}

TEST_F(ComplexResponseTest, AButterworthSectionDelaysLowFrequenciesByItsAnalogValue) {
    for (const double fc : {100.0, 1000.0, 5000.0}) {
        crossover(3, PassBand::LowPass, fc, 2, kTypeButterworth);
        const ComplexResponse r = channelChainResponse(*p, 3);
        // 1 / (s^2 + sqrt2 s + 1) delays by sqrt2 at DC, in units of 1 / the corner; the
        // bilinear transform stretches the corner's scale by 1 / (2 tan(pi fc / fs)) samples.
        const double samples = std::sqrt(2.0) / (2.0 * std::tan(kPi * fc / kFs));
        // The grid's first point is not quite DC: the delay there differs by about (f / fc)^2.
        const double off = 2.0 * std::pow(grid[0] / fc, 2.0);
        EXPECT_NEAR(r.groupDelayMs(0), samples / 48.0, (off + 1e-9) * samples / 48.0) << fc;
        EXPECT_NEAR(r.db(0), 0.0, 1e-6);
    }
}

TEST_F(ComplexResponseTest, AMutedOutputPlaysNothingAndAddsNothingToASum) {
    p->channels[0].mute = 1;
    const int both[] = {0, 1};
    const ComplexResponse sum = summedResponse(*p, both);
    const ComplexResponse one = channelChainResponse(*p, 1);
    for (std::size_t i = 0; i < kResponsePoints; ++i) {
        ASSERT_EQ(sum.h[i], one.h[i]);
    }
    EXPECT_EQ(channelChainResponse(*p, 0).db(100), -400.0);
    EXPECT_EQ(channelChainResponse(*p, 0).groupDelayMs(100), 0.0);
    EXPECT_EQ(channelChainResponse(*p, 9).db(100), -400.0);
}

}  // namespace
}  // namespace oberin
