// The difference of two tunes as writes: only what differs, in the order of a push, and a unit
// taken by them to where a whole push of the target would take it.
#include "transfer/difference_push.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "device/command_table.h"
#include "model/tune_values.h"
#include "tests/sim/sim_session.h"
#include "tests/support/whole_unit_profiles.h"
#include "transfer/model_record_sink.h"
#include "transfer/unit_push.h"
#include "transfer/unit_readback.h"

namespace oberin {
namespace {

constexpr int kInputs = 4;

std::vector<std::string> names(const std::vector<DspCommand>& writes) {
    std::vector<std::string> out;
    for (const DspCommand& w : writes) {
        const CommandDef* row = nullptr;
        for (const CommandDef& d : kCommandTable) {
            if (d.group == w.mcmd && d.item == w.subcmd && d.optype == w.optype) {
                row = &d;
            }
        }
        out.push_back(row != nullptr ? std::string(row->name) : "?");
    }
    return out;
}

TEST(DifferenceWritesTest, OnlyWhatDiffers) {
    struct Case {
        const char* what;
        std::function<void(SceneProfile&)> edit;
        std::vector<std::string> writes;
    };
    const Case cases[] = {
        {"nothing", [](SceneProfile&) {}, {}},
        {"ten band gains",
         [](SceneProfile& p) {
             for (int b = 0; b < 10; ++b) {
                 p.bands[2][static_cast<std::size_t>(b)].gain = -1.0f - static_cast<float>(b);
             }
         },
         std::vector<std::string>(10, "EQ_Ctrl")},
        {"one level", [](SceneProfile& p) { p.channels[3].gain = -6.0f; }, {"Trim_Ctrl"}},
        {"a speaker type and a delay",
         [](SceneProfile& p) {
             p.outputs[0] = 1;
             p.channels[5].delay = 2.0f;
         },
         {"CH_Type_Ctrl", "Delay_Ctrl"}},
        {"main volume and a routing box",
         [](SceneProfile& p) {
             p.mainVolume = -30;
             p.inputs[0][1] ^= 1;
         },
         {"Main_Volume_Ctrl", "Mix_Ch_Ctrl"}},
        {"the input source", [](SceneProfile& p) { p.currentSource = 1; }, {"Source_Switch_Ctrl"}},
        {"a sub-step change the wire does not carry",
         [](SceneProfile& p) { p.bands[0][0].gain += 0.001f; },
         {}},
    };
    const auto known = std::make_unique<SceneProfile>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto target = std::make_unique<SceneProfile>(*known);
        c.edit(*target);
        EXPECT_EQ(names(differenceWrites(*known, *target, kInputs)), c.writes);
    }
}

TEST(DifferenceWritesTest, OneOutputOfARangeIsWrittenAlone) {
    const auto known = std::make_unique<SceneProfile>();
    auto target = std::make_unique<SceneProfile>(*known);
    target->channels[4].mute = 1;
    const auto writes = differenceWrites(*known, *target, kInputs);
    ASSERT_EQ(writes.size(), 1u);
    // scene, source, first and last output, then the one value
    const std::vector<std::uint8_t> payload(writes[0].payload().begin(), writes[0].payload().end());
    EXPECT_EQ(payload, (std::vector<std::uint8_t>{0, 0, 4, 4, 1}));
}

TEST(DifferenceWritesTest, AChangedLinkIsFollowedByEveryWriteAfterIt) {
    const auto known = std::make_unique<SceneProfile>();
    auto target = std::make_unique<SceneProfile>(*known);
    target->linkMode = 1;
    target->linkOutputs = {1, 0, -1, -1, -1, -1};
    const auto all = liveProfileWrites(*target, kInputs);
    const auto writes = differenceWrites(*known, *target, kInputs);
    ASSERT_FALSE(writes.empty());
    EXPECT_EQ(names(writes).front(), "CH_Link_Ctrl");
    // everything but the main volume and mute before it
    EXPECT_EQ(writes.size(), all.size() - 2);
}

// The unit after the difference equals the unit after a whole push of the target.
TEST(DifferenceWritesTest, TheUnitEndsWhereAWholePushOfTheTargetLeavesIt) {
    const auto readBack = [](sim::SimSession& s) {
        auto model = std::make_unique<EqualizerData>();
        ModelRecordSink sink(*model);
        s.device.setEventSink(&sink);
        EXPECT_EQ(readUnitStatus(s.device), ReadbackResult::Read);
        s.device.setEventSink(&s.sink);
        return model;
    };
    for (unsigned seed = 1; seed <= 4; ++seed) {
        SCOPED_TRACE(seed);
        const auto known = test::Generator(seed).wholeUnit();
        const auto target = test::Generator(seed + 100).wholeUnit();
        // A push leaves the source as it is; the source's write is the table's case above.
        known->live.currentSource = 0;
        target->live.currentSource = 0;

        sim::SimSession stepped;
        ASSERT_EQ(pushLiveProfile(stepped.device, known->live), DspResult::Ok);
        const auto writes =
            differenceWrites(known->live, target->live, stepped.device.inputChannelCount());
        const std::uint64_t framesBefore = stepped.unit->frameCount();
        ASSERT_EQ(pushLiveDifference(stepped.device, known->live, target->live), DspResult::Ok);
        EXPECT_EQ(stepped.unit->frameCount() - framesBefore, writes.size());
        sim::SimSession whole;
        ASSERT_EQ(pushLiveProfile(whole.device, target->live), DspResult::Ok);

        const auto got = readBack(stepped);
        const auto want = readBack(whole);
        const auto differences = tuneDifference(want->live, got->live);
        EXPECT_TRUE(differences.empty()) << tuneChangeText(differences.front());
    }
}

// A whole push onto a unit whose live setting is known writes every stored scene and only the
// live values that differ, and leaves the unit as a full whole push does.
TEST(DifferenceWritesTest, AWholePushOverAKnownLiveSettingWritesOnlyItsDifference) {
    const auto known = test::Generator(7).wholeUnit();
    auto target = std::make_unique<EqualizerData>(*known);
    target->live.bands[1][4].gain = -4.5f;
    target->live.channels[2].delay = 1.5f;
    target->storedScenes[3].channels[0].gain = -3.0f;
    const auto framesOf = [](sim::SimSession& s, const EqualizerData& data,
                             const SceneProfile* knownLive) {
        const std::uint64_t before = s.unit->frameCount();
        EXPECT_EQ(pushWholeUnit(s.device, s.clock, data, {}, knownLive), DspResult::Ok);
        return s.unit->frameCount() - before;
    };

    sim::SimSession full;
    framesOf(full, *known, nullptr);
    framesOf(full, *target, nullptr);

    sim::SimSession stepped;
    framesOf(stepped, *known, nullptr);
    const std::uint64_t twoChanged = framesOf(stepped, *target, &known->live);
    const std::uint64_t noneChanged = framesOf(stepped, *target, &target->live);
    EXPECT_EQ(twoChanged - noneChanged, 2u);
    EXPECT_EQ(stepped.unit->state().settings.scenes, full.unit->state().settings.scenes);
}

// A unit that stops answering ends the difference push there, as it ends a whole push.
TEST(DifferenceWritesTest, AUnitThatStopsAnsweringEndsTheDifferencePush) {
    const auto known = test::Generator(3).wholeUnit();
    SceneProfile target = known->live;
    for (int b = 0; b < 10; ++b) {
        target.bands[0][static_cast<std::size_t>(b)].gain = -2.0f;
    }
    sim::SimSession session;
    ASSERT_EQ(pushLiveProfile(session.device, known->live), DspResult::Ok);
    session.unit->injectFaultAt(3, sim::AnswerFault::Unplugged);
    int done = 0;
    EXPECT_EQ(pushLiveDifference(session.device, known->live, target,
                                 [&done](int d, int) { done = d; }),
              DspResult::NotOpen);
    EXPECT_EQ(done, 3);
}

}  // namespace
}  // namespace oberin
