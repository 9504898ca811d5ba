#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "response/channel_response.h"
#include "response/frequency_grid.h"
#include "response/response.h"

namespace oberin {
namespace {

// Evaluates a response at single frequencies: the array ends with the reference frequency
// (fs/2) and fs, as the standard grid does.
template <typename Fn>
std::vector<double> at(std::vector<double> freqs, Fn fn) {
    freqs.push_back(24000.0);
    freqs.push_back(48000.0);
    std::vector<double> out(freqs.size());
    fn(std::span<const double>(freqs), std::span<double>(out));
    out.resize(out.size() - 2);
    return out;
}

double lowPassAt(double f, double fc, int slope, int type) {
    return at({f}, [&](auto freq, auto out) { LowPassResponse(fc, slope, type, freq, out); })[0];
}
double highPassAt(double f, double fc, int slope, int type) {
    return at({f}, [&](auto freq, auto out) { HighPassResponse(fc, slope, type, freq, out); })[0];
}

TEST(FrequencyGrid, PointsOfTheStandardGrid) {
    std::array<double, 512> grid{};
    BuildFrequencyGrid(48000.0, grid);
    EXPECT_DOUBLE_EQ(grid[0], std::pow(24000.0, 1.0 / 511.0));
    EXPECT_NEAR(grid[0], 1.0199, 1e-4);
    EXPECT_DOUBLE_EQ(grid[510], 24000.0);
    EXPECT_EQ(grid[511], 48000.0);
    EXPECT_NEAR(grid[116], 10.07, 0.01);
    EXPECT_NEAR(grid[115], 9.88, 0.01);  // the graph starts at 116
    EXPECT_NEAR(grid[501], 20093.9, 0.05);
    for (size_t k = 1; k < 511; ++k) {
        EXPECT_GT(grid[k], grid[k - 1]);
    }
    const auto standard = StandardFrequencyGrid();
    EXPECT_TRUE(std::equal(standard.begin(), standard.end(), grid.begin()));
}

struct CornerCase {
    int type;
    double expectedDb;
};

TEST(CrossoverResponse, CornerValueOfEveryOrder) {
    for (const CornerCase c :
         {CornerCase{kTypeButterworth, -3.0103}, CornerCase{kTypeLinkwitzRiley, -6.0206}}) {
        for (int order = 1; order <= 8; ++order) {
            SCOPED_TRACE(testing::Message() << "type " << c.type << " order " << order);
            EXPECT_NEAR(lowPassAt(1000.0, 1000.0, order, c.type), c.expectedDb, 0.005);
            EXPECT_NEAR(highPassAt(1000.0, 1000.0, order, c.type), c.expectedDb, 0.005);
        }
    }
}

TEST(CrossoverResponse, BesselLowPassAtTheCorner) {
    const std::array<std::pair<int, double>, 5> cases = {
        {{1, -3.01}, {2, -4.77}, {3, -6.31}, {4, -7.78}, {8, -13.50}}};
    for (const auto& [order, db] : cases) {
        SCOPED_TRACE(order);
        EXPECT_NEAR(lowPassAt(1000.0, 1000.0, order, kTypeBessel), db, 0.005);
    }
}

TEST(CrossoverResponse, ButterworthOneOctaveAboveTheLowPass) {
    const std::array<std::pair<int, double>, 3> cases = {{{2, -12.4}, {4, -24.2}, {8, -48.5}}};
    for (const auto& [order, db] : cases) {
        SCOPED_TRACE(order);
        EXPECT_NEAR(lowPassAt(2000.0, 1000.0, order, kTypeButterworth), db, 0.05);
    }
}

TEST(CrossoverResponse, SelectorOneIsTheLowPassAnythingElseTheHighPass) {
    std::vector<double> freq = {100.0, 24000.0, 48000.0};
    const std::vector<double> before = freq;
    std::vector<double> low(3), high(3), other(3);
    CrossoverResponse(1, 48000.0, 1000.0, 4, kTypeButterworth, freq, low);
    CrossoverResponse(2, 48000.0, 1000.0, 4, kTypeButterworth, freq, high);
    CrossoverResponse(7, 48000.0, 1000.0, 4, kTypeButterworth, freq, other);
    EXPECT_NEAR(low[0], 0.0, 0.01);
    EXPECT_LT(high[0], -70.0);
    EXPECT_EQ(high, other);
    EXPECT_EQ(freq, before);
}

TEST(CrossoverResponse, FloorAppliesSectionBySection) {
    std::array<double, 512> grid{};
    BuildFrequencyGrid(48000.0, grid);
    std::array<double, 512> out{};
    HighPassResponse(20.0, 8, kTypeButterworth, grid, out);
    EXPECT_NEAR(out[0], -206.8, 0.05);  // each of the four sections stays above the floor
    // A low-pass has its zeros at fs/2: every second-order section is floored there.
    LowPassResponse(1000.0, 4, kTypeButterworth, grid, out);
    EXPECT_DOUBLE_EQ(out[510], -800.0);
    LowPassResponse(1000.0, 3, kTypeButterworth, grid, out);
    EXPECT_DOUBLE_EQ(out[510], -800.0);  // the first-order section has its zero there too
}

TEST(CrossoverResponse, LastGridPointEqualsTheZeroHertzValue) {
    std::array<double, 512> grid{};
    BuildFrequencyGrid(48000.0, grid);
    std::array<double, 512> out{};
    LowPassResponse(1000.0, 2, kTypeBessel, grid, out);
    EXPECT_NEAR(out[511], 0.0, 1e-9);
    HighPassResponse(1000.0, 2, kTypeButterworth, grid, out);
    EXPECT_DOUBLE_EQ(out[511], -400.0);
}

TEST(PeakingResponse, BoostAndCutOfTwelveDecibels) {
    const auto boost = at({1000.0, 900.0}, [](auto freq, auto out) {
        PeakingResponse(48000.0, 1000.0, 12.0, 5.8, freq, out);
    });
    EXPECT_NEAR(boost[0], 12.0, 0.005);
    EXPECT_NEAR(boost[1], 8.41, 0.005);
    const auto cut = at({1000.0, 900.0}, [](auto freq, auto out) {
        PeakingResponse(48000.0, 1000.0, -12.0, 5.8, freq, out);
    });
    EXPECT_NEAR(cut[0], -12.0, 0.005);
    EXPECT_NEAR(cut[1], -8.41, 0.005);
    EXPECT_NEAR(cut[1], -boost[1], 1e-9);
}

TEST(PeakingResponse, ZeroGainIsExactlyFlat) {
    std::array<double, 512> grid{};
    BuildFrequencyGrid(48000.0, grid);
    for (const double f0 : {20.0, 1000.0, 20000.0}) {
        const Biquad b = DesignPeakingBiquad(48000.0, f0, 0.0, 5.8);
        EXPECT_EQ(b.b[0], 1.0);
        EXPECT_EQ(b.b[1], b.a[1]);
        EXPECT_EQ(b.b[2], b.a[2]);
        std::array<double, 512> out{};
        PeakingResponse(48000.0, f0, 0.0, 5.8, grid, out);
        for (const double db : out) {
            ASSERT_EQ(db, 0.0);
        }
    }
}

TEST(PeakingResponse, AbsurdGainsStayFiniteAndEndAtTheDesignLimit) {
    std::array<double, 512> grid{};
    BuildFrequencyGrid(48000.0, grid);
    std::array<double, 512> atLimit{};
    PeakingResponse(48000.0, 1000.0, kMaxPeakingGainDb, 0.5, grid, atLimit);
    EXPECT_NEAR(atLimit[349], kMaxPeakingGainDb, 0.5);  // 1000 Hz
    for (const double gain : {5000.0, 3.4e38, -5000.0, -3.4e38}) {
        SCOPED_TRACE(gain);
        std::array<double, 512> out{};
        PeakingResponse(48000.0, 1000.0, gain, 0.5, grid, out);
        for (const double db : out) {
            ASSERT_TRUE(std::isfinite(db));
        }
        if (gain > 0) {
            EXPECT_EQ(out, atLimit);
        }
    }
}

TEST(CascadeResponse, MagnitudeMatchesTheSumOfSectionsAndPhaseReplacesFrequency) {
    std::array<double, 512> grid{};
    BuildFrequencyGrid(48000.0, grid);
    std::array<Biquad, kCrossoverSections> sections;
    const size_t count = CrossoverBiquads(PassBand::HighPass, 200.0, 4, kTypeButterworth, sections);
    ASSERT_EQ(count, 2u);
    std::array<double, 512> sum{};
    SectionsResponseDb(std::span(sections).first(count), AngleTable(grid), sum);
    std::array<double, 512> phase = grid;
    std::array<double, 512> cascade{};
    CascadeResponse(std::span(sections).first(count), phase, cascade);
    // The cascade floors the product, the sum each section: they agree above the floor.
    int compared = 0;
    for (size_t p = 0; p < 511; ++p) {
        if (sum[p] > -75.0) {
            EXPECT_NEAR(cascade[p], sum[p], 1e-9) << p;
            ++compared;
        } else if (sum[p] < -81.0) {
            EXPECT_EQ(cascade[p], -400.0) << p;
            EXPECT_EQ(phase[p], 0.0) << p;
        }
        EXPECT_LE(std::fabs(phase[p]), M_PI);
    }
    EXPECT_GT(compared, 300);
    // Far above its corner a high-pass passes with little phase shift.
    EXPECT_NEAR(phase[450], 0.0, 0.2);
}

}  // namespace
}  // namespace oberin
