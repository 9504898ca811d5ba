// The simulated unit as a whole: what a fresh unit holds, how reads are bounded, the input
// noise, the factory default and the handling of malformed frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "device/protocol.h"
#include "device/unit_commands.h"
#include "sim/sim_handlers.h"
#include "sim/sim_report_encoding.h"
#include "tests/sim/sim_session.h"

namespace oberin::sim {
namespace {

using namespace std::chrono_literals;
using Lines = std::vector<std::string>;
using Bytes = std::vector<std::uint8_t>;

// A fresh session must answer these reads with the defaults below, one line per record, in call
// order.
TEST(SimUnitStateTest, AFreshUnitLooksLikeTheDefaultSetup) {
    SimSession session;
    const Lines got = session.lines([](UnitCommands d) {
        d.Get_Source();
        d.Get_Main_Volume();
        d.Get_Mute();
        d.Get_CH_Type(0, 0, 0, 5);
        d.Get_Filter(0, 0, 0, 0);
        d.Get_Filter(0, 0, 4, 4);
        d.Get_EQ(0, 0, 3, 17, 17);
        d.Get_PEQ_Bypass(0, 0, 0, 0);
        d.Get_Mix_Ch(0, 2, 0, 5);
        d.Get_Mix_Ch(0, 5, 0, 5);
        d.Get_CH_Link(0);
        d.Get_Input_Threshold(0, 0, Delivery::Synchronous);
        d.Get_Scene_Name(1);
        d.Get_Current_Scene();
        d.Get_KTV_Music_Vol();
    });
    // Source 86, main volume -5 and mute off.
    Lines expected = {"DspValue item=1 value=86", "DspValue item=2 value=-5",
                      "DspValue item=4 value=0"};
    // The six output channel types of a fresh unit, in channel order.
    const int types[] = {6, 12, 15, 18, 22, 23};
    for (int ch = 0; ch < 6; ++ch) {
        expected.push_back("ChannelValueReport scene=0 channel=" + std::to_string(ch) +
                           " value=" + std::to_string(types[ch]));
    }
    // On a fresh unit channel 4 has a filter setup unlike channel 0's. Sources 2 and 5 differ in
    // their mix masks on channels 2 and 3, and the input threshold starts at -40.
    const Lines rest = {
        "FilterReport scene=0 channel=0 hp_type=3 hp_freq=20 hp_slope=0 lp_type=3 lp_freq=20000 "
        "lp_slope=0",
        "FilterReport scene=0 channel=4 hp_type=1 hp_freq=30 hp_slope=4 lp_type=1 lp_freq=50 "
        "lp_slope=2",
        "EqBandReport scene=0 channel=3 band=17 freq=1000 q=5.80 gain=0.00",
        "ChannelValueReport scene=0 channel=0 value=1",
        "MixReport scene=0 source=2 channel=0 mask=0x1",
        "MixReport scene=0 source=2 channel=1 mask=0x2",
        "MixReport scene=0 source=2 channel=2 mask=0x1",
        "MixReport scene=0 source=2 channel=3 mask=0x2",
        "MixReport scene=0 source=2 channel=4 mask=0x3",
        "MixReport scene=0 source=2 channel=5 mask=0x3",
        "MixReport scene=0 source=5 channel=0 mask=0x1",
        "MixReport scene=0 source=5 channel=1 mask=0x2",
        "MixReport scene=0 source=5 channel=2 mask=0x4",
        "MixReport scene=0 source=5 channel=3 mask=0x8",
        "MixReport scene=0 source=5 channel=4 mask=0x3",
        "MixReport scene=0 source=5 channel=5 mask=0x3",
        "LinkReport scene=0 state=0 links=0000000000000000",
        "DspValue item=38 value=-40",
        "SceneNameReport index=0 name=00000000000000000000000000000000",
        "CurrentScene scene=0",
        "KtvValue item=2 value=60",
    };
    expected.insert(expected.end(), rest.begin(), rest.end());
    EXPECT_EQ(got, expected);
}

// The application asks for more than the unit holds (filters 4-7, types 0-6) and for whole
// EQs; the answers carry the channels that exist, within one frame.
TEST(SimUnitStateTest, ReadsAnswerTheEntriesThatExistAndFitOneFrame) {
    // One session for every case. Each case only reads, so no case affects another.
    SimSession session;
    const struct {
        const char* what;
        std::function<void(DspDevice&)> read;
        std::size_t records;
    } cases[] = {
        {"filters 4-7", [](UnitCommands d) { d.Get_Filter(0, 0, 4, 7); }, 2},
        {"types 0-6", [](UnitCommands d) { d.Get_CH_Type(0, 0, 0, 6); }, 6},
        {"bands 0-30: eight per frame", [](UnitCommands d) { d.Get_EQ(0, 0, 0, 0, 30); }, 8},
        {"bands 24-40", [](UnitCommands d) { d.Get_EQ(0, 0, 0, 24, 40); }, 7},
        {"last below first", [](UnitCommands d) { d.Get_Delay(0, 0, 3, 2); }, 0},
        {"first past the channels", [](UnitCommands d) { d.Get_Phase(0, 0, 6, 9); }, 0},
        {"input phases 0-9", [](UnitCommands d) { d.Get_Input_Phase(0, 0, 0, 9); }, 4},
        {"an EQ of a channel that does not exist", [](UnitCommands d) { d.Get_EQ(0, 0, 6, 0, 3); },
         0},
        {"a scene that does not exist", [](UnitCommands d) { d.Get_Trim(11, 0, 0, 5); }, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // One line per record. Bands 0 to 30 give eight, the most one frame holds. Bands 24 to 40
        // stop at band 30 and give 7. Input phases stop at the four inputs.
        EXPECT_EQ(session.lines(c.read).size(), c.records);
    }
}

TEST(SimUnitStateTest, WritesPastTheUnitChangeNothing) {
    SimSession session;
    const SimState before = session.unit->state();
    // Each is sent, and the unit's not-ready acknowledgement makes it a refusal by the unit.
    constexpr auto sync = Delivery::Synchronous;
    constexpr auto refused = DspResult::UnitRefused;
    // Each of the seven commands is sent, and the refusal comes back from the unit.
    session.lines([&](UnitCommands d) {
        EXPECT_EQ(d.EQ_Ctrl(11, 0, 0, 0, 1000, 1.0f, 3.0f, sync), refused);  // no such scene
        EXPECT_EQ(d.EQ_Ctrl(0, 0, 6, 0, 1000, 1.0f, 3.0f, sync), refused);   // no such channel
        EXPECT_EQ(d.EQ_Ctrl(0, 0, 0, 31, 1000, 1.0f, 3.0f, sync), refused);  // no such band
        EXPECT_EQ(d.Filter_Ctrl(0, 0, 0, 3, 100, 1, 1, sync), refused);      // no such filter
        EXPECT_EQ(d.Source_Switch_Ctrl(0x50, sync), refused);                // no such source
        const std::uint32_t masks[] = {3};
        EXPECT_EQ(d.Mix_Ch_Ctrl(0, 7, 0, 0, masks, sync), refused);  // no such source
        const std::uint8_t trims[] = {1, 2};
        EXPECT_EQ(d.Input_Mix_Trim_Ctrl(0, 0, 4, 0, 1, trims, sync), refused);  // no such input
    });
    // Seven frames for seven commands shows that every one reached the unit.
    EXPECT_EQ(session.unit->frameCount(), 7u);
    // Scenes are compared whole, so even a partial write by a refused command fails here.
    EXPECT_EQ(session.unit->state().settings.scenes, before.settings.scenes);
}

TEST(SimUnitStateTest, InputNoiseIsPlausibleAndDriftsSlowly) {
    SimSession session;
    // Each sample is one synchronous read of input channels 0 to 3, which must bring exactly one
    // record.
    auto sample = [&] {
        const auto messages = session.messages(
            [](UnitCommands d) { d.Get_Input_Noise(0, 3, Delivery::Synchronous); });
        EXPECT_EQ(messages.size(), 1u);
        return std::get<NoiseReport>(messages.at(0));
    };
    // low starts at 0 and high at -200, both outside the allowed -80 to -50, so the first sample
    // replaces both.
    std::array<float, 4> low{0, 0, 0, 0};
    std::array<float, 4> high{-200, -200, -200, -200};
    NoiseReport previous = sample();
    // Sixty samples taken one fake second apart. Each must stay within -80 to -50, move less than
    // 3.5 per second, and over the minute cover a spread of more than 3 per channel. A constant
    // value fails, and so does a jumpy one.
    for (int second = 0; second < 60; ++second) {
        session.clock.advance(1s);
        const NoiseReport now = sample();
        for (std::size_t ch = 0; ch < 4; ++ch) {
            SCOPED_TRACE(ch);
            EXPECT_GE(now.noise[ch], -80.0f);
            EXPECT_LE(now.noise[ch], -50.0f);
            EXPECT_LT(std::abs(now.noise[ch] - previous.noise[ch]), 3.5f);
            low[ch] = std::min(low[ch], now.noise[ch]);
            high[ch] = std::max(high[ch], now.noise[ch]);
        }
        previous = now;
    }
    for (std::size_t ch = 0; ch < 4; ++ch) {
        EXPECT_GT(high[ch] - low[ch], 3.0f);
    }
    // Channels past the inputs are not reported.
    EXPECT_EQ(session.lines([](UnitCommands d) { d.Get_Input_Noise(2, 9, Delivery::Synchronous); })
                  .at(0)
                  .rfind("NoiseReport first=2 last=3 ", 0),
              0u);
}

TEST(SimUnitStateTest, FactoryDefaultBringsBackAFreshUnit) {
    SimSession session;
    const std::uint8_t name[] = {'A', 'B'};
    const std::uint8_t pwd[] = {'9'};
    session.lines([&](UnitCommands d) {
        // Changes every part of the state: the live volume, a stored scene, a name, a saved scene,
        // the password, the power-off time, a KTV value and the PC connection.
        d.Main_Volume_Ctrl(20, Delivery::Synchronous);
        d.EQ_Ctrl(4, 0, 1, 1, 300, 3.0f, 6.0f, Delivery::Synchronous);
        d.SetSceneName(4, name, 2);
        d.SaveScene(2, 0);
        d.SetPWD(pwd, 1);
        d.Set_Power_Off_Time(1000, Delivery::Synchronous);
        d.KTV_Mic_Vol_Ctrl(9, Delivery::Synchronous);
        d.link().PC_Connect(1);
    });
    // Confirms the writes reached the stored scenes, so matching the fresh settings afterwards
    // shows a reset took place rather than the writes having had no effect.
    ASSERT_NE(session.unit->state().settings.scenes, freshSettings().scenes);

    session.lines([](UnitCommands d) { d.Factory_Default_Ctrl(); });
    const SimState after = session.unit->state();
    const SimSettings fresh = freshSettings();
    EXPECT_EQ(after.settings.scenes, fresh.scenes);
    EXPECT_EQ(after.settings.names, fresh.names);
    // The reset counter is part of the state and is not cleared by the reset itself.
    EXPECT_EQ(after.factoryResets, 1);
    EXPECT_FALSE(after.pcConnected);
    // After the reset the password is empty while the remark stays the same. The power-off time,
    // the mic volume and the current scene return to 0.
    EXPECT_EQ(session.lines([](UnitCommands d) {
        d.Get_PWD();
        d.Get_Delay_Power_Off_Time();
        d.Get_KTV_Mic_Vol();
        d.Get_Current_Scene();
    }),
              (Lines{"PasswordReport password= remark=4b58343730", "SystemValue item=145 value=0",
                     "KtvValue item=1 value=0", "CurrentScene scene=0"}));
}

// Frames straight to the handlers: short payloads and out-of-range bytes as a faulty or
// hostile host might send them.
TEST(SimHandlersStateTest, MalformedWritesAreRefusedOrBounded) {
    // A frame handed straight to the handlers, with the status its single acknowledgement must
    // carry.
    struct Case {
        const char* what;
        SimFrame frame;
        std::uint8_t status;
    };
    // Short writes of fixed shape (EQ, filter) are refused as not ready. Writes that name a range,
    // count or length but carry fewer bytes are accepted and applied only as far as their bytes
    // reach.
    const Case cases[] = {
        {"EQ without its entry",
         {kGroupDsp, dsp_item::kEq, kOpWrite, {0, 0, 1, 2, 3}},
         kStatusNotReady},
        {"filter without its slope",
         {kGroupDsp, dsp_item::kFilter, kOpWrite, {0, 0, 1, 2, 1, 0}},
         kStatusNotReady},
        {"range header alone", {kGroupDsp, dsp_item::kTrim, kOpWrite, {0, 0, 0, 5}}, kStatusReady},
        {"range with fewer entries than it names",
         {kGroupDsp, dsp_item::kMuteChannel, kOpWrite, {0, 0, 0, 5, 1, 1}},
         kStatusReady},
        {"link naming more pairs than it carries",
         {kGroupDsp, dsp_item::kLink, kOpWrite, {0, 1, 200, 0, 1}},
         kStatusReady},
        {"password longer than it carries",
         {kGroupSystem, system_item::kPassword, kOpWrite, {250, 'x'}},
         kStatusReady},
        {"scene name longer than it carries",
         {kGroupScene, scene_item::kName, kOpWrite, {1, 30, 'y'}},
         kStatusReady},
        {"calibration control without arguments",
         {kGroupDsp, dsp_item::kIrcControl, kOpWrite, {}},
         kStatusReady},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh state and reply list for each case, so the reply checked is always that case's
        // own.
        SimState state;
        SimReplies replies;
        dispatchSimFrame(state, c.frame, replies);
        ASSERT_EQ(replies.size(), 1u);
        EXPECT_EQ(replies[0].optype, kOpAck);
        // The status is the first payload byte of the acknowledgement.
        EXPECT_EQ(replies[0].payload.at(0), c.status);
    }

    SimState state;
    SimReplies replies;
    // Scene 0, source 0 and channels 0 to 5, but only two values. Channels 0 and 1 are muted and
    // channel 2 keeps its default of 0.
    dispatchSimFrame(state, {kGroupDsp, dsp_item::kMuteChannel, kOpWrite, {0, 0, 0, 5, 1, 1}},
                     replies);
    EXPECT_EQ(state.settings.scenes[0].outputs[1].mute, 1);
    EXPECT_EQ(state.settings.scenes[0].outputs[2].mute, 0);
    // A count of 200 pairs but only the two bytes 0 and 1 carried. They pack into the single pair
    // byte 0x01, and the other pair bytes stay 0.
    dispatchSimFrame(state, {kGroupDsp, dsp_item::kLink, kOpWrite, {0, 1, 200, 0, 1}}, replies);
    EXPECT_EQ(state.settings.scenes[0].link.pairs, (std::array<std::uint8_t, 3>{0x01, 0, 0}));
    // A length byte of 250 with one byte carried gives a stored length of 1.
    dispatchSimFrame(state, {kGroupSystem, system_item::kPassword, kOpWrite, {250, 'x'}}, replies);
    EXPECT_EQ(state.settings.password.length, 1);
    // Scene 1 with a length of 30 but one byte carried: name slot 0 holds 'y' followed by zeros.
    dispatchSimFrame(state, {kGroupScene, scene_item::kName, kOpWrite, {1, 30, 'y'}}, replies);
    EXPECT_EQ(state.settings.names[0], (SimSceneName{'y'}));
}

// Each encoder is checked against bytes worked out by hand. For the spectrum, 1000.25 gives 0x03,
// 0xE8 (1000) and 25 hundredths, and -3.25 gives 0xFD (-3) and 0xE7 (-25) as two's complement
// bytes.
TEST(SimReportEncodingTest, TheUnitReportsWhatItWasWrittenInItsOwnForm) {
    // Q 5.8 written as 5, 8 is reported as 5, 80; a tenths byte past 9 carries.
    EXPECT_EQ(reportedEqBand(std::array<std::uint8_t, 6>{3, 0xE8, 5, 8, 14, 5}),
              (SimEqBand{3, 0xE8, 5, 80, 14, 5}));
    // A tenths byte of 12 on a whole part of 1 means 1 + 1.2, so it is reported as 2 and 20
    // hundredths.
    EXPECT_EQ(reportedEqBand(std::array<std::uint8_t, 6>{0, 20, 1, 12, 18, 0}),
              (SimEqBand{0, 20, 2, 20, 18, 0}));
    EXPECT_EQ(unitInputNoise(-59.5f), (std::array<std::uint8_t, 2>{40, 5}));
    // The distance is split into its whole part and its hundredths: 1.34 gives 1 and 34.
    EXPECT_EQ(unitIrcDistance(1.34f), (std::array<std::uint8_t, 2>{1, 34}));
    // Gains below zero carry their sign in both bytes.
    EXPECT_EQ(unitSpectrum(1000.25f, -3.25f),
              (std::array<std::uint8_t, 5>{0x03, 0xE8, 25, 0xFD, 0xE7}));
    EXPECT_EQ(unitDelay(2.25f), (SimDelay{2, 0, 250}));
}

}  // namespace
}  // namespace oberin::sim
