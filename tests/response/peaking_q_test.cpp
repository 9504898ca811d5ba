// The unit's band and the cookbook peaking section: the Q conversion makes the two curves one,
// checked against the cookbook's published formulas written out here, and a channel's sections
// multiply to exactly the curve the window draws.
#include "response/peaking_q.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <tuple>
#include <vector>

#include "response/channel_response.h"
#include "response/channel_sections.h"
#include "response/cookbook_sections.h"
#include "response/pass_sections.h"
#include "response/peaking_design.h"
#include "response/response.h"
#include "tests/support/whole_unit_profiles.h"

namespace oberin {
namespace {

constexpr double kFs = 48000.0;

// |H(e^jw)| in dB of b/a (a0 normalised or not), evaluated with complex arithmetic.
double magnitudeDb(const std::array<double, 3>& b, const std::array<double, 3>& a, double hz) {
    const std::complex<double> z1 = std::polar(1.0, -2.0 * std::numbers::pi * hz / kFs);
    const auto poly = [&](const std::array<double, 3>& c) {
        return c[0] + c[1] * z1 + c[2] * z1 * z1;
    };
    return 20.0 * std::log10(std::abs(poly(b) / poly(a)));
}

// The cookbook peaking section: A = 10^(g/40), alpha = sin(w0)/(2Q),
// b = (1 + alpha A, -2 cos w0, 1 - alpha A), a = (1 + alpha/A, -2 cos w0, 1 - alpha/A).
std::pair<std::array<double, 3>, std::array<double, 3>> cookbookPeaking(double f0, double g,
                                                                        double q) {
    const double big = std::pow(10.0, g / 40.0);
    const double w0 = 2.0 * std::numbers::pi * f0 / kFs;
    const double alpha = std::sin(w0) / (2.0 * q);
    return {{1.0 + alpha * big, -2.0 * std::cos(w0), 1.0 - alpha * big},
            {1.0 + alpha / big, -2.0 * std::cos(w0), 1.0 - alpha / big}};
}

double largestDifferenceDb(double f0, double g, double unitQ, double cookbookQ) {
    const Biquad unit = DesignPeakingBiquad(kFs, f0, g, unitQ);
    const auto [b, a] = cookbookPeaking(f0, g, cookbookQ);
    double worst = 0;
    for (const double hz : StandardFrequencyGrid()) {
        if (hz >= kFs / 2) {
            continue;
        }
        worst = std::max(worst, std::fabs(magnitudeDb(unit.b, unit.a, hz) - magnitudeDb(b, a, hz)));
    }
    return worst;
}

TEST(PeakingQTest, TheConvertedQMakesTheCookbookCurveTheUnitsBand) {
    struct Case {
        double f0, gainDb, unitQ;
    };
    const Case cases[] = {{1000, 6, 1.4}, {63, 12, 2},    {20, -18, 0.4},  {125, -6, 5.8},
                          {5000, 3, 0.7}, {16000, -9, 3}, {20000, 12, 10}, {40, 0.5, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.f0 << " Hz " << c.gainDb << " dB Q " << c.unitQ);
        const double cookbook = cookbookQFromUnitQ(kFs, c.f0, c.gainDb, c.unitQ);
        EXPECT_LT(largestDifferenceDb(c.f0, c.gainDb, c.unitQ, cookbook), 1e-6);
        // The same Q is not the same curve.
        if (std::fabs(c.gainDb) >= 3) {
            EXPECT_GT(largestDifferenceDb(c.f0, c.gainDb, c.unitQ, c.unitQ), 0.3);
        }
        EXPECT_NEAR(unitQFromCookbookQ(kFs, c.f0, c.gainDb, cookbook), c.unitQ, 1e-9 * c.unitQ);
    }
    EXPECT_NEAR(cookbookQFromUnitQ(kFs, 1000, 6, 1.4), 0.989, 0.0005);
    EXPECT_NEAR(cookbookQFromUnitQ(kFs, 63, 12, 2), 1.002, 0.0005);
}

// A peaking section of either design is read back to its centre, gain and cookbook Q, and so to
// the unit's band; sections of other shapes are not taken for one.
TEST(PeakingQTest, APeakingSectionIsReadBackToItsBand) {
    for (const auto& [f0, g, q] : {std::tuple{1000.0, 6.0, 1.4}, std::tuple{63.0, -12.0, 2.0},
                                   std::tuple{16000.0, 3.5, 0.7}, std::tuple{300.0, 0.0, 5.8}}) {
        SCOPED_TRACE(testing::Message() << f0 << " Hz " << g << " dB Q " << q);
        const auto unit = peakingOf(kFs, DesignPeakingBiquad(kFs, f0, g, q));
        ASSERT_TRUE(unit.has_value());
        EXPECT_NEAR(unit->f0, f0, 1e-6 * f0);
        EXPECT_NEAR(unit->gainDb, g, 1e-9);
        EXPECT_NEAR(unitQFromCookbookQ(kFs, unit->f0, unit->gainDb, unit->cookbookQ), q, 1e-6);
        const auto [b, a] = cookbookPeaking(f0, g, q);
        const Biquad normalised{{b[0] / a[0], b[1] / a[0], b[2] / a[0]},
                                {1.0, a[1] / a[0], a[2] / a[0]}};
        const auto cookbook = peakingOf(kFs, normalised);
        ASSERT_TRUE(cookbook.has_value());
        EXPECT_NEAR(cookbook->cookbookQ, q, 1e-9);
    }
    EXPECT_FALSE(peakingOf(kFs, cookbookSection(CookbookKind::LowShelf, kFs, 100, 6, 0.7)));
    EXPECT_FALSE(peakingOf(kFs, cookbookSection(CookbookKind::HighPass, kFs, 100, 0, 0.7)));
}

// The cookbook's second-order Butterworth high-pass (Q = 1/sqrt 2), written out here, is the
// unit's Butterworth order-2 high-pass section.
TEST(PeakingQTest, TheUnitsButterworthSectionIsTheCookbooks) {
    for (const double fc : {30.0, 80.0, 1000.0, 3400.0, 12000.0}) {
        SCOPED_TRACE(fc);
        const double w0 = 2.0 * std::numbers::pi * fc / kFs;
        const double alpha = std::sin(w0) / (2.0 / std::sqrt(2.0));
        const double c = std::cos(w0);
        const double a0 = 1.0 + alpha;
        const std::array<double, 3> b{(1 + c) / 2 / a0, -(1 + c) / a0, (1 + c) / 2 / a0};
        const std::array<double, 3> a{1.0, -2 * c / a0, (1 - alpha) / a0};
        std::array<Biquad, kCrossoverSections> sections;
        ASSERT_EQ(CrossoverBiquads(PassBand::HighPass, fc, 2, kTypeButterworth, sections), 1u);
        for (std::size_t k = 0; k < 3; ++k) {
            EXPECT_NEAR(sections[0].b[k], b[k], 1e-12);
            EXPECT_NEAR(sections[0].a[k], a[k], 1e-12);
        }
    }
}

// Every second-order crossover section of every family and order is the cookbook's pass
// section at the corner and Q read back from it; a first-order section's corner is read back.
TEST(PassSectionsTest, CrossoverSectionsReadBackAsCookbookPassSections) {
    for (const PassBand band : {PassBand::HighPass, PassBand::LowPass}) {
        const bool high = band == PassBand::HighPass;
        for (const int type : {kTypeButterworth, kTypeLinkwitzRiley, kTypeBessel}) {
            for (int order = 1; order <= kMaxCrossoverOrder; ++order) {
                SCOPED_TRACE(testing::Message() << high << " type " << type << " order " << order);
                std::array<Biquad, kCrossoverSections> sections;
                const size_t n = CrossoverBiquads(band, 500.0, order, type, sections);
                for (size_t k = 0; k < n; ++k) {
                    const auto pass = passSectionOf(sections[k], high);
                    ASSERT_TRUE(pass.has_value());
                    if (pass->firstOrder) {
                        // |H| of a first-order section is -3.01 dB at its corner.
                        EXPECT_NEAR(magnitudeDb(sections[k].b, sections[k].a, pass->cornerHz),
                                    -3.0103, 1e-3);
                        continue;
                    }
                    const Biquad cookbook =
                        cookbookSection(high ? CookbookKind::HighPass : CookbookKind::LowPass, kFs,
                                        pass->cornerHz, 0.0, pass->q);
                    for (std::size_t c = 0; c < 3; ++c) {
                        EXPECT_NEAR(cookbook.b[c], sections[k].b[c], 1e-9);
                        EXPECT_NEAR(cookbook.a[c], sections[k].a[c], 1e-9);
                    }
                }
            }
        }
    }
}

// A channel's sections multiply to the curve the window draws, for random tunes.
TEST(ChannelSectionsTest, TheSectionsMakeTheChannelsCurve) {
    for (unsigned seed = 1; seed <= 6; ++seed) {
        auto unit = test::Generator(seed).wholeUnit();
        SceneProfile& p = unit->live;
        for (int c = 0; c < kOutputChannels; ++c) {
            SCOPED_TRACE(testing::Message() << "seed " << seed << " channel " << c);
            ComputeChannelResponse(p, c, p.channels[static_cast<std::size_t>(c)].bypass == 1);
            const auto sections = channelSections(p, c);
            const auto grid = StandardFrequencyGrid();
            for (std::size_t i = 0; i < grid.size(); i += 7) {
                double db = 0;
                for (const ChannelSection& s : sections) {
                    // The curve takes a section at or below -80 dB (power 1e-8) as -400 dB.
                    const double section = magnitudeDb(s.biquad.b, s.biquad.a, grid[i]);
                    db += section <= 10.0 * std::log10(kPowerFloor) ? kFloorDb : section;
                }
                EXPECT_NEAR(db, p.curveDb[static_cast<std::size_t>(c)][i], 1e-6)
                    << grid[i] << " Hz";
            }
        }
    }
}

}  // namespace
}  // namespace oberin
