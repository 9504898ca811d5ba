// Band editing through the manager: what each edit leaves in the model, the controls and the
// graph, and which frames reach the simulated unit, in order.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/manager/manager_fixture.h"

namespace oberin::test {
namespace {

using Frames = std::vector<std::string>;

class BandEditorTest : public ::testing::Test, public ManagerFixture {
protected:
    SceneProfile& live() { return manager->data().live; }
    EqBand& band(int channel, int b) { return live().bands[channel][b]; }
    std::string text(const std::string& name) { return controls.text(name); }
    // A channel whose EQ was bypassed with the bypass button: its gains are kept.
    void bypassWithGains(int channel, std::initializer_list<std::pair<int, float>> gains) {
        for (const auto& [b, g] : gains) {
            band(channel, b).gain = g;
        }
        live().channels[channel].bypass = 1;
        manager->refreshAll();
    }
    void link(int a, int b) {
        live().linkMode = 1;
        live().linkOutputs[a] = b;
        live().linkOutputs[b] = a;
    }
};

TEST_F(BandEditorTest, StartsShowingTheFreshProfileInGraphicMode) {
    EXPECT_EQ(text("eq_freq_17"), "1000");
    EXPECT_EQ(text("eq_q_17"), "5.80");
    EXPECT_EQ(text("eq_gain_17"), "0.0");
    EXPECT_FALSE(controls.enabled("eq_freq_17"));
    EXPECT_FALSE(controls.enabled("eq_q_17"));
    EXPECT_TRUE(controls.enabled("eq_gain_17"));
    EXPECT_FALSE(controls.checked("pt_enable_17"));
    EXPECT_TRUE(controls.checked("ch_enable_0"));
    EXPECT_FALSE(controls.checked("ch_enable_1"));
    EXPECT_EQ(text("btn_bypass"), "${restore_eq}");
    EXPECT_EQ(text("btn_arg_eq"), "${geq_mode}");
    EXPECT_FALSE(modeView.dragAll);
    EXPECT_EQ(view.bandCount, 31);
    EXPECT_EQ(view.bands[30].freq, 20000);
    EXPECT_EQ(view.selected, -1);
    EXPECT_EQ(view.curveChannels, 6);
    EXPECT_EQ(view.curveChannel, 0);
    EXPECT_EQ(view.hp, 20);
    EXPECT_EQ(view.lp, 20000);
    // Every channel's curve is there from the start: the subwoofers' crossovers show.
    EXPECT_NEAR(level(0, 300), 0.0, 1e-9);
    EXPECT_LT(level(4, 300), -20.0);
    EXPECT_TRUE(sent().empty());
}

struct TypedFrequency {
    const char* typed;
    const char* shown;
    Frames frames;  // of band 17 (1000 Hz)
};

class TypedFrequencyTest : public BandEditorTest,
                           public ::testing::WithParamInterface<TypedFrequency> {};

TEST_P(TypedFrequencyTest, ParsesLimitsAndSends) {
    type("eq_freq_17", GetParam().typed, 17);
    EXPECT_EQ(text("eq_freq_17"), GetParam().shown);
    EXPECT_EQ(band(0, 17).freq, std::stoi(GetParam().shown));
    EXPECT_EQ(sent(), GetParam().frames);
}

INSTANTIATE_TEST_SUITE_P(
    Band, TypedFrequencyTest,
    ::testing::Values(TypedFrequency{"2k5", "2500", {"EQ_Ctrl ch0 b17 2500Hz Q5.8 0.0dB"}},
                      TypedFrequency{"1K", "1000", {}},
                      // Beyond the range: the band keeps its frequency and nothing is sent.
                      TypedFrequency{"25000", "1000", {}},
                      // A leading k is no thousands, and no number: the band keeps its
                      // frequency.
                      TypedFrequency{"k5", "1000", {}}, TypedFrequency{"19", "1000", {}},
                      TypedFrequency{"abc", "1000", {}}, TypedFrequency{"", "1000", {}},
                      TypedFrequency{"1e9", "1000", {}}, TypedFrequency{"12,5", "1000", {}},
                      TypedFrequency{" 800Hz", "800", {"EQ_Ctrl ch0 b17 800Hz Q5.8 0.0dB"}},
                      TypedFrequency{"20000", "20000", {"EQ_Ctrl ch0 b17 20000Hz Q5.8 0.0dB"}}));

TEST_F(BandEditorTest, TypedQIsLimitedAndShownOnTheUnitsStep) {
    struct Case {
        const char* typed;
        const char* shown;
        float stored;
        const char* frame;
        bool rejected = false;
    };
    for (const Case& c :
         {Case{"12", "9.00", 9.0f, "EQ_Ctrl ch0 b3 40Hz Q9 0.0dB"},
          Case{"0.1", "0.50", 0.5f, "EQ_Ctrl ch0 b3 40Hz Q0.5 0.0dB"},
          // The nearest tenth, as the unit keeps it.
          Case{"2.345", "2.30", 2.3f, "EQ_Ctrl ch0 b3 40Hz Q2.3 0.0dB"},
          Case{"2.89", "2.90", 2.9f, "EQ_Ctrl ch0 b3 40Hz Q2.9 0.0dB"},
          Case{"2,8", "2.80", 2.8f, "EQ_Ctrl ch0 b3 40Hz Q2.8 0.0dB"},
          Case{"nonsense", "2.80", 2.8f, nullptr, true}, Case{"", "2.80", 2.8f, nullptr, true},
          Case{"1e9", "9.00", 9.0f, "EQ_Ctrl ch0 b3 40Hz Q9 0.0dB"},
          Case{"0", "0.50", 0.5f, "EQ_Ctrl ch0 b3 40Hz Q0.5 0.0dB"},
          Case{"-", "0.50", 0.5f, nullptr, true}}) {
        const int before = controls.find("eq_q_3")->rejections;
        type("eq_q_3", c.typed, 3);
        EXPECT_EQ(text("eq_q_3"), c.shown) << c.typed;
        EXPECT_FLOAT_EQ(band(0, 3).q, c.stored) << c.typed;
        EXPECT_EQ(sent(), c.frame ? Frames{c.frame} : Frames{}) << c.typed;
        EXPECT_EQ(controls.find("eq_q_3")->rejections, before + (c.rejected ? 1 : 0)) << c.typed;
    }
}

TEST_F(BandEditorTest, TypedGainSetsTheSliderAndLiftsTheFlatFlag) {
    type("eq_gain_5", "3.5", 5);
    EXPECT_EQ(controls.value("eq_slider_5"), 35);
    EXPECT_TRUE(controls.checked("pt_enable_5"));
    EXPECT_EQ(text("btn_bypass"), "${bypass_eq}");
    EXPECT_EQ(live().channels[0].bypass, 0);
    EXPECT_EQ(sent(), (Frames{"PEQ_Bypass_Ctrl ch0 0", "EQ_Ctrl ch0 b5 63Hz Q5.8 3.5dB"}));
    EXPECT_EQ(describeUnitBand(unit->state(), 0, 5), "ch0 b5 63Hz Q5.8 3.5dB");
    EXPECT_EQ(unit->state().settings.scenes[0].outputs[0].eqBypass, 0);
    // The graph shows the band selected at its new gain, and the curve has its peak there.
    EXPECT_EQ(view.selected, 5);
    EXPECT_FLOAT_EQ(view.bands[5].gain, 3.5f);

    // Beyond the slider's range the gain is limited and written back.
    // (Each edit is collected before the next, so the queue cannot merge the two writes.)
    type("eq_gain_5", "30", 5);
    EXPECT_EQ(text("eq_gain_5"), "12.0");
    EXPECT_EQ(controls.value("eq_slider_5"), 120);
    EXPECT_EQ(sent(), Frames{"EQ_Ctrl ch0 b5 63Hz Q5.8 12.0dB"});
    // The skin's slider reaches -20 dB, but the unit's encoding stops at -18 dB.
    type("eq_gain_5", "-25", 5);
    EXPECT_EQ(text("eq_gain_5"), "-18.0");
    EXPECT_EQ(controls.value("eq_slider_5"), -180);
    EXPECT_EQ(sent(), Frames{"EQ_Ctrl ch0 b5 63Hz Q5.8 -18.0dB"});
}

TEST_F(BandEditorTest, TheLastGainBackToZeroBypassesTheFlatChannel) {
    type("eq_gain_5", "3", 5);
    type("eq_gain_9", "-2", 9);
    sent();
    type("eq_gain_5", "0", 5);
    // Another band still has a gain: the EQ stays active.
    EXPECT_EQ(text("btn_bypass"), "${bypass_eq}");
    EXPECT_FALSE(controls.checked("pt_enable_5"));
    EXPECT_EQ(sent(), Frames{"EQ_Ctrl ch0 b5 63Hz Q5.8 0.0dB"});

    type("eq_gain_9", "0", 9);
    EXPECT_EQ(text("btn_bypass"), "${restore_eq}");
    EXPECT_EQ(live().channels[0].bypass, 1);
    EXPECT_EQ(sent(), (Frames{"PEQ_Bypass_Ctrl ch0 1", "EQ_Ctrl ch0 b9 160Hz Q5.8 0.0dB"}));
    EXPECT_EQ(unit->state().settings.scenes[0].outputs[0].eqBypass, 1);
}

// A channel bypassed with gains shows them as kept, dimmed, and its boxes take no edit: a box
// committed (as when it loses the focus to the bypass question) sends nothing and keeps them.
TEST_F(BandEditorTest, ABypassedChannelShowsItsKeptBandsDimmedAndTakesNoBoxEdit) {
    bypassWithGains(0, {{2, 3.0f}, {7, -2.0f}});
    EXPECT_EQ(text("eq_gain_2"), "3.0");
    EXPECT_EQ(controls.value("eq_slider_2"), 30);
    EXPECT_TRUE(controls.checked("pt_enable_2"));
    for (const char* name : {"eq_gain_2", "eq_slider_2", "pt_enable_2", "eq_gain_10"}) {
        EXPECT_FALSE(controls.enabled(name)) << name;
    }
    EXPECT_EQ(text("btn_bypass"), "${restore_eq}");
    // The graph draws what the unit plays: flat.
    EXPECT_FLOAT_EQ(view.bands[2].gain, 0.0f);
    sent();

    notify(notify::kKillFocus, "eq_gain_2", 2);
    type("eq_gain_10", "1.5", 10);
    notify(notify::kValueChangedUp, "eq_gain_7", 7);
    controls.setValue("eq_slider_7", 40);
    notify(notify::kValueChanged, "eq_slider_7", 7);
    EXPECT_TRUE(sent().empty());
    EXPECT_FLOAT_EQ(band(0, 2).gain, 3.0f);
    EXPECT_FLOAT_EQ(band(0, 7).gain, -2.0f);
    EXPECT_FLOAT_EQ(band(0, 10).gain, 0.0f);
    EXPECT_EQ(live().channels[0].bypass, 1);
    EXPECT_EQ(text("eq_gain_10"), "0.0");
    EXPECT_EQ(text("eq_gain_7"), "-2.0");
}

// A band dragged in the graph, which draws the bypassed channel flat, starts from a flat EQ.
TEST_F(BandEditorTest, DraggingABypassedChannelStartsFromAFlatEq) {
    bypassWithGains(0, {{2, 3.0f}, {7, -2.0f}});
    sent();
    view.dragBand(10, EqBand{1.5f, 5.8f, 200, 1});
    notify(notify::kEqualizerEq, "equalizer", 10);
    EXPECT_EQ(sent(), (Frames{"EQ_Ctrl ch0 b2 31Hz Q5.8 0.0dB", "EQ_Ctrl ch0 b7 100Hz Q5.8 0.0dB",
                              "PEQ_Bypass_Ctrl ch0 0", "EQ_Ctrl ch0 b10 200Hz Q5.8 1.5dB"}));
    EXPECT_FLOAT_EQ(band(0, 2).gain, 0.0f);
    EXPECT_FLOAT_EQ(band(0, 7).gain, 0.0f);
    EXPECT_EQ(live().channels[0].bypass, 0);
    EXPECT_EQ(text("eq_gain_2"), "0.0");
    EXPECT_EQ(text("eq_gain_10"), "1.5");
    EXPECT_TRUE(controls.enabled("eq_gain_2"));
}

TEST_F(BandEditorTest, AnEditThatLeavesTheBypassedChannelFlatKeepsItBypassed) {
    bypassWithGains(0, {{2, 3.0f}});
    sent();
    view.dragBand(4, EqBand{0.0f, 3.0f, 50, 1});
    notify(notify::kEqualizerEq, "equalizer", 4);
    EXPECT_EQ(sent(), (Frames{"EQ_Ctrl ch0 b2 31Hz Q5.8 0.0dB", "EQ_Ctrl ch0 b4 50Hz Q3 0.0dB"}));
    EXPECT_EQ(live().channels[0].bypass, 1);
    EXPECT_EQ(text("btn_bypass"), "${restore_eq}");
}

TEST_F(BandEditorTest, ALinkedPartnerFollowsEveryEdit) {
    link(0, 1);
    type("eq_gain_12", "-4.5", 12);
    EXPECT_EQ(sent(),
              (Frames{"PEQ_Bypass_Ctrl ch0 0", "PEQ_Bypass_Ctrl ch1 0",
                      "EQ_Ctrl ch0 b12 315Hz Q5.8 -4.5dB", "EQ_Ctrl ch1 b12 315Hz Q5.8 -4.5dB"}));
    EXPECT_EQ(band(1, 12), band(0, 12));
    EXPECT_EQ(describeUnitBand(unit->state(), 1, 12), "ch1 b12 315Hz Q5.8 -4.5dB");
    // Both curves were recomputed; the unlinked channel 2 was not touched.
    EXPECT_NEAR(level(0, pointNear(315)), -4.5, 0.3);
    EXPECT_NEAR(level(1, pointNear(315)), -4.5, 0.3);
    EXPECT_NEAR(level(2, pointNear(315)), 0.0, 1e-9);

    // Without linking on, the stored partner is not used.
    live().linkMode = 0;
    type("eq_gain_12", "2", 12);
    EXPECT_EQ(sent(), Frames{"EQ_Ctrl ch0 b12 315Hz Q5.8 2.0dB"});
    EXPECT_FLOAT_EQ(band(1, 12).gain, -4.5f);
}

TEST_F(BandEditorTest, TheSliderSetsTheGainWithTheBoxesFrequencyAndQ) {
    // Each move is collected before the next: a move that finds the one before it still queued
    // would replace it there, which the queue tests cover.
    Frames frames;
    const auto collect = [&] {
        for (std::string& f : sent()) {
            frames.push_back(std::move(f));
        }
    };
    controls.setValue("eq_slider_20", -35);
    notify(notify::kMoveValueChanged, "eq_slider_20", 20);
    collect();
    EXPECT_EQ(text("eq_gain_20"), "-3.5");
    EXPECT_FLOAT_EQ(band(0, 20).gain, -3.5f);
    EXPECT_TRUE(controls.checked("pt_enable_20"));
    EXPECT_EQ(view.selected, 20);
    // A box holding text beyond the limits (typed, not yet committed) never reaches the unit.
    controls.setText("eq_freq_20", "99999");
    controls.setValue("eq_slider_20", -40);
    notify(notify::kValueChanged, "eq_slider_20", 20);
    collect();
    // Below what the unit carries the slider is put back.
    controls.setText("eq_freq_20", "2000");
    controls.setValue("eq_slider_20", -195);
    notify(notify::kValueChanged, "eq_slider_20", 20);
    collect();
    EXPECT_EQ(controls.value("eq_slider_20"), -180);
    EXPECT_EQ(text("eq_gain_20"), "-18.0");
    EXPECT_EQ(frames, (Frames{"PEQ_Bypass_Ctrl ch0 0", "EQ_Ctrl ch0 b20 2000Hz Q5.8 -3.5dB",
                              "EQ_Ctrl ch0 b20 2000Hz Q5.8 -4.0dB",
                              "EQ_Ctrl ch0 b20 2000Hz Q5.8 -18.0dB"}));
}

TEST_F(BandEditorTest, FrequencyStepsFollowTheLogarithmicScaleAndStopAtTheEnds) {
    notify(notify::kValueChangedUp, "eq_freq_0", 0);
    EXPECT_EQ(text("eq_freq_0"), "21");
    EXPECT_EQ(sent(), Frames{"EQ_Ctrl ch0 b0 21Hz Q5.8 0.0dB"});
    notify(notify::kValueChangedDown, "eq_freq_0", 0);
    notify(notify::kValueChangedDown, "eq_freq_0", 0);
    EXPECT_EQ(text("eq_freq_0"), "20");
    EXPECT_EQ(sent(), Frames{"EQ_Ctrl ch0 b0 20Hz Q5.8 0.0dB"});

    notify(notify::kValueChangedUp, "eq_freq_30", 30);
    EXPECT_EQ(text("eq_freq_30"), "20000");
    notify(notify::kValueChangedDown, "eq_freq_30", 30);
    EXPECT_EQ(text("eq_freq_30"), "19321");
    EXPECT_EQ(sent(), Frames{"EQ_Ctrl ch0 b30 19321Hz Q5.8 0.0dB"});
}

TEST_F(BandEditorTest, QAndGainStepsStopAtTheirLimits) {
    struct Step {
        const char* box;
        bool up;
        const char* shown;
    };
    type("eq_q_6", "8.98", 6);
    type("eq_gain_6", "11.95", 6);
    for (const Step& s : {Step{"eq_q_6", true, "9.00"}, Step{"eq_q_6", true, "9.00"},
                          Step{"eq_q_6", false, "8.90"}, Step{"eq_gain_6", true, "12.0"},
                          Step{"eq_gain_6", true, "12.0"}, Step{"eq_gain_6", false, "11.9"}}) {
        notify(s.up ? notify::kValueChangedUp : notify::kValueChangedDown, s.box, 6);
        EXPECT_EQ(text(s.box), s.shown) << s.box << " up " << s.up;
    }
    type("eq_q_6", "0.52", 6);
    notify(notify::kValueChangedDown, "eq_q_6", 6);
    EXPECT_EQ(text("eq_q_6"), "0.50");
    notify(notify::kValueChangedDown, "eq_q_6", 6);
    EXPECT_EQ(text("eq_q_6"), "0.50");
    // One step is one of the unit's tenths, so what is shown is what is sent.
    sent();
    notify(notify::kValueChangedUp, "eq_q_6", 6);
    EXPECT_EQ(text("eq_q_6"), "0.60");
    EXPECT_EQ(sent(), Frames{"EQ_Ctrl ch0 b6 80Hz Q0.6 11.9dB"});
}

TEST_F(BandEditorTest, GainStepsStartFromTheShownGain) {
    // A disabled band shows 0.0 while it keeps its gain.
    band(0, 8) = EqBand{5.0f, kDefaultQ, 125, 0};
    manager->refreshAll();
    notify(notify::kValueChangedUp, "eq_gain_8", 8);
    EXPECT_EQ(text("eq_gain_8"), "0.1");
    EXPECT_FLOAT_EQ(band(0, 8).gain, 0.1f);
}

TEST_F(BandEditorTest, TheEnableBoxMutesABandAndKeepsItsGain) {
    type("eq_gain_14", "6", 14);
    sent();
    controls.setChecked("pt_enable_14", false);  // the click has toggled it
    notify(notify::kClick, "pt_enable_14", 14);
    EXPECT_EQ(band(0, 14).enable, 0);
    EXPECT_FLOAT_EQ(band(0, 14).gain, 6.0f);
    EXPECT_EQ(controls.value("eq_slider_14"), 0);
    EXPECT_EQ(text("eq_gain_14"), "0.0");
    EXPECT_FALSE(controls.checked("pt_enable_14"));
    EXPECT_EQ(text("btn_bypass"), "${restore_eq}");
    EXPECT_FLOAT_EQ(view.bands[14].gain, 0.0f);
    EXPECT_EQ(sent(), Frames{"EQ_Ctrl ch0 b14 500Hz Q5.8 0.0dB"});

    controls.setChecked("pt_enable_14", true);
    notify(notify::kClick, "pt_enable_14", 14);
    EXPECT_EQ(band(0, 14).enable, 1);
    EXPECT_EQ(controls.value("eq_slider_14"), 60);
    EXPECT_EQ(text("eq_gain_14"), "6.0");
    EXPECT_TRUE(controls.checked("pt_enable_14"));
    EXPECT_EQ(text("btn_bypass"), "${bypass_eq}");
    EXPECT_EQ(sent(), Frames{"EQ_Ctrl ch0 b14 500Hz Q5.8 6.0dB"});

    // A band without gain has nothing to switch: the box stays off, nothing is sent.
    controls.setChecked("pt_enable_2", true);
    notify(notify::kClick, "pt_enable_2", 2);
    EXPECT_FALSE(controls.checked("pt_enable_2"));
    EXPECT_TRUE(sent().empty());
}

TEST_F(BandEditorTest, DraggingInTheGraphEditsTheBand) {
    view.dragBand(17, EqBand{4.26f, 5.8f, 1100, 1});
    notify(notify::kEqualizerEq, "equalizer", 17);
    EXPECT_EQ(band(0, 17).freq, 1100);
    // The gain is taken to the unit's nearest tenth: shown, kept and sent alike.
    EXPECT_FLOAT_EQ(band(0, 17).gain, 4.3f);
    EXPECT_EQ(text("eq_gain_17"), "4.3");
    EXPECT_EQ(text("eq_freq_17"), "1100");
    EXPECT_EQ(controls.value("eq_slider_17"), 43);
    EXPECT_TRUE(controls.checked("pt_enable_17"));
    EXPECT_EQ(view.selected, 17);
    EXPECT_EQ(sent(), (Frames{"PEQ_Bypass_Ctrl ch0 0", "EQ_Ctrl ch0 b17 1100Hz Q5.8 4.3dB"}));

    // A Q handle dragged to 2.89 is the unit's 2.9 everywhere, read back as sent.
    view.dragBand(17, EqBand{4.3f, 2.89f, 1100, 1});
    notify(notify::kEqualizerEq, "equalizer", 17);
    EXPECT_FLOAT_EQ(band(0, 17).q, 2.9f);
    EXPECT_EQ(text("eq_q_17"), "2.90");
    EXPECT_FLOAT_EQ(view.bands[17].q, 2.9f);
    EXPECT_EQ(sent(), Frames{"EQ_Ctrl ch0 b17 1100Hz Q2.9 4.3dB"});
    EXPECT_EQ(describeUnitBand(unit->state(), 0, 17), "ch0 b17 1100Hz Q2.9 4.3dB");
    // A move within the same tenth sends nothing.
    view.dragBand(17, EqBand{4.32f, 2.92f, 1100, 1});
    notify(notify::kEqualizerEq, "equalizer", 17);
    EXPECT_TRUE(sent().empty());

    // Hovering a band selects it in the graph: nothing changes, nothing is sent.
    notify(notify::kEqualizerEq, "equalizer", 3);
    EXPECT_TRUE(sent().empty());
    // The graph's selection starts at -1: ignored.
    notify(notify::kEqualizerEq, "equalizer", -1);
    EXPECT_TRUE(sent().empty());
}

TEST_F(BandEditorTest, HoveringABypassedOrDisabledBandChangesNothing) {
    bypassWithGains(0, {{6, 3.0f}});
    notify(notify::kEqualizerEq, "equalizer", 6);
    EXPECT_EQ(live().channels[0].bypass, 1);
    EXPECT_FLOAT_EQ(band(0, 6).gain, 3.0f);
    EXPECT_TRUE(sent().empty());
}

TEST_F(BandEditorTest, SwitchingTheModeAsksThenResetsEveryQ) {
    type("eq_q_3", "2", 3);
    manager->selectChannel(5);
    type("eq_q_30", "9", 30);
    band(5, 29).q = 5.805f;  // within the default's band: kept
    sent();

    controls.setChecked("btn_arg_eq", true);  // the click toggles the button
    notify(notify::kClick, "btn_arg_eq", -1);
    ASSERT_EQ(prompt.asked.size(), 1u);
    EXPECT_EQ(prompt.asked[0],
              (std::pair<std::string, std::string>{"${tips}", "${peq_mode_tips}"}));
    // Answered no: the mode and the button stay, nothing is sent.
    EXPECT_FALSE(controls.checked("btn_arg_eq"));
    EXPECT_FALSE(manager->bands().parametric());
    EXPECT_TRUE(sent().empty());

    prompt.answers = {true};
    controls.setChecked("btn_arg_eq", true);
    notify(notify::kClick, "btn_arg_eq", -1);
    EXPECT_TRUE(manager->bands().parametric());
    EXPECT_TRUE(controls.checked("btn_arg_eq"));
    EXPECT_EQ(text("btn_arg_eq"), "${peq_mode}");
    EXPECT_TRUE(controls.enabled("eq_freq_0"));
    EXPECT_TRUE(controls.enabled("eq_q_0"));
    EXPECT_TRUE(modeView.dragAll);
    EXPECT_EQ(text("eq_q_30"), "5.80");
    EXPECT_FLOAT_EQ(band(0, 3).q, 5.8f);
    EXPECT_FLOAT_EQ(band(5, 29).q, 5.805f);
    EXPECT_EQ(sent(),
              (Frames{"EQ_Ctrl ch0 b3 40Hz Q5.8 0.0dB", "EQ_Ctrl ch5 b30 20000Hz Q5.8 0.0dB"}));

    prompt.answers = {true};
    controls.setChecked("btn_arg_eq", false);
    notify(notify::kClick, "btn_arg_eq", -1);
    EXPECT_EQ(prompt.asked.back().second, "${geq_mode_tips}");
    EXPECT_FALSE(manager->bands().parametric());
    EXPECT_EQ(text("btn_arg_eq"), "${geq_mode}");
    EXPECT_FALSE(controls.enabled("eq_q_0"));
    EXPECT_FALSE(modeView.dragAll);
    EXPECT_TRUE(sent().empty());
}

TEST_F(BandEditorTest, TheModeSwitchSendsADisabledBandWithoutItsGain) {
    type("eq_gain_3", "5", 3);
    type("eq_q_3", "2", 3);
    controls.setChecked("pt_enable_3", false);
    notify(notify::kClick, "pt_enable_3", 3);
    sent();
    prompt.answers = {true};
    notify(notify::kClick, "btn_arg_eq", -1);
    EXPECT_EQ(sent(), Frames{"EQ_Ctrl ch0 b3 40Hz Q5.8 0.0dB"});
    EXPECT_FLOAT_EQ(band(0, 3).gain, 5.0f);
}

TEST_F(BandEditorTest, WithoutAUnitEditsChangeTheModelAndControlsOnly) {
    manager->unitDisconnected();
    type("eq_gain_5", "2.5", 5);
    controls.setValue("eq_slider_6", 10);
    notify(notify::kValueChanged, "eq_slider_6", 6);
    EXPECT_FLOAT_EQ(band(0, 5).gain, 2.5f);
    EXPECT_EQ(live().channels[0].bypass, 0);
    EXPECT_EQ(text("btn_bypass"), "${bypass_eq}");
    EXPECT_FLOAT_EQ(view.bands[6].gain, 1.0f);
    EXPECT_TRUE(sent().empty());
}

TEST_F(BandEditorTest, BandsBeyondTheChannelsBandCountAreIgnored) {
    live().channels[0].eqSize = 20;
    manager->refreshAll();
    EXPECT_FALSE(controls.enabled("eq_gain_25"));
    EXPECT_EQ(text("eq_freq_25"), "0");
    EXPECT_EQ(view.bandCount, 20);
    type("eq_gain_25", "3", 25);
    controls.setValue("eq_slider_25", 30);
    notify(notify::kValueChanged, "eq_slider_25", 25);
    notify(notify::kEqualizerEq, "equalizer", 25);
    EXPECT_FLOAT_EQ(band(0, 25).gain, 0.0f);
    EXPECT_TRUE(sent().empty());
    // Indices no band has are ignored outright.
    type("eq_gain_31", "3", 31);
    notify(notify::kValueChangedUp, "eq_gain_-1", -1);
    EXPECT_TRUE(sent().empty());
}

TEST_F(BandEditorTest, SelectingAChannelShowsItsBandsAndItsCurve) {
    band(2, 17) = EqBand{6.0f, 3.0f, 1100, 1};
    live().channels[2].bypass = 0;
    // Channel 3 keeps a gain behind its bypass: its curve is drawn flat.
    band(3, 17).gain = 6.0f;
    controls.setChecked("ch_enable_0", false);  // the click toggles the selectors
    controls.setChecked("ch_enable_2", true);
    notify(notify::kClick, "ch_enable_2", 2);
    EXPECT_EQ(manager->currentChannel(), 2);
    EXPECT_EQ(live().currChannel, 2);
    for (int c = 0; c < kOutputChannels; ++c) {
        EXPECT_EQ(controls.checked("ch_enable_" + std::to_string(c)), c == 2) << c;
    }
    EXPECT_EQ(text("eq_freq_17"), "1100");
    EXPECT_EQ(text("eq_q_17"), "3.00");
    EXPECT_EQ(text("eq_gain_17"), "6.0");
    EXPECT_TRUE(controls.checked("pt_enable_17"));
    EXPECT_EQ(text("btn_bypass"), "${bypass_eq}");
    EXPECT_EQ(view.curveChannel, 2);
    EXPECT_EQ(view.bands[17].freq, 1100);
    EXPECT_NEAR(level(2, pointNear(1100)), 6.0, 0.3);
    manager->refreshAll();
    EXPECT_NEAR(level(3, pointNear(1000)), 0.0, 1e-9);

    // Edits now go to channel 2; a linked partner is selected with it.
    type("eq_gain_17", "1", 17);
    EXPECT_EQ(sent(), Frames{"EQ_Ctrl ch2 b17 1100Hz Q3 1.0dB"});
    link(2, 3);
    notify(notify::kClick, "ch_enable_2", 2);
    EXPECT_TRUE(controls.checked("ch_enable_2"));
    EXPECT_TRUE(controls.checked("ch_enable_3"));
    EXPECT_FALSE(controls.checked("ch_enable_0"));
    // A number that names no channel changes nothing.
    notify(notify::kClick, "ch_enable_9", 9);
    EXPECT_EQ(manager->currentChannel(), 2);
}

TEST_F(BandEditorTest, TheManagerRoutesCrossoverEditsAndShowsEveryConcernOfTheChannel) {
    manager->selectChannel(4);
    // The crossover of the left subwoofer, and the level strips, as the model holds them.
    EXPECT_EQ(text("hp_freq"), "30Hz");
    EXPECT_EQ(text("lp_freq"), "50Hz");
    EXPECT_EQ(controls.selectedIndex("hp_slop"), 4);
    EXPECT_EQ(view.hp, 30);
    EXPECT_EQ(view.lp, 50);
    // A corner dragged in the graph reaches the unit through the manager's routes.
    view.dragHighPass(40);
    notify(notify::kEqualizerHp, "equalizer", -1);
    EXPECT_EQ(live().channels[4].crossover.hpFreq(), 40);
    EXPECT_EQ(text("hp_freq"), "40Hz");
    EXPECT_EQ(sent(), Frames{"Filter_Ctrl ch4 filter2 40Hz slope4 type1"});
}

TEST_F(BandEditorTest, FocusOnABandBoxMarksTheBandInTheGraph) {
    notify(notify::kSetFocus, "eq_q_9", 9);
    EXPECT_EQ(view.selected, 9);
    EXPECT_TRUE(sent().empty());
}

}  // namespace
}  // namespace oberin::test
