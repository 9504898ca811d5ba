#include "formats/measurement_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "formats/target_curve.h"

namespace oberin {
namespace {

struct FormCase {
    const char* name;
    std::string text;
    Measurement expected;
};

class MeasurementForms : public ::testing::TestWithParam<FormCase> {};

TEST_P(MeasurementForms, ParseToTheirValues) {
    const Parsed<Measurement> parsed = parseMeasurementText(GetParam().text);
    ASSERT_TRUE(parsed) << parsed.error;
    EXPECT_EQ(*parsed.value, GetParam().expected);
}

const Measurement kWithPhase{{20.0, 20.5, 21.0}, {85.5, 86.25, -3.0}, {-12.5, 170.0, -179.0}};
const Measurement kWithoutPhase{{20.0, 20.5, 21.0}, {85.5, 86.25, -3.0}, {}};

INSTANTIATE_TEST_SUITE_P(
    Documented, MeasurementForms,
    ::testing::Values(
        FormCase{"CommaSeparated",
                 "\xEF\xBB\xBF* Measurement data measured by the program\n* Source: mic\n"
                 "* Freq(Hz), SPL(dB), Phase(degrees)\n"
                 "20.000000, 85.5, -12.5\n20.5, 86.25, 170\n21, -3, -179\n",
                 kWithPhase},
        FormCase{"SpaceSeparatedFrdWithCrLf",
                 "* FRD export\r\n20.0  85.5   -12.5\r\n20.5 86.25 170\r\n\r\n21 -3 -179.0\r\n",
                 kWithPhase},
        FormCase{"TabSeparatedWithoutPhase", "*\n20\t85.5\n20.5\t86.25\n21\t-3e0\n", kWithoutPhase},
        FormCase{"CommentsBetweenHeaderLinesAndSignedNumbers",
                 "\n* one\n\n* two\n+20, +85.5\n20.5,86.25\n2.1e1 , -3\n", kWithoutPhase}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(Measurement, LevelInterpolatesInLogFrequencyAndHoldsTheEnds) {
    const Measurement m{{100.0, 1000.0, 10000.0}, {0.0, 10.0, -10.0}, {}};
    const std::vector<double> at{
        10.0, 100.0, std::sqrt(100.0 * 1000.0), 1000.0, 3162.2776601683795, 20000.0};
    const std::vector<double> db = measurementDbAt(m, at);
    const std::vector<double> expected{0.0, 0.0, 5.0, 10.0, 0.0, -10.0};
    ASSERT_EQ(db.size(), expected.size());
    for (std::size_t k = 0; k < expected.size(); ++k) {
        EXPECT_NEAR(db[k], expected[k], 1e-9) << "at " << at[k] << " Hz";
    }
}

// Between 170 and -170 degrees the phase moves 20 degrees through 180, not 340 degrees back
// through 0; halfway it is at the wrap point.
TEST(Measurement, PhaseInterpolatesUnwrappedAndComesBackWrapped) {
    const Measurement m{{100.0, 400.0, 1600.0}, {0.0, 0.0, 0.0}, {170.0, -170.0, -100.0}};
    const std::vector<double> at{50.0, 200.0, 800.0, 3200.0};
    const std::vector<double> phase = measurementPhaseAt(m, at);
    const std::vector<double> expected{170.0, -180.0, -135.0, -100.0};
    ASSERT_EQ(phase.size(), expected.size());
    for (std::size_t k = 0; k < expected.size(); ++k) {
        EXPECT_NEAR(phase[k], expected[k], 1e-9) << "at " << at[k] << " Hz";
        EXPECT_GE(phase[k], -180.0);
        EXPECT_LT(phase[k], 180.0);
    }
}

TEST(TargetCurve, SkipsTextLinesAndEvaluatesFlatBeyondItsEnds) {
    const Parsed<TargetCurve> curve = parseTargetCurveText(
        "# house curve\r\nFrequency dB\r\n20,6\r\n\r\n200\t0\r\nend of bass lift\r\n20000 -4\r\n");
    ASSERT_TRUE(curve) << curve.error;
    EXPECT_EQ(*curve.value, (TargetCurve{{20.0, 200.0, 20000.0}, {6.0, 0.0, -4.0}}));
    const std::vector<double> at{5.0, 20.0, std::sqrt(20.0 * 200.0), 2000.0, 40000.0};
    const std::vector<double> db = targetDbAt(*curve.value, at);
    const std::vector<double> expected{6.0, 6.0, 3.0, -2.0, -4.0};
    ASSERT_EQ(db.size(), expected.size());
    for (std::size_t k = 0; k < expected.size(); ++k) {
        EXPECT_NEAR(db[k], expected[k], 1e-9) << "at " << at[k] << " Hz";
    }
}

}  // namespace
}  // namespace oberin
