#include "sim/sim_unit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <tuple>

#include "device/frame.h"
#include "device/protocol.h"
#include "sim/sim_handlers.h"
#include "tests/support/fake_clock.h"

namespace oberin::sim {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes output(std::uint8_t mcmd, std::uint8_t subcmd, std::uint8_t optype, Bytes payload = {}) {
    const auto r = buildOutputReport(mcmd, subcmd, optype, payload);
    return Bytes(r->begin(), r->end());
}

TEST(SimFrameTest, TheUnitReadsOneWellFormedFramePerReport) {
    Bytes badChecksum = output(3, 8, kOpWrite);
    badChecksum[7] ^= 1;
    Bytes hugeLen = output(3, 8, kOpWrite);
    hugeLen[3] = 70;
    Bytes late(65, 0);  // the frame starts after some zero bytes
    const Bytes frame = output(1, 2, kOpWrite, {5});
    std::copy(frame.begin() + 1, frame.begin() + 9, late.begin() + 10);

    struct Case {
        const char* what;
        Bytes report;
        bool ok;
    };
    const Case cases[] = {
        {"handshake", output(3, 8, kOpWrite), true}, {"bad checksum", badChecksum, false},
        {"LEN past the report", hugeLen, false},     {"frame after leading zeros", late, true},
        {"empty report", Bytes(65, 0), false},       {"report id only", Bytes{0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(parseOutputReport(c.report).has_value(), c.ok);
    }
    const auto f = parseOutputReport(late);
    ASSERT_TRUE(f);
    EXPECT_EQ(std::tie(f->mcmd, f->subcmd, f->optype, f->payload),
              std::make_tuple(std::uint8_t{1}, std::uint8_t{2}, kOpWrite, Bytes{5}));
}

TEST(SimHandlersTest, KeysAreUniqueAndUnknownWritesAreAcknowledged) {
    std::set<std::tuple<int, int, int>> keys;
    for (const SimHandlerEntry& e : simHandlerTable()) {
        EXPECT_TRUE(keys.insert({e.mcmd, e.subcmd, e.optype}).second);
    }
    SimState state;
    SimReplies replies;
    dispatchSimFrame(state, {1, 2, kOpWrite, {0xFA}}, replies);
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0].optype, kOpAck);
    EXPECT_EQ(replies[0].payload, Bytes{kStatusReady});

    replies.clear();
    dispatchSimFrame(state, {3, system_item::kPcConnect, kOpWrite, {1}}, replies);
    EXPECT_TRUE(replies.empty());  // the application reads no answer to PC_Connect
    EXPECT_TRUE(state.pcConnected);
}

TEST(SimUnitTest, UsbTimingGivesOneFrameEachWay) {
    FakeClock clock;
    SimUnit unit(clock, SimTiming{std::chrono::milliseconds(1), std::chrono::milliseconds(11000)});
    const Bytes request = output(3, 8, kOpWrite);
    EXPECT_EQ(unit.receiveOutputReport(request), 65);
    EXPECT_EQ(clock.now().time_since_epoch(), std::chrono::milliseconds(1));
    std::array<std::uint8_t, 64> in{};
    EXPECT_EQ(unit.readInputReport(in, 100), 64);
    EXPECT_EQ(clock.now().time_since_epoch(), std::chrono::milliseconds(2));
    EXPECT_EQ(Bytes(in.begin(), in.begin() + 11),
              (Bytes{0xAA, 0x55, 0x07, 3, 8, kOpReport, kStatusReady, 34, 15, 1, 0xD5}));
    EXPECT_EQ(unit.readInputReport(in, 100), 0);  // nothing more: waits the time-out
    EXPECT_EQ(clock.now().time_since_epoch(), std::chrono::milliseconds(102));
}

TEST(SimUnitTest, UnpluggingAtTheNthFrameFailsThatWriteAndEveryLaterCall) {
    FakeClock clock;
    SimUnit unit(clock, SimTiming{{}, {}});
    unit.unplugAtFrame(2);
    std::array<std::uint8_t, 64> in{};
    EXPECT_EQ(unit.receiveOutputReport(output(3, 8, kOpWrite)), 65);
    EXPECT_EQ(unit.receiveOutputReport(output(3, 8, kOpWrite)), -1);
    EXPECT_FALSE(unit.present());
    EXPECT_EQ(unit.readInputReport(in, 100), -1);  // the first answer is lost with the unit
    EXPECT_EQ(unit.lastError(), "No such device");
    unit.plug();
    EXPECT_EQ(unit.receiveOutputReport(output(3, 8, kOpWrite)), 65);
    EXPECT_EQ(unit.readInputReport(in, 100), 64);
}

TEST(SimUnitTest, AnswerFaultsApplyToSuccessiveAnswersInOrder) {
    FakeClock clock;
    SimUnit unit(clock, SimTiming{{}, std::chrono::milliseconds(11000)});
    unit.injectAnswerFault(AnswerFault::NotReady);
    unit.injectAnswerFault(AnswerFault::WrongChecksum);
    unit.injectAnswerFault(AnswerFault::Lost);
    unit.injectAnswerFault(AnswerFault::Late);
    std::array<std::uint8_t, 64> in{};

    unit.receiveOutputReport(output(1, 2, kOpWrite, {6}));
    ASSERT_EQ(unit.readInputReport(in, 10), 64);
    EXPECT_EQ(in[5], kOpAck);
    EXPECT_EQ(in[6], kStatusNotReady);
    EXPECT_EQ(frameChecksum(in[2], in[3], std::span(in).subspan(4, 3)), in[7]);

    unit.receiveOutputReport(output(1, 2, kOpWrite, {6}));
    ASSERT_EQ(unit.readInputReport(in, 10), 64);
    EXPECT_NE(frameChecksum(in[2], in[3], std::span(in).subspan(4, 3)), in[7]);

    unit.receiveOutputReport(output(1, 2, kOpWrite, {6}));
    EXPECT_EQ(unit.readInputReport(in, 10000), 0);  // lost

    const auto sent = clock.now();
    unit.receiveOutputReport(output(1, 2, kOpWrite, {6}));
    EXPECT_EQ(unit.readInputReport(in, 10000), 0);  // not yet
    EXPECT_EQ(unit.readInputReport(in, 10000), 64);
    EXPECT_EQ(clock.now() - sent, std::chrono::milliseconds(11000));
}

TEST(SimUnitTest, InitNoticeComesBeforeTheAnswerAndACutAnswerNeverEnds) {
    FakeClock clock;
    SimUnit unit(clock, SimTiming{{}, std::chrono::milliseconds(11000)});
    unit.injectAnswerFault(AnswerFault::InitFirst);
    unit.injectAnswerFault(AnswerFault::Cut);
    std::array<std::uint8_t, 64> in{};

    unit.receiveOutputReport(output(3, 8, kOpWrite));
    ASSERT_EQ(unit.readInputReport(in, 10), 64);
    EXPECT_EQ(Bytes(in.begin(), in.begin() + 7),
              (Bytes{0xAA, 0x55, 0x03, 3, system_item::kMcuInit, kOpReport,
                     frameChecksum(3, 3, std::array<std::uint8_t, 2>{96, kOpReport})}));
    ASSERT_EQ(unit.readInputReport(in, 10), 64);
    EXPECT_EQ(Bytes(in.begin(), in.begin() + 6), (Bytes{0xAA, 0x55, 0x07, 3, 8, kOpReport}));

    // The answer's first half sits at the end of one report; no report brings the rest.
    unit.receiveOutputReport(output(3, 8, kOpWrite));
    ASSERT_EQ(unit.readInputReport(in, 10), 64);
    EXPECT_EQ(Bytes(in.end() - 5, in.end()), (Bytes{0xAA, 0x55, 0x07, 3, 8}));
    EXPECT_TRUE(std::all_of(in.begin(), in.end() - 5, [](std::uint8_t b) { return b == 0; }));
    EXPECT_EQ(unit.readInputReport(in, 10000), 0);
}

TEST(SimUnitTest, ReceivedFramesKeepTheLatestHistory) {
    FakeClock clock;
    SimUnit unit(clock, SimTiming{{}, {}});
    const std::size_t sent = SimUnit::kReceivedHistory + 5;
    for (std::size_t i = 0; i < sent; ++i) {
        // An item the unit does not know: acknowledged, and remembered by its two bytes.
        unit.receiveOutputReport(
            output(1, 200, kOpWrite,
                   {static_cast<std::uint8_t>(i >> 8), static_cast<std::uint8_t>(i & 0xFF)}));
    }
    const auto frames = unit.receivedFrames();
    ASSERT_EQ(frames.size(), SimUnit::kReceivedHistory);
    const auto number = [](const SimUnit::ReceivedFrame& f) {
        return (std::size_t{f.frame.payload.at(0)} << 8) | f.frame.payload.at(1);
    };
    EXPECT_EQ(number(frames.front()), 5u);
    EXPECT_EQ(number(frames.back()), sent - 1);
    EXPECT_EQ(unit.frameCount(), sent);
}

}  // namespace
}  // namespace oberin::sim
