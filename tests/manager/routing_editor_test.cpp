// The source combo and the routing boxes, through the manager over fake controls and the
// simulated unit.
#include "manager/routing_editor.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "tests/manager/manager_fixture.h"

namespace oberin {
namespace {

using test::ManagerFixture;
using Frames = std::vector<std::string>;

class RoutingEditorTest : public ::testing::Test {
protected:
    SceneProfile& live() { return f.manager->data().live; }
    sim::SimScene unitScene() { return f.unit->state().settings.scenes[0]; }
    std::string box(int k, int channel) {
        return "option_ch_in" + std::to_string(k) + "_" + std::to_string(channel);
    }
    void chooseSource(int index) {
        f.controls.setSelectedIndex("btn_input_source", index);
        ASSERT_TRUE(f.notify(notify::kItemSelect, "btn_input_source", -1));
    }
    void toggle(int k, int channel, bool on) {
        f.controls.setChecked(box(k, channel), on, false);
        ASSERT_TRUE(f.notify(notify::kSelectChanged, box(k, channel), channel));
    }
    // The names of the frames sent since the last call.
    Frames names() {
        Frames out;
        for (const std::string& frame : f.sent()) {
            out.push_back(frame.substr(0, frame.find(' ')));
        }
        return out;
    }

    ManagerFixture f;
};

struct SourceCase {
    int source;
    bool connected;
    Frames frames;
    bool fourInputs;
};

std::ostream& operator<<(std::ostream& os, const SourceCase& c) {
    return os << "source " << c.source << (c.connected ? " connected" : "");
}

class SourceTest : public RoutingEditorTest, public ::testing::WithParamInterface<SourceCase> {};

TEST_P(SourceTest, ShowsTheSourceRoutingAndSwitchesAConnectedUnit) {
    const SourceCase& c = GetParam();
    // Channel 0's mask of every source differs, so the boxes show which source they follow.
    for (int s = 0; s < kInputSources; ++s) {
        live().inputs[static_cast<std::size_t>(s)][0] = s + 1;
    }
    f.controls.setChecked("btnConnect", c.connected, false);
    chooseSource(c.source);

    EXPECT_EQ(live().currentSource, c.source);
    for (int k = 1; k <= 4; ++k) {
        EXPECT_EQ(f.controls.checked(box(k, 0)), (((c.source + 1) >> (k - 1)) & 1) != 0) << k;
    }
    for (int ch = 0; ch < kOutputChannels; ++ch) {
        for (int k : {3, 4}) {
            EXPECT_EQ(f.controls.visible(box(k, ch)), c.fourInputs);
            EXPECT_EQ(f.controls.enabled(box(k, ch)), c.fourInputs);
        }
        EXPECT_TRUE(f.controls.visible(box(2, ch)));
        EXPECT_EQ(f.controls.find(box(1, ch))->notifiedChecks, 0);
    }
    EXPECT_EQ(f.sent(), c.frames);
}

INSTANTIATE_TEST_SUITE_P(Sources, SourceTest,
                         ::testing::Values(SourceCase{2, true, {"Source_Switch_Ctrl 83"}, false},
                                           SourceCase{2, false, {}, false},
                                           SourceCase{5, true, {"Source_Switch_Ctrl 86"}, true},
                                           SourceCase{3, false, {}, false},
                                           SourceCase{4, true, {"Source_Switch_Ctrl 85"}, true}));

TEST_F(RoutingEditorTest, SourceSwitchReachesTheUnit) {
    f.controls.setChecked("btnConnect", true, false);
    chooseSource(2);
    f.sent();
    EXPECT_EQ(unitScene().sourceCode, 0x53);
}

TEST_F(RoutingEditorTest, ANoneSelectedComboChangesNothing) {
    f.controls.setChecked("btnConnect", true, false);
    chooseSource(-1);
    EXPECT_EQ(live().currentSource, 5);
    EXPECT_TRUE(f.sent().empty());
}

struct RouteCase {
    int box;
    int channel;
    bool on;
    int level;  // the mix level of (source 5, input box-1, output channel) before
    int mask;   // the mask after
    int levelAfter;
    Frames frames;
};

std::ostream& operator<<(std::ostream& os, const RouteCase& c) {
    return os << "box " << c.box << " of " << c.channel << (c.on ? " on" : " off") << " at level "
              << c.level;
}

class RouteTest : public RoutingEditorTest, public ::testing::WithParamInterface<RouteCase> {};

// The high-level input is selected; its default masks are 1, 2, 4, 8, 3, 3.
TEST_P(RouteTest, SetsTheBitSendsTheMaskAndGivesASilentRoutedInputFullLevel) {
    const RouteCase& c = GetParam();
    auto& level =
        live()
            .mixLevel[5][static_cast<std::size_t>(c.box - 1)][static_cast<std::size_t>(c.channel)];
    level = c.level;
    toggle(c.box, c.channel, c.on);

    EXPECT_EQ(live().inputs[5][static_cast<std::size_t>(c.channel)], c.mask);
    EXPECT_EQ(level, c.levelAfter);
    EXPECT_EQ(names(), c.frames);
    const auto ch = static_cast<std::size_t>(c.channel);
    EXPECT_EQ(unitScene().outputs[ch].mixMask[5], c.mask);
    if (c.frames.size() > 1) {
        EXPECT_EQ(unitScene().inputs[static_cast<std::size_t>(c.box - 1)].mixTrim[5][ch], 100);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, RouteTest,
    ::testing::Values(
        // Already routed (4 | 4): the silent level still becomes full.
        RouteCase{3, 2, true, 0, 0x04, 100, {"Mix_Ch_Ctrl", "Input_Mix_Trim_Ctrl"}},
        RouteCase{3, 1, true, 0, 0x06, 100, {"Mix_Ch_Ctrl", "Input_Mix_Trim_Ctrl"}},
        RouteCase{3, 1, true, 40, 0x06, 40, {"Mix_Ch_Ctrl"}},
        RouteCase{4, 4, true, 0, 0x0B, 100, {"Mix_Ch_Ctrl", "Input_Mix_Trim_Ctrl"}},
        // Unchecking sends only the mask and leaves the level.
        RouteCase{1, 4, false, 0, 0x02, 0, {"Mix_Ch_Ctrl"}},
        RouteCase{2, 1, false, 70, 0x00, 70, {"Mix_Ch_Ctrl"}}));

TEST_F(RoutingEditorTest, RoutingFollowsTheCurrentSource) {
    chooseSource(2);
    toggle(2, 0, true);
    EXPECT_EQ(live().inputs[2][0], 0x03);
    EXPECT_EQ(live().inputs[5][0], 0x01);
    f.sent();
    EXPECT_EQ(unitScene().outputs[0].mixMask[2], 0x03);
}

TEST_F(RoutingEditorTest, BoxesOfNoChannelAreIgnored) {
    f.controls.add("option_ch_in1_9", "9");
    f.controls.setChecked("option_ch_in1_9", true, false);
    EXPECT_TRUE(f.notify(notify::kSelectChanged, "option_ch_in1_9", 9));
    EXPECT_TRUE(f.notify(notify::kSelectChanged, "option_ch_in1_x", -1));
    EXPECT_TRUE(f.sent().empty());
}

}  // namespace
}  // namespace oberin
