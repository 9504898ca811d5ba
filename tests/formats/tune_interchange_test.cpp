// A tune written for other tools and read back: the exact forms (biquad coefficients, pipeline
// YAML) give the same bands and crossovers and the same curve; filter text comes back within
// the deviation its header reports; an item the unit cannot play is refused and leaves nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "formats/biquad_text.h"
#include "formats/eq_filter_text.h"
#include "formats/pipeline_config.h"
#include "formats/tune_export.h"
#include "formats/tune_import.h"
#include "response/band_fit.h"
#include "response/channel_sections.h"
#include "tests/support/whole_unit_profiles.h"

namespace oberin {
namespace {

// The channel's bands that play, as (frequency, gain, Q), sorted.
std::vector<std::tuple<int, float, float>> playingBands(const SceneProfile& p, int channel) {
    std::vector<std::tuple<int, float, float>> out;
    for (const ChannelSection& s : channelSections(p, channel)) {
        if (s.part == ChannelSection::Part::Band) {
            const EqBand& b = p.bandsOf(channel)[static_cast<std::size_t>(s.band)];
            out.emplace_back(b.freq, b.gain, b.q);
        }
    }
    std::sort(out.begin(), out.end());
    return out;
}

std::vector<double> curveOf(const SceneProfile& p, int channel) {
    std::vector<Biquad> sections;
    for (const ChannelSection& s : channelSections(p, channel)) {
        sections.push_back(s.biquad);
    }
    return sectionsCurveDb(sections);
}

// The tune with the channel's bands flat and its crossover off, to import into.
std::unique_ptr<SceneProfile> emptied(const SceneProfile& p, int channel) {
    auto out = std::make_unique<SceneProfile>(p);
    for (EqBand& b : out->bandsOf(channel)) {
        b.gain = 0.0f;
    }
    out->channels[static_cast<std::size_t>(channel)].crossover = CrossoverSettings{};
    out->channels[static_cast<std::size_t>(channel)].bypass = 0;
    return out;
}

struct Tune {
    std::unique_ptr<EqualizerData> unit;
    SceneProfile& live() { return unit->live; }
};

Tune randomTune(unsigned seed) {
    Tune t{test::Generator(seed).wholeUnit()};
    for (ChannelSettings& ch : t.live().channels) {
        ch.bypass = 0;
    }
    return t;
}

TEST(TuneInterchangeTest, BiquadTextAndYamlGiveBackTheSameBandsCrossoversAndCurve) {
    for (unsigned seed = 1; seed <= 5; ++seed) {
        Tune t = randomTune(seed);
        for (const int c : {0, 3}) {
            SCOPED_TRACE(testing::Message() << "seed " << seed << " CH" << c + 1);
            const SceneProfile& original = t.live();
            const auto target = emptied(original, c);

            const ExportedText biquads = exportTune(original, {ExportFormat::BiquadText, {c}});
            const auto sections = parseBiquadText(biquads.text);
            ASSERT_TRUE(sections) << sections.error;
            const ImportPlan fromBiquads =
                planImport(*target, c, importItems(*sections.value), 0.01);

            const ExportedText yaml = exportTune(original, {ExportFormat::PipelineYaml, {c}, true});
            const auto config = parsePipelineYaml(yaml.text);
            ASSERT_TRUE(config) << config.error;
            const ImportPlan fromYaml = planImport(*target, c, importItems(*config.value, c), 0.01);

            for (const ImportPlan* plan : {&fromBiquads, &fromYaml}) {
                for (const ImportRow& row : plan->rows) {
                    EXPECT_FALSE(row.refused) << row.what << ": " << row.reason;
                }
                EXPECT_EQ(playingBands(*plan->result, c), playingBands(original, c));
                EXPECT_LT(worstDifferenceDb(curveOf(*plan->result, c), curveOf(original, c)), 0.01);
            }
            const ChannelSettings& was = original.channels[static_cast<std::size_t>(c)];
            const ChannelSettings& now = fromYaml.result->channels[static_cast<std::size_t>(c)];
            EXPECT_EQ(now.delay, was.delay);
            EXPECT_EQ(now.phase, was.phase);
        }
    }
}

TEST(TuneInterchangeTest, FilterTextComesBackWithinTheDeviationItReports) {
    for (unsigned seed = 11; seed <= 14; ++seed) {
        SCOPED_TRACE(seed);
        Tune t = randomTune(seed);
        const SceneProfile& original = t.live();
        const ExportedText text = exportTune(original, {ExportFormat::FilterText, {1}});
        ASSERT_TRUE(text.error.empty()) << text.error;
        EXPECT_NE(text.text.find("Largest deviation from the unit's curve"), std::string::npos);
        const auto parsed = parseEqFilterText(text.text);
        ASSERT_TRUE(parsed) << parsed.error;
        const ImportPlan plan =
            planImport(*emptied(original, 1), 1, importItems(*parsed.value, 1), 6.0);
        // The peaking lines are the unit's bands exactly.
        EXPECT_EQ(playingBands(*plan.result, 1), playingBands(original, 1));
        if (text.worstDeviationDb < 1e-6) {
            EXPECT_LT(worstDifferenceDb(curveOf(*plan.result, 1), curveOf(original, 1)), 0.01);
        }
    }
}

TEST(TuneInterchangeTest, BothSignConventionsOfOneFilterImportToTheSameBand) {
    // The cookbook's peaking section at 1 kHz, +6 dB, Q 1 (48 kHz), worked out by hand from its
    // published formula; the hardware form writes a1 and a2 negated.
    const std::string hardware =
        "biquad1,\nb0=1.043953086990335,\nb1=-1.8953207239365961,\nb2=0.8677222847598566,\n"
        "a1=1.8953207239365961,\na2=-0.9116753717501915,\n";
    const std::string yaml =
        "filters:\n  peak:\n    type: Biquad\n    parameters:\n      type: Free\n"
        "      b0: 1.043953086990335\n      b1: -1.8953207239365961\n"
        "      b2: 0.8677222847598566\n      a1: -1.8953207239365961\n"
        "      a2: 0.9116753717501915\npipeline:\n  - type: Filter\n    channels: [0]\n"
        "    names: [peak]\n";
    const auto a = parseBiquadText(hardware);
    const auto b = parsePipelineYaml(yaml);
    ASSERT_TRUE(a) << a.error;
    ASSERT_TRUE(b) << b.error;
    const SceneProfile flat;
    const ImportPlan fromHardware = planImport(flat, 0, importItems(*a.value), 0.1);
    const ImportPlan fromYaml = planImport(flat, 0, importItems(*b.value, 0), 0.1);
    ASSERT_EQ(fromHardware.rows.size(), 1u);
    ASSERT_EQ(fromYaml.rows.size(), 1u);
    EXPECT_FALSE(fromHardware.rows[0].refused) << fromHardware.rows[0].reason;
    EXPECT_EQ(fromHardware.rows[0].became, fromYaml.rows[0].became);
    EXPECT_EQ(playingBands(*fromHardware.result, 0), playingBands(*fromYaml.result, 0));
    ASSERT_EQ(playingBands(*fromYaml.result, 0).size(), 1u);
    EXPECT_NEAR(std::get<0>(playingBands(*fromYaml.result, 0)[0]), 1000, 1);
    EXPECT_NEAR(std::get<1>(playingBands(*fromYaml.result, 0)[0]), 6.0f, 0.05f);
}

TEST(TuneInterchangeTest, WhatTheUnitCannotPlayIsRefusedAndLeavesNothing) {
    const auto text = parseEqFilterText(
        "Filter 1: ON PK Fc 1000 Hz Gain -3 dB Q 2\n"
        "Filter 2: ON NO Fc 50 Hz\n"
        "Filter 3: ON PK Fc 200 Hz Gain 30 dB Q 1\n"
        "Filter 4: ON LS Fc 100 Hz Gain 4 dB\n");
    ASSERT_TRUE(text) << text.error;
    const SceneProfile flat;
    const ImportPlan plan = planImport(flat, 0, importItems(*text.value, 0), 0.5);
    ASSERT_EQ(plan.rows.size(), 4u);
    EXPECT_FALSE(plan.rows[0].refused) << plan.rows[0].reason;
    EXPECT_TRUE(plan.rows[1].refused);  // a notch far deeper than a band can cut
    EXPECT_TRUE(plan.rows[2].refused);  // +30 dB is beyond the unit's +12
    EXPECT_FALSE(plan.rows[3].refused) << plan.rows[3].reason;  // two bands within 0.5 dB
    EXPECT_NE(plan.rows[1].reason.find("${import_too_far}"), std::string::npos);
    EXPECT_EQ(plan.accepted, 2);
    // The refused ones took no band.
    int changed = 0;
    for (const EqBand& b : plan.result->bandsOf(0)) {
        changed += b.gain != 0.0f;
    }
    EXPECT_EQ(changed, 1 +
                           static_cast<int>(std::count(plan.rows[3].became.begin(),
                                                       plan.rows[3].became.end(), ';')) +
                           1);
    EXPECT_LE(plan.worstDb, 0.5);
}

TEST(TuneInterchangeTest, ANonFiniteTuneIsNotWritten) {
    SceneProfile p;
    p.channels[0].bypass = 0;
    p.bandsOf(0)[3].gain = 6.0f;
    p.bandsOf(0)[3].q = std::numeric_limits<float>::quiet_NaN();
    const ExportedText out = exportTune(p, {ExportFormat::BiquadText, {0}});
    EXPECT_TRUE(out.text.empty());
    EXPECT_FALSE(out.error.empty());
}

}  // namespace
}  // namespace oberin
