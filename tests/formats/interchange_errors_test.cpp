// Every reader turns bad files into one sentence naming the line at fault, and never a value.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "formats/biquad_text.h"
#include "formats/eq_filter_text.h"
#include "formats/measurement_text.h"
#include "formats/pipeline_config.h"
#include "formats/target_curve.h"

namespace oberin {
namespace {

template <typename T>
std::string errorOf(const Parsed<T>& parsed) {
    return parsed ? std::string("(accepted)") : parsed.error;
}

std::string eqError(std::string_view text) {
    return errorOf(parseEqFilterText(text));
}
std::string biquadError(std::string_view text) {
    return errorOf(parseBiquadText(text));
}
std::string yamlError(std::string_view text) {
    return errorOf(parsePipelineYaml(text));
}
std::string measurementError(std::string_view text) {
    return errorOf(parseMeasurementText(text));
}
std::string targetError(std::string_view text) {
    return errorOf(parseTargetCurveText(text));
}

struct BadCase {
    const char* name;
    std::string (*reader)(std::string_view);
    std::string text;
    std::string error;
};

class BadInputs : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadInputs, NameTheLineAndTheFault) {
    EXPECT_EQ(GetParam().reader(GetParam().text), GetParam().error);
}

const std::string kPeak = "Filter 1: ON PK Fc 100 Hz Gain 1 dB Q 1\n";
const std::string kYamlHead = "filters:\n  f:\n    type: Biquad\n    parameters:\n";
const std::string kTwoRows = "100 1\n200 2\n";

INSTANTIATE_TEST_SUITE_P(
    Table, BadInputs,
    ::testing::Values(
        BadCase{"EqEmpty", eqError, "", "the file is empty"},
        BadCase{"EqBlank", eqError, " \r\n\n\t\n", "the file is empty"},
        BadCase{"EqBinary", eqError, kPeak + "Filter 2: ON PK\x01\x02",
                "line 2: not a text file (byte 0x01)"},
        BadCase{"EqNul", eqError, std::string("Preamp: -1 dB\n\0\n", 16),
                "line 2: not a text file (byte 0x00)"},
        BadCase{"EqByteOrderMarkInside", eqError, "\xEF\xBB\xBFnote\n\xEF\xBB\xBFnote\n" + kPeak,
                "line 2: a byte-order mark inside the text"},
        BadCase{"EqNoFilters", eqError, "just a note\n", "the file has no Filter lines"},
        BadCase{"EqTruncated", eqError, kPeak + "Filter 2: ON PK Fc", "line 2: Fc has no value"},
        BadCase{"EqUnknownKind", eqError, kPeak + "Filter 2: ON XYZ Fc 100 Hz",
                "line 2: unknown filter type 'XYZ'"},
        BadCase{"EqFcZero", eqError, "Filter: ON HP Fc 0 Hz\n",
                "line 1: Fc must be within 1..100000 Hz"},
        BadCase{"EqFcHuge", eqError, "x\r\nFilter: ON HP Fc 1e9 Hz\r\n",
                "line 2: Fc must be within 1..100000 Hz"},
        BadCase{"EqQZero", eqError, "\n\nFilter: ON PK Fc 100 Hz Gain 1 dB Q 0\n",
                "line 3: Q must be greater than 0"},
        BadCase{"EqGainHuge", eqError, "Filter: ON PK Fc 100 Hz Gain 1e9 dB Q 1\n",
                "line 1: Gain must be within -60..60 dB"},
        BadCase{"EqNan", eqError, "Filter: ON PK Fc 100 Hz Gain nan dB Q 1\n",
                "line 1: Gain is not a number: 'nan'"},
        BadCase{"EqInf", eqError, "Preamp: -inf dB\n" + kPeak,
                "line 1: Preamp is not a number: '-inf'"},
        BadCase{"EqMissingGain", eqError, "Filter: ON PK Fc 100 Hz Q 1\n", "line 1: PK needs Gain"},
        BadCase{"EqNoOnOff", eqError, "Filter 1: PK Fc 100 Hz\n",
                "line 1: expected ON or OFF after the colon"},
        BadCase{"EqJunkAfterFilters", eqError, kPeak + "\nhello\n",
                "line 3: not a Filter, Preamp or Channel line"},
        BadCase{"BiquadEmpty", biquadError, "\n", "the file is empty"},
        BadCase{"BiquadOnlyComments", biquadError, "# nothing\n",
                "the file has no biquad sections"},
        BadCase{"BiquadMissingA2", biquadError,
                "biquad1,\nb0=1,\nb1=0,\nb2=0,\na1=0,\nbiquad2, b0=1, b1=0, b2=0, a1=0, a2=0\n",
                "line 1: biquad1 has no a2"},
        BadCase{"BiquadMissingLast", biquadError,
                "biquad1, b0=1, b1=0, b2=0, a1=0, a2=0\nbiquad2, b0=1\n",
                "line 2: biquad2 has no b1"},
        BadCase{"BiquadNan", biquadError, "biquad1,\nb0=nan,\n",
                "line 2: b0 is not a number: 'nan'"},
        BadCase{"BiquadHuge", biquadError, "biquad1,\nb0=1,\nb1=2e6,\n",
                "line 3: b1 must be within -1000000..1000000"},
        BadCase{"BiquadBeforeLabel", biquadError, "b0=1,\n",
                "line 1: b0 comes before any biquad label"},
        BadCase{"BiquadTruncated", biquadError,
                "biquad1,\nb0=1,\nb1=", "line 3: b1 is not a number: ''"},
        BadCase{"BiquadBinary", biquadError, "biquad1,\n\x7f\x45LF",
                "line 2: not a text file (byte 0x7F)"},
        BadCase{"YamlEmpty", yamlError, "", "the file is empty"},
        BadCase{"YamlUnknownType", yamlError,
                "filters:\n  f:\n    type: Convolution\n    parameters: {}\n",
                "line 3: unknown filter type 'Convolution'"},
        BadCase{"YamlUnknownBiquad", yamlError,
                kYamlHead + "      type: Allpass\n      freq: 100\n",
                "line 5: unknown filter type 'Biquad Allpass'"},
        BadCase{"YamlFreqZero", yamlError,
                kYamlHead + "      type: Highpass\n      freq: 0\n      q: 0.7\n",
                "line 6: freq must be within 1..100000 Hz"},
        BadCase{"YamlQZero", yamlError,
                kYamlHead + "      type: Highpass\n      freq: 50\n      q: 0\n",
                "line 7: q must be greater than 0"},
        BadCase{"YamlGainHuge", yamlError, "filters:\n  g: {type: Gain, parameters: {gain: 1e9}}\n",
                "line 2: gain must be within -60..60 dB"},
        BadCase{"YamlNan", yamlError, kYamlHead + "      type: Peaking\n      freq: .nan\n",
                "line 6: freq is not a number: '.nan'"},
        BadCase{"YamlMissingQ", yamlError,
                kYamlHead + "      type: Peaking\n      freq: 100\n      gain: 1\n",
                "line 5: Peaking needs q"},
        BadCase{"YamlOddLinkwitzRiley", yamlError,
                "filters:\n  x:\n    type: BiquadCombo\n    parameters: {type: "
                "LinkwitzRileyLowpass, freq: 80, order: 3}\n",
                "line 4: a Linkwitz-Riley order must be even, not 3"},
        BadCase{"YamlUnclosedFlow", yamlError,
                "filters:\n  x: {type: Gain, parameters: {gain: 1}\n",
                "line 2: a '{' with no closing '}' on its line"},
        BadCase{
            "YamlUnknownName", yamlError,
            "filters: {}\npipeline:\n  - type: Filter\n    channel: 0\n    names:\n      - ghost\n",
            "line 6: no filter is named 'ghost'"},
        BadCase{"YamlTabIndent", yamlError, "filters:\n\tx: 1\n",
                "line 2: a tab in the indentation"},
        BadCase{"YamlBinary", yamlError, "filters:\n  x: \x1b[0m\n",
                "line 2: not a text file (byte 0x1B)"},
        BadCase{"MeasurementEmpty", measurementError, "", "the file is empty"},
        BadCase{"MeasurementOneRow", measurementError, "* x\n100 1 2\n",
                "the file holds fewer than 2 points"},
        BadCase{"MeasurementFalling", measurementError, "* x\n100 1\n200 2\n150 3\n",
                "line 4: the frequency 150 Hz does not rise above the 200 Hz before it"},
        BadCase{"MeasurementRepeated", measurementError, "100,1\n100,2\n",
                "line 2: the frequency 100 Hz does not rise above the 100 Hz before it"},
        BadCase{"MeasurementNan", measurementError, kTwoRows + "300 nan\n",
                "line 3: the level is not a number: 'nan'"},
        BadCase{"MeasurementPhaseDropped", measurementError, "100 1 5\n200 2\n",
                "line 2: this row has 2 columns, those above 3"},
        BadCase{"MeasurementTruncated", measurementError, kTwoRows + "300,",
                "line 3: a comma with no value beside it"},
        BadCase{"MeasurementCommentInData", measurementError, kTwoRows + "* late\n",
                "line 3: a comment line among the data"},
        BadCase{"MeasurementZeroFrequency", measurementError, "0 1\n100 2\n",
                "line 1: the frequency must be greater than 0 Hz"},
        BadCase{"MeasurementBinary", measurementError, kTwoRows + "\x02\x03",
                "line 3: not a text file (byte 0x02)"},
        BadCase{"MeasurementLoneReturn", measurementError, "100 1\r200 2\n",
                "line 1: not a text file (byte 0x0D)"},
        BadCase{"TargetEmpty", targetError, "", "the file is empty"},
        BadCase{"TargetOnlyText", targetError, "# nothing here\n",
                "the file holds fewer than 2 points"},
        BadCase{"TargetFalling", targetError, "20 3\n10 2\n",
                "line 2: the frequency 10 Hz does not rise above the 20 Hz before it"},
        BadCase{"TargetInf", targetError, "20 3\n-inf 2\n",
                "line 2: the frequency is not a number: '-inf'"},
        BadCase{"TargetThreeColumns", targetError, "20 3 1\n",
                "line 1: expected 2 numbers, found 3 fields"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

}  // namespace
}  // namespace oberin
