// Records of the unit applied to a fresh model: each case names the records and the model
// change they must make; everything else in the model must stay as it was.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "device/protocol.h"
#include "transfer/unit_records.h"

namespace oberin {
namespace {

using Change = std::function<void(EqualizerData&)>;

// One table row: an optional setup, the records applied in order, and the change they must make on
// top of that setup.
struct Case {
    const char* name;
    Change before;  // state of the model before the records; may be empty
    std::vector<UnitRecord> records;
    Change expect;  // the change the records make to the state before them
    // Expected flags of the outcome of the last record only (see the test below).
    bool linkDropped = false;
    bool otherModel = false;
};

// Lets gtest print a parameter as its readable name in failure output.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

SceneProfile& stored(EqualizerData& d, int scene) {
    return d.storedScenes[static_cast<std::size_t>(scene - 1)];
}

// Sets every output to -1 (no partner), then records each pair in both directions. For example,
// {{0, 1}} gives {1, 0, -1, -1, -1, -1}.
void linkPairs(SceneProfile& s, std::initializer_list<std::pair<int, int>> pairs) {
    s.linkOutputs.fill(-1);
    for (auto [a, b] : pairs) {
        s.linkOutputs[static_cast<std::size_t>(a)] = b;
        s.linkOutputs[static_cast<std::size_t>(b)] = a;
    }
}

// Setup for the cases that start from a linked and locked live scene with outputs 0 and 1
// partnered.
void linked(EqualizerData& d) {
    d.live.linkMode = 1;
    d.live.lockMode = 1;
    linkPairs(d.live, {{0, 1}});
}

// A report for outputs 0 through trims.size() - 1 (an empty list gives -1). Each value is stored
// as the byte of its int8_t, so -10 travels as 246.
MixTrimReport mixTrims(int scene, int source, int input, std::vector<int> trims) {
    MixTrimReport r{scene, source, input, 0, static_cast<int>(trims.size()) - 1, {}};
    for (std::size_t i = 0; i < trims.size(); ++i) {
        r.trims[i] = static_cast<std::uint8_t>(static_cast<std::int8_t>(trims[i]));
    }
    return r;
}

// Built once as a function-local static and handed to ValuesIn below.
const std::vector<Case>& cases() {
    static const std::vector<Case> all = {
        {"source codes, unknown ones select source 4",
         {},
         {SourceReport{0x53}},
         [](EqualizerData& d) { d.live.currentSource = 2; }},
        {"source code 0x50",
         {},
         {SourceReport{0x50}},
         [](EqualizerData& d) { d.live.currentSource = 4; }},
        {"source code 0x58",
         {},
         {SourceReport{0x58}},
         [](EqualizerData& d) { d.live.currentSource = 4; }},
        {"main volume, mute and input threshold",
         {},
         {MainVolumeReport{-12}, MainMuteReport{1}, InputThresholdReport{-30}},
         [](EqualizerData& d) {
             d.live.mainVolume = -12;
             d.live.mainVolumeMute = 1;
             d.live.inputThreshold = -30;
         }},
        {"subwoofer volume, input EQ and trim link are not kept",
         {},
         {SubwooferVolumeReport{4}, InputEqBandReport{0, 1, 3, 1000, 1.0f, 3.0f},
          TrimLinkReport{0, 1, {0x01}}},
         [](EqualizerData&) {}},
        {"live filter through the crossover setters",
         {},
         {FilterReport{0, 2, 2, 80, 3, 3, 5000, 2}},
         [](EqualizerData& d) {
             // Expectations go through the same setters, so the setters' own adjustments are part
             // of what is expected.
             auto& x = d.live.channels[2].crossover;
             x.setHpType(2);
             x.setHpFreq(80);
             x.setHpSlope(3);
             x.setLpType(3);
             x.setLpFreq(5000);
             x.setLpSlope(2);
         }},
        {"filter corners out of range keep the model's corners",
         {},
         {FilterReport{4, 1, 2, 0, 3, 9, 25000, 2}},
         [](EqualizerData& d) {
             // The corners 0 and 25000 are not set, so the model keeps its own; the types and
             // slopes still change.
             auto& x = stored(d, 4).channels[1].crossover;
             x.setHpType(2);
             x.setHpSlope(3);
             x.setLpType(9);  // the setter's own rule: stored as 1
             x.setLpSlope(2);
         }},
        {"live EQ band is stored and enabled",
         [](EqualizerData& d) { d.live.bands[1][4].enable = 0; },
         {EqBandReport{0, 1, 4, 1000, 2.5f, -3.0f}},
         [](EqualizerData& d) {
             // The brace order is gain, Q, frequency, enable. The report's 1000 Hz, Q 2.5 and -3
             // dB become {-3.0f, 2.5f, 1000, 1}, and the live band is switched on.
             d.live.bands[1][4] = {-3.0f, 2.5f, 1000, 1};
         }},
        {"stored EQ band keeps its enable flag",
         [](EqualizerData& d) { stored(d, 2).bands[5][30].enable = 0; },
         {EqBandReport{2, 5, 30, 16000, 9.0f, 12.5f}},
         [](EqualizerData& d) {
             // The setup's enable of 0 survives the report in a stored scene.
             stored(d, 2).bands[5][30] = {12.5f, 9.0f, 16000, 0};
         }},
        {"EQ band 31, a frequency or a Q the editors refuse leave the bands as they were",
         {},
         {EqBandReport{0, 0, 31, 1000, 1.0f, 3.0f}, EqBandReport{0, 0, 3, 19, 1.0f, 3.0f},
          EqBandReport{0, 0, 3, 20001, 1.0f, 3.0f}, EqBandReport{0, 0, 3, 1000, 0.49f, 3.0f},
          EqBandReport{0, 0, 3, 1000, 9.01f, 3.0f}, EqBandReport{0, 0, -1, 1000, 1.0f, 3.0f}},
         [](EqualizerData&) {}},
        {"channel values of the live scene and of a stored scene",
         {},
         {DelayReport{0, 3, 2.125f}, TrimReport{0, 4, -12.0f}, MuteReport{0, 5, 1},
          PhaseReport{0, 0, 1}, SpeakerTypeReport{0, 1, 9}, EqBypassReport{0, 2, 0},
          MixReport{0, 5, 3, 0x0C}, DelayReport{10, 0, 7.5f}, TrimReport{10, 0, -3.0f},
          SpeakerTypeReport{10, 5, 0}, MixReport{10, 6, 0, 0x03}},
         [](EqualizerData& d) {
             // Scene 0 in a report is the live scene; 10 is the last stored scene.
             d.live.channels[3].delay = 2.125f;
             d.live.channels[4].gain = -12.0f;
             d.live.channels[5].mute = 1;
             d.live.channels[0].phase = 1;
             d.live.outputs[1] = 9;
             d.live.channels[2].bypass = 0;
             d.live.inputs[5][3] = 0x0C;
             stored(d, 10).channels[0].delay = 7.5f;
             stored(d, 10).channels[0].gain = -3.0f;
             stored(d, 10).outputs[5] = 0;
             stored(d, 10).inputs[6][0] = 0x03;
         }},
        {"scene, channel and source numbers beyond the model change nothing",
         {},
         {DelayReport{11, 0, 1.0f}, TrimReport{0, 6, -1.0f}, MixReport{0, 7, 0, 1},
          LinkReport{255, 1, {0x01}}, mixTrims(0, 5, 8, {50}), SceneNameReport{0, 10, {'x'}},
          KtvReport{static_cast<KtvEffect>(11), 5}},
         [](EqualizerData&) {}},
        {"records for other windows change nothing",
         {},
         {NoiseReport{0, 1, {-20.0f}}, SceneSavedReport{1}, CalibrationDoneReport{100},
          IrcTrimReport{0, -20}, HandshakeRefusedReport{}},
         [](EqualizerData&) {}},
        {"live link pairs: each byte partners its two nibbles",
         {},
         {LinkReport{0, 1, {0x01, 0x23, 0x45}}},
         [](EqualizerData& d) {
             // 0x01, 0x23 and 0x45 partner outputs 0 and 1, 2 and 3, and 4 and 5.
             d.live.linkMode = 1;
             d.live.lockMode = 1;
             linkPairs(d.live, {{0, 1}, {2, 3}, {4, 5}});
         }},
        {"a pair byte with equal nibbles or a nibble beyond the channels pairs nothing",
         {},
         {LinkReport{0, 1, {0x10, 0x22, 0x47}}},
         [](EqualizerData& d) {
             // Only 0x10 pairs, partnering 0 and 1. 0x22 has equal nibbles, and the 7 in 0x47 is
             // beyond the channels.
             d.live.linkMode = 1;
             d.live.lockMode = 1;
             linkPairs(d.live, {{0, 1}});
         }},
        {"live link off drops the partners and keeps the lock",
         linked,
         {LinkReport{0, 0, {0x01}}},
         [](EqualizerData& d) {
             // lockMode stays 1 from the setup.
             d.live.linkMode = 0;
             d.live.linkOutputs.fill(-1);
         }},
        {"a stored scene's link record sets only its link state",
         {},
         {LinkReport{3, 1, {0x01, 0x23, 0x45}}},
         [](EqualizerData& d) { stored(d, 3).linkMode = 1; }},
        {"unlocking the linked live scene unlinks it",
         linked,
         {LockReport{0, 0}},
         [](EqualizerData& d) {
             // The only case whose last outcome reports a dropped link.
             d.live.lockMode = 0;
             d.live.linkMode = 0;
             d.live.linkOutputs.fill(-1);
         },
         true},
        {"unlocking a stored scene leaves its link",
         [](EqualizerData& d) {
             stored(d, 1).linkMode = 1;
             stored(d, 1).lockMode = 1;
         },
         {LockReport{1, 0}},
         [](EqualizerData& d) { stored(d, 1).lockMode = 0; }},
        {"locking the live scene",
         {},
         {LockReport{0, 1}},
         [](EqualizerData& d) { d.live.lockMode = 1; }},
        {"mix trims: a routed input below 1 plays at full level",
         [](EqualizerData& d) { d.live.inputs[5] = {0b10, 0, 0b01, 0, 0, 0}; },
         {mixTrims(0, 5, 1, {0, 50, -10, 1, 0, 0})},
         [](EqualizerData& d) { d.live.mixLevel[5][1] = {100, 50, -10, 1, 0, 0}; }},
        {"mix trims of a stored scene, outputs beyond the sixth dropped",
         [](EqualizerData& d) { stored(d, 7).inputs[2][5] = 0b1; },
         {[] {
             // Covers outputs 4 to 9 with four trims. Output 4 takes 30. Output 5's 0 is routed by
             // the setup's bit 0 for input 0, so it plays at 100. The values for outputs 6 and 7
             // are dropped.
             MixTrimReport r = mixTrims(7, 2, 0, {});
             r.firstOutput = 4;
             r.lastOutput = 9;
             r.trims = {30, 0, 70, 70};
             return r;
         }()},
         [](EqualizerData& d) {
             stored(d, 7).mixLevel[2][0][4] = 30;
             stored(d, 7).mixLevel[2][0][5] = 100;
         }},
        {"scene names land at the record's index",
         {},
         {SceneNameReport{0, 3, {'A', 0, 'b', 0}}, CurrentSceneReport{4}},
         [](EqualizerData& d) {
             // The CurrentSceneReport leaves everything compared here unchanged.
             d.sceneNames[3] = {'A', 0, 'b', 0};
         }},
        {"identity, flash version and power-off delay",
         {},
         {IdentityReport{0, kSupportedModel, 15, 2}, FlashVersionReport{{}, {1, 0, 2, 6}},
          PowerOffDelayReport{3000}},
         [](EqualizerData& d) {
             // The power-off delay lands in aux[0].
             d.live.modelCode = kSupportedModel;
             d.live.masterVersion = 15;
             d.live.slaveVersion = 2;
             d.live.flashVersion = {1, 0, 2, 6};
             d.live.aux[0] = 3000;
         }},
        {"another model is recorded and reported",
         {},
         {IdentityReport{0, 35, 14, 9}},
         [](EqualizerData& d) {
             // Another model's identity is still stored, and the outcome flags it.
             d.live.modelCode = 35;
             d.live.masterVersion = 14;
             d.live.slaveVersion = 9;
         },
         false,
         true},
        {"KTV values go to the slot of their item",
         {},
         {KtvReport{KtvEffect::MicVolume, 12}, KtvReport{KtvEffect::TrebleGain, -4}},
         [](EqualizerData& d) {
             // MicVolume goes to aux[1] and TrebleGain to aux[10].
             d.live.aux[1] = 12;
             d.live.aux[10] = -4;
         }},
    };
    return all;
}

class UnitRecordsTest : public ::testing::TestWithParam<Case> {};

// Runs the setup once on `actual`, copies the result, and applies the case's change to the copy.
// It then feeds the records to `actual` and compares the live scene, every stored scene and the
// names.
TEST_P(UnitRecordsTest, AppliesExactlyTheRecordedChange) {
    const Case& c = GetParam();
    auto actual = std::make_unique<EqualizerData>();
    if (c.before) {
        c.before(*actual);
    }
    auto expected = std::make_unique<EqualizerData>(*actual);
    c.expect(*expected);

    // Only the last record's outcome is kept and checked.
    RecordOutcome last;
    for (const UnitRecord& m : c.records) {
        last = applyRecord(*actual, m);
    }
    EXPECT_EQ(last.linkDropped, c.linkDropped);
    EXPECT_EQ(last.otherModel, c.otherModel);
    EXPECT_TRUE(actual->live == expected->live);
    for (int n = 1; n <= kStoredScenes; ++n) {
        EXPECT_TRUE(stored(*actual, n) == stored(*expected, n)) << "stored scene " << n;
    }
    EXPECT_EQ(actual->sceneNames, expected->sceneNames);
}

// The Case names hold spaces and punctuation that gtest does not allow in test names, so the index
// names each instance.
INSTANTIATE_TEST_SUITE_P(Records, UnitRecordsTest, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<Case>& param) {
                             return "case" + std::to_string(param.index);
                         });

// A crossover's bpType names its active filters; the unit does not report it, so the slopes of
// each filter record decide it, in the live scene and in a stored one alike.
TEST(UnitRecordsBpType, FollowsTheSlopesOfEachFilterRecord) {
    // As the table shows, bpType is 1 for a non-zero high-pass slope plus 2 for a non-zero
    // low-pass slope: 3/0 gives 1, 0/2 gives 2, and 4/2 gives 3.
    const struct {
        int hpSlope, lpSlope;
        int32_t bpType;
    } cases[] = {{0, 0, 0}, {3, 0, 1}, {0, 2, 2}, {4, 2, 3}};
    for (const int scene : {0, 5}) {
        auto data = std::make_unique<EqualizerData>();
        for (const auto& c : cases) {
            SCOPED_TRACE(std::to_string(scene) + ": " + std::to_string(c.hpSlope) + "/" +
                         std::to_string(c.lpSlope));
            CrossoverSettings& x =
                (scene == 0 ? data->live : stored(*data, scene)).channels[3].crossover;
            // Starts from a value different from the expected one; for an expected 1 it starts at
            // 2.
            x.bpType = 3 - c.bpType;  // what the slopes before would not make
            // The report's fields are scene, channel, then high-pass type, frequency and slope,
            // then low-pass type, frequency and slope.
            applyRecord(*data, FilterReport{scene, 3, 1, 80, c.hpSlope, 1, 5000, c.lpSlope});
            EXPECT_EQ(x.bpType, c.bpType);
        }
    }
}

TEST(UnitRecordsOutcome, NamesTheSceneAndChannelItChanged) {
    auto data = std::make_unique<EqualizerData>();
    const RecordOutcome live = applyRecord(*data, TrimReport{0, 4, -1.0f});
    EXPECT_TRUE(live.applied);
    EXPECT_EQ(live.scene, 0);
    EXPECT_EQ(live.channel, 4);
    // For a stored scene the outcome carries the report's own scene number.
    const RecordOutcome storedScene = applyRecord(*data, EqBandReport{6, 2, 0, 100, 1.0f, 1.0f});
    EXPECT_EQ(storedScene.scene, 6);
    EXPECT_EQ(storedScene.channel, 2);
    // Band 31 is beyond the bands, so this report is not applied.
    EXPECT_FALSE(applyRecord(*data, EqBandReport{0, 2, 31, 100, 1.0f, 1.0f}).applied);
}

}  // namespace
}  // namespace oberin
