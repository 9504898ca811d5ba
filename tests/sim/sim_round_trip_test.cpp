// Every readable item of the unit, written through the application's command set and read back
// through its decoders, in the live scene and in each stored scene.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "device/unit_commands.h"
#include "tests/sim/sim_session.h"

namespace oberin::sim {
namespace {

using Lines = std::vector<std::string>;
using Call = std::function<void(UnitCommands, std::uint8_t scene)>;

// The expected lines of a scene: "$s" stands for the scene number.
Lines forScene(const Lines& lines, int scene) {
    // Builds a new list, so the shared expected lines keep their "$s" markers for the next scene
    // parameter. Each line is taken by value, so replacing text in it leaves the input untouched.
    Lines out;
    for (std::string line : lines) {
        // The search starts again from the beginning after each replacement, so every "$s" in a
        // line is replaced. For scene 10, "scene=$s" becomes "scene=10". The loop ends because a
        // scene number never contains "$s".
        for (auto at = line.find("$s"); at != std::string::npos; at = line.find("$s")) {
            line.replace(at, 2, std::to_string(scene));
        }
        out.push_back(line);
    }
    return out;
}

// One item checked by writing it and reading it back. The write and the read each get the commands
// and the scene number, and expected holds the reports the read must bring, with "$s" in place of
// the scene.
struct RoundTrip {
    const char* item;
    Call write;
    Call read;
    // Only the read's reports are compared. Whatever the write brings is thrown away by the test
    // below.
    Lines expected;
};

// Built once as a function-local static and shared by every scene parameter. The calls differ only
// in their scene argument, so one list serves the live scene and every stored one.
const std::vector<RoundTrip>& sceneRoundTrips() {
    static const std::vector<RoundTrip> trips = {
        {"filters",
         [](UnitCommands d, std::uint8_t s) {
             // The fourth argument picks which half of the filter is set. This call fills the hp
             // fields (80, slope 2, type 1), the next fills the lp fields (5000, slope 3, type 2),
             // and one read of channel 3 reports both.
             d.Filter_Ctrl(s, 0, 3, 2, 80, 2, 1, Delivery::Synchronous);
             d.Filter_Ctrl(s, 0, 3, 1, 5000, 3, 2, Delivery::Synchronous);
         },
         [](UnitCommands d, std::uint8_t s) { d.Get_Filter(s, 0, 3, 3); },
         {"FilterReport scene=$s channel=3 hp_type=1 hp_freq=80 hp_slope=2 lp_type=2 "
          "lp_freq=5000 lp_slope=3"}},
        {"EQ bands, Q written in tenths and read in hundredths",
         [](UnitCommands d, std::uint8_t s) {
             // A Q of 5.8 reads back as 5.80 and 0.5 as 0.50. Channel 0 band 0 and channel 5 band
             // 30 reach both ends of the channel and band ranges.
             d.EQ_Ctrl(s, 0, 2, 5, 1000, 5.8f, -3.5f, Delivery::Synchronous);
             d.EQ_Ctrl(s, 0, 5, 30, 16000, 0.5f, 12.0f, Delivery::Synchronous);
             d.EQ_Ctrl(s, 0, 0, 0, 20, 9.0f, -18.0f, Delivery::Synchronous);
         },
         [](UnitCommands d, std::uint8_t s) {
             // Each read names a single band (first equal to last), so each call brings exactly
             // one report.
             d.Get_EQ(s, 0, 2, 5, 5);
             d.Get_EQ(s, 0, 5, 30, 30);
             d.Get_EQ(s, 0, 0, 0, 0);
         },
         {"EqBandReport scene=$s channel=2 band=5 freq=1000 q=5.80 gain=-3.50",
          "EqBandReport scene=$s channel=5 band=30 freq=16000 q=0.50 gain=12.00",
          "EqBandReport scene=$s channel=0 band=0 freq=20 q=9.00 gain=-18.00"}},
        {"delays",
         [](UnitCommands d, std::uint8_t s) {
             // Six values for channels 0 to 5. Reports show three decimals, so 1.0215 reads back
             // as 1.021.
             const float delays[] = {1.5f, 0, 0, 2.25f, 1.0215f, 14.5f};
             d.Delay_Ctrl(s, 0, 0, 5, delays, Delivery::Synchronous);
         },
         [](UnitCommands d, std::uint8_t s) { d.Get_Delay(s, 0, 0, 5); },
         {"DelayReport scene=$s channel=0 delay=1.500",
          "DelayReport scene=$s channel=1 delay=0.000",
          "DelayReport scene=$s channel=2 delay=0.000",
          "DelayReport scene=$s channel=3 delay=2.250",
          "DelayReport scene=$s channel=4 delay=1.021",
          "DelayReport scene=$s channel=5 delay=14.500"}},
        {"trims: the attenuation written, the level read",
         [](UnitCommands d, std::uint8_t s) {
             // Attenuations are written as positive numbers and read back as negative levels. 6.7
             // reads back as -6.00, so the fraction of an attenuation does not survive the round
             // trip.
             const float attenuation[] = {6.7f, 60.0f};
             d.Trim_Ctrl(s, 0, 1, 2, attenuation, Delivery::Synchronous);
         },
         [](UnitCommands d, std::uint8_t s) { d.Get_Trim(s, 0, 1, 2); },
         {"TrimReport scene=$s channel=1 trim=-6.00", "TrimReport scene=$s channel=2 trim=-60.00"}},
        {"channel mutes",
         [](UnitCommands d, std::uint8_t s) {
             // Channel 4 muted and channel 5 not, so both values are checked in the same read.
             const std::uint8_t mutes[] = {1, 0};
             d.Mute_Ch_Ctrl(s, 0, 4, 5, mutes, Delivery::Synchronous);
         },
         [](UnitCommands d, std::uint8_t s) { d.Get_Mute_Ch(s, 0, 4, 5); },
         {"ChannelValueReport scene=$s channel=4 value=1",
          "ChannelValueReport scene=$s channel=5 value=0"}},
        {"phases",
         [](UnitCommands d, std::uint8_t s) {
             const std::uint8_t phases[] = {1, 0, 1};
             d.Phase_Ctrl(s, 0, 0, 2, phases, Delivery::Synchronous);
         },
         [](UnitCommands d, std::uint8_t s) { d.Get_Phase(s, 0, 0, 2); },
         {"ChannelValueReport scene=$s channel=0 value=1",
          "ChannelValueReport scene=$s channel=1 value=0",
          "ChannelValueReport scene=$s channel=2 value=1"}},
        {"speaker types",
         [](UnitCommands d, std::uint8_t s) {
             // Six different values, including 0 and 24, so swapped channels or a fixed default
             // would show as a mismatch.
             const std::uint8_t types[] = {1, 7, 3, 9, 24, 0};
             d.CH_Type_Ctrl(s, 0, 0, 5, types, Delivery::Synchronous);
         },
         [](UnitCommands d, std::uint8_t s) { d.Get_CH_Type(s, 0, 0, 5); },
         {"ChannelValueReport scene=$s channel=0 value=1",
          "ChannelValueReport scene=$s channel=1 value=7",
          "ChannelValueReport scene=$s channel=2 value=3",
          "ChannelValueReport scene=$s channel=3 value=9",
          "ChannelValueReport scene=$s channel=4 value=24",
          "ChannelValueReport scene=$s channel=5 value=0"}},
        {"EQ bypass",
         [](UnitCommands d, std::uint8_t s) {
             const std::uint8_t bypass[] = {0, 1, 0};
             d.PEQ_Bypass_Ctrl(s, 0, 3, 5, bypass, Delivery::Synchronous);
         },
         [](UnitCommands d, std::uint8_t s) { d.Get_PEQ_Bypass(s, 0, 3, 5); },
         {"ChannelValueReport scene=$s channel=3 value=0",
          "ChannelValueReport scene=$s channel=4 value=1",
          "ChannelValueReport scene=$s channel=5 value=0"}},
        {"mix masks, each source its own",
         [](UnitCommands d, std::uint8_t s) {
             // Each source 0 to 6 gets masks that differ from those of every other source. Channel
             // 0 carries the source number, channel 1 a shared 0x0F and channel 2 a single bit;
             // for source 5 that is {5, 0xF, 0x2}. A mix-up between sources therefore shows as a
             // wrong mask.
             for (std::uint8_t src = 0; src < 7; ++src) {
                 const std::uint32_t masks[] = {src, 0x0Fu, 1u << (src % 4)};
                 d.Mix_Ch_Ctrl(s, src, 0, 2, masks, Delivery::Synchronous);
             }
         },
         [](UnitCommands d, std::uint8_t s) {
             for (std::uint8_t src = 0; src < 7; ++src) {
                 d.Get_Mix_Ch(s, src, 0, 2);
             }
         },
         [] {
             // Builds the expected lines the same way the write builds its masks. They are printed
             // in hex without leading zeros, so source 0 expects "mask=0x0" on channel 0.
             Lines lines;
             for (int src = 0; src < 7; ++src) {
                 const int masks[] = {src, 0x0F, 1 << (src % 4)};
                 for (int ch = 0; ch < 3; ++ch) {
                     // 80 bytes is more than the longest formatted line needs, so snprintf never
                     // cuts a line short.
                     char line[80];
                     std::snprintf(line, sizeof line,
                                   "MixReport scene=$s source=%d channel=%d mask=0x%x", src, ch,
                                   masks[ch]);
                     lines.emplace_back(line);
                 }
             }
             return lines;
         }()},
        {"links",
         [](UnitCommands d, std::uint8_t s) {
             // Three pairs, (0,1), (2,3) and (4,5). The report shows the channel numbers in order
             // as hex digits, padded with zeros to a fixed width.
             const std::uint8_t pairs[] = {0, 1, 2, 3, 4, 5};
             d.CH_Link_Ctrl(s, 1, 3, pairs, Delivery::Synchronous);
             const std::uint8_t trimPair[] = {2, 4};
             d.CH_Trim_Link_Ctrl(s, 1, 1, trimPair, Delivery::Synchronous);
             // A count of zero with no pairs still sets the state to 1 and clears every pair, as
             // the third expected line shows.
             d.CH_Delay_Link_Ctrl(s, 1, 0, {}, Delivery::Synchronous);
         },
         [](UnitCommands d, std::uint8_t s) {
             // The three link reads answer in call order, and the expected lines follow that
             // order.
             d.Get_CH_Link(s);
             d.Get_CH_Trim_Link(s);
             d.Get_CH_Delay_Link(s);
         },
         {"LinkReport scene=$s state=1 links=0123450000000000",
          "LinkReport scene=$s state=1 links=2400000000000000",
          "LinkReport scene=$s state=1 links=0000000000000000"}},
        {"lock",
         [](UnitCommands d, std::uint8_t s) { d.CH_Lock_Ctrl(s, 1, Delivery::Synchronous); },
         [](UnitCommands d, std::uint8_t s) { d.Get_CH_Lock(s); },
         {"LockReport scene=$s state=1"}},
        {"input trims and mutes",
         [](UnitCommands d, std::uint8_t s) {
             // The trims cover input channels 0 to 3, while the mutes reach only channels 1 and 2.
             // Reading the mutes of 0 to 3 gives 0,1,1,0, so untouched channels stay unmuted.
             const std::uint8_t trims[] = {10, 20, 30, 40};
             d.Input_Trim_Ctrl(s, 0, 0, 3, trims, Delivery::Synchronous);
             const std::uint8_t mutes[] = {1, 1};
             d.Mute_Input_Ch_Ctrl(s, 0, 1, 2, mutes, Delivery::Synchronous);
         },
         [](UnitCommands d, std::uint8_t s) {
             d.Get_Input_Trim(s, 0, 0, 3);
             d.Get_Mute_Input_Ch(s, 0, 0, 3);
         },
         {"InputArrayReport scene=$s source=0 first=0 last=3 values=10,20,30,40",
          "InputArrayReport scene=$s source=0 first=0 last=3 values=0,1,1,0"}},
        {"input phases",
         [](UnitCommands d, std::uint8_t s) {
             const std::uint8_t phases[] = {1, 0};
             d.Input_Phase_Ctrl(s, 0, 2, 3, phases, Delivery::Synchronous);
         },
         [](UnitCommands d, std::uint8_t s) { d.Get_Input_Phase(s, 0, 2, 3); },
         {"ChannelValueReport scene=$s channel=2 value=1",
          "ChannelValueReport scene=$s channel=3 value=0"}},
        {"input EQ bands",
         [](UnitCommands d, std::uint8_t s) {
             // One call writes bands 6 and 7 of input channel 1. Frequencies, Qs and gains are
             // parallel arrays with one entry per band.
             const std::uint32_t freqs[] = {100, 2500};
             const float qs[] = {1.2f, 7.5f};
             const float gains[] = {4.5f, -9.0f};
             d.Input_EQ_Ctrl(s, 0, 1, 6, 7, freqs, qs, gains, Delivery::Synchronous);
         },
         [](UnitCommands d, std::uint8_t s) { d.Get_Input_EQ(s, 0, 1, 6, 7); },
         {"EqBandReport scene=$s channel=1 band=6 freq=100 q=1.20 gain=4.50",
          "EqBandReport scene=$s channel=1 band=7 freq=2500 q=7.50 gain=-9.00"}},
        {"input mix levels, each source its own",
         [](UnitCommands d, std::uint8_t s) {
             // Source 2 input 1 covers channels 0 to 5, and source 5 input 3 only channels 4 to 5.
             // Source 4 input 3 is never written and reads back 100,100, which shows each source
             // keeps its own levels.
             const std::uint8_t bt[] = {90, 80, 70, 60, 50, 40};
             d.Input_Mix_Trim_Ctrl(s, 2, 1, 0, 5, bt, Delivery::Synchronous);
             const std::uint8_t hi[] = {11, 22};
             d.Input_Mix_Trim_Ctrl(s, 5, 3, 4, 5, hi, Delivery::Synchronous);
         },
         [](UnitCommands d, std::uint8_t s) {
             d.Get_Input_Mix_CH_Trim(s, 2, 1, 0, 5);
             d.Get_Input_Mix_CH_Trim(s, 5, 3, 4, 5);
             d.Get_Input_Mix_CH_Trim(s, 4, 3, 4, 5);
         },
         {"MixTrimReport scene=$s source=2 input=1 first=0 last=5 trims=90,80,70,60,50,40",
          "MixTrimReport scene=$s source=5 input=3 first=4 last=5 trims=11,22",
          "MixTrimReport scene=$s source=4 input=3 first=4 last=5 trims=100,100"}},
    };
    return trips;
}

// A fresh session for each parameter value, so every scene starts from a fresh unit. All the items
// of one scene share that session in list order.
class SimRoundTripTest : public ::testing::TestWithParam<int> {
protected:
    SimSession session;
};

TEST_P(SimRoundTripTest, WhatIsWrittenToASceneReadsBack) {
    // The parameter is the scene number: 0 is the live setting and 1 to 10 are the stored scenes.
    const auto scene = static_cast<std::uint8_t>(GetParam());
    for (const RoundTrip& trip : sceneRoundTrips()) {
        // Each item reads only what its own write set, so running the items in turn on one session
        // does not change their expected lines.
        SCOPED_TRACE(trip.item);
        session.lines([&](UnitCommands d) { trip.write(d, scene); });
        const Lines got = session.lines([&](UnitCommands d) {
            // A stored scene answers reads only after it has been loaded for reading with 255; the
            // live scene needs no load. The load adds no line of its own, because the expected
            // lines hold only the item's reports.
            if (scene != 0) {
                d.ReadScene(scene, 255);
            }
            trip.read(d, scene);
        });
        EXPECT_EQ(got, forScene(trip.expected, scene));
    }
}

// Range(0, 11) yields 0 to 10: the live scene plus ten stored scenes.
INSTANTIATE_TEST_SUITE_P(LiveAndStoredScenes, SimRoundTripTest, ::testing::Range(0, 11));

// Writes to one stored scene leave the live scene and the other stored scenes alone.
TEST(SimRoundTrip, ScenesAreKeptApart) {
    SimSession session;
    const float delay[] = {3.5f};
    // Writes 3.5 to channel 2 of stored scene 7 only.
    session.lines([&](UnitCommands d) { d.Delay_Ctrl(7, 0, 2, 2, delay, Delivery::Synchronous); });
    // Held by value, so the checks below see the state just after that one write.
    const SimState state = session.unit->state();
    for (int n = 0; n < kSimSceneSlots; ++n) {
        SCOPED_TRACE(n);
        // Slot n of scenes holds scene n, and slot 0 holds the live setting.
        const SimScene& scene = state.settings.scenes[static_cast<std::size_t>(n)];
        // A slot must equal a fresh scene exactly when it is not slot 7. A write that leaked into
        // another slot fails here, and so does one that missed slot 7.
        EXPECT_EQ(scene == freshScene(), n != 7);
    }
}

// The items of the whole unit: they have no scene argument and act on the live setting.
TEST(SimRoundTrip, UnitWideValuesReadBack) {
    SimSession session;
    // Same shape as RoundTrip but without a scene argument. The expected values follow the unit's
    // own forms: source 0x53 is reported as decimal 83, and the main volume is written as 6 minus
    // the level, so 18 written reads back as -12.
    const struct {
        const char* item;
        std::function<void(DspDevice&)> write;
        std::function<void(DspDevice&)> read;
        Lines expected;
    } trips[] = {
        {"source",
         [](UnitCommands d) { d.Source_Switch_Ctrl(0x53, Delivery::Synchronous); },
         [](UnitCommands d) { d.Get_Source(); },
         {"DspValue item=1 value=83"}},
        {"main volume: 6 minus the volume written, the volume read",
         [](UnitCommands d) { d.Main_Volume_Ctrl(6 - (-12), Delivery::Synchronous); },
         [](UnitCommands d) { d.Get_Main_Volume(); },
         {"DspValue item=2 value=-12"}},
        {"subwoofer volume",
         [](UnitCommands d) { d.Subwoofer_Volume_Ctrl(-7, Delivery::Synchronous); },
         [](UnitCommands d) { d.Get_Subwoofer_Volume(); },
         {"DspValue item=3 value=-7"}},
        {"main mute",
         [](UnitCommands d) { d.Mute_Ctrl(1, Delivery::Synchronous); },
         [](UnitCommands d) { d.Get_Mute(); },
         {"DspValue item=4 value=1"}},
        {"input threshold",
         [](UnitCommands d) { d.Input_Ch_Threshold_Ctrl(-55, Delivery::Synchronous); },
         [](UnitCommands d) { d.Get_Input_Threshold(0, 0, Delivery::Synchronous); },
         {"DspValue item=38 value=-55"}},
        {"power-off delay",
         [](UnitCommands d) { d.Set_Power_Off_Time(5000, Delivery::Synchronous); },
         [](UnitCommands d) { d.Get_Delay_Power_Off_Time(); },
         {"SystemValue item=145 value=5000"}},
        {"password, with the unit's remark",
         [](UnitCommands d) {
             // Four password bytes. The report prints the password as hex, two digits per byte,
             // followed by the unit's remark.
             const std::uint8_t pwd[] = {'1', '2', '3', '4'};
             d.SetPWD(pwd, 4);
         },
         [](UnitCommands d) { d.Get_PWD(); },
         {"PasswordReport password=31323334 remark=4b58343730"}},
        {"KTV effects",
         [](UnitCommands d) {
             // Ten KTV settings with distinct values, read back in the same order. The reported
             // items run from 1 to 10 in that order, so each value pins down one item.
             d.KTV_Mic_Vol_Ctrl(40, Delivery::Synchronous);
             d.KTV_Music_Vol_Ctrl(41, Delivery::Synchronous);
             d.KTV_Howling_Ctrl(2, Delivery::Synchronous);
             d.KTV_Echo_Level_Ctrl(43, Delivery::Synchronous);
             d.KTV_Echo_Delay_Ctrl(300, Delivery::Synchronous);
             d.KTV_Reverb_Level_Ctrl(44, Delivery::Synchronous);
             d.KTV_Reverb_Time_Ctrl(45, Delivery::Synchronous);
             d.KTV_Voice_Changer_Ctrl(3, Delivery::Synchronous);
             d.KTV_Bass_Gain_Ctrl(-5, Delivery::Synchronous);
             d.KTV_Treble_Gain_Ctrl(7, Delivery::Synchronous);
         },
         [](UnitCommands d) {
             d.Get_KTV_Mic_Vol();
             d.Get_KTV_Music_Vol();
             d.Get_KTV_Howling();
             d.Get_KTV_Echo_Level();
             d.Get_KTV_Echo_Delay();
             d.Get_KTV_Reverb_Level();
             d.Get_KTV_Reverb_Time();
             d.Get_KTV_Voice_Changer();
             d.Get_KTV_Bass_Gain();
             d.Get_KTV_Treble_Gain();
         },
         {"KtvValue item=1 value=40", "KtvValue item=2 value=41", "KtvValue item=3 value=2",
          "KtvValue item=4 value=43", "KtvValue item=5 value=300", "KtvValue item=6 value=44",
          "KtvValue item=7 value=45", "KtvValue item=8 value=3", "KtvValue item=9 value=-5",
          "KtvValue item=10 value=7"}},
    };
    // One session for every item, with each item reading only what it wrote.
    for (const auto& trip : trips) {
        SCOPED_TRACE(trip.item);
        // The write's own reports are thrown away; only the read's lines are compared.
        session.lines(trip.write);
        EXPECT_EQ(session.lines(trip.read), trip.expected);
    }
}

}  // namespace
}  // namespace oberin::sim
