#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <numbers>

#include "response/crossover_design.h"

namespace oberin {
namespace {

constexpr double kW1000 = 2.0 * std::numbers::pi * 1000.0 / 48000.0;

// The 1/Q a second-order descriptor was built with: q = (2 - k sin ws) / (2 + k sin ws).
double inverseQ(const SectionDescriptor& d) {
    const double s = std::sin(std::acos(d.r));
    return 2.0 * (1.0 - d.q) / ((1.0 + d.q) * s);
}

std::vector<double> kinds(const std::array<SectionDescriptor, 4>& sections) {
    std::vector<double> out;
    for (const auto& s : sections) {
        out.push_back(s.kind);
    }
    return out;
}

TEST(CrossoverDesign, LinkwitzRileyOrderRounding) {
    const auto slope3 = DesignCrossoverSections(PassBand::LowPass, 1000.0, 3, kTypeLinkwitzRiley);
    EXPECT_EQ(kinds(slope3), (std::vector<double>{1, 1, -1, -1}));
    EXPECT_NEAR(inverseQ(slope3[0]), 1.4142135624, 1e-9);
    EXPECT_NEAR(inverseQ(slope3[1]), 1.4142135624, 1e-9);

    const auto slope1 = DesignCrossoverSections(PassBand::LowPass, 1000.0, 1, kTypeLinkwitzRiley);
    EXPECT_EQ(kinds(slope1), (std::vector<double>{1, -1, -1, -1}));
    EXPECT_NEAR(inverseQ(slope1[0]), 2.0, 1e-9);

    const auto slope9 = DesignCrossoverSections(PassBand::HighPass, 1000.0, 9, kTypeLinkwitzRiley);
    const auto slope8 = DesignCrossoverSections(PassBand::HighPass, 1000.0, 8, kTypeLinkwitzRiley);
    EXPECT_EQ(kinds(slope9), (std::vector<double>{1, 1, 1, 1}));
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(slope9[i].q, slope8[i].q);
    }
}

TEST(CrossoverDesign, ButterworthOrderThree) {
    const auto s = DesignCrossoverSections(PassBand::HighPass, 1000.0, 3, kTypeButterworth);
    EXPECT_EQ(kinds(s), (std::vector<double>{1, 0, -1, -1}));
    EXPECT_NEAR(inverseQ(s[0]), 1.0, 1e-12);
    EXPECT_DOUBLE_EQ(s[0].r, std::cos(kW1000));
    const double c = std::cos(kW1000), sn = std::sin(kW1000);
    EXPECT_DOUBLE_EQ(s[1].q, (c + sn - 1.0) / (c - sn - 1.0));
}

TEST(CrossoverDesign, ButterworthSectionsComeInDecreasingInverseQ) {
    const auto s = DesignCrossoverSections(PassBand::LowPass, 1000.0, 8, kTypeButterworth);
    for (int i = 1; i < 4; ++i) {
        EXPECT_GT(inverseQ(s[i - 1]), inverseQ(s[i]));
    }
}

TEST(CrossoverDesign, OrderIsClampedToOneToEight) {
    EXPECT_EQ(kinds(DesignCrossoverSections(PassBand::LowPass, 1000.0, 0, kTypeButterworth)),
              (std::vector<double>{0, -1, -1, -1}));
    EXPECT_EQ(kinds(DesignCrossoverSections(PassBand::LowPass, 1000.0, -3, kTypeLinkwitzRiley)),
              (std::vector<double>{0, -1, -1, -1}));
    EXPECT_EQ(kinds(DesignCrossoverSections(PassBand::LowPass, 1000.0, 12, kTypeBessel)),
              (std::vector<double>{1, 1, 1, 1}));
    // Slopes straight from a file, at the ends of the int range.
    EXPECT_EQ(
        kinds(DesignCrossoverSections(PassBand::LowPass, 1000.0, INT_MAX, kTypeLinkwitzRiley)),
        (std::vector<double>{1, 1, 1, 1}));
    EXPECT_EQ(
        kinds(DesignCrossoverSections(PassBand::LowPass, 1000.0, INT_MIN, kTypeLinkwitzRiley)),
        (std::vector<double>{0, -1, -1, -1}));
}

TEST(CrossoverDesign, BesselOrderTwoLowPassSitsAtTheCorner) {
    const auto s = DesignCrossoverSections(PassBand::LowPass, 1000.0, 2, kTypeBessel);
    EXPECT_NEAR(std::acos(s[0].r), kW1000, 1e-9);
    EXPECT_NEAR(inverseQ(s[0]), 1.7320508076, 1e-9);
}

TEST(CrossoverDesign, BesselCornersAreClampedAfterTheirFactors) {
    for (int order = 1; order <= 8; ++order) {
        SCOPED_TRACE(order);
        for (const auto& s :
             DesignCrossoverSections(PassBand::LowPass, 20000.0, order, kTypeBessel)) {
            if (s.kind >= 0.0) {
                EXPECT_LE(std::acos(s.r), kMaxDesignOmega + 1e-12);
            }
        }
        for (const auto& s : DesignCrossoverSections(PassBand::HighPass, 0.0, order, kTypeBessel)) {
            if (s.kind >= 0.0) {
                EXPECT_GE(std::acos(s.r), kMinDesignOmega * 0.999);
            }
        }
    }
    // Order 8: the highest factors would put sections near 60 kHz without the clamp.
    const auto s = DesignCrossoverSections(PassBand::LowPass, 20000.0, 8, kTypeBessel);
    EXPECT_DOUBLE_EQ(s[3].r, std::cos(kMaxDesignOmega));
}

TEST(CrossoverDesign, TypeZeroIsAFixedOrderTwo) {
    const auto s = DesignCrossoverSections(PassBand::LowPass, 1000.0, 7, 0);
    EXPECT_EQ(kinds(s), (std::vector<double>{1, -1, -1, -1}));
    EXPECT_NEAR(inverseQ(s[0]), 1.0, 1e-12);
}

TEST(SectionCoefficients, FollowTheDescriptor) {
    const SectionDescriptor second{0.5, 0.25, kSectionSecondOrder};
    const Biquad hp = SectionCoefficients(PassBand::HighPass, second);
    const double eh = 1.5 * 1.25 / 4.0;
    EXPECT_EQ(hp.b, (std::array<double, 3>{eh, -2 * eh, eh}));
    EXPECT_EQ(hp.a[1], -1.5 * 0.25);
    EXPECT_EQ(hp.a[2], 0.5);
    const Biquad lp = SectionCoefficients(PassBand::LowPass, second);
    const double el = 1.5 * 0.75 / 4.0;
    EXPECT_EQ(lp.b, (std::array<double, 3>{el, 2 * el, el}));

    const SectionDescriptor first{0.5, 0.25, kSectionFirstOrder};
    EXPECT_EQ(SectionCoefficients(PassBand::HighPass, first).b,
              (std::array<double, 3>{0.25, -0.25, 0.0}));
    const Biquad lp1 = SectionCoefficients(PassBand::LowPass, first);
    EXPECT_EQ(lp1.b, (std::array<double, 3>{0.75, 0.75, 0.0}));
    EXPECT_EQ(lp1.a[1], 0.5);
    EXPECT_EQ(lp1.a[2], 0.0);
}

}  // namespace
}  // namespace oberin
