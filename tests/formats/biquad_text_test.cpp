#include "formats/biquad_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/pipeline_config.h"

namespace oberin {
namespace {

// A peaking section in standard signs (denominator 1 + a1/z + a2/z^2).
const Biquad kPeak{{1.0012, -1.9876, 0.9871}, {1.0, -1.9876, 0.9883}};
const Biquad kShelf{{0.5, 0.25, -0.125}, {1.0, 0.375, -0.0625}};

struct FormCase {
    const char* name;
    std::string text;
    std::vector<Biquad> expected;
};

class BiquadForms : public ::testing::TestWithParam<FormCase> {};

bool sameSection(const Biquad& x, const Biquad& y) {
    return x.b == y.b && x.a[1] == y.a[1] && x.a[2] == y.a[2];
}

TEST_P(BiquadForms, ParseToStandardSigns) {
    const Parsed<std::vector<Biquad>> parsed = parseBiquadText(GetParam().text);
    ASSERT_TRUE(parsed) << parsed.error;
    ASSERT_EQ(parsed.value->size(), GetParam().expected.size());
    for (std::size_t k = 0; k < GetParam().expected.size(); ++k) {
        EXPECT_TRUE(sameSection((*parsed.value)[k], GetParam().expected[k])) << "section " << k;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Documented, BiquadForms,
    ::testing::Values(
        FormCase{"MultiLine",
                 "biquad1,\nb0=1.0012,\nb1=-1.9876,\nb2=0.9871,\na1=1.9876,\na2=-0.9883,\n",
                 {kPeak}},
        FormCase{"OneLineWithoutTrailingCommas",
                 "biquad1, b0=1.0012, b1=-1.9876, b2=0.9871, a1=1.9876, a2=-0.9883\n"
                 "biquad2, b0=0.5, b1=0.25, b2=-0.125, a1=-0.375, a2=0.0625",
                 {kPeak, kShelf}},
        FormCase{"CommentsBlankLinesAndCrLf",
                 "# exported sections\r\n\r\nbiquad1,\r\nb0=1.0012\r\nb1=-1.9876,\r\n"
                 "  # still the first\r\nb2=0.9871,\r\na1=1.9876,\r\na2=-0.9883,\r\n\r\n"
                 "biquad2, b0=0.5, b1=0.25, b2=-0.125, a1=-0.375, a2=0.0625,\r\n",
                 {kPeak, kShelf}}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(BiquadText, WritesSeventeenDigitsWithTheHardwareSigns) {
    const std::vector<Biquad> sections{{{0.1, 0.2, 0.3}, {1.0, -0.5, 0.25}}};
    EXPECT_EQ(biquadText(sections),
              "biquad1,\nb0=0.10000000000000001,\nb1=0.20000000000000001,\n"
              "b2=0.29999999999999999,\na1=0.5,\na2=-0.25,\n");
}

TEST(BiquadText, WrittenSectionsReadBackExactly) {
    const std::vector<Biquad> sections{
        kPeak, kShelf, {{1.0 / 3.0, -2.0 / 7.0, 1e-300}, {1.0, -1.0 / 9.0, 0.0}}};
    const Parsed<std::vector<Biquad>> back = parseBiquadText(biquadText(sections));
    ASSERT_TRUE(back) << back.error;
    ASSERT_EQ(back.value->size(), sections.size());
    for (std::size_t k = 0; k < sections.size(); ++k) {
        EXPECT_TRUE(sameSection((*back.value)[k], sections[k])) << "section " << k;
    }
}

// The hardware form and the configuration's Free biquad describe the same filter with opposite
// denominator signs; both must come out as the same standard coefficients.
TEST(BiquadText, HardwareFormAndFreeBiquadAgree) {
    const Parsed<std::vector<Biquad>> hardware =
        parseBiquadText("biquad1,\nb0=1.0012,\nb1=-1.9876,\nb2=0.9871,\na1=1.9876,\na2=-0.9883,\n");
    const Parsed<PipelineConfig> config = parsePipelineYaml(
        "filters:\n  peak:\n    type: Biquad\n    parameters:\n      type: Free\n"
        "      b0: 1.0012\n      b1: -1.9876\n      b2: 0.9871\n      a1: -1.9876\n"
        "      a2: 0.9883\n");
    ASSERT_TRUE(hardware) << hardware.error;
    ASSERT_TRUE(config) << config.error;
    ASSERT_EQ(hardware.value->size(), 1u);
    ASSERT_EQ(config.value->filters.size(), 1u);
    const Biquad& fromHardware = hardware.value->front();
    const Biquad& fromConfig = config.value->filters.front().coefficients;
    EXPECT_TRUE(sameSection(fromHardware, fromConfig));
    EXPECT_TRUE(sameSection(fromHardware, kPeak));
}

}  // namespace
}  // namespace oberin
