// The unit's state read back into a fresh model: a state that differs from a fresh unit's is
// written to the simulated unit, read back in the connect order (or a stored scene's order),
// every posted record applied; the model must then hold exactly that state.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

#include "device/unit_commands.h"
#include "model/input_sources.h"
#include "tests/sim/sim_session.h"
#include "transfer/unit_readback.h"
#include "transfer/unit_records.h"

namespace oberin {
namespace {

using U8 = std::uint8_t;

// One output channel's crossover, delay, level and switch values as written to the unit. The gain
// is written negated as an attenuation and is read back as the gain.
struct ChannelState {
    int hpFreq, hpSlope, hpType;
    int lpFreq, lpSlope, lpType;
    float delay;  // ms, in thousandths as the wire carries them
    float gain;   // dB, whole as the wire carries it
    U8 mute, phase, type, bypass;
};

// One parametric EQ band to write: the output channel, the band index, and the centre frequency in
// Hz.
struct BandState {
    int channel, band, freq;
    float q;     // tenths are written, hundredths read
    float gain;  // tenths
};

// One scene's state, each channel different and none at a fresh unit's value.
constexpr std::array<ChannelState, kOutputChannels> kChannels = {{
    {80, 2, 2, 20000, 0, 1, 0.5f, -1.0f, 0, 1, 1, 0},
    {100, 4, 1, 5000, 2, 3, 1.25f, -6.0f, 1, 0, 7, 1},
    {20, 0, 3, 12000, 3, 2, 2.5f, -12.0f, 0, 0, 3, 0},
    {250, 1, 2, 8000, 4, 1, 3.75f, -20.0f, 1, 1, 9, 0},
    {30, 3, 1, 90, 2, 2, 10.0f, 0.0f, 0, 1, 24, 1},
    {31, 2, 3, 80, 5, 1, 15.0f, -60.0f, 1, 0, 0, 0},
}};
const std::vector<BandState> kBands = {
    {0, 0, 20, 9.0f, -18.0f},   {0, 30, 20000, 0.5f, 12.0f}, {1, 7, 1000, 2.5f, -3.5f},
    {2, 8, 63, 4.5f, 6.5f},     {3, 15, 3150, 1.5f, 0.5f},   {4, 16, 125, 7.5f, -9.0f},
    {5, 24, 16000, 5.0f, 3.0f}, {5, 23, 440, 0.5f, -0.5f},
};
// Per-output routing masks for kHiSource and kBtSource; expectScene stores them unchanged in
// inputs[source][ch]. Bit 1 is read below as input 1 being routed to that output, so for kHiMasks
// this holds on outputs 1 (0x2) and 4 (0x3) only.
constexpr std::array<std::uint32_t, kOutputChannels> kHiMasks = {0x1, 0x2, 0x4, 0x8, 0x3, 0xC};
constexpr std::array<std::uint32_t, kOutputChannels> kBtMasks = {0x2, 0x1, 0x0, 0x3, 0x1, 0x2};
constexpr int kHiSource = 5;
constexpr int kBtSource = 2;
// Written with a count of 3; the live readback expects outputs 0 and 1, 2 and 3, and 4 and 5
// partnered (see expectScene).
constexpr std::array<U8, 6> kLinkPairs = {0, 1, 2, 3, 4, 5};
// Mix trims of kHiSource input 1, per output. The zeros fall on outputs 0 and 3, whose masks lack
// bit 1, so they read back as 0. The routed outputs 1 and 4 carry 80 and 50, which read back as
// written.
constexpr std::array<U8, kOutputChannels> kHiInput1Trims = {0, 80, 70, 0, 50, 40};

// Builds one per-output array from a single ChannelState field, cast to T, in kChannels order.
template <typename T, typename F>
std::array<T, kOutputChannels> perChannel(F field) {
    std::array<T, kOutputChannels> out{};
    for (std::size_t ch = 0; ch < kChannels.size(); ++ch) {
        out[ch] = static_cast<T>(field(kChannels[ch]));
    }
    return out;
}

// Writes every value above into scene `scene` with synchronous delivery. A failed ASSERT inside
// this void helper returns from the helper only, so the calling test goes on to its own checks.
void writeScene(UnitCommands d, U8 scene) {
    constexpr auto sync = Delivery::Synchronous;
    for (int i = 0; i < kOutputChannels; ++i) {
        const ChannelState& c = kChannels[static_cast<std::size_t>(i)];
        const U8 ch = static_cast<U8>(i);
        // The call with argument 2 carries the high-pass corner, slope and type; the call with 1
        // carries the low-pass ones.
        ASSERT_EQ(d.Filter_Ctrl(scene, 0, ch, 2, static_cast<std::uint16_t>(c.hpFreq),
                                static_cast<U8>(c.hpSlope), static_cast<U8>(c.hpType), sync),
                  DspResult::Ok);
        ASSERT_EQ(d.Filter_Ctrl(scene, 0, ch, 1, static_cast<std::uint16_t>(c.lpFreq),
                                static_cast<U8>(c.lpSlope), static_cast<U8>(c.lpType), sync),
                  DspResult::Ok);
    }
    for (const BandState& b : kBands) {
        ASSERT_EQ(d.EQ_Ctrl(scene, 0, static_cast<U8>(b.channel), static_cast<U8>(b.band),
                            static_cast<std::uint16_t>(b.freq), b.q, b.gain, sync),
                  DspResult::Ok);
    }
    const auto delays = perChannel<float>([](const ChannelState& c) { return c.delay; });
    // The unit is written the attenuation.
    const auto trims = perChannel<float>([](const ChannelState& c) { return -c.gain; });
    const auto mutes = perChannel<U8>([](const ChannelState& c) { return c.mute; });
    const auto phases = perChannel<U8>([](const ChannelState& c) { return c.phase; });
    const auto types = perChannel<U8>([](const ChannelState& c) { return c.type; });
    const auto bypass = perChannel<U8>([](const ChannelState& c) { return c.bypass; });
    // The 0 and 5 passed to each call span the six entries of every per-channel array.
    ASSERT_EQ(d.Delay_Ctrl(scene, 0, 0, 5, delays, sync), DspResult::Ok);
    ASSERT_EQ(d.Trim_Ctrl(scene, 0, 0, 5, trims, sync), DspResult::Ok);
    ASSERT_EQ(d.Mute_Ch_Ctrl(scene, 0, 0, 5, mutes, sync), DspResult::Ok);
    ASSERT_EQ(d.Phase_Ctrl(scene, 0, 0, 5, phases, sync), DspResult::Ok);
    ASSERT_EQ(d.CH_Type_Ctrl(scene, 0, 0, 5, types, sync), DspResult::Ok);
    ASSERT_EQ(d.PEQ_Bypass_Ctrl(scene, 0, 0, 5, bypass, sync), DspResult::Ok);
    ASSERT_EQ(d.Mix_Ch_Ctrl(scene, kHiSource, 0, 5, kHiMasks, sync), DspResult::Ok);
    ASSERT_EQ(d.Mix_Ch_Ctrl(scene, kBtSource, 0, 5, kBtMasks, sync), DspResult::Ok);
    // Only input 1 of kHiSource gets trims; expectScene relies on every other input of the read
    // sources coming back at kDefaultMixLevel.
    ASSERT_EQ(d.Input_Mix_Trim_Ctrl(scene, kHiSource, 1, 0, 5, kHiInput1Trims, sync),
              DspResult::Ok);
    // Link state 1 with three pair entries, then lock 1; both are expected back as linkMode and
    // lockMode 1.
    ASSERT_EQ(d.CH_Link_Ctrl(scene, 1, 3, kLinkPairs, sync), DspResult::Ok);
    ASSERT_EQ(d.CH_Lock_Ctrl(scene, 1, sync), DspResult::Ok);
}

// The model a scene written by writeScene() reads back as, from the fresh model `s`.
void expectScene(SceneProfile& s, bool live) {
    // Builds the expected model from the same constants. The crossover values go through the
    // model's setters rather than into the fields, so any rule the setters keep applies to the
    // expectation as well as to the readback.
    for (int i = 0; i < kOutputChannels; ++i) {
        const auto ch = static_cast<std::size_t>(i);
        const ChannelState& c = kChannels[ch];
        ChannelSettings& out = s.channels[ch];
        out.crossover.setHpFreq(c.hpFreq);
        out.crossover.setHpSlope(c.hpSlope);
        out.crossover.setHpType(c.hpType);
        out.crossover.setLpFreq(c.lpFreq);
        out.crossover.setLpSlope(c.lpSlope);
        out.crossover.setLpType(c.lpType);
        out.delay = c.delay;
        out.gain = c.gain;
        out.mute = c.mute;
        out.phase = c.phase;
        out.bypass = c.bypass;
        s.outputs[ch] = c.type;
        s.inputs[kHiSource][ch] = static_cast<std::int32_t>(kHiMasks[ch]);
        s.inputs[kBtSource][ch] = static_cast<std::int32_t>(kBtMasks[ch]);
    }
    for (const BandState& b : kBands) {
        EqBand& band =
            s.bands[static_cast<std::size_t>(b.channel)][static_cast<std::size_t>(b.band)];
        band.freq = b.freq;
        band.q = b.q;
        band.gain = b.gain;
    }
    s.linkMode = 1;
    s.lockMode = 1;
    // Only the live scene receives link partners; a stored scene's link record sets its link state
    // alone. The live branch returns early because mix levels are not read for it.
    if (live) {
        s.linkOutputs = {1, 0, 3, 2, 5, 4};
        return;
    }
    // Only a stored scene's backup reads the input mix levels; a routed input at 0 plays at
    // full level, unread inputs of the read sources come back at the unit's default.
    for (int source : {kBtSource, kHiSource}) {
        // sourceTrimCount decides how many inputs of each source are reset to the default before
        // input 1 of kHiSource is overwritten below.
        for (int input = 0; input < sourceTrimCount(source); ++input) {
            for (int ch = 0; ch < kOutputChannels; ++ch) {
                s.mixLevel[static_cast<std::size_t>(source)][static_cast<std::size_t>(input)]
                          [static_cast<std::size_t>(ch)] = kDefaultMixLevel;
            }
        }
    }
    // For example, output 1 has mask 0x2 with bit 1 set and trim 80, so 80 is kept; a routed
    // output with trim 0 would become kDefaultMixLevel; output 0 has mask 0x1 with bit 1 clear, so
    // its 0 stays 0.
    for (std::size_t ch = 0; ch < kOutputChannels; ++ch) {
        const bool routed = (kHiMasks[ch] >> 1) & 1;
        s.mixLevel[kHiSource][1][ch] =
            kHiInput1Trims[ch] < 1 && routed ? kDefaultMixLevel : kHiInput1Trims[ch];
    }
}

class UnitReadbackTest : public ::testing::Test {
protected:
    // Applies every record the unit posted since the last take, as the window would, into `model`.
    void applyPosted() {
        for (const UnitRecord& m : session.sink.take()) {
            applyRecord(*model, m);
        }
    }
    // Stored scenes are numbered from 1, so scene n lives at index n - 1.
    SceneProfile& storedModel(int n) {
        return model->storedScenes[static_cast<std::size_t>(n - 1)];
    }

    sim::SimSession session;
    std::unique_ptr<EqualizerData> model = std::make_unique<EqualizerData>();
    // `expected` starts as a fresh model. Each test edits only the parts the readback should
    // change, then compares the whole model.
    std::unique_ptr<EqualizerData> expected = std::make_unique<EqualizerData>();
};

TEST_F(UnitReadbackTest, ConnectReadbackFillsTheLiveSceneAndTheNames) {
    writeScene(session.device, 0);
    constexpr auto sync = Delivery::Synchronous;
    // In the records test this source code maps to currentSource 2, which the live expectation
    // below uses.
    ASSERT_EQ(UnitCommands(session.device).Source_Switch_Ctrl(0x53, sync), DspResult::Ok);
    // The unit is written 6 - (-20) = 26, and the readback must report a main volume of -20.
    ASSERT_EQ(UnitCommands(session.device).Main_Volume_Ctrl(6 - (-20), sync), DspResult::Ok);
    ASSERT_EQ(UnitCommands(session.device).Mute_Ctrl(1, sync), DspResult::Ok);
    ASSERT_EQ(UnitCommands(session.device).Input_Ch_Threshold_Ctrl(-45, sync), DspResult::Ok);
    const SceneName name = {'L', 0, 'i', 0, 'v', 0, 'e', 0};
    // The name is written to scene 4 and is expected at sceneNames[3].
    ASSERT_EQ(UnitCommands(session.device).SetSceneName(4, name, kSceneNameBytes), DspResult::Ok);
    // Drops the records the writes posted, so only the readback's records reach the model.
    session.sink.take();

    EXPECT_EQ(readUnitStatus(session.device), ReadbackResult::Read);
    applyPosted();

    SceneProfile& live = expected->live;
    expectScene(live, true);
    // The identity and versions expected are those of a default simulated unit.
    live.modelCode = kSupportedModel;
    live.masterVersion = 15;
    live.slaveVersion = 1;
    live.currentSource = 2;
    live.mainVolume = -20;
    live.mainVolumeMute = 1;
    live.inputThreshold = -45;
    expected->sceneNames[3] = name;
    EXPECT_TRUE(model->live == expected->live);
    EXPECT_EQ(model->sceneNames, expected->sceneNames);
    // Connect readback must leave every stored scene as fresh as the untouched `expected`.
    for (int n = 1; n <= kStoredScenes; ++n) {
        EXPECT_TRUE(storedModel(n) == expected->storedScenes[static_cast<std::size_t>(n - 1)]);
    }
}

class StoredSceneReadbackTest : public UnitReadbackTest,
                                public ::testing::WithParamInterface<int> {};

TEST_P(StoredSceneReadbackTest, FillsOnlyThatStoredScene) {
    const int n = GetParam();
    writeScene(session.device, static_cast<U8>(n));
    // The connect readback's records are dropped after it, so the model's live scene stays fresh
    // and must still equal the fresh expected live scene at the end.
    ASSERT_EQ(readUnitStatus(session.device), ReadbackResult::Read);
    session.sink.take();
    const auto before = session.clock.now();

    EXPECT_EQ(readStoredScene(session.device, session.clock, n), ReadbackResult::Read);
    applyPosted();

    // Reading one stored scene must advance the session clock by at least one second.
    EXPECT_GE(session.clock.now() - before, std::chrono::milliseconds(1000));
    expectScene(expected->storedScenes[static_cast<std::size_t>(n - 1)], false);
    EXPECT_TRUE(model->live == expected->live);
    for (int s = 1; s <= kStoredScenes; ++s) {
        EXPECT_TRUE(storedModel(s) == expected->storedScenes[static_cast<std::size_t>(s - 1)])
            << "stored scene " << s;
    }
}

// Covers both ends of the stored-scene range.
INSTANTIATE_TEST_SUITE_P(FirstAndLast, StoredSceneReadbackTest, ::testing::Values(1, 10));

// Read requests of group 1 the unit received.
int dspReads(const sim::SimUnit& unit) {
    int n = 0;
    for (const auto& f : unit.receivedFrames()) {
        n += f.frame.mcmd == kGroupDsp && f.frame.optype == kOpReadRequest ? 1 : 0;
    }
    return n;
}

struct IdentityCase {
    const char* name;
    sim::SimIdentity identity;
    ReadbackResult result;
};

// A refused handshake or another model ends the readback before any DSP read is sent; only the
// supported model reaches the reads.
TEST(UnitReadbackOutcome, OnlyTheSupportedModelIsRead) {
    sim::SimIdentity refused;
    refused.refuseHandshake = true;
    sim::SimIdentity other;
    other.model = 35;
    const IdentityCase cases[] = {
        {"supported model", sim::SimIdentity{}, ReadbackResult::Read},
        {"refused handshake", refused, ReadbackResult::HandshakeFailed},
        {"other model", other, ReadbackResult::OtherModel},
    };
    for (const IdentityCase& c : cases) {
        SCOPED_TRACE(c.name);
        sim::SimSession session;
        session.unit->setIdentity(c.identity);
        EXPECT_EQ(readUnitStatus(session.device), c.result);
        EXPECT_EQ(dspReads(*session.unit) > 0, c.result == ReadbackResult::Read);
    }
}

TEST(UnitReadbackOutcome, AUnitLostPartWayEndsTheReadback) {
    // The unit is unplugged at several frame counts, both during a connect readback and during a
    // stored scene's readback after a completed connect. Each of these readbacks must end as Lost.
    for (int at : {1, 2, 3, 40}) {
        SCOPED_TRACE(at);
        sim::SimSession lost;
        lost.unit->unplugAtFrame(at);
        EXPECT_EQ(readUnitStatus(lost.device), ReadbackResult::Lost);

        sim::SimSession lostInScene;
        ASSERT_EQ(readUnitStatus(lostInScene.device), ReadbackResult::Read);
        lostInScene.unit->unplugAtFrame(at);
        EXPECT_EQ(readStoredScene(lostInScene.device, lostInScene.clock, 2), ReadbackResult::Lost);
    }
}

}  // namespace
}  // namespace oberin
