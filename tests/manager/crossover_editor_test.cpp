// The crossover editor against fake controls, a fake graph and the simulated unit: what each
// edit stores, shows and sends.
#include "manager/crossover_editor.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "manager/manager_routes.h"
#include "tests/manager/edit_harness.h"

namespace oberin {
namespace {

using testing_support::EditHarness;
using testing_support::SentFrame;
using Side = CrossoverEditor::Side;

// A fresh profile, for the values edits must leave alone. (Large: kept off the stack.)
const SceneProfile& freshProfile() {
    static const auto fresh = std::make_unique<SceneProfile>();
    return *fresh;
}

constexpr std::uint8_t kHighPass = 2;
constexpr std::uint8_t kLowPass = 1;

// Filter_Ctrl on the wire: scene, source, channel, filter, type, frequency (2), slope.
SentFrame filterFrame(std::uint8_t channel, std::uint8_t filter, int hz, std::uint8_t slope,
                      std::uint8_t type) {
    return {dsp_item::kFilter,
            {0, 0, channel, filter, type, static_cast<std::uint8_t>(hz >> 8),
             static_cast<std::uint8_t>(hz & 0xFF), slope}};
}

class CrossoverEditorTest : public ::testing::Test {
protected:
    CrossoverEditorTest() {
        for (const char* name :
             {"hp_freq", "lp_freq", "hp_type", "lp_type", "hp_slop", "lp_slop"}) {
            h.controls.add(name);
        }
        editor.addRoutes(routes);
        // Channel 0: high-pass 80 Hz and low-pass 320 Hz, 12 dB per octave, Butterworth.
        setFilters(0, 80, 320);
    }

    void setFilters(int channel, int hp, int lp, int slope = 2, int type = 1) {
        CrossoverSettings& x = h.live().channels[static_cast<std::size_t>(channel)].crossover;
        x.setHpFreq(hp);
        x.setLpFreq(lp);
        x.setHpSlope(slope);
        x.setLpSlope(slope);
        x.setHpType(type);
        x.setLpType(type);
    }
    const CrossoverSettings& crossover(int channel) {
        return h.live().channels[static_cast<std::size_t>(channel)].crossover;
    }
    void link(int a, int b) {
        h.live().linkMode = 1;
        h.live().linkOutputs[static_cast<std::size_t>(a)] = b;
        h.live().linkOutputs[static_cast<std::size_t>(b)] = a;
    }
    bool dispatch(std::string_view type, std::string sender, int index = -1) {
        return routes.dispatch({std::string(type), std::move(sender), index});
    }
    void type(const char* field, const std::string& text) {
        h.controls.setText(field, text);
        ASSERT_TRUE(dispatch(notify::kReturn, field));
    }

    EditHarness h;
    CrossoverEditor editor{h.ctx};
    ManagerRoutes routes;
};

// ---- typed corners: the "k" reading, the 20-20000 Hz limits and high-pass <= low-pass

struct TypedCase {
    const char* field;
    const char* text;
    int stored;
};

std::ostream& operator<<(std::ostream& os, const TypedCase& c) {
    return os << c.field << " \"" << c.text << "\"";
}

class TypedCornerTest : public CrossoverEditorTest,
                        public ::testing::WithParamInterface<TypedCase> {};

TEST_P(TypedCornerTest, StoresShowsAndSendsTheLimitedCorner) {
    const TypedCase& c = GetParam();
    const bool highPass = std::string(c.field) == "hp_freq";
    type(c.field, c.text);

    const CrossoverSettings& x = crossover(0);
    EXPECT_EQ(highPass ? x.hpFreq() : x.lpFreq(), c.stored);
    EXPECT_EQ(highPass ? x.lpFreq() : x.hpFreq(), highPass ? 320 : 80);  // the other untouched
    EXPECT_EQ(h.controls.text(c.field), std::to_string(c.stored) + "Hz");
    EXPECT_EQ(h.frames(), std::vector<SentFrame>{
                              filterFrame(0, highPass ? kHighPass : kLowPass, c.stored, 2, 1)});
    EXPECT_EQ(h.updates, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Corners, TypedCornerTest,
    ::testing::Values(TypedCase{"hp_freq", "500", 320},      // above the low-pass: the low-pass
                      TypedCase{"hp_freq", "320", 320},      // equal is allowed
                      TypedCase{"hp_freq", "10", 20},        // below the range
                      TypedCase{"hp_freq", "1e9", 320},      // far above: the low-pass
                      TypedCase{"hp_freq", "12,5", 20},      // the integer before ",": 12
                      TypedCase{"hp_freq", "-999", 20},      // far below the range
                      TypedCase{"hp_freq", "120Hz", 120},    // the unit it shows is ignored
                      TypedCase{"hp_freq", "20", 20},        // the lower end
                      TypedCase{"lp_freq", "50", 80},        // below the high-pass: the high-pass
                      TypedCase{"lp_freq", "0", 80},         // nothing readable: the high-pass
                      TypedCase{"lp_freq", "2k5", 2500},     // thousands and hundreds
                      TypedCase{"lp_freq", "1K", 1000},      // capital K
                      TypedCase{"lp_freq", "25000", 20000},  // above the range
                      TypedCase{"lp_freq", "20000", 20000}));

// A text with no number is never a corner: not for the channel, not for its linked partner.
TEST_F(CrossoverEditorTest, TextWithNoNumberIsPutBackAndSendsNothingToEitherOfAPair) {
    link(0, 1);
    setFilters(0, 3000, 20000);
    setFilters(1, 3000, 20000);
    editor.SetFreqDivider(0);
    for (const char* field : {"hp_freq", "lp_freq"}) {
        const std::string shown = h.controls.text(field);
        for (const char* text : {"abc", "", " ", "-", "k5", "Hz"}) {
            type(field, text);
            EXPECT_EQ(h.controls.text(field), shown) << field << " " << text;
            EXPECT_TRUE(h.frames().empty()) << field << " " << text;
        }
        EXPECT_EQ(h.controls.find(field)->rejections, 6) << field;
    }
    for (int ch : {0, 1}) {
        EXPECT_EQ(crossover(ch).hpFreq(), 3000) << ch;
        EXPECT_EQ(crossover(ch).lpFreq(), 20000) << ch;
    }
    EXPECT_EQ(h.updates, 0);
}

TEST_F(CrossoverEditorTest, KillFocusAppliesTheTextLikeReturn) {
    h.controls.setText("lp_freq", "1k5");
    ASSERT_TRUE(dispatch(notify::kKillFocus, "lp_freq"));
    EXPECT_EQ(crossover(0).lpFreq(), 1500);
    EXPECT_EQ(h.frames(), std::vector<SentFrame>{filterFrame(0, kLowPass, 1500, 2, 1)});
}

// ---- steps: one logarithmic step, kept in order, nothing at the ends

struct StepCase {
    const char* field;
    bool up;
    int hp;
    int lp;
    int expectHp;
    int expectLp;
    bool sends;
};

std::ostream& operator<<(std::ostream& os, const StepCase& c) {
    return os << c.field << (c.up ? " up" : " down") << " from " << c.hp << "/" << c.lp;
}

class StepTest : public CrossoverEditorTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(StepTest, MovesOneStepWithinTheOtherCorner) {
    const StepCase& c = GetParam();
    setFilters(0, c.hp, c.lp);
    ASSERT_TRUE(dispatch(c.up ? notify::kValueChangedUp : notify::kValueChangedDown, c.field));

    EXPECT_EQ(crossover(0).hpFreq(), c.expectHp);
    EXPECT_EQ(crossover(0).lpFreq(), c.expectLp);
    const bool highPass = std::string(c.field) == "hp_freq";
    const int moved = highPass ? c.expectHp : c.expectLp;
    if (c.sends) {
        EXPECT_EQ(h.controls.text(c.field), std::to_string(moved) + "Hz");
        EXPECT_EQ(h.frames(), std::vector<SentFrame>{
                                  filterFrame(0, highPass ? kHighPass : kLowPass, moved, 2, 1)});
    } else {
        EXPECT_EQ(h.controls.text(c.field), "");  // untouched
        EXPECT_TRUE(h.frames().empty());
        EXPECT_EQ(h.updates, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Steps, StepTest,
    ::testing::Values(StepCase{"hp_freq", true, 20, 20000, 21, 20000, true},    // from 20 Hz
                      StepCase{"hp_freq", false, 20, 20000, 20, 20000, false},  // at the end
                      StepCase{"hp_freq", false, 21, 20000, 20, 20000, true},
                      StepCase{"hp_freq", true, 1000, 20000, 1026, 20000, true},
                      StepCase{"hp_freq", true, 300, 305, 305, 305, true},  // held at the low-pass
                      StepCase{"lp_freq", true, 20, 20000, 20, 20000, false},  // at the end
                      StepCase{"lp_freq", false, 20, 20000, 20, 19321, true},  // from 20000 Hz
                      StepCase{"lp_freq", true, 20, 19900, 20, 20000, true},
                      StepCase{"lp_freq", false, 98, 100, 98, 98, true}));  // held at the hp

// ---- slope and type

TEST_F(CrossoverEditorTest, ChoosingTheStoredSlopeOrTypeSendsNothing) {
    h.controls.setSelectedIndex("hp_slop", 2);
    ASSERT_TRUE(dispatch(notify::kItemSelect, "hp_slop"));
    h.controls.setSelectedIndex("lp_type", 1);
    ASSERT_TRUE(dispatch(notify::kItemSelect, "lp_type"));
    EXPECT_TRUE(h.frames().empty());
    EXPECT_EQ(h.updates, 0);
}

TEST_F(CrossoverEditorTest, SlopeZeroBypassesTheFilterAndIsSentAsZero) {
    h.controls.setSelectedIndex("lp_slop", 0);
    ASSERT_TRUE(dispatch(notify::kItemSelect, "lp_slop"));
    EXPECT_EQ(crossover(0).lpSlope(), 0);
    EXPECT_EQ(crossover(0).lp.bypass, 1);
    EXPECT_EQ(crossover(0).hp.bypass, 0);  // the other filter stays on
    EXPECT_EQ(h.frames(), std::vector<SentFrame>{filterFrame(0, kLowPass, 320, 0, 1)});
    EXPECT_EQ(h.updates, 1);

    // Switching it on again clears the bypass.
    h.controls.setSelectedIndex("lp_slop", 4);
    ASSERT_TRUE(dispatch(notify::kItemSelect, "lp_slop"));
    EXPECT_EQ(crossover(0).lpSlope(), 4);
    EXPECT_EQ(crossover(0).lp.bypass, 0);
    EXPECT_EQ(h.frames(), std::vector<SentFrame>{filterFrame(0, kLowPass, 320, 4, 1)});
    // The unit holds what was sent.
    EXPECT_EQ(h.unit().state().settings.scenes[0].outputs[0].lowPass, (sim::SimFilter{1, 320, 4}));
}

TEST_F(CrossoverEditorTest, TypeIsTheItemIndexAndTheBlankItemStoresOne) {
    h.controls.setSelectedIndex("hp_type", 3);
    ASSERT_TRUE(dispatch(notify::kItemSelect, "hp_type"));
    EXPECT_EQ(crossover(0).hpType(), 3);
    EXPECT_EQ(h.frames(), std::vector<SentFrame>{filterFrame(0, kHighPass, 80, 2, 3)});

    // The blank first item is no type: type 1 is stored, sent and shown.
    h.controls.setSelectedIndex("hp_type", 0);
    ASSERT_TRUE(dispatch(notify::kItemSelect, "hp_type"));
    EXPECT_EQ(crossover(0).hpType(), 1);
    EXPECT_EQ(h.controls.selectedIndex("hp_type"), 1);
    EXPECT_EQ(h.frames(), std::vector<SentFrame>{filterFrame(0, kHighPass, 80, 2, 1)});

    // Choosing it again while type 1 is stored changes nothing.
    h.controls.setSelectedIndex("hp_type", 0);
    ASSERT_TRUE(dispatch(notify::kItemSelect, "hp_type"));
    EXPECT_EQ(h.controls.selectedIndex("hp_type"), 1);
    EXPECT_TRUE(h.frames().empty());
}

// ---- the graph's handles

TEST_F(CrossoverEditorTest, DraggedCornersAreOnlyHeldWithinTheRange) {
    // A drag is not held below the low-pass corner.
    h.view.dragHighPass(500);
    ASSERT_TRUE(dispatch(notify::kEqualizerHp, "equalizer"));
    EXPECT_EQ(crossover(0).hpFreq(), 500);
    EXPECT_EQ(h.controls.text("hp_freq"), "500Hz");
    h.view.dragLowPass(40);
    ASSERT_TRUE(dispatch(notify::kEqualizerLp, "equalizer", 7));
    EXPECT_EQ(crossover(0).lpFreq(), 40);
    EXPECT_EQ(h.controls.text("lp_freq"), "40Hz");
    EXPECT_EQ(h.frames(), (std::vector<SentFrame>{filterFrame(0, kHighPass, 500, 2, 1),
                                                  filterFrame(0, kLowPass, 40, 2, 1)}));
    EXPECT_EQ(h.updates, 2);

    // A corner outside 20-20000 Hz is stored as 20 by the filter's rule.
    h.view.dragLowPass(20001);
    ASSERT_TRUE(dispatch(notify::kEqualizerLp, "equalizer"));
    EXPECT_EQ(crossover(0).lpFreq(), 20);
    EXPECT_EQ(h.controls.text("lp_freq"), "20Hz");
    EXPECT_EQ(h.frames(), std::vector<SentFrame>{filterFrame(0, kLowPass, 20, 2, 1)});
}

// ---- the link partner

TEST_F(CrossoverEditorTest, LinkedPartnerTakesEveryChangeChannelFirst) {
    link(0, 1);
    setFilters(1, 60, 50, 3, 2);  // the partner's own filters, out of order on purpose

    h.controls.setSelectedIndex("hp_type", 2);
    ASSERT_TRUE(dispatch(notify::kItemSelect, "hp_type"));
    EXPECT_EQ(crossover(1).hpType(), 2);
    EXPECT_EQ(h.frames(), (std::vector<SentFrame>{filterFrame(0, kHighPass, 80, 2, 2),
                                                  filterFrame(1, kHighPass, 60, 3, 2)}));

    // The partner takes the typed corner without a check against its own low-pass.
    type("hp_freq", "200");
    EXPECT_EQ(crossover(1).hpFreq(), 200);
    EXPECT_EQ(crossover(1).lpFreq(), 50);
    EXPECT_EQ(h.frames(), (std::vector<SentFrame>{filterFrame(0, kHighPass, 200, 2, 2),
                                                  filterFrame(1, kHighPass, 200, 3, 2)}));

    h.controls.setSelectedIndex("lp_slop", 0);
    ASSERT_TRUE(dispatch(notify::kItemSelect, "lp_slop"));
    EXPECT_EQ(crossover(1).lp.bypass, 1);
    EXPECT_EQ(h.frames(), (std::vector<SentFrame>{filterFrame(0, kLowPass, 320, 0, 1),
                                                  filterFrame(1, kLowPass, 50, 0, 2)}));

    h.view.dragLowPass(900);
    ASSERT_TRUE(dispatch(notify::kEqualizerLp, "equalizer"));
    EXPECT_EQ(crossover(1).lpFreq(), 900);
    EXPECT_EQ(h.frames(), (std::vector<SentFrame>{filterFrame(0, kLowPass, 900, 0, 1),
                                                  filterFrame(1, kLowPass, 900, 0, 2)}));
    // Channels that are not linked keep theirs.
    EXPECT_EQ(crossover(2), freshProfile().channels[2].crossover);
}

TEST_F(CrossoverEditorTest, PartnerIsIgnoredWhileLinkingIsOff) {
    link(0, 1);
    h.live().linkMode = 0;
    type("lp_freq", "400");
    EXPECT_EQ(crossover(1).lpFreq(), freshProfile().channels[1].crossover.lpFreq());
    EXPECT_EQ(h.frames(), std::vector<SentFrame>{filterFrame(0, kLowPass, 400, 2, 1)});
}

// ---- the current channel and the controls

TEST_F(CrossoverEditorTest, RefreshShowsTheCurrentChannelsCrossover) {
    h.ctx.currentChannel = 4;  // a subwoofer: high-pass 30 Hz / 24 dB, low-pass 50 Hz / 12 dB
    editor.refresh();
    EXPECT_EQ(h.controls.selectedIndex("hp_type"), 1);
    EXPECT_EQ(h.controls.selectedIndex("lp_type"), 1);
    EXPECT_EQ(h.controls.text("hp_freq"), "30Hz");
    EXPECT_EQ(h.controls.text("lp_freq"), "50Hz");
    EXPECT_EQ(h.controls.selectedIndex("hp_slop"), 4);
    EXPECT_EQ(h.controls.selectedIndex("lp_slop"), 2);
    EXPECT_TRUE(h.frames().empty());

    // Edits go to the current channel.
    type("hp_freq", "45");
    EXPECT_EQ(crossover(4).hpFreq(), 45);
    EXPECT_EQ(crossover(0).hpFreq(), 80);
    EXPECT_EQ(h.frames(), std::vector<SentFrame>{filterFrame(4, kHighPass, 45, 4, 1)});
}

TEST_F(CrossoverEditorTest, WithoutAUnitEditsChangeTheModelAndControlsAndSendNothing) {
    h.device().DisableSend();
    type("hp_freq", "100");
    h.controls.setSelectedIndex("hp_slop", 0);
    ASSERT_TRUE(dispatch(notify::kItemSelect, "hp_slop"));
    EXPECT_EQ(crossover(0).hpFreq(), 100);
    EXPECT_EQ(crossover(0).hp.bypass, 1);
    EXPECT_EQ(h.controls.text("hp_freq"), "100Hz");
    EXPECT_EQ(h.updates, 2);
    EXPECT_TRUE(h.frames().empty());
}

TEST_F(CrossoverEditorTest, RoutesTakeOnlyTheirControls) {
    EXPECT_FALSE(dispatch(notify::kItemSelect, "comb_ch_unit"));
    EXPECT_FALSE(dispatch(notify::kClick, "hp_freq"));
    EXPECT_FALSE(dispatch(notify::kEqualizerEq, "equalizer", 3));
    EXPECT_FALSE(dispatch(notify::kEqualizerHp, "hp_freq"));
    EXPECT_TRUE(h.frames().empty());
}

}  // namespace
}  // namespace oberin
