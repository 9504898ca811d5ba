// The unit's records reaching the window: each case feeds records to the manager over fake
// controls and the simulated unit, then checks the controls (and what went to the unit).
#include "manager/unit_sync.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "device/protocol.h"
#include "tests/manager/manager_fixture.h"

namespace oberin {
namespace {

using test::ManagerFixture;

// The controls the records reach beyond the band panel of the fixture.
void addSyncControls(FakeControls& c) {
    // The main volume runs from -60 to 6; the case that feeds -60 expects the box to read Off, so
    // the bottom of this range is the Off point.
    auto& main = c.add("slider_main_volume");
    main.minimum = -60;
    main.maximum = 6;
    c.add("edit_main_volume");
    c.add("main_mute");
    c.add("comb_ch_unit").selected = 0;
    c.add("btn_input_source");
    c.add("btn_link_output");
    c.add("btn_lock_output");
    // Each output channel gets its own strip, with controls named by the channel number appended
    // to a fixed prefix.
    for (int ch = 0; ch < kOutputChannels; ++ch) {
        const std::string n = std::to_string(ch);
        auto& level = c.add("slider_ch_volume_" + n, n);
        // The level slider counts tenths of a dB, so a TrimReport of -12.5 lands at -125 and a
        // profile gain of -6.0 lands at -60.
        level.minimum = -600;
        level.maximum = 0;
        auto& delay = c.add("slider_ch_delay_" + n, n);
        // The delay slider counts thousandths of a millisecond, so a DelayReport of 2.5 lands at
        // 2500, and the top of 15000 is 15 ms.
        delay.maximum = 15000;
        for (const char* name : {"edit_ch_volume_", "edit_ch_delay_", "ch_mute_", "ch_phase_",
                                 "ch_show_", "ch_output_btn_", "option_ch_in1_", "option_ch_in2_",
                                 "option_ch_in3_", "option_ch_in4_"}) {
            c.add(name + n, n);
        }
    }
    // The 24 speaker indicators start hidden, so a case can see which ones a speaker-type record
    // or a refresh turns on.
    for (int type = 1; type <= 24; ++type) {
        c.add("speaker_" + std::to_string(type)).visible = false;
    }
    // These text keys are resolved into the labels the cases assert: phase, output-button and
    // bypass-button captions.
    c.addText("off", "Off");
    c.addText("reverse phase", "Reversed");
    c.addText("positive_phase", "Normal");
    c.addText("front_left_tweeter", "FL tweeter");
    c.addText("left_subwoofer_freq", "Sub L");
    c.addText("bypass_eq", "Bypass");
    c.addText("restore_eq", "Restore");
}

// Every control of the window as one comparable value.
using ControlState = std::tuple<std::string, bool, bool, bool, int, int>;
// Each name must exist among the controls because find's result is dereferenced unchecked, so a
// name missing from the fixture would crash rather than fail.
std::vector<ControlState> snapshot(const FakeControls& c, const std::vector<std::string>& names) {
    std::vector<ControlState> out;
    for (const std::string& n : names) {
        const FakeControls::Control* k = c.find(n);
        // The tuple holds text, enabled, visible, checked, value and selected in that order, so
        // two snapshots are equal only if all six fields match for every listed control.
        out.emplace_back(k->text, k->enabled, k->visible, k->checked, k->value, k->selected);
    }
    return out;
}

// These are the controls the stored-scene case requires to stay untouched: the main strip, the
// filter boxes, the bypass button, each channel's strip and routing boxes, each band's boxes and
// the indicators; comb_ch_unit, ch_show_, hp_slop and ch_enable_ are not compared.
std::vector<std::string> allNames() {
    std::vector<std::string> names = {
        "slider_main_volume", "edit_main_volume", "main_mute", "btn_input_source",
        "btn_link_output",    "btn_lock_output",  "hp_freq",   "lp_freq",
        "btn_bypass"};
    for (int ch = 0; ch < kOutputChannels; ++ch) {
        const std::string n = std::to_string(ch);
        for (const char* name :
             {"slider_ch_volume_", "slider_ch_delay_", "edit_ch_volume_", "edit_ch_delay_",
              "ch_mute_", "ch_phase_", "ch_output_btn_", "option_ch_in1_", "option_ch_in2_",
              "option_ch_in3_", "option_ch_in4_"}) {
            names.push_back(name + n);
        }
    }
    for (int b = 0; b < kEqBands; ++b) {
        for (const char* name : {"eq_freq_", "eq_q_", "eq_gain_", "eq_slider_", "pt_enable_"}) {
            names.push_back(name + std::to_string(b));
        }
    }
    for (int type = 1; type <= 24; ++type) {
        names.push_back("speaker_" + std::to_string(type));
    }
    return names;
}

class UnitSyncTest : public ::testing::Test {
public:
    // The controls are added before refreshFromProfile so the refresh has somewhere to write.
    // sent() returns what went to the unit since its last call, as the later tests rely on, so
    // calling it here drops the startup traffic and each test sees only its own.
    UnitSyncTest() {
        addSyncControls(f.controls);
        f.manager->refreshFromProfile();
        f.sent();
    }
    // Records are delivered one at a time in vector order, so a later record in the same case can
    // overwrite an earlier one.
    void feed(const std::vector<UnitRecord>& records) {
        for (const UnitRecord& m : records) {
            f.manager->onUnitRecord(m);
        }
    }
    // The name must be a control the fixture has; find's result is dereferenced without a check.
    FakeControls::Control& control(const std::string& name) { return *f.controls.find(name); }
    // The manager's live scene, which records for scene 0 update and which refreshFromProfile
    // reads.
    SceneProfile& live() { return f.manager->data().live; }

    ManagerFixture f;
};

// before is optional; when present it edits the live profile before any record is fed. expect
// receives both the fixture, for model checks, and the controls.
struct LiveCase {
    const char* name;
    std::function<void(SceneProfile&)> before;
    std::vector<UnitRecord> records;
    std::function<void(UnitSyncTest&, FakeControls&)> expect;
};

// gtest calls this to print the parameter, so a failing case is reported by its name instead of as
// raw bytes.
void PrintTo(const LiveCase& c, std::ostream* os) {
    *os << c.name;
}

class LiveRecords : public UnitSyncTest, public ::testing::WithParamInterface<LiveCase> {};

TEST_P(LiveRecords, ShowTheirValueInTheControlsTheyTouch) {
    const LiveCase& c = GetParam();
    // The edit is followed by a refresh, so the controls already show the edited profile when the
    // records arrive, and the case measures only what the records change.
    if (c.before) {
        c.before(live());
        f.manager->refreshFromProfile();
    }
    feed(c.records);
    c.expect(*this, f.controls);
}

using C = FakeControls;
const auto selected = [](C& c, const char* n) { return c.find(n)->selected; };

INSTANTIATE_TEST_SUITE_P(
    Items, LiveRecords,
    ::testing::Values(
        LiveCase{"source code 0x50 selects source 4",
                 nullptr,
                 {SourceReport{0x50}},
                 [](UnitSyncTest&, C& c) { EXPECT_EQ(selected(c, "btn_input_source"), 4); }},
        LiveCase{"source code 0x58 selects source 4",
                 [](SceneProfile& s) { s.currentSource = 2; },
                 {SourceReport{0x58}},
                 [](UnitSyncTest&, C& c) {
                     EXPECT_EQ(selected(c, "btn_input_source"), 4);
                     EXPECT_TRUE(c.find("option_ch_in3_0")->visible);
                 }},
        LiveCase{"Bluetooth has two inputs: boxes 3 and 4 go",
                 nullptr,
                 {SourceReport{0x53}},
                 [](UnitSyncTest&, C& c) {
                     // For source 2 the third and fourth routing boxes are both hidden and
                     // disabled; one box from channel 5 and one from channel 0 are sampled, while
                     // box 2 remains visible.
                     EXPECT_EQ(selected(c, "btn_input_source"), 2);
                     for (const char* box : {"option_ch_in3_5", "option_ch_in4_0"}) {
                         EXPECT_FALSE(c.find(box)->visible) << box;
                         EXPECT_FALSE(c.find(box)->enabled) << box;
                     }
                     EXPECT_TRUE(c.find("option_ch_in2_0")->visible);
                 }},
        LiveCase{"main volume and mute",
                 nullptr,
                 {MainVolumeReport{-20}, MainMuteReport{1}},
                 [](UnitSyncTest&, C& c) {
                     // The same value drives the slider as a number and the edit box as text with
                     // a dB suffix.
                     EXPECT_EQ(c.find("slider_main_volume")->value, -20);
                     EXPECT_EQ(c.find("edit_main_volume")->text, "-20dB");
                     EXPECT_TRUE(c.find("main_mute")->checked);
                 }},
        LiveCase{"main volume at the bottom reads Off",
                 nullptr,
                 {MainVolumeReport{-60}},
                 [](UnitSyncTest&, C& c) { EXPECT_EQ(c.find("edit_main_volume")->text, "Off"); }},
        LiveCase{
            "filter of the current channel shows, of another does not",
            nullptr,
            {FilterReport{0, 0, 1, 80, 3, 2, 5000, 2}, FilterReport{0, 3, 1, 120, 3, 2, 9000, 2}},
            [](UnitSyncTest& u, C& c) {
                // Only the record for channel 0 reaches the filter boxes. The record for channel 3
                // is kept in the model alone, as its hpFreq of 120 shows.
                EXPECT_EQ(c.find("hp_freq")->text, "80Hz");
                EXPECT_EQ(c.find("lp_freq")->text, "5000Hz");
                EXPECT_EQ(c.find("hp_slop")->selected, 3);
                EXPECT_EQ(u.live().channels[3].crossover.hpFreq(), 120);
            }},
        LiveCase{"band of the current channel with its EQ active",
                 [](SceneProfile& s) { s.channels[0].bypass = 0; },
                 {EqBandReport{0, 0, 4, 250, 2.5f, -3.5f}},
                 [](UnitSyncTest&, C& c) {
                     // The band boxes format differently: frequency as a whole number, Q to two
                     // decimals and gain to one. The slider counts tenths, so -3.5 dB sits at -35.
                     EXPECT_EQ(c.find("eq_freq_4")->text, "250");
                     EXPECT_EQ(c.find("eq_q_4")->text, "2.50");
                     EXPECT_EQ(c.find("eq_gain_4")->text, "-3.5");
                     EXPECT_EQ(c.find("eq_slider_4")->value, -35);
                     EXPECT_TRUE(c.find("pt_enable_4")->checked);
                 }},
        LiveCase{"band of a bypassed channel shows its kept gain, dimmed",
                 [](SceneProfile& s) { s.channels[0].bypass = 1; },
                 {EqBandReport{0, 0, 4, 250, 2.5f, -3.5f}},
                 [](UnitSyncTest& u, C& c) {
                     // With the channel bypassed, the boxes still show the reported values and the
                     // model still keeps -3.5, but the gain box and gain slider are disabled.
                     EXPECT_EQ(c.find("eq_freq_4")->text, "250");
                     EXPECT_EQ(c.find("eq_q_4")->text, "2.50");
                     EXPECT_EQ(c.find("eq_gain_4")->text, "-3.5");
                     EXPECT_EQ(c.find("eq_slider_4")->value, -35);
                     EXPECT_FALSE(c.find("eq_gain_4")->enabled);
                     EXPECT_FALSE(c.find("eq_slider_4")->enabled);
                     EXPECT_FLOAT_EQ(u.live().bands[0][4].gain, -3.5f);
                 }},
        LiveCase{
            "band 31 and bands of other channels leave the boxes alone",
            [](SceneProfile& s) { s.channels[0].bypass = 0; },
            {EqBandReport{0, 0, 31, 250, 2.5f, -3.5f}, EqBandReport{0, 2, 4, 250, 2.5f, -3.5f}},
            [](UnitSyncTest& u, C& c) {
                // Band 4's gain box still shows the fresh 0.0 and its frequency is not 250, yet
                // channel 2's band 4 took the reported gain in the model.
                EXPECT_EQ(c.find("eq_gain_4")->text, "0.0");
                EXPECT_NE(c.find("eq_freq_4")->text, "250");
                EXPECT_FLOAT_EQ(u.live().bands[2][4].gain, -3.5f);
            }},
        LiveCase{"channel strip: delay, trim, mute and phase of any channel",
                 nullptr,
                 {DelayReport{0, 4, 2.5f}, TrimReport{0, 4, -12.5f}, MuteReport{0, 4, 1},
                  PhaseReport{0, 4, 1}},
                 [](UnitSyncTest&, C& c) {
                     // The delay box prints three decimals, matching the slider's steps of
                     // thousandths of a millisecond. Channel 3's mute stays off, showing the
                     // records touched channel 4 alone.
                     EXPECT_EQ(c.find("slider_ch_delay_4")->value, 2500);
                     EXPECT_EQ(c.find("edit_ch_delay_4")->text, "2.500");
                     EXPECT_EQ(c.find("slider_ch_volume_4")->value, -125);
                     EXPECT_TRUE(c.find("ch_mute_4")->checked);
                     EXPECT_TRUE(c.find("ch_phase_4")->checked);
                     // The phase box takes its caption from the text table, so a phase of 1 reads
                     // Reversed.
                     EXPECT_EQ(c.find("ch_phase_4")->text, "Reversed");
                     EXPECT_EQ(c.find("ch_mute_3")->checked, false);
                 }},
        LiveCase{"routing of the current source shows, of another does not",
                 [](SceneProfile& s) { s.currentSource = 5; },
                 {MixReport{0, 5, 1, 0b1010}, MixReport{0, 2, 2, 0b1111}},
                 [](UnitSyncTest& u, C& c) {
                     // Bit i of the mask checks routing box i+1: 0b1010 has bits 1 and 3 set, so
                     // boxes in2 and in4 of channel 1 are checked and in1 and in3 are not.
                     EXPECT_FALSE(c.find("option_ch_in1_1")->checked);
                     EXPECT_TRUE(c.find("option_ch_in2_1")->checked);
                     EXPECT_FALSE(c.find("option_ch_in3_1")->checked);
                     EXPECT_TRUE(c.find("option_ch_in4_1")->checked);
                     // The record for source 2 is not current, so channel 2's box still mirrors
                     // source 5's mask while inputs[2][2] takes 0b1111.
                     EXPECT_EQ(c.find("option_ch_in1_2")->checked,
                               (u.live().inputs[5][2] & 1) != 0);
                     EXPECT_EQ(u.live().inputs[2][2], 0b1111);
                 }},
        LiveCase{"speaker types label the output buttons and show their indicators",
                 nullptr,
                 {SpeakerTypeReport{0, 0, 1}, SpeakerTypeReport{0, 5, 22}},
                 [](UnitSyncTest&, C& c) {
                     // Type 1 takes the caption FL tweeter and type 22 takes Sub L, both from the
                     // text table, and each type's indicator becomes visible.
                     EXPECT_EQ(c.find("ch_output_btn_0")->text, "FL tweeter");
                     EXPECT_EQ(c.find("ch_output_btn_5")->text, "Sub L");
                     EXPECT_TRUE(c.find("speaker_1")->visible);
                     EXPECT_TRUE(c.find("speaker_22")->visible);
                     // Channel 0 was a full-range front left before: its indicator went.
                     EXPECT_FALSE(c.find("speaker_6")->visible);
                 }},
        LiveCase{"EQ bypass flag of the current channel names the button",
                 nullptr,
                 {EqBypassReport{0, 0, 0}},
                 [](UnitSyncTest&, C& c) { EXPECT_EQ(c.find("btn_bypass")->text, "Bypass"); }},
        LiveCase{"EQ bypass flag restores",
                 [](SceneProfile& s) { s.channels[0].bypass = 0; },
                 {EqBandReport{0, 0, 4, 250, 2.5f, -3.5f}, EqBypassReport{0, 0, 1},
                  EqBypassReport{0, 1, 0}},
                 [](UnitSyncTest&, C& c) { EXPECT_EQ(c.find("btn_bypass")->text, "Restore"); }}));

TEST_F(UnitSyncTest, LinkPairBytesPairChannelsAndLockTheOutputs) {
    // Each pair byte's two hex digits name two channels: 0x01 pairs channels 0 and 1, 0x23 pairs 2
    // and 3, and 0x45 pairs 4 and 5, giving partners {1,0,3,2,5,4}.
    LinkReport link{0, 1, {0x01, 0x23, 0x45}};
    feed({link});
    EXPECT_EQ(live().linkOutputs, (ChannelInts{1, 0, 3, 2, 5, 4}));
    // A linked report also checks the lock and disables every output button, although no lock
    // record was fed.
    EXPECT_TRUE(control("btn_link_output").checked);
    EXPECT_TRUE(control("btn_lock_output").checked);
    for (int ch = 0; ch < kOutputChannels; ++ch) {
        EXPECT_FALSE(control("ch_output_btn_" + std::to_string(ch)).enabled) << ch;
    }
    // Re-selected: the current channel's partner is marked too.
    EXPECT_TRUE(control("ch_enable_0").checked);
    EXPECT_TRUE(control("ch_enable_1").checked);

    // A pair byte naming one channel twice pairs nothing.
    feed({LinkReport{0, 1, {0x22, 0x45, 0x00}}});
    // The earlier pairs 0-1 and 2-3 are gone, so a link report replaces the pairing instead of
    // merging with it.
    EXPECT_EQ(live().linkOutputs, (ChannelInts{-1, -1, -1, -1, 5, 4}));

    // A link state of 0 clears every partner even though the same pair bytes are given.
    feed({LinkReport{0, 0, {0x01, 0x23, 0x45}}});
    EXPECT_EQ(live().linkOutputs, (ChannelInts{-1, -1, -1, -1, -1, -1}));
    EXPECT_FALSE(control("btn_link_output").checked);
    EXPECT_FALSE(control("ch_enable_1").checked);
    // None of these records sent anything to the unit; they only change the model and the window.
    EXPECT_TRUE(f.sent().empty());
}

TEST_F(UnitSyncTest, UnlockingByRecordWhileLinkedUnlinksAndTellsTheUnit) {
    feed({LinkReport{0, 1, {0x01, 0x23, 0x45}}});
    // Drains anything the link record sent, so the check at the end counts only what the unlock
    // produced.
    f.sent();
    // Unlocking while linked drops the link too: both modes become 0 and every partner is cleared.
    feed({LockReport{0, 0}});
    EXPECT_EQ(live().linkMode, 0);
    EXPECT_EQ(live().lockMode, 0);
    EXPECT_EQ(live().linkOutputs, (ChannelInts{-1, -1, -1, -1, -1, -1}));
    EXPECT_FALSE(control("btn_link_output").checked);
    EXPECT_FALSE(control("btn_lock_output").checked);
    EXPECT_TRUE(control("ch_output_btn_3").enabled);
    // Link off, no pairs.
    EXPECT_EQ(f.sent(), std::vector<std::string>{"CH_Link_Ctrl 0 0 0"});
    // The unit now holds the link off.
    EXPECT_EQ(f.unit->state().settings.scenes[0].link.state, 0);

    // Locking without a link only locks; unlocking then sends nothing.
    feed({LockReport{0, 1}});
    // Locking without a link disables the output buttons but sends nothing, since no link has to
    // be turned off.
    EXPECT_TRUE(control("btn_lock_output").checked);
    EXPECT_FALSE(control("ch_output_btn_3").enabled);
    feed({LockReport{0, 0}});
    EXPECT_TRUE(control("ch_output_btn_3").enabled);
    EXPECT_TRUE(f.sent().empty());
}

// A readback pauses sending. A unit that reports itself linked but unlocked gets its link-off
// once sending resumes, so that model and unit agree; a unit that goes away first is owed
// nothing.
TEST_F(UnitSyncTest, ALinkDroppedDuringAReadbackReachesTheUnitWhenSendingResumes) {
    const auto linkedButUnlocked = [this] {
        // The simulated unit is first made linked with the same pairs, so its link.state reading 0
        // at the end proves the link-off actually reached it.
        f.unit->updateState([](sim::SimState& s) {
            s.settings.scenes[0].link = {1, {0x01, 0x23, 0x45}};
        });
        // The records arrive while the manager treats the unit as gone, so the owed link-off is
        // held back, as the empty sent() confirms.
        f.manager->unitDisconnected();
        feed({LinkReport{0, 1, {0x01, 0x23, 0x45}}, LockReport{0, 0}});
        EXPECT_TRUE(f.sent().empty());
    };
    linkedButUnlocked();
    f.manager->unitConnected();
    // The held link-off goes out once on reconnecting and is not queued again: the next reconnect
    // sends nothing.
    EXPECT_EQ(f.sent(), std::vector<std::string>{"CH_Link_Ctrl 0 0 0"});
    EXPECT_EQ(f.unit->state().settings.scenes[0].link.state, 0);
    EXPECT_EQ(live().linkMode, 0);
    // Sent once only.
    f.manager->unitDisconnected();
    f.manager->unitConnected();
    EXPECT_TRUE(f.sent().empty());

    linkedButUnlocked();
    f.manager->unitDisconnected();  // unplugged before the readback ended
    f.manager->unitConnected();
    EXPECT_TRUE(f.sent().empty());
}

TEST_F(UnitSyncTest, StoredSceneRecordsChangeTheModelButNoControl) {
    const std::vector<std::string> names = allNames();
    // The window and the live scene are captured before the records, so the comparisons afterwards
    // show that scene 3 records touch neither.
    const auto before = snapshot(f.controls, names);
    const SceneProfile liveBefore = live();
    feed({LinkReport{3, 1, {0x01, 0x23, 0x45}}, LockReport{3, 0},
          FilterReport{3, 0, 1, 80, 3, 2, 5000, 2}, EqBandReport{3, 0, 4, 250, 2.5f, -3.5f},
          DelayReport{3, 0, 2.5f}, TrimReport{3, 0, -12.5f}, MuteReport{3, 0, 1},
          PhaseReport{3, 0, 1}, MixReport{3, live().currentSource, 0, 0b1111},
          SpeakerTypeReport{3, 0, 1}, EqBypassReport{3, 0, 0}});
    EXPECT_EQ(snapshot(f.controls, names), before);
    EXPECT_EQ(live(), liveBefore);
    // Scene 3 lands at index 2, so scene n is kept at storedScenes[n-1], and scene 0 is the live
    // scene.
    const SceneProfile& s3 = f.manager->data().storedScenes[2];
    EXPECT_EQ(s3.linkMode, 1);
    // Its pair bytes are not taken.
    EXPECT_EQ(s3.linkOutputs, SceneProfile{}.linkOutputs);
    // Speaker type 1 for channel 0 and mute 1 reached the stored scene's outputs and channel
    // settings.
    EXPECT_EQ(s3.outputs[0], 1);
    EXPECT_EQ(s3.channels[0].mute, 1);
    // Each other stored scene still equals a fresh profile, so records for one scene write only
    // into that scene.
    for (int n = 0; n < kStoredScenes; ++n) {
        if (n != 2) {
            EXPECT_EQ(f.manager->data().storedScenes[static_cast<std::size_t>(n)], SceneProfile{})
                << n;
        }
    }
    EXPECT_TRUE(f.sent().empty());
}

TEST_F(UnitSyncTest, AnotherModelIsToldWithItsCode) {
    // The only field that varies is the model code; the other identity fields are the same in both
    // records.
    const auto identity = [](int model) { return UnitRecord{IdentityReport{0, model, 15, 1}}; };
    // A model of 34 raises no prompt, while 35 raises one whose message carries the code.
    // modelCode is updated in both cases.
    feed({identity(34)});
    EXPECT_TRUE(f.prompt.told.empty());
    EXPECT_EQ(live().modelCode, 34);
    feed({identity(35)});
    ASSERT_EQ(f.prompt.told.size(), 1u);
    EXPECT_EQ(f.prompt.told[0].first, "${tips}");
    EXPECT_EQ(f.prompt.told[0].second, "${device_not_match} 35");
    EXPECT_EQ(live().modelCode, 35);
}

TEST_F(UnitSyncTest, RefreshFromProfileShowsEveryControlAndRebuildsPartnersFromTypes) {
    SceneProfile& s = live();
    s.mainVolume = -7;
    s.outputs = {1, 7, 0, 22, 23, 24};
    s.linkMode = 1;
    s.lockMode = 0;
    s.currentSource = 2;
    s.inputs[2][3] = 0b01;
    s.channels[3].gain = -6.0f;
    s.channels[3].phase = 1;
    s.channels[0].crossover.setHpFreq(150);
    f.manager->refreshFromProfile();
    EXPECT_EQ(control("edit_main_volume").text, "-7dB");
    EXPECT_EQ(control("ch_output_btn_0").text, "FL tweeter");
    EXPECT_TRUE(control("speaker_7").visible);
    EXPECT_FALSE(control("speaker_6").visible);
    // Tweeters 1 and 7 mirror each other, subwoofers 22 and 23; 24 has no mirror.
    EXPECT_EQ(s.linkOutputs, (ChannelInts{1, 0, -1, 4, 3, -1}));
    // lockMode was set to 0, but the refresh turns on the lock because the link is on, and the
    // output buttons are disabled as a result.
    EXPECT_EQ(s.lockMode, 1);
    EXPECT_TRUE(control("btn_lock_output").checked);
    EXPECT_FALSE(control("ch_output_btn_2").enabled);
    // Mask 0b01 for source 2 checks only box in1 of channel 3, and source 2 hides the third box,
    // as in the Bluetooth case.
    EXPECT_TRUE(control("option_ch_in1_3").checked);
    EXPECT_FALSE(control("option_ch_in3_3").visible);
    // A gain of -6.0 dB shows as -60 on a slider that counts tenths.
    EXPECT_EQ(control("slider_ch_volume_3").value, -60);
    EXPECT_EQ(control("ch_phase_3").text, "Reversed");
    EXPECT_EQ(control("hp_freq").text, "150Hz");
    // Channel 1, the partner of channel 0, is marked.
    EXPECT_TRUE(control("ch_enable_1").checked);

    // With the link and the lock both off, a refresh clears every partner and enables the output
    // buttons again.
    s.linkMode = 0;
    s.lockMode = 0;
    f.manager->refreshFromProfile();
    EXPECT_EQ(s.linkOutputs, (ChannelInts{-1, -1, -1, -1, -1, -1}));
    EXPECT_TRUE(control("ch_output_btn_2").enabled);
    EXPECT_FALSE(control("btn_lock_output").checked);
}

}  // namespace
}  // namespace oberin
