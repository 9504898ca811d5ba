#include "device/unit_events.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace oberin {
namespace {

TEST(UnitEvents, EachRecordReachesTheSubscribersOfItsTypeInOrder) {
    UnitEvents events;
    std::vector<std::string> calls;
    const Subscription volume = events.subscribe<MainVolumeReport>(
        [&](const MainVolumeReport& r) { calls.push_back("volume " + std::to_string(r.value)); });
    const Subscription all = events.subscribeAll(
        [&](const UnitRecord& r) { calls.push_back("all " + std::to_string(r.index())); });
    const Subscription mute = events.subscribe<MuteReport>(
        [&](const MuteReport& r) { calls.push_back("mute " + std::to_string(r.channel)); });

    events.dispatch(MainVolumeReport{-6});
    events.dispatch(MuteReport{0, 3, 1});
    // Records of one template over another tag are another type: the mute handler ignores them.
    events.dispatch(PhaseReport{0, 3, 1});

    const std::string volumeIndex = std::to_string(UnitRecord(MainVolumeReport{}).index());
    const std::string muteIndex = std::to_string(UnitRecord(MuteReport{}).index());
    const std::string phaseIndex = std::to_string(UnitRecord(PhaseReport{}).index());
    EXPECT_EQ(calls, (std::vector<std::string>{"volume -6", "all " + volumeIndex,
                                               "all " + muteIndex, "mute 3", "all " + phaseIndex}));
}

TEST(UnitEvents, ASubscriptionEndsWithItsLifeOrAReset) {
    UnitEvents events;
    int calls = 0;
    {
        const Subscription s =
            events.subscribe<SceneSavedReport>([&](const SceneSavedReport&) { ++calls; });
        events.dispatch(SceneSavedReport{3});
    }
    events.dispatch(SceneSavedReport{3});
    EXPECT_EQ(calls, 1);

    Subscription moved;
    {
        Subscription s =
            events.subscribe<SceneSavedReport>([&](const SceneSavedReport&) { ++calls; });
        moved = std::move(s);
    }
    events.dispatch(SceneSavedReport{4});
    EXPECT_EQ(calls, 2);
    moved.reset();
    events.dispatch(SceneSavedReport{5});
    EXPECT_EQ(calls, 2);
}

TEST(UnitEvents, HandlersMaySubscribeAndUnsubscribeWhileARecordIsDispatched) {
    UnitEvents events;
    std::optional<Subscription> later;
    std::optional<Subscription> closing;
    int laterCalls = 0;
    int closingCalls = 0;
    // The first handler opens one listener and closes another, as a handler opening or closing
    // a window would.
    const Subscription opener = events.subscribe<HandshakeRefusedReport>([&](const auto&) {
        if (!later) {
            later = events.subscribe<HandshakeRefusedReport>([&](const auto&) { ++laterCalls; });
        }
        closing.reset();
    });
    closing = events.subscribe<HandshakeRefusedReport>([&](const auto&) { ++closingCalls; });

    events.dispatch(HandshakeRefusedReport{});
    EXPECT_EQ(closingCalls, 0);  // gone before its turn
    EXPECT_EQ(laterCalls, 0);    // from the next record on
    events.dispatch(HandshakeRefusedReport{});
    EXPECT_EQ(closingCalls, 0);
    EXPECT_EQ(laterCalls, 1);
}

}  // namespace
}  // namespace oberin
