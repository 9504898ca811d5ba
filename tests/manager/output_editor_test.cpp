// Speaker assignment, the output menu, link, lock, bypass and the resets, through the manager
// over fake controls and the simulated unit: what each changes in the model and the controls,
// and what reaches the unit.
#include "manager/output_editor.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "model/speaker_types.h"
#include "tests/manager/manager_fixture.h"

namespace oberin {
namespace {

using test::ManagerFixture;
using Frames = std::vector<std::string>;

class OutputEditorTest : public ::testing::Test {
protected:
    SceneProfile& live() { return f.manager->data().live; }
    ChannelSettings& channel(int c) { return live().channels[static_cast<std::size_t>(c)]; }
    OutputEditor& outputs() { return f.manager->outputs(); }
    sim::SimScene unitScene() { return f.unit->state().settings.scenes[0]; }

    void click(const std::string& name, int index = -1) {
        ASSERT_TRUE(f.notify(notify::kClick, name, index)) << name;
    }
    // Speaker types and links as a readback leaves them, shown.
    void setOutputs(const ChannelInts& types) {
        live().outputs = types;
        f.manager->refreshAll();
    }
    void link(int a, int b) {
        live().linkMode = 1;
        live().lockMode = 1;
        live().linkOutputs[static_cast<std::size_t>(a)] = b;
        live().linkOutputs[static_cast<std::size_t>(b)] = a;
        f.manager->refreshAll();
    }
    void setBand(int c, int band, float gain) {
        live().bandsOf(c)[static_cast<std::size_t>(band)].gain = gain;
        channel(c).bypass = 0;
    }
    // The types whose indicator has the property `of`.
    std::vector<int> indicators(bool (FakeControls::*of)(std::string_view) const) {
        std::vector<int> out;
        for (int type = 1; type <= 24; ++type) {
            if ((f.controls.*of)("speaker_" + std::to_string(type))) {
                out.push_back(type);
            }
        }
        return out;
    }
    std::vector<int> visibleIndicators() { return indicators(&FakeControls::visible); }
    std::vector<int> checkedIndicators() { return indicators(&FakeControls::checked); }
    bool outputButtonsEnabled(bool on) {
        for (int c = 0; c < kOutputChannels; ++c) {
            if (f.controls.enabled("ch_output_btn_" + std::to_string(c)) != on) {
                return false;
            }
        }
        return true;
    }

    ManagerFixture f;
};

// ---- start-up and the current channel

TEST_F(OutputEditorTest, StartsWithTheDefaultAssignmentsShownOnChannelZeroAndTheHighLevelInput) {
    for (int c = 0; c < kOutputChannels; ++c) {
        const std::string n = std::to_string(c);
        EXPECT_EQ(
            f.controls.text("ch_output_btn_" + n),
            std::string(speakerTypeInfo(kDefaultOutputs[static_cast<std::size_t>(c)]).labelText));
        const FakeControls::Control& level = *f.controls.find("slider_ch_volume_" + n);
        EXPECT_EQ(level.minimum, -600);
        EXPECT_EQ(level.maximum, 0);
        EXPECT_EQ(level.step, 10);
        EXPECT_EQ(f.controls.checked("ch_enable_" + n), c == 0);
    }
    EXPECT_EQ(visibleIndicators(), (std::vector<int>{6, 12, 15, 18, 22, 23}));
    EXPECT_EQ(checkedIndicators(), std::vector<int>{6});
    EXPECT_EQ(f.controls.selectedIndex("btn_input_source"), 5);
    EXPECT_EQ(live().currentSource, 5);
    for (const char* hidden :
         {"source_opt", "source_coax", "source_aux", "source_low", "source_dmp"}) {
        EXPECT_FALSE(f.controls.visible(hidden)) << hidden;
    }
    EXPECT_TRUE(f.controls.visible("source_bt"));
    EXPECT_TRUE(f.controls.visible("source_hi"));
    // The high-level input's routing: outputs 0-3 from inputs 1-4, the subwoofers from 1 and 2.
    EXPECT_TRUE(f.controls.checked("option_ch_in3_2"));
    EXPECT_TRUE(f.controls.checked("option_ch_in4_3"));
    EXPECT_FALSE(f.controls.checked("option_ch_in1_3"));
    EXPECT_TRUE(f.controls.checked("option_ch_in1_4") && f.controls.checked("option_ch_in2_4"));
    EXPECT_TRUE(f.controls.visible("option_ch_in4_0"));
}

TEST_F(OutputEditorTest, SelectingALinkedChannelSelectsItsPartnerAndBothIndicators) {
    link(0, 1);
    click("ch_enable_1", 1);
    EXPECT_TRUE(f.controls.checked("ch_enable_0"));
    EXPECT_TRUE(f.controls.checked("ch_enable_1"));
    EXPECT_FALSE(f.controls.checked("ch_enable_2"));
    EXPECT_EQ(checkedIndicators(), (std::vector<int>{6, 12}));
    click("ch_enable_3", 3);
    EXPECT_EQ(checkedIndicators(), std::vector<int>{18});
}

TEST_F(OutputEditorTest, ClickingAnIndicatorMakesItsChannelCurrent) {
    click("speaker_15", 15);
    EXPECT_EQ(f.manager->currentChannel(), 2);
    EXPECT_TRUE(f.controls.checked("ch_enable_2"));
    EXPECT_FALSE(f.controls.checked("ch_enable_0"));
    EXPECT_EQ(checkedIndicators(), std::vector<int>{15});
    // No type, or a type no channel holds: the current channel stays.
    click("speaker_0", 0);
    click("speaker_1", 1);
    EXPECT_EQ(f.manager->currentChannel(), 2);
    EXPECT_TRUE(f.sent().empty());
}

// ---- the output menu

struct MenuCase {
    int type;
    bool enabled;
    bool used;
};

std::ostream& operator<<(std::ostream& os, const MenuCase& c) {
    return os << "type " << c.type;
}

class OutputMenuTest : public OutputEditorTest, public ::testing::WithParamInterface<MenuCase> {};

// Channel 4 opens the menu while the outputs hold 6, 12, 15, 18, 22, 23.
TEST_P(OutputMenuTest, ItemIsMarkedWhenUsedAndEnabledOnlyWhenFree) {
    FakeControls menu;
    for (const SpeakerTypeInfo& t : kSpeakerTypes) {
        menu.add(std::string(t.menuItemId)).enabled = false;
    }
    outputs().setMenuStates(4, menu);
    const MenuCase& c = GetParam();
    const std::string item(speakerTypeInfo(c.type).menuItemId);
    EXPECT_EQ(menu.enabled(item), c.enabled);
    EXPECT_EQ(menu.find(item)->icon, c.used ? "right.png" : "");
}

INSTANTIATE_TEST_SUITE_P(
    Items, OutputMenuTest,
    ::testing::Values(MenuCase{1, false, false},   // front left tweeter overlaps the full range
                      MenuCase{6, false, true},    // held by channel 0
                      MenuCase{13, false, false},  // rear left tweeter: the rear full range
                      MenuCase{19, true, false},   // centre: nobody
                      MenuCase{20, true, false}, MenuCase{22, true, true},  // channel 4's own type
                      MenuCase{23, false, true},                            // held by channel 5
                      MenuCase{24, false, false}  // mono subwoofer overlaps the right one
                      ));

TEST_F(OutputEditorTest, MenuOfAnEmptiedChannelOffersWhatItsGroupLeavesFree) {
    setOutputs({0, 12, 15, 18, 22, 23});
    FakeControls menu;
    for (const SpeakerTypeInfo& t : kSpeakerTypes) {
        menu.add(std::string(t.menuItemId));
    }
    outputs().setMenuStates(0, menu);
    for (int type = 1; type <= 6; ++type) {
        EXPECT_TRUE(menu.enabled(std::string(speakerTypeInfo(type).menuItemId))) << type;
        EXPECT_EQ(menu.find(std::string(speakerTypeInfo(type).menuItemId))->icon, "");
    }
}

// ---- assignment

struct AssignCase {
    int channel;
    const char* item;
    int type;
    CrossoverSettings crossover;
    Frames frames;
};

std::ostream& operator<<(std::ostream& os, const AssignCase& c) {
    return os << c.item << " on " << c.channel;
}

CrossoverSettings crossoverOf(int hp, int hpSlope, int lp, int lpSlope, int type) {
    CrossoverSettings x;
    x.setHpFreq(hp);
    x.setHpSlope(hpSlope);
    x.setHpType(type);
    x.setLpFreq(lp);
    x.setLpSlope(lpSlope);
    x.setLpType(type);
    x.bpType = (hpSlope != 0 ? 1 : 0) | (lpSlope != 0 ? 2 : 0);
    return x;
}

class AssignTest : public OutputEditorTest, public ::testing::WithParamInterface<AssignCase> {
protected:
    AssignTest() {
        // Channel 1 starts as a midrange, so the assigned channel's crossover has to change.
        setOutputs({0, 8, 0, 0, 0, 23});
        for (int c = 0; c < kOutputChannels; ++c) {
            channel(c).crossover = crossoverOf(600, 2, 1900, 2, 3);
            channel(c).gain = -1.0f - static_cast<float>(c);
        }
        f.manager->refreshAll();
    }
};

TEST_P(AssignTest, StoresTheTypeAndItsCrossoverShowsThemAndSendsThem) {
    const AssignCase& c = GetParam();
    outputs().SetOutputValue(c.channel, c.item);

    EXPECT_EQ(live().outputs[static_cast<std::size_t>(c.channel)], c.type);
    EXPECT_EQ(channel(c.channel).crossover, c.crossover);
    EXPECT_EQ(f.controls.text("ch_output_btn_" + std::to_string(c.channel)),
              std::string(speakerTypeInfo(c.type).labelText));
    EXPECT_EQ(f.manager->currentChannel(), c.channel);
    EXPECT_EQ(f.controls.text("hp_freq"), std::to_string(c.crossover.hpFreq()) + "Hz");
    EXPECT_EQ(f.controls.selectedIndex("lp_slop"), c.crossover.lpSlope());
    EXPECT_EQ(f.sent(), c.frames);
    // The unit holds what it was sent.
    const sim::SimOutputChannel unit = unitScene().outputs[static_cast<std::size_t>(c.channel)];
    EXPECT_EQ(unit.speakerType, c.type);
    EXPECT_EQ(unit.highPass.frequency, c.crossover.hpFreq());
    EXPECT_EQ(unit.lowPass.slope, c.crossover.lpSlope());
}

INSTANTIATE_TEST_SUITE_P(
    Types, AssignTest,
    ::testing::Values(
        // The left subwoofer: its crossover, and the right subwoofer (channel 5) takes its level.
        AssignCase{4,
                   "output_menu_subwoof_left",
                   22,
                   crossoverOf(30, 4, 50, 2, 1),
                   {"CH_Type_Ctrl 0 0 4 4 22", "Filter_Ctrl ch4 filter2 30Hz slope4 type1",
                    "Filter_Ctrl ch4 filter1 50Hz slope2 type1", "Trim_Ctrl 0 0 4 4 5",
                    "Trim_Ctrl 0 0 5 5 5"}},
        AssignCase{0,
                   "output_menu_front_left_high_freq",
                   1,
                   crossoverOf(3400, 2, 20000, 0, 3),
                   {"CH_Type_Ctrl 0 0 0 0 1", "Filter_Ctrl ch0 filter2 3400Hz slope2 type3",
                    "Filter_Ctrl ch0 filter1 20000Hz slope0 type3", "Trim_Ctrl 0 0 0 0 1"}},
        AssignCase{2,
                   "output_menu_rear_left_low_freq",
                   14,
                   crossoverOf(70, 3, 320, 2, 3),
                   {"CH_Type_Ctrl 0 0 2 2 14", "Filter_Ctrl ch2 filter2 70Hz slope3 type3",
                    "Filter_Ctrl ch2 filter1 320Hz slope2 type3", "Trim_Ctrl 0 0 2 2 3"}},
        // Emptying bypasses both filters.
        AssignCase{1,
                   "output_item_empty",
                   0,
                   crossoverOf(20, 0, 20000, 0, 3),
                   {"CH_Type_Ctrl 0 0 1 1 0", "Filter_Ctrl ch1 filter2 20Hz slope0 type3",
                    "Filter_Ctrl ch1 filter1 20000Hz slope0 type3", "Trim_Ctrl 0 0 1 1 2"}}));

TEST_F(OutputEditorTest, AssigningARightSubwooferLevelsEveryLeftOneToIt) {
    setOutputs({22, 6, 12, 0, 22, 0});
    channel(0).gain = -20.0f;
    channel(4).gain = -30.0f;
    channel(5).gain = -7.0f;
    f.manager->refreshAll();
    f.sent();
    outputs().SetOutputValue(5, "output_menu_subwoof_right");
    EXPECT_EQ(channel(0).gain, -7.0f);
    EXPECT_EQ(channel(4).gain, -7.0f);
    EXPECT_EQ(f.controls.value("slider_ch_volume_4"), -70);
    EXPECT_EQ(f.controls.text("edit_ch_volume_0"), "-7dB");
    const Frames sent = f.sent();
    ASSERT_EQ(sent.size(), 6u);
    EXPECT_EQ(Frames(sent.begin() + 3, sent.end()),
              (Frames{"Trim_Ctrl 0 0 5 5 7", "Trim_Ctrl 0 0 0 0 7", "Trim_Ctrl 0 0 4 4 7"}));
}

TEST_F(OutputEditorTest, AssignmentMovesTheIndicators) {
    outputs().SetOutputValue(0, "output_menu_front_left_mid_freq");
    EXPECT_EQ(visibleIndicators(), (std::vector<int>{2, 12, 15, 18, 22, 23}));
    EXPECT_EQ(checkedIndicators(), std::vector<int>{2});
    outputs().SetOutputValue(3, "output_item_empty");
    EXPECT_EQ(visibleIndicators(), (std::vector<int>{2, 12, 15, 22, 23}));
    EXPECT_EQ(checkedIndicators(), std::vector<int>{});
}

TEST_F(OutputEditorTest, AHeaderOrUnknownItemOrChannelChangesNothing) {
    const ChannelInts before = live().outputs;
    outputs().SetOutputValue(0, "output_menu_front");
    outputs().SetOutputValue(0, "output_menu_nothing");
    outputs().SetOutputValue(6, "output_menu_center_all_freq");
    outputs().SetOutputValue(-1, "output_menu_center_all_freq");
    EXPECT_EQ(live().outputs, before);
    EXPECT_TRUE(f.sent().empty());
}

// ---- link

TEST_F(OutputEditorTest, WithoutMirrorPairsTheLinkWindowDoesNotOpen) {
    setOutputs({6, 2, 3, 0, 0, 24});
    f.controls.setChecked("btn_link_output", true, false);  // the click toggled it
    click("btn_link_output");
    EXPECT_TRUE(f.linkChooser.shown.empty());
    ASSERT_EQ(f.prompt.told.size(), 1u);
    EXPECT_EQ(f.prompt.told[0].second, "${not_linkable_tips}");
    EXPECT_FALSE(f.controls.checked("btn_link_output"));
    EXPECT_EQ(live().linkMode, 0);
    EXPECT_EQ(f.sent(), Frames{"CH_Link_Ctrl 0 0 0"});
}

TEST_F(OutputEditorTest, LinkingCopiesEachPairAndLinksAndLocksThem) {
    // Channel 0 with a boosted band and its own crossover; channel 2 (rear left) to copy to 3.
    setBand(0, 5, 3.5f);
    live().bandsOf(0)[5].q = 2.0f;
    channel(0).crossover = crossoverOf(80, 2, 5000, 3, 1);
    channel(0).gain = -4.0f;
    channel(0).delay = 1.5f;
    channel(1).gain = -9.0f;
    const BandArray rearRight = live().bands[3];
    f.manager->refreshAll();
    f.linkChooser.answers.push_back(LinkChooser::Pairs{{0, 1}});
    click("btn_link_output");

    ASSERT_EQ(f.linkChooser.shown.size(), 1u);
    EXPECT_EQ(f.linkChooser.shown[0], kDefaultOutputs);
    EXPECT_EQ(live().bands[1], live().bands[0]);
    EXPECT_EQ(channel(1).crossover, channel(0).crossover);
    // Level, delay and the bypass flag stay the target's own.
    EXPECT_EQ(channel(1).gain, -9.0f);
    EXPECT_EQ(channel(1).delay, 0.0f);
    EXPECT_EQ(channel(1).bypass, 1);
    EXPECT_EQ(live().bands[3], rearRight);
    EXPECT_EQ(live().linkOutputs, (ChannelInts{1, 0, -1, -1, -1, -1}));
    EXPECT_EQ(live().linkMode, 1);
    EXPECT_EQ(live().lockMode, 1);
    EXPECT_TRUE(f.controls.checked("btn_link_output"));
    EXPECT_TRUE(f.controls.checked("btn_lock_output"));
    EXPECT_TRUE(outputButtonsEnabled(false));
    EXPECT_TRUE(f.controls.checked("ch_enable_1"));
    // The target's copied filters and bands, then one pair as (target, source) and the lock.
    const Frames sent = f.sent();
    ASSERT_EQ(sent.size(), 2u + 31u + 2u);
    EXPECT_EQ(sent[0], "Filter_Ctrl ch1 filter2 80Hz slope2 type1");
    EXPECT_EQ(sent[1], "Filter_Ctrl ch1 filter1 5000Hz slope3 type1");
    EXPECT_EQ(sent[2 + 5], "EQ_Ctrl ch1 b5 63Hz Q2 3.5dB");
    EXPECT_EQ(Frames(sent.end() - 2, sent.end()),
              (Frames{"CH_Link_Ctrl 0 1 1 1 0", "CH_Lock_Ctrl 0 1"}));
    EXPECT_EQ(test::describeUnitBand(f.unit->state(), 1, 5), "ch1 b5 63Hz Q2 3.5dB");
    EXPECT_EQ(unitScene().link.state, 1);
    EXPECT_EQ(unitScene().link.pairs[0], 0x10);
    EXPECT_EQ(unitScene().lock, 1);
}

TEST_F(OutputEditorTest, CancelledLinkWindowChangesAndSendsNothing) {
    f.controls.setChecked("btn_link_output", true, false);
    click("btn_link_output");
    EXPECT_EQ(f.linkChooser.shown.size(), 1u);
    EXPECT_FALSE(f.controls.checked("btn_link_output"));
    EXPECT_EQ(live().linkMode, 0);
    EXPECT_TRUE(f.sent().empty());
}

TEST_F(OutputEditorTest, ConfirmingNoPairUnlinksAndUnlocks) {
    link(0, 1);
    f.sent();
    f.linkChooser.answers.push_back(LinkChooser::Pairs{});
    click("btn_link_output");
    EXPECT_EQ(live().linkMode, 0);
    EXPECT_EQ(live().lockMode, 0);
    EXPECT_EQ(live().linkOutputs, (ChannelInts{-1, -1, -1, -1, -1, -1}));
    EXPECT_FALSE(f.controls.checked("btn_link_output"));
    EXPECT_FALSE(f.controls.checked("btn_lock_output"));
    EXPECT_TRUE(outputButtonsEnabled(true));
    EXPECT_EQ(f.sent(), (Frames{"CH_Lock_Ctrl 0 0", "CH_Link_Ctrl 0 0 0"}));
}

TEST_F(OutputEditorTest, ThreePairsGoOutInOneLinkCommand) {
    f.linkChooser.answers.push_back(LinkChooser::Pairs{{0, 1}, {2, 3}, {5, 4}});
    click("btn_link_output");
    EXPECT_EQ(live().linkOutputs, (ChannelInts{1, 0, 3, 2, 5, 4}));
    const Frames sent = f.sent();
    ASSERT_EQ(sent.size(), 3u * 33u + 2u);
    EXPECT_EQ(sent[2 * 33], "Filter_Ctrl ch4 filter2 30Hz slope4 type1");
    EXPECT_EQ(Frames(sent.end() - 2, sent.end()),
              (Frames{"CH_Link_Ctrl 0 1 3 1 0 3 2 4 5", "CH_Lock_Ctrl 0 1"}));
}

// While linked, the pairs the profile holds stay as they are, even where other channels hold
// mirror types; only a profile that holds no pair (one that carries the link state alone) gets
// its partners from the types.
TEST_F(OutputEditorTest, HeldPartnersStayAndOnlyAProfileWithoutThemTakesTheTypes) {
    setOutputs({6, 12, 7, 1, 23, 22});
    live().linkMode = 1;
    live().lockMode = 1;
    live().linkOutputs = {1, 0, 3, 2, -1, -1};
    outputs().refreshPartners();
    EXPECT_EQ(live().linkOutputs, (ChannelInts{1, 0, 3, 2, -1, -1}));

    // A partner that does not name its channel back pairs nothing.
    live().linkOutputs = {1, 0, 4, -1, -1, -1};
    outputs().refreshPartners();
    EXPECT_EQ(live().linkOutputs, (ChannelInts{1, 0, -1, -1, -1, -1}));

    live().lockMode = 0;
    live().linkOutputs.fill(-1);
    setOutputs({6, 2, 12, 0, 23, 22});
    outputs().refreshPartners();
    EXPECT_EQ(live().linkOutputs, (ChannelInts{2, -1, 0, -1, 5, 4}));
    EXPECT_EQ(live().lockMode, 1);
    EXPECT_TRUE(f.controls.checked("btn_lock_output"));
    EXPECT_TRUE(outputButtonsEnabled(false));

    live().linkMode = 0;
    outputs().refreshPartners();
    EXPECT_EQ(live().linkOutputs, (ChannelInts{-1, -1, -1, -1, -1, -1}));
    EXPECT_FALSE(f.controls.checked("btn_link_output"));
    EXPECT_TRUE(f.controls.checked("btn_lock_output"));  // the lock stays as it was
}

// ---- lock

struct LockCase {
    bool locked;
    bool linked;
    bool answer;
    const char* question;
    bool lockedAfter;
    bool linkedAfter;
    Frames frames;
};

std::ostream& operator<<(std::ostream& os, const LockCase& c) {
    return os << (c.linked ? "linked " : "") << (c.locked ? "locked" : "unlocked") << " answered "
              << c.answer;
}

class LockTest : public OutputEditorTest, public ::testing::WithParamInterface<LockCase> {};

TEST_P(LockTest, AsksThenSetsTheLockAndAlwaysSendsIt) {
    const LockCase& c = GetParam();
    if (c.linked) {
        link(0, 1);
    }
    live().lockMode = c.locked ? 1 : 0;
    f.manager->refreshAll();
    f.sent();
    f.prompt.answers.push_back(c.answer);
    click("btn_lock_output");

    ASSERT_EQ(f.prompt.asked.size(), 1u);
    EXPECT_EQ(f.prompt.asked[0].second, c.question);
    EXPECT_EQ(live().lockMode, c.lockedAfter ? 1 : 0);
    EXPECT_EQ(live().linkMode, c.linkedAfter ? 1 : 0);
    EXPECT_EQ(f.controls.checked("btn_lock_output"), c.lockedAfter);
    EXPECT_EQ(f.controls.checked("btn_link_output"), c.linkedAfter);
    EXPECT_TRUE(outputButtonsEnabled(!c.lockedAfter));
    EXPECT_EQ(live().linkOutputs[0], c.linkedAfter ? 1 : -1);
    EXPECT_EQ(f.sent(), c.frames);
    EXPECT_EQ(unitScene().lock, c.lockedAfter ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, LockTest,
    ::testing::Values(
        LockCase{false, false, true, "${lock_output_tips}", true, false, {"CH_Lock_Ctrl 0 1"}},
        LockCase{false, false, false, "${lock_output_tips}", false, false, {"CH_Lock_Ctrl 0 0"}},
        LockCase{true, false, false, "${unlock_output_tips}", true, false, {"CH_Lock_Ctrl 0 1"}},
        LockCase{true, false, true, "${unlock_output_tips}", false, false, {"CH_Lock_Ctrl 0 0"}},
        LockCase{true, true, false, "${unlock_output_tips}", true, true, {"CH_Lock_Ctrl 0 1"}},
        // Unlocking ends the link.
        LockCase{true,
                 true,
                 true,
                 "${unlock_output_tips}",
                 false,
                 false,
                 {"CH_Link_Ctrl 0 0 0", "CH_Lock_Ctrl 0 0"}}));

// ---- bypass and restore

TEST_F(OutputEditorTest, BypassKeepsTheGainsAndRestoreBringsThemBack) {
    setBand(0, 5, 3.0f);
    f.manager->refreshAll();
    ASSERT_EQ(f.controls.value("eq_slider_5"), 30);
    f.prompt.answers = {true, true};

    click("btn_bypass");
    EXPECT_EQ(f.prompt.asked.back().second, "${bypass_all_eq_tips}");
    EXPECT_EQ(channel(0).bypass, 1);
    EXPECT_EQ(live().bandsOf(0)[5].gain, 3.0f);
    // Shown as kept, dimmed.
    EXPECT_EQ(f.controls.value("eq_slider_5"), 30);
    EXPECT_EQ(f.controls.text("eq_gain_5"), "3.0");
    EXPECT_FALSE(f.controls.enabled("eq_slider_5"));
    EXPECT_FALSE(f.controls.enabled("eq_gain_5"));
    EXPECT_EQ(f.controls.text("btn_bypass"), "${restore_eq}");
    EXPECT_EQ(f.sent(), Frames{"PEQ_Bypass_Ctrl ch0 1"});
    EXPECT_NEAR(f.level(0, f.pointNear(63.0)), 0.0, 1e-6);

    click("btn_bypass");
    EXPECT_EQ(f.prompt.asked.back().second, "${restore_all_eq_tips}");
    EXPECT_EQ(channel(0).bypass, 0);
    EXPECT_EQ(f.controls.value("eq_slider_5"), 30);
    EXPECT_TRUE(f.controls.enabled("eq_slider_5"));
    EXPECT_TRUE(f.controls.enabled("eq_gain_5"));
    EXPECT_EQ(f.controls.text("btn_bypass"), "${bypass_eq}");
    EXPECT_EQ(f.sent(), Frames{"PEQ_Bypass_Ctrl ch0 0"});
    EXPECT_GT(f.level(0, f.pointNear(63.0)), 2.5);
    EXPECT_EQ(unitScene().outputs[0].eqBypass, 0);
}

TEST_F(OutputEditorTest, BypassAnsweredNoChangesAndSendsNothing) {
    setBand(0, 5, 3.0f);
    f.manager->refreshAll();
    click("btn_bypass");
    EXPECT_EQ(channel(0).bypass, 0);
    EXPECT_EQ(f.controls.value("eq_slider_5"), 30);
    EXPECT_TRUE(f.sent().empty());
}

TEST_F(OutputEditorTest, BypassOfAFlatEqAsksNothing) {
    click("btn_bypass");
    EXPECT_TRUE(f.prompt.asked.empty());
    EXPECT_EQ(channel(0).bypass, 1);
}

// A flat EQ counts as bypassed: the button sends the flag only when the unit does not hold it
// yet, never the flag the channel already has.
TEST_F(OutputEditorTest, BypassOfAFlatEqSendsOnlyTheFlagItLacks) {
    const struct {
        std::uint8_t before;
        Frames sent;
    } cases[] = {
        {1, {}},
        {0, {"PEQ_Bypass_Ctrl ch0 1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.before));
        channel(0).bypass = c.before;
        f.manager->refreshAll();
        f.sent();
        click("btn_bypass");
        EXPECT_EQ(f.sent(), c.sent);
        EXPECT_EQ(channel(0).bypass, 1);
        EXPECT_EQ(unitScene().outputs[0].eqBypass, 1);
        EXPECT_EQ(f.controls.text("btn_bypass"), "${restore_eq}");
    }
}

TEST_F(OutputEditorTest, BypassOfALinkedChannelBypassesItsPartner) {
    setBand(0, 5, 3.0f);
    setBand(1, 5, 3.0f);
    link(0, 1);
    f.sent();
    f.prompt.answers = {true};
    click("btn_bypass");
    EXPECT_EQ(channel(1).bypass, 1);
    EXPECT_EQ(f.sent(), (Frames{"PEQ_Bypass_Ctrl ch0 1", "PEQ_Bypass_Ctrl ch1 1"}));
}

// ---- EQ reset

TEST_F(OutputEditorTest, EqResetOfALinkedPairResetsBothInOneCommand) {
    setBand(0, 5, 3.0f);
    setBand(1, 5, 3.0f);
    live().bandsOf(1)[7].freq = 1234;
    setBand(2, 5, 2.0f);
    link(0, 1);
    f.sent();
    f.prompt.answers = {true};
    click("btn_reset_eq");
    EXPECT_EQ(f.prompt.asked.back().second, "${reset_all_eq_tips}");
    BandArray flat;
    fillDefaultBands(flat);
    EXPECT_EQ(live().bands[0], flat);
    EXPECT_EQ(live().bands[1], flat);
    EXPECT_EQ(live().bandsOf(2)[5].gain, 2.0f);
    EXPECT_EQ(channel(0).bypass, 0);  // the flags are left as they were
    EXPECT_EQ(f.controls.value("eq_slider_5"), 0);
    // The EQ is flat: the button reads as it does for every flat EQ.
    EXPECT_EQ(f.controls.text("btn_bypass"), "${restore_eq}");
    EXPECT_EQ(f.sent(), Frames{"PEQ_Reset_Ctrl 0 0 2 0 1"});
}

TEST_F(OutputEditorTest, EqResetOfOneChannelOrAnsweredNo) {
    setBand(3, 5, 3.0f);
    click("ch_enable_3", 3);
    f.sent();
    click("btn_reset_eq");
    EXPECT_EQ(live().bandsOf(3)[5].gain, 3.0f);
    EXPECT_TRUE(f.sent().empty());
    f.prompt.answers = {true};
    click("btn_reset_eq");
    EXPECT_EQ(live().bandsOf(3)[5].gain, 0.0f);
    EXPECT_EQ(f.sent(), Frames{"PEQ_Reset_Ctrl 0 0 1 3"});
}

// ---- reset or empty every output

TEST_F(OutputEditorTest, EmptyingClearsEveryOutputLinkAndLock) {
    link(0, 1);
    channel(4).gain = -10.0f;
    f.manager->refreshAll();
    click("ch_enable_2", 2);
    f.sent();
    f.prompt.choices = {2};
    click("btn_reset_output");

    ASSERT_EQ(f.prompt.captions.size(), 1u);
    EXPECT_EQ(f.prompt.captions[0],
              (std::vector<std::string>{"${default}", "${cancel}", "${emptied}"}));
    EXPECT_EQ(f.prompt.asked[0].second, "${empty_output_tips}");
    EXPECT_EQ(live().outputs, (ChannelInts{0, 0, 0, 0, 0, 0}));
    for (int c = 0; c < kOutputChannels; ++c) {
        EXPECT_EQ(channel(c).crossover.bpType, 0) << c;
        EXPECT_EQ(channel(c).crossover.hp.bypass, 1) << c;
        EXPECT_EQ(channel(c).crossover.lp.bypass, 1) << c;
    }
    EXPECT_TRUE(visibleIndicators().empty());
    EXPECT_EQ(live().linkMode, 0);
    EXPECT_EQ(live().lockMode, 0);
    EXPECT_TRUE(outputButtonsEnabled(true));
    EXPECT_FALSE(f.controls.checked("btn_link_output"));
    EXPECT_FALSE(f.controls.checked("btn_lock_output"));
    EXPECT_EQ(f.manager->currentChannel(), 0);

    const Frames sent = f.sent();
    ASSERT_EQ(sent.size(), 6u * 4u + 3u);
    EXPECT_EQ(sent[0], "CH_Type_Ctrl 0 0 0 0 0");
    EXPECT_EQ(Frames(sent.end() - 3, sent.end()),
              (Frames{"CH_Lock_Ctrl 0 0", "CH_Link_Ctrl 0 0 0", "Trim_Ctrl 0 0 0 5 0 0 0 0 10 0"}));
    const sim::SimScene unit = unitScene();
    for (const sim::SimOutputChannel& out : unit.outputs) {
        EXPECT_EQ(out.speakerType, 0);
    }
}

TEST_F(OutputEditorTest, DefaultRestoresTheTypesWithTheSubwoofersAtOneLevel) {
    setOutputs({1, 7, 0, 0, 0, 24});
    channel(4).gain = -10.0f;
    channel(5).gain = -2.0f;
    f.manager->refreshAll();
    f.sent();
    f.prompt.choices = {1};
    click("btn_reset_output");
    EXPECT_EQ(live().outputs, kDefaultOutputs);
    EXPECT_EQ(channel(4).crossover, crossoverOf(30, 4, 50, 2, 1));
    // The right subwoofer is assigned last, and the left one takes its level.
    EXPECT_EQ(channel(4).gain, -2.0f);
    EXPECT_EQ(channel(5).gain, -2.0f);
    EXPECT_EQ(f.controls.text("edit_ch_volume_4"), "-2dB");
    EXPECT_EQ(visibleIndicators(), (std::vector<int>{6, 12, 15, 18, 22, 23}));
    EXPECT_EQ(checkedIndicators(), std::vector<int>{6});
    const Frames sent = f.sent();
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.back(), "Trim_Ctrl 0 0 0 5 0 0 0 0 2 2");
    EXPECT_EQ(unitScene().outputs[4].gainDb, -2);
}

TEST_F(OutputEditorTest, CancelledResetChangesNothing) {
    link(0, 1);
    f.sent();
    click("btn_reset_output");
    EXPECT_EQ(live().outputs, kDefaultOutputs);
    EXPECT_EQ(live().linkMode, 1);
    EXPECT_TRUE(f.sent().empty());
}

}  // namespace
}  // namespace oberin
