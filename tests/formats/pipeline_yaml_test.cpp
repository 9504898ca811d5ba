#include <gtest/gtest.h>

#include <string>

#include "formats/pipeline_config.h"

namespace oberin {
namespace {

PipelineFilter peaking(std::string name, double freq, double gain, double q) {
    PipelineFilter f;
    f.name = std::move(name);
    f.type = PipelineFilterType::Peaking;
    f.frequencyHz = freq;
    f.gainDb = gain;
    f.q = q;
    return f;
}

PipelineFilter freeBiquad(std::string name, Biquad section) {
    PipelineFilter f;
    f.name = std::move(name);
    f.type = PipelineFilterType::FreeBiquad;
    f.coefficients = section;
    return f;
}

PipelineFilter combo(std::string name, PipelineFilterType type, double freq, int order) {
    PipelineFilter f;
    f.name = std::move(name);
    f.type = type;
    f.frequencyHz = freq;
    f.order = order;
    return f;
}

PipelineFilter delay(std::string name, double amount, PipelineDelayUnit unit) {
    PipelineFilter f;
    f.name = std::move(name);
    f.type = PipelineFilterType::Delay;
    f.delay = amount;
    f.delayUnit = unit;
    return f;
}

const Biquad kSection{{0.9, -1.7, 0.8}, {1.0, -1.6, 0.7}};

// The same configuration in the block style, the flow style and mixed, each with keys the
// tuner skips.
const PipelineConfig kExpected{{peaking("peak_1", 1000, -3.5, 1.41), freeBiquad("raw", kSection),
                                combo("xo", PipelineFilterType::LinkwitzRileyHighpass, 80, 4),
                                delay("align", 1.25, PipelineDelayUnit::Milliseconds)},
                               {{{0}, {"peak_1", "raw"}}, {{0, 1}, {"xo", "align"}}}};

struct FormCase {
    const char* name;
    std::string text;
};

class PipelineForms : public ::testing::TestWithParam<FormCase> {};

TEST_P(PipelineForms, ParseToTheirValues) {
    const Parsed<PipelineConfig> parsed = parsePipelineYaml(GetParam().text);
    ASSERT_TRUE(parsed) << parsed.error;
    EXPECT_EQ(*parsed.value, kExpected);
}

INSTANTIATE_TEST_SUITE_P(
    Documented, PipelineForms,
    ::testing::Values(FormCase{"Block",
                               "title: \"Living room\"\n"
                               "devices:\n"
                               "  samplerate: 48000\n"
                               "  capture:\n"
                               "    type: Alsa  # a comment\n"
                               "    device: \"hw:0\"\n"
                               "filters:\n"
                               "  peak_1:\n"
                               "    type: Biquad\n"
                               "    parameters:\n"
                               "      type: Peaking\n"
                               "      freq: 1000\n"
                               "      gain: -3.5\n"
                               "      q: 1.41\n"
                               "  raw:\n"
                               "    type: Biquad\n"
                               "    description: measured in the car\n"
                               "    parameters:\n"
                               "      type: Free\n"
                               "      b0: 0.9\n"
                               "      b1: -1.7\n"
                               "      b2: 0.8\n"
                               "      a1: -1.6\n"
                               "      a2: 0.7\n"
                               "  xo:\n"
                               "    type: BiquadCombo\n"
                               "    parameters:\n"
                               "      type: LinkwitzRileyHighpass\n"
                               "      freq: 80\n"
                               "      order: 4\n"
                               "  align:\n"
                               "    type: Delay\n"
                               "    parameters:\n"
                               "      delay: 1.25\n"
                               "      unit: ms\n"
                               "mixers:\n"
                               "  stereo:\n"
                               "    channels:\n"
                               "      in: 2\n"
                               "      out: 2\n"
                               "pipeline:\n"
                               "  - type: Mixer\n"
                               "    name: stereo\n"
                               "  - type: Filter\n"
                               "    channel: 0\n"
                               "    names:\n"
                               "      - peak_1\n"
                               "      - raw\n"
                               "  - type: Filter\n"
                               "    channels: [0, 1]\n"
                               "    names: [xo, align]\n"},
                      FormCase{"FlowWithCrLf",
                               "---\r\n"
                               "filters:\r\n"
                               "  peak_1: {type: Biquad, parameters: {type: Peaking, freq: 1000, "
                               "gain: -3.5, q: 1.41}}\r\n"
                               "  raw: {type: Biquad, parameters: {type: Free, b0: 0.9, b1: -1.7, "
                               "b2: 0.8, a1: -1.6, a2: 0.7}}\r\n"
                               "  \"xo\": {type: BiquadCombo, parameters: {type: "
                               "LinkwitzRileyHighpass, freq: 80, order: 4}}\r\n"
                               "  align: {type: Delay, parameters: {delay: 1.25, unit: 'ms'}}\r\n"
                               "pipeline:\r\n"
                               "- {type: Filter, channels: [0], names: [peak_1, raw]}\r\n"
                               "- type: Filter\r\n"
                               "  channels: [0, 1]\r\n"
                               "  names: [\"xo\", align]\r\n"
                               "processors: {compressor: {type: Compressor}}\r\n"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(PipelineYaml, EveryFilterTypeReadsBackExactly) {
    PipelineFilter lowShelf = peaking("low shelf", 105.5, 6.25, 0.0);
    lowShelf.type = PipelineFilterType::Lowshelf;
    lowShelf.q.reset();
    lowShelf.slope = 6.0;
    PipelineFilter highShelf = peaking("hs", 8000, -2.5, 0.7071067811865476);
    highShelf.type = PipelineFilterType::Highshelf;
    PipelineFilter highpass = peaking("hp", 25, 0, 0.5);
    highpass.type = PipelineFilterType::Highpass;
    PipelineFilter lowpass = peaking("lp", 18000.123, 0, 0.54119610014619701);
    lowpass.type = PipelineFilterType::Lowpass;
    PipelineFilter gain;
    gain.name = "trim";
    gain.type = PipelineFilterType::Gain;
    gain.gainDb = -4.1;
    gain.inverted = true;
    const PipelineConfig config{
        {peaking("p", 1234.5678901234, -3.3333333333, 4.2),
         freeBiquad("f", {{1.0 / 3.0, 2e-9, -0.25}, {1.0, -1.9999999, 0.99999}}), lowShelf,
         highShelf, highpass, lowpass, combo("bh", PipelineFilterType::ButterworthHighpass, 40, 3),
         combo("bl", PipelineFilterType::ButterworthLowpass, 120, 5),
         combo("lrl", PipelineFilterType::LinkwitzRileyLowpass, 2500, 8),
         delay("d", 480, PipelineDelayUnit::Samples), gain},
        {{{2}, {"p", "f", "low shelf"}},
         {{0, 3}, {"hs", "hp", "lp", "bh", "bl", "lrl", "d", "trim"}},
         {{1}, {}}}};
    const std::string written = pipelineYaml(config);
    const Parsed<PipelineConfig> back = parsePipelineYaml(written);
    ASSERT_TRUE(back) << back.error << "\n" << written;
    EXPECT_EQ(*back.value, config);
}

TEST(PipelineYaml, WritesBlockStyle) {
    const PipelineConfig config{{peaking("peak", 1000, -3, 1.5)}, {{{0}, {"peak"}}}};
    EXPECT_EQ(pipelineYaml(config),
              "filters:\n"
              "  peak:\n"
              "    type: Biquad\n"
              "    parameters:\n"
              "      type: Peaking\n"
              "      freq: 1000\n"
              "      gain: -3\n"
              "      q: 1.5\n"
              "pipeline:\n"
              "  - type: Filter\n"
              "    channels: [0]\n"
              "    names: [peak]\n");
}

}  // namespace
}  // namespace oberin
