// The level editor against fake controls and the simulated unit: main volume and mute, channel
// levels with their followers, delay in its three units, phase, mute and the curve boxes.
#include "manager/level_editor.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "manager/control_text.h"
#include "manager/manager_routes.h"
#include "tests/manager/edit_harness.h"

namespace oberin {
namespace {

using testing_support::EditHarness;
using testing_support::SentFrame;

SentFrame mainVolumeFrame(int wire) {
    return {dsp_item::kVolume, {static_cast<std::uint8_t>(wire)}};
}
// The per-channel writes: scene, source, first, last, then the channel's entry.
SentFrame channelFrame(std::uint8_t item, std::uint8_t channel, std::vector<std::uint8_t> entry,
                       std::uint8_t scene = 0) {
    std::vector<std::uint8_t> payload{scene, 0, channel, channel};
    payload.insert(payload.end(), entry.begin(), entry.end());
    return {item, payload};
}
SentFrame trimFrame(std::uint8_t channel, int attenuation, std::uint8_t scene = 0) {
    return channelFrame(dsp_item::kTrim, channel, {static_cast<std::uint8_t>(attenuation)}, scene);
}
SentFrame delayFrame(std::uint8_t channel, int microseconds) {
    return channelFrame(dsp_item::kDelay, channel,
                        {static_cast<std::uint8_t>(microseconds / 1000),
                         static_cast<std::uint8_t>((microseconds % 1000) >> 8),
                         static_cast<std::uint8_t>((microseconds % 1000) & 0xFF)});
}

class LevelEditorTest : public ::testing::Test {
protected:
    LevelEditorTest() {
        FakeControls& c = h.controls;
        // Ranges as the skin sets them.
        auto& main = c.add("slider_main_volume");
        main.minimum = -60;
        main.maximum = 6;
        c.add("edit_main_volume");
        c.add("main_mute");
        c.add("comb_ch_unit").selected = 0;
        for (int ch = 0; ch < kOutputChannels; ++ch) {
            const std::string n = std::to_string(ch);
            auto& level = c.add("slider_ch_volume_" + n, n);
            level.minimum = -600;
            level.maximum = 0;
            auto& delay = c.add("slider_ch_delay_" + n, n);
            delay.minimum = 0;
            delay.maximum = 15000;
            for (const char* name :
                 {"edit_ch_volume_", "edit_ch_delay_", "ch_mute_", "ch_phase_", "ch_show_"}) {
                c.add(name + n, n);
            }
        }
        for (int type = 1; type <= 24; ++type) {
            c.add("speaker_" + std::to_string(type)).visible = false;
        }
        c.addText("reverse phase", "Reversed");
        c.addText("positive_phase", "Normal");
        editor.addRoutes(routes);
        editor.refresh();
    }

    ChannelSettings& channel(int ch) { return h.live().channels[static_cast<std::size_t>(ch)]; }
    // Sets a channel's level in the model and shows it, as a connection's readback does.
    void setLevel(int ch, float gain) {
        channel(ch).gain = gain;
        editor.refresh();
    }
    void link(int a, int b) {
        h.live().linkMode = 1;
        h.live().linkOutputs[static_cast<std::size_t>(a)] = b;
        h.live().linkOutputs[static_cast<std::size_t>(b)] = a;
    }
    // Routes a notification with the index the control's user data carries (-1 for none), as
    // the window passes it.
    bool dispatch(std::string_view type, const std::string& sender) {
        const std::string data = h.controls.userData(sender);
        return routes.dispatch({std::string(type), sender, data.empty() ? -1 : std::stoi(data)});
    }
    void typeInto(const std::string& field, const std::string& text) {
        h.controls.setText(field, text);
        ASSERT_TRUE(dispatch(notify::kReturn, field));
    }
    void moveSlider(const std::string& slider, int value) {
        h.controls.setValue(slider, value);
        ASSERT_TRUE(dispatch(notify::kMoveValueChanged, slider));
    }
    void check(const std::string& box, bool on) {
        h.controls.setChecked(box, on);
        ASSERT_TRUE(dispatch(notify::kSelectChanged, box));
    }
    void chooseUnit(int index) {
        h.controls.setSelectedIndex("comb_ch_unit", index);
        ASSERT_TRUE(dispatch(notify::kItemSelect, "comb_ch_unit"));
    }
    const sim::SimScene unitLive() { return h.unit().state().settings.scenes[0]; }

    EditHarness h;
    LevelEditor editor{h.ctx};
    ManagerRoutes routes;
};

// ---- delay typed in each unit, at both ends of each range

struct DelayEditCase {
    int unit;
    const char* text;
    double ms;
    const char* shown;
    int sentUs;  // the microseconds the unit is sent (cut, as the encoding cuts them)
    int slider;
};

std::ostream& operator<<(std::ostream& os, const DelayEditCase& c) {
    return os << "unit " << c.unit << " text \"" << c.text << "\"";
}

class DelayEditTest : public LevelEditorTest,
                      public ::testing::WithParamInterface<DelayEditCase> {};

TEST_P(DelayEditTest, ConvertsLimitsAndSends) {
    const DelayEditCase& c = GetParam();
    channel(2).delay = 5.0f;  // a delay that none of the cases leaves
    h.controls.setSelectedIndex("comb_ch_unit", c.unit);
    editor.refresh();
    typeInto("edit_ch_delay_2", c.text);

    EXPECT_NEAR(channel(2).delay, c.ms, 1e-5);
    EXPECT_EQ(h.controls.text("edit_ch_delay_2"), c.shown);
    EXPECT_EQ(h.controls.value("slider_ch_delay_2"), c.slider);
    EXPECT_EQ(h.frames(), std::vector<SentFrame>{delayFrame(2, c.sentUs)});
    EXPECT_EQ(channel(1).delay, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Units, DelayEditTest,
    ::testing::Values(
        // Milliseconds: 0-15, three decimals, on the unit's thousandths (the nearest one).
        DelayEditCase{0, "0", 0.0, "0.000", 0, 0}, DelayEditCase{0, "-1", 0.0, "0.000", 0, 0},
        DelayEditCase{0, "15", 15.0, "15.000", 15000, 15000},
        DelayEditCase{0, "16.5", 15.0, "15.000", 15000, 15000},
        DelayEditCase{0, "1.5ms", 1.5, "1.500", 1500, 1500},
        DelayEditCase{0, "0.021", 0.021, "0.021", 21, 21},
        DelayEditCase{0, "0.3466", 0.347, "0.347", 347, 347},
        DelayEditCase{0, "12,5", 12.5, "12.500", 12500, 12500},
        // Centimetres: 0-519 with one decimal, 519 cm = 15 ms.
        DelayEditCase{1, "0", 0.0, "0.0", 0, 0}, DelayEditCase{1, "-5", 0.0, "0.0", 0, 0},
        DelayEditCase{1, "519", 15.0, "519.0", 15000, 15000},
        DelayEditCase{1, "600", 15.0, "519.0", 15000, 15000},
        DelayEditCase{1, "1e12", 15.0, "519.0", 15000, 15000},
        DelayEditCase{1, "34.6", 1.0, "34.6", 1000, 1000},
        DelayEditCase{1, "12", 0.347, "12.0", 347, 347},
        DelayEditCase{1, "12,5", 0.361, "12.5", 361, 361},
        DelayEditCase{1, "1", 0.029, "1.0", 29, 29},
        // Inches: 0-204 with one decimal, 204 inches = 15 ms.
        DelayEditCase{2, "0", 0.0, "0.0", 0, 0},
        DelayEditCase{2, "204", 15.0, "204.0", 15000, 15000},
        DelayEditCase{2, "300", 15.0, "204.0", 15000, 15000},
        DelayEditCase{2, "-1e12", 0.0, "0.0", 0, 0},
        DelayEditCase{2, "13.6", 1.0, "13.6", 1000, 1000},
        DelayEditCase{2, "16.5", 1.213, "16.5", 1213, 1213}));

TEST_F(LevelEditorTest, ADelayTextWithNoNumberIsPutBackAndNothingIsSent) {
    channel(2).delay = 5.0f;
    for (int unit : {0, 1, 2}) {
        h.controls.setSelectedIndex("comb_ch_unit", unit);
        editor.refresh();
        const std::string shown = h.controls.text("edit_ch_delay_2");
        for (const char* text : {"abc", "", " ", "-", ","}) {
            const int before = h.controls.find("edit_ch_delay_2")->rejections;
            typeInto("edit_ch_delay_2", text);
            EXPECT_EQ(channel(2).delay, 5.0f) << text;
            EXPECT_EQ(h.controls.text("edit_ch_delay_2"), shown) << text;
            EXPECT_EQ(h.controls.find("edit_ch_delay_2")->rejections, before + 1) << text;
            EXPECT_TRUE(h.frames().empty()) << text;
        }
    }
}

TEST_F(LevelEditorTest, LeavingAnUntouchedDelayFieldChangesNothing) {
    chooseUnit(1);
    typeInto("edit_ch_delay_0", "34");
    EXPECT_EQ(h.frames(), std::vector<SentFrame>{delayFrame(0, 983)});
    const float typed = channel(0).delay;

    // Leaving the field as it reads, in centimetres and in milliseconds ("0.983"), keeps the
    // delay that 34 cm stands for.
    ASSERT_TRUE(dispatch(notify::kKillFocus, "edit_ch_delay_0"));
    chooseUnit(0);
    EXPECT_EQ(h.controls.text("edit_ch_delay_0"), "0.983");
    ASSERT_TRUE(dispatch(notify::kKillFocus, "edit_ch_delay_0"));
    EXPECT_EQ(channel(0).delay, typed);
    EXPECT_TRUE(h.frames().empty());
}

// ---- delay by the slider and the step buttons

struct DelaySliderCase {
    int unit;
    int slider;
    const char* shown;
};

class DelaySliderTest : public LevelEditorTest,
                        public ::testing::WithParamInterface<DelaySliderCase> {};

TEST_P(DelaySliderTest, ShowsTheSliderInTheUnit) {
    const DelaySliderCase& c = GetParam();
    h.controls.setSelectedIndex("comb_ch_unit", c.unit);
    moveSlider("slider_ch_delay_3", c.slider);
    EXPECT_FLOAT_EQ(channel(3).delay, static_cast<float>(c.slider) / 1000.0f);
    EXPECT_EQ(h.controls.text("edit_ch_delay_3"), c.shown);
    ASSERT_EQ(h.frames().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Units, DelaySliderTest,
    ::testing::Values(DelaySliderCase{0, 983, "0.983"}, DelaySliderCase{0, 15000, "15.000"},
                      DelaySliderCase{1, 1, "0.0"}, DelaySliderCase{1, 983, "34.0"},
                      DelaySliderCase{1, 15000, "519.0"}, DelaySliderCase{2, 21, "0.3"},
                      DelaySliderCase{2, 500, "6.8"}, DelaySliderCase{2, 15000, "204.0"}));

TEST_F(LevelEditorTest, DelayStepMovesTwentyOneMicrosecondsAndStopsAtTheEnds) {
    ASSERT_TRUE(dispatch(notify::kValueChangedDown, "edit_ch_delay_1"));
    EXPECT_TRUE(h.frames().empty());  // at 0 going down

    ASSERT_TRUE(dispatch(notify::kValueChangedUp, "edit_ch_delay_1"));
    EXPECT_EQ(h.controls.value("slider_ch_delay_1"), 21);
    EXPECT_EQ(h.controls.text("edit_ch_delay_1"), "0.021");
    EXPECT_EQ(h.frames(), std::vector<SentFrame>{delayFrame(1, 21)});

    moveSlider("slider_ch_delay_1", 14990);
    h.frames();
    ASSERT_TRUE(dispatch(notify::kValueChangedUp, "edit_ch_delay_1"));
    EXPECT_EQ(h.controls.value("slider_ch_delay_1"), 15000);  // held at the end
    EXPECT_EQ(h.frames(), std::vector<SentFrame>{delayFrame(1, 15000)});
    ASSERT_TRUE(dispatch(notify::kValueChangedUp, "edit_ch_delay_1"));
    EXPECT_TRUE(h.frames().empty());
}

TEST_F(LevelEditorTest, UnitChangeRewritesEveryDelayAndSendsNothing) {
    channel(0).delay = 34.0f * 15.0f / 519.0f;
    channel(1).delay = 15.0f;
    channel(2).delay = 1.5f;
    editor.refresh();
    using Texts = std::vector<std::string>;
    const auto delays = [&] {
        Texts out;
        for (int ch = 0; ch < 3; ++ch) {
            out.push_back(h.controls.text("edit_ch_delay_" + std::to_string(ch)));
        }
        return out;
    };
    EXPECT_EQ(delays(), (Texts{"0.983", "15.000", "1.500"}));
    chooseUnit(1);
    EXPECT_EQ(delays(), (Texts{"34.0", "519.0", "51.9"}));
    chooseUnit(2);
    EXPECT_EQ(delays(), (Texts{"13.4", "204.0", "20.4"}));
    chooseUnit(0);
    EXPECT_EQ(delays(), (Texts{"0.983", "15.000", "1.500"}));
    EXPECT_TRUE(h.frames().empty());
    // The indicators of the assigned speaker types are shown, the others stay as they were.
    for (int type : {6, 12, 15, 18, 22, 23}) {
        EXPECT_TRUE(h.controls.visible("speaker_" + std::to_string(type))) << type;
    }
    EXPECT_FALSE(h.controls.visible("speaker_1"));
}

// ---- channel level typed

struct LevelEditCase {
    const char* text;
    float gain;
    const char* shown;
    bool sends;
    bool rejected = false;  // the text held no number: put back and shown as not taken
};

std::ostream& operator<<(std::ostream& os, const LevelEditCase& c) {
    return os << "text \"" << c.text << "\"";
}

class LevelEditTest : public LevelEditorTest,
                      public ::testing::WithParamInterface<LevelEditCase> {};

TEST_P(LevelEditTest, LimitsShowsAndSendsTheAttenuation) {
    const LevelEditCase& c = GetParam();
    setLevel(2, -10.0f);
    typeInto("edit_ch_volume_2", c.text);
    EXPECT_EQ(channel(2).gain, c.gain);
    EXPECT_EQ(h.controls.text("edit_ch_volume_2"), c.shown);
    EXPECT_EQ(h.controls.value("slider_ch_volume_2"), static_cast<int>(c.gain * 10));
    EXPECT_EQ(h.frames(), c.sends ? std::vector<SentFrame>{trimFrame(2, -static_cast<int>(c.gain))}
                                  : std::vector<SentFrame>{});
    EXPECT_EQ(h.controls.find("edit_ch_volume_2")->rejections, c.rejected ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelEditTest,
                         ::testing::Values(LevelEditCase{"-70", -60.0f, "Off", true},
                                           LevelEditCase{"-60", -60.0f, "Off", true},
                                           LevelEditCase{"Off", -60.0f, "Off", true},
                                           LevelEditCase{"5", 0.0f, "0dB", true},
                                           LevelEditCase{"abc", -10.0f, "-10dB", false, true},
                                           LevelEditCase{"", -10.0f, "-10dB", false, true},
                                           LevelEditCase{"-", -10.0f, "-10dB", false, true},
                                           LevelEditCase{"12,5", 0.0f, "0dB", true},
                                           LevelEditCase{"-999", -60.0f, "Off", true},
                                           LevelEditCase{"-12dB", -12.0f, "-12dB", true},
                                           LevelEditCase{"-10", -10.0f, "-10dB", false}));

// ---- channel level by the slider and its followers

TEST_F(LevelEditorTest, SliderSendsTheAttenuationCutToWholeDecibels) {
    moveSlider("slider_ch_volume_0", -125);
    EXPECT_EQ(channel(0).gain, -12.5f);
    EXPECT_EQ(h.controls.text("edit_ch_volume_0"), "-12dB");
    // A full-range channel has no follower.
    EXPECT_EQ(h.frames(), std::vector<SentFrame>{trimFrame(0, 12)});
    moveSlider("slider_ch_volume_0", -125);  // the same level again
    EXPECT_TRUE(h.frames().empty());
    EXPECT_EQ(unitLive().outputs[0].gainDb, -12);
}

TEST_F(LevelEditorTest, LinkedPartnerMovesByTheSameAmountWithinItsRange) {
    link(0, 1);
    setLevel(1, -20.0f);
    moveSlider("slider_ch_volume_0", -50);
    EXPECT_EQ(channel(1).gain, -25.0f);
    EXPECT_EQ(h.controls.value("slider_ch_volume_1"), -250);
    EXPECT_EQ(h.controls.text("edit_ch_volume_1"), "-25dB");
    EXPECT_EQ(h.frames(), (std::vector<SentFrame>{trimFrame(0, 5), trimFrame(1, 25)}));

    setLevel(1, -58.0f);
    typeInto("edit_ch_volume_0", "-10");
    EXPECT_EQ(channel(1).gain, -60.0f);  // -58 - 5, held at the bottom
    EXPECT_EQ(h.controls.text("edit_ch_volume_1"), "Off");
    EXPECT_EQ(h.frames(), (std::vector<SentFrame>{trimFrame(0, 10), trimFrame(1, 60)}));
}

TEST_F(LevelEditorTest, UnlinkedSubwoofersShareOneLevel) {
    // Channel 4 is the left subwoofer, 5 the right one; make channel 3 a right one too.
    h.live().outputs[3] = 23;
    h.live().sceneNumber = 0x103;  // the follower's write carries the scene's low byte
    moveSlider("slider_ch_volume_4", -80);
    EXPECT_EQ(channel(5).gain, -8.0f);
    EXPECT_EQ(channel(3).gain, -8.0f);
    EXPECT_EQ(h.controls.text("edit_ch_volume_5"), "-8dB");
    EXPECT_EQ(h.controls.value("slider_ch_volume_3"), -80);
    EXPECT_EQ(h.frames(),
              (std::vector<SentFrame>{trimFrame(4, 8), trimFrame(3, 8, 3), trimFrame(5, 8, 3)}));

    // A subwoofer that is at the level already is not sent again.
    h.live().outputs[3] = 15;
    setLevel(5, -9.0f);
    moveSlider("slider_ch_volume_4", -90);
    EXPECT_EQ(h.frames(), std::vector<SentFrame>{trimFrame(4, 9)});

    // A link takes precedence over the pairing.
    link(4, 0);
    moveSlider("slider_ch_volume_4", -100);
    EXPECT_EQ(channel(5).gain, -9.0f);
    EXPECT_EQ(channel(0).gain, -1.0f);
    EXPECT_EQ(h.frames(), (std::vector<SentFrame>{trimFrame(4, 10), trimFrame(0, 1)}));
}

TEST_F(LevelEditorTest, LevelStepMovesOneDecibelAndStopsAtTheEnds) {
    ASSERT_TRUE(dispatch(notify::kValueChangedUp, "edit_ch_volume_0"));  // at 0 dB
    EXPECT_TRUE(h.frames().empty());
    ASSERT_TRUE(dispatch(notify::kValueChangedDown, "edit_ch_volume_0"));
    EXPECT_EQ(channel(0).gain, -1.0f);
    EXPECT_EQ(h.frames(), std::vector<SentFrame>{trimFrame(0, 1)});
    setLevel(0, -60.0f);
    ASSERT_TRUE(dispatch(notify::kValueChangedDown, "edit_ch_volume_0"));
    EXPECT_TRUE(h.frames().empty());
}

// ---- main volume and mute

struct MainVolumeCase {
    const char* how;  // "slider" or "edit"
    const char* text;
    int slider;
    int volume;
    const char* shown;
};

std::ostream& operator<<(std::ostream& os, const MainVolumeCase& c) {
    return os << c.how << " \"" << c.text << "\" " << c.slider;
}

class MainVolumeTest : public LevelEditorTest,
                       public ::testing::WithParamInterface<MainVolumeCase> {};

TEST_P(MainVolumeTest, SetsShowsAndSendsSixMinusTheVolume) {
    const MainVolumeCase& c = GetParam();
    if (std::string(c.how) == "slider") {
        moveSlider("slider_main_volume", c.slider);
    } else {
        typeInto("edit_main_volume", c.text);
    }
    EXPECT_EQ(h.live().mainVolume, c.volume);
    EXPECT_EQ(h.controls.value("slider_main_volume"), c.volume);
    EXPECT_EQ(h.controls.text("edit_main_volume"), c.shown);
    EXPECT_EQ(h.frames(), std::vector<SentFrame>{mainVolumeFrame(6 - c.volume)});
    EXPECT_EQ(unitLive().mainVolumeDb, c.volume);
}

INSTANTIATE_TEST_SUITE_P(Volumes, MainVolumeTest,
                         ::testing::Values(MainVolumeCase{"slider", "", -60, -60, "Off"},
                                           MainVolumeCase{"slider", "", 6, 6, "6dB"},
                                           MainVolumeCase{"slider", "", -59, -59, "-59dB"},
                                           MainVolumeCase{"edit", "Off", 0, -60, "Off"},
                                           MainVolumeCase{"edit", "-70", 0, -60, "Off"},
                                           MainVolumeCase{"edit", "10dB", 0, 6, "6dB"},
                                           MainVolumeCase{"edit", "-12", 0, -12, "-12dB"},
                                           MainVolumeCase{"edit", "12,5", 0, 6, "6dB"},
                                           MainVolumeCase{"edit", "-999", 0, -60, "Off"}));

// A typo must never become 0 dB, or any other volume: the edit shows the volume kept.
TEST_F(LevelEditorTest, MainVolumeTextWithNoNumberKeepsTheVolume) {
    moveSlider("slider_main_volume", -25);
    h.frames();
    for (const char* text : {"abc", "", " ", "-", "dB"}) {
        typeInto("edit_main_volume", text);
        EXPECT_EQ(h.live().mainVolume, -25) << text;
        EXPECT_EQ(h.controls.value("slider_main_volume"), -25) << text;
        EXPECT_EQ(h.controls.text("edit_main_volume"), "-25dB") << text;
        EXPECT_TRUE(h.frames().empty()) << text;
    }
    EXPECT_EQ(h.controls.find("edit_main_volume")->rejections, 5);
    EXPECT_EQ(unitLive().mainVolumeDb, -25);
}

TEST_F(LevelEditorTest, MainVolumeStepAndMute) {
    ASSERT_TRUE(dispatch(notify::kValueChangedUp, "edit_main_volume"));  // -5 -> -4
    EXPECT_EQ(h.live().mainVolume, -4);
    EXPECT_EQ(h.controls.text("edit_main_volume"), "-4dB");
    EXPECT_EQ(h.frames(), std::vector<SentFrame>{mainVolumeFrame(10)});
    moveSlider("slider_main_volume", 6);
    h.frames();
    ASSERT_TRUE(dispatch(notify::kValueChangedUp, "edit_main_volume"));
    EXPECT_TRUE(h.frames().empty());

    check("main_mute", true);
    EXPECT_EQ(h.live().mainVolumeMute, 1);
    EXPECT_EQ(h.frames(), (std::vector<SentFrame>{{dsp_item::kMute, {1}}}));
    EXPECT_EQ(unitLive().mainMute, 1);
}

// ---- mute, phase and curve boxes act on their channel alone

TEST_F(LevelEditorTest, MutePhaseAndDelayOfALinkedChannelLeaveItsPartner) {
    link(1, 2);
    check("ch_mute_1", true);
    check("ch_phase_1", true);
    typeInto("edit_ch_delay_1", "2.5");
    EXPECT_EQ(channel(1).mute, 1);
    EXPECT_EQ(channel(1).phase, 1);
    EXPECT_EQ(h.controls.text("ch_phase_1"), "Reversed");
    EXPECT_EQ(channel(2).mute, 0);
    EXPECT_EQ(channel(2).phase, 0);
    EXPECT_EQ(channel(2).delay, 0.0f);
    EXPECT_EQ(h.frames(), (std::vector<SentFrame>{channelFrame(dsp_item::kMuteChannel, 1, {1}),
                                                  channelFrame(dsp_item::kPhase, 1, {1}),
                                                  delayFrame(1, 2500)}));
    const sim::SimScene unit = unitLive();
    EXPECT_EQ(unit.outputs[1].mute, 1);
    EXPECT_EQ(unit.outputs[1].phase, 1);
    EXPECT_EQ(unit.outputs[2].mute, 0);

    check("ch_phase_1", false);
    EXPECT_EQ(h.controls.text("ch_phase_1"), "Normal");
    EXPECT_EQ(h.frames(), std::vector<SentFrame>{channelFrame(dsp_item::kPhase, 1, {0})});
}

TEST_F(LevelEditorTest, CurveBoxShowsTheCurveAndSendsNothing) {
    check("ch_show_3", true);
    EXPECT_EQ(h.live().showChEqualizer[3], 1);
    EXPECT_EQ(h.updates, 1);
    check("ch_show_3", false);
    EXPECT_EQ(h.live().showChEqualizer[3], 0);
    EXPECT_EQ(h.updates, 2);
    EXPECT_TRUE(h.frames().empty());
}

// ---- refresh, language and the unconnected window

TEST_F(LevelEditorTest, RefreshShowsTheLiveProfile) {
    SceneProfile& live = h.live();
    live.mainVolume = -60;
    live.mainVolumeMute = 1;
    channel(5).gain = -60.0f;
    channel(5).mute = 1;
    channel(5).phase = 1;
    channel(5).delay = 2.25f;
    live.showChEqualizer[5] = 1;
    h.controls.setSelectedIndex("comb_ch_unit", 2);
    editor.refresh();
    EXPECT_EQ(h.controls.text("edit_main_volume"), "Off");
    EXPECT_EQ(h.controls.value("slider_main_volume"), -60);
    EXPECT_TRUE(h.controls.checked("main_mute"));
    EXPECT_EQ(h.controls.value("slider_ch_volume_5"), -600);
    EXPECT_EQ(h.controls.text("edit_ch_volume_5"), "Off");
    EXPECT_TRUE(h.controls.checked("ch_mute_5"));
    EXPECT_TRUE(h.controls.checked("ch_phase_5"));
    EXPECT_EQ(h.controls.text("ch_phase_5"), "Reversed");
    EXPECT_EQ(h.controls.value("slider_ch_delay_5"), 2250);
    EXPECT_EQ(h.controls.text("edit_ch_delay_5"), "30.6");  // 2.25 ms x 13.6
    EXPECT_TRUE(h.controls.checked("ch_show_5"));
    // Refreshing raises no notifications of its own.
    EXPECT_EQ(h.controls.find("ch_mute_5")->notifiedChecks, 0);
    EXPECT_TRUE(h.frames().empty());
}

TEST_F(LevelEditorTest, VolumeEditsFollowTheLanguage) {
    moveSlider("slider_main_volume", -60);
    setLevel(2, -60.0f);
    h.controls.addText("off", "Aus");
    editor.UpdateAllVolumeEdit();
    EXPECT_EQ(h.controls.text("edit_main_volume"), "Aus");
    EXPECT_EQ(h.controls.text("edit_ch_volume_2"), "Aus");
    EXPECT_EQ(h.controls.text("edit_ch_volume_1"), "0dB");
    // Leaving the field as it reads keeps the level.
    h.frames();
    ASSERT_TRUE(dispatch(notify::kKillFocus, "edit_ch_volume_2"));
    EXPECT_EQ(channel(2).gain, -60.0f);
    EXPECT_TRUE(h.frames().empty());
}

TEST_F(LevelEditorTest, WithoutAUnitEditsChangeTheModelAndControlsAndSendNothing) {
    h.device().DisableSend();
    moveSlider("slider_main_volume", 0);
    typeInto("edit_ch_volume_4", "-3");
    typeInto("edit_ch_delay_4", "7");
    check("ch_mute_4", true);
    EXPECT_EQ(h.live().mainVolume, 0);
    EXPECT_EQ(channel(4).gain, -3.0f);
    EXPECT_EQ(channel(5).gain, -3.0f);  // the other subwoofer follows all the same
    EXPECT_EQ(channel(4).delay, 7.0f);
    EXPECT_EQ(channel(4).mute, 1);
    EXPECT_EQ(h.controls.text("edit_ch_delay_4"), "7.000");
    EXPECT_TRUE(h.frames().empty());
}

TEST_F(LevelEditorTest, EventsForNoChannelAreIgnored) {
    h.controls.add("slider_ch_volume_9", "9").value = -100;
    h.controls.add("edit_ch_delay_x");
    EXPECT_TRUE(dispatch(notify::kValueChanged, "slider_ch_volume_9"));
    EXPECT_TRUE(dispatch(notify::kReturn, "edit_ch_delay_x"));
    EXPECT_TRUE(h.frames().empty());
}

}  // namespace
}  // namespace oberin
