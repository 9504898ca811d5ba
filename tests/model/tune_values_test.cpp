// The values of a tune: one visit per value, the difference of two tunes and its application
// both ways.
#include "model/tune_values.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <random>
#include <set>
#include <tuple>

namespace oberin {
namespace {

// The visitor gets each value's place and a reference to the value, whose type varies by item,
// hence the generic lambda.
TEST(TuneValuesTest, EveryValueIsVisitedOnceAtItsOwnPlace) {
    auto p = std::make_unique<SceneProfile>();
    std::set<std::tuple<int, int, int, int>> places;
    int visits = 0;
    forEachTuneValue(*p, [&](const TunePlace& at, auto&) {
        ++visits;
        places.insert({static_cast<int>(at.item), at.channel, at.index, at.input});
    });
    // Equal counts mean no two visits share the same (item, channel, index, input) place.
    EXPECT_EQ(static_cast<std::size_t>(visits), places.size());
    // The scene-wide values, then per channel 17 and four per band, then per source its routing
    // and two per input and output.
    EXPECT_EQ(visits, 7 + kOutputChannels * (17 + 4 * kEqBands) +
                          kInputSources * kOutputChannels * (1 + 2 * kMixInputs));
}

// Each edit changes one value from the defaults, so exactly one change must be reported. TunePlace
// is item, channel, index, input, while the text counts channels, bands, sources and inputs from
// 1. For example, bands[1][6] is CH2 band 7, and mixLevel[6][7][5] is channel 5, index 6, input 7,
// shown as CH6 source 7 input 8.
TEST(TuneValuesTest, ADifferenceNamesEachChangedValue) {
    struct Case {
        const char* what;
        std::function<void(SceneProfile&)> edit;
        TunePlace place;
        double before;
        double after;
        const char* text;
    };
    const Case cases[] = {
        {"band gain", [](SceneProfile& p) { p.bands[1][6].gain = -3.5f; },
         TunePlace{TuneItem::BandGain, 1, 6}, 0, -3.5,
         "CH2 ${limit_band} 7 ${limit_band_gain}: 0 \u2192 -3.5"},
        {"main volume", [](SceneProfile& p) { p.mainVolume = -20; },
         TunePlace{TuneItem::MainVolume}, kDefaultMainVolume, -20,
         "${limit_main_volume}: -5 \u2192 -20"},
        {"low-pass corner", [](SceneProfile& p) { p.channels[0].crossover.lp.fs = 80; },
         TunePlace{TuneItem::FilterCorner, 0, 1}, 20000, 80,
         "CH1 ${low_pass} ${limit_filter_corner}: 20000 \u2192 80"},
        {"delay", [](SceneProfile& p) { p.channels[0].delay = 1.25f; },
         TunePlace{TuneItem::Delay, 0}, 0, 1.25, "CH1 ${limit_delay}: 0 \u2192 1.25"},
        {"routing", [](SceneProfile& p) { p.inputs[2][3] = 63; },
         TunePlace{TuneItem::Routing, 3, 2}, static_cast<double>(defaultRouting()[2][3]), 63,
         nullptr},
        {"mix level", [](SceneProfile& p) { p.mixLevel[6][7][5] = 40; },
         TunePlace{TuneItem::MixLevel, 5, 6, 7}, kDefaultMixLevel, 40,
         "CH6 ${tune_source} 7 ${tune_input} 8 ${tune_mix_level}: 100 \u2192 40"},
        {"speaker type", [](SceneProfile& p) { p.outputs[0] = 1; },
         TunePlace{TuneItem::SpeakerType, 0}, 6, 1, nullptr},
    };
    const auto from = std::make_unique<SceneProfile>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto to = std::make_unique<SceneProfile>();
        c.edit(*to);
        // before and after come back as doubles whatever the field's own type.
        const auto changes = tuneDifference(*from, *to);
        ASSERT_EQ(changes.size(), 1u);
        EXPECT_EQ(changes[0].place, c.place);
        EXPECT_EQ(changes[0].before, c.before);
        EXPECT_EQ(changes[0].after, c.after);
        // A null text skips the text check for routing and speaker type.
        if (c.text != nullptr) {
            EXPECT_EQ(tuneChangeText(changes[0]), c.text);
        }
        EXPECT_FALSE(sameTune(*from, *to));
    }
}

// curveDb, currChannel, modelCode and showChEqualizer are not visited tune values, so changing
// them yields no change and the tunes compare the same.
TEST(TuneValuesTest, WhatIsNoPartOfTheTuneMakesNoDifference) {
    const auto a = std::make_unique<SceneProfile>();
    auto b = std::make_unique<SceneProfile>();
    b->curveDb[2][100] = 7.0;
    b->currChannel = 3;
    b->modelCode = 34;
    b->showChEqualizer[1] = 1;
    EXPECT_TRUE(tuneDifference(*a, *b).empty());
    EXPECT_TRUE(sameTune(*a, *b));
}

TEST(TuneValuesTest, ChangesApplyBothWaysExactly) {
    // A fixed seed keeps the random edits the same on every run.
    std::mt19937 random(7);
    for (int round = 0; round < 20; ++round) {
        const auto from = std::make_unique<SceneProfile>();
        auto to = std::make_unique<SceneProfile>();
        std::uniform_real_distribution<float> gain(-18.0f, 12.0f);
        // Edits may hit the same place more than once, and only the final value forms part of the
        // difference.
        for (int k = 0; k < 30; ++k) {
            const auto c = random() % kOutputChannels;
            to->bands[c][random() % kEqBands].gain = gain(random);
            // Delays are whole thousandths from 0 to 14.999 ms.
            to->channels[c].delay = static_cast<float>(random() % 15000) / 1000.0f;
            to->inputs[random() % kInputSources][c] = static_cast<int32_t>(random() % 64);
        }
        to->mainVolume = -12;
        const auto changes = tuneDifference(*from, *to);
        auto replayed = std::make_unique<SceneProfile>(*from);
        // Applying the after side must reproduce the target exactly. Applying the before side must
        // restore the start, so float values must round-trip through the double fields.
        applyTuneChanges(*replayed, changes, TuneSide::After);
        EXPECT_TRUE(tuneDifference(*replayed, *to).empty());
        EXPECT_EQ(*replayed, *to);  // nothing outside the changed values was touched
        applyTuneChanges(*replayed, changes, TuneSide::Before);
        EXPECT_EQ(*replayed, *from);
    }
}

}  // namespace
}  // namespace oberin
