// Unit bands fitted to the curves of other designs: a cookbook peaking section becomes one band
// on the unit's steps almost exactly, a shelf two bands within a fraction of a decibel, and a
// notch, which no band can cut deep enough, is reported as far off.
#include "response/band_fit.h"

#include <gtest/gtest.h>

#include <vector>

#include "response/cookbook_sections.h"
#include "response/frequency_grid.h"

namespace oberin {
namespace {

std::vector<double> curveOf(CookbookKind kind, double f0, double g, double q) {
    const Biquad s = cookbookSection(kind, kResponseSampleRate, f0, g, q);
    return sectionsCurveDb(std::span(&s, 1));
}

TEST(BandFitTest, EachDesignBecomesUnitBandsAsCloseAsTheyCanCome) {
    struct Case {
        const char* what;
        CookbookKind kind;
        double f0, gainDb, q;
        int maxBands;
        double within;  // the largest difference the fit must reach
    };
    const Case cases[] = {
        {"peaking boost", CookbookKind::Peaking, 1000, 6, 0.989, 1, 0.1},
        {"peaking cut", CookbookKind::Peaking, 250, -9, 2.5, 1, 0.1},
        {"low shelf", CookbookKind::LowShelf, 100, 6, 0.7071, 2, 0.5},
        {"high shelf", CookbookKind::HighShelf, 8000, -4, 0.7071, 2, 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<double> target = curveOf(c.kind, c.f0, c.gainDb, c.q);
        const BandFit fit = fitPeakingBands(target, c.maxBands);
        ASSERT_FALSE(fit.bands.empty());
        EXPECT_LE(static_cast<int>(fit.bands.size()), c.maxBands);
        EXPECT_LT(fit.worstDb, c.within);
        // What the fit reports is what its bands give.
        EXPECT_NEAR(worstDifferenceDb(bandsCurveDb(fit.bands), target), fit.worstDb, 1e-12);
        for (const PeakingBand& b : fit.bands) {
            const PeakingBand stepped = onUnitSteps(b);
            EXPECT_EQ(b.freq, stepped.freq);
            EXPECT_EQ(b.gainDb, stepped.gainDb);
            EXPECT_EQ(b.q, stepped.q);
        }
    }
    const BandFit notch = fitPeakingBands(curveOf(CookbookKind::Notch, 50, 0, 4), 2);
    EXPECT_GT(notch.worstDb, 5.0);
}

}  // namespace
}  // namespace oberin
