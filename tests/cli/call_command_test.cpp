// The `call` and `list` commands of the tool: every row of the command table by its name, usage
// errors that send nothing, and a session of several calls.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "cli/call_command.h"
#include "device/frame.h"
#include "device/protocol.h"
#include "sim/sim_frame.h"
#include "tests/support/fake_clock.h"
#include "tests/support/file_capture.h"
#include "tests/support/scripted_transport.h"

namespace oberin::cli {
namespace {

using oberin::testing_support::ScriptedTransport;

using Capture = oberin::testing_support::FileCapture;

// The input report the unit sends for one frame.
std::vector<std::uint8_t> unitReport(std::uint8_t mcmd, std::uint8_t subcmd, std::uint8_t optype,
                                     const std::vector<std::uint8_t>& payload) {
    const auto report = buildOutputReport(mcmd, subcmd, optype, payload);
    return {report->begin() + 1, report->end()};
}

class CallCommandTest : public ::testing::Test {
protected:
    CallCommandTest() {
        auto t = std::make_unique<ScriptedTransport>(log, clock);
        transport = t.get();
        device = std::make_unique<DspDevice>(std::move(t), clock);
        device->setEventSink(&sink);
    }
    ~CallCommandTest() override { device->setEventSink(nullptr); }

    int run(const std::vector<std::string>& args) {
        return runCallOn(*device, sink, args, out.file(), err.file());
    }

    FakeClock clock;
    std::vector<std::vector<std::uint8_t>> reports() {
        std::lock_guard lock(log->mutex);
        return log->writes;
    }

    std::shared_ptr<ScriptedTransport::Log> log = std::make_shared<ScriptedTransport::Log>();
    ScriptedTransport* transport = nullptr;  // owned by the device
    RecordingSink sink;
    std::unique_ptr<DspDevice> device;
    Capture out;
    Capture err;
};

// A valid argument of each kind; lists hold two entries so every range and count of 1 is
// covered.
std::string sampleArgument(ArgKind kind) {
    switch (kind) {
        case ArgKind::Byte:
            return "1";
        case ArgKind::SignedByte:
            return "-1";
        case ArgKind::Word:
            return "300";
        case ArgKind::Real:
            return "1.5";
        case ArgKind::Bytes:
            return "1,2";
        case ArgKind::Reals:
            return "1.5,-2";
        case ArgKind::Words:
            return "1000,2000";
        case ArgKind::Masks:
            return "5,15";
    }
    return "";
}

// A value of the argument the unit takes: its lowest when the row limits it.
std::string sampleArgument(const ArgDef& arg) {
    if (!arg.limit) {
        return sampleArgument(arg.kind);
    }
    char text[32];
    std::snprintf(text, sizeof text, "%g", arg.limit->lowest);
    const bool list = arg.kind == ArgKind::Bytes || arg.kind == ArgKind::Reals ||
                      arg.kind == ArgKind::Words || arg.kind == ArgKind::Masks;
    return list ? std::string(text) + "," + text : std::string(text);
}

// Each command of the table, run by its name with an argument of each declared kind, sends one
// frame: its row's group, item and operation, after waiting its row's time-out for an answer.
TEST_F(CallCommandTest, EveryCommandSendsTheFrameOfItsRow) {
    for (const CommandDef& c : kCommandTable) {
        SCOPED_TRACE(std::string(c.name));
        std::vector<std::string> args{std::string(c.name)};
        for (std::size_t i = 0; i < c.argCount(); ++i) {
            args.push_back(sampleArgument(c.args[i]));
        }
        const std::size_t before = reports().size();
        const auto start = clock.now();
        run(args);
        const auto sent = reports();
        ASSERT_EQ(sent.size(), before + 1);
        const auto frame = sim::parseOutputReport(sent.back());
        ASSERT_TRUE(frame.has_value());
        EXPECT_EQ(frame->mcmd, c.group);
        EXPECT_EQ(frame->subcmd, c.item);
        EXPECT_EQ(frame->optype, c.optype);
        const auto waited = clock.now() - start;
        EXPECT_EQ(waited,
                  std::chrono::milliseconds(c.exchange == Exchange::SendOnly ? 0 : c.timeoutMs));
    }
    EXPECT_EQ(err.text().find("wrongly"), std::string::npos);
}

TEST_F(CallCommandTest, UsageErrorsExitTwoAndSendNothing) {
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"Nope"},
        {"EQ_Ctrl", "0", "0", "2", "5", "1000", "5.8"},           // one argument short
        {"Get_CH_Link", "0", "1"},                                // one too many
        {"Get_CH_Link", "256"},                                   // past a byte
        {"Get_CH_Link", "-1"},                                    // below a byte
        {"Get_CH_Link", "zero"},                                  // not a number
        {"Main_Volume_Ctrl", "128"},                              // past a signed byte
        {"Main_Volume_Ctrl", "100"},                              // past what the unit takes
        {"EQ_Ctrl", "0", "0", "2", "5", "1000", "5.8", "-30"},    // a gain below -18 dB
        {"EQ_Ctrl", "0", "0", "2", "5", "65536", "5.8", "-3.5"},  // past 16 bits
        {"EQ_Ctrl", "0", "0", "2", "5", "1000", "5.8x", "-3.5"},  // not a number
        {"Delay_Ctrl", "0", "0", "0", "1", "1.5,,2"},             // an empty list entry
        {"Mix_Ch_Ctrl", "0", "0", "0", "0", "0x100"},             // wider than the mask
        {"Mute_Ctrl", "1", "--", "Get_Mute", "--", "Nope"},       // a bad call after good ones
        {"Mute_Ctrl", "1", "--"},                                 // a trailing separator
    };
    for (const auto& args : cases) {
        SCOPED_TRACE(args.empty() ? std::string("(none)") : args.front());
        const std::size_t before = err.text().size();
        EXPECT_EQ(run(args), 2);
        EXPECT_GT(err.text().size(), before);  // a message says what is wrong
    }
    EXPECT_TRUE(reports().empty());
    EXPECT_FALSE(transport->isOpen());
}

// A write and a read share one session; the decoded answer is printed as one line.
TEST_F(CallCommandTest, WriteThenReadPrintsTheDecodedRecord) {
    log->addAnswer(unitReport(kGroupDsp, dsp_item::kEq, kOpAck, {kStatusReady}));
    log->addAnswer(
        unitReport(kGroupDsp, dsp_item::kEq, kOpReport, {0, 0, 2, 5, 5, 0x03, 0xE8, 5, 80, 14, 5}));
    EXPECT_EQ(run({"EQ_Ctrl", "0", "0", "2", "5", "1000", "5.8", "-3.5", "--", "call", "Get_EQ",
                   "0", "0", "2", "5", "5"}),
              0);
    EXPECT_EQ(out.text(), "EqBandReport scene=0 channel=2 band=5 freq=1000 q=5.80 gain=-3.50\n");
    const auto sent = reports();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sim::parseOutputReport(sent[0]).value().payload,
              (std::vector<std::uint8_t>{0, 0, 2, 5, 0x03, 0xE8, 5, 8, 14, 5}));
    EXPECT_EQ(sim::parseOutputReport(sent[1]).value().payload,
              (std::vector<std::uint8_t>{0, 0, 2, 5, 5}));
    // The session ends without announcing the PC's leaving.
    EXPECT_FALSE(transport->isOpen());
}

TEST_F(CallCommandTest, ArrayArgumentsAreCommaSeparated) {
    run({"Delay_Ctrl", "0", "0", "0", "5", "1.5,0,0,2.25,0,0"});
    const auto sent = reports();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sim::parseOutputReport(sent[0]).value().payload,
              (std::vector<std::uint8_t>{0, 0, 0, 5, 1,    0x01, 0xF4, 0, 0, 0, 0,
                                         0, 0, 2, 0, 0xFA, 0,    0,    0, 0, 0, 0}));
}

// A call that is refused or not answered stops the session: later calls are not sent.
TEST_F(CallCommandTest, FailedCallStopsTheSession) {
    EXPECT_EQ(run({"Get_Mute", "--", "Mute_Ctrl", "1"}), 1);
    EXPECT_EQ(reports().size(), 1u);
    EXPECT_NE(err.text().find("Get_Mute"), std::string::npos);

    log->addAnswer(unitReport(kGroupDsp, dsp_item::kMute, kOpAck, {kStatusReady}));
    EXPECT_EQ(run({"Delay_Ctrl", "0", "0", "0", "5", "1,2", "--", "Mute_Ctrl", "1"}), 1);
    EXPECT_EQ(reports().size(), 1u);  // the refused call sent nothing either
}

// The message of a failed call names the call and says what became of it.
TEST_F(CallCommandTest, FailedCallSaysWhatHappened) {
    struct Case {
        const char* what;
        std::vector<std::uint8_t> answer;  // none scripted when empty
        std::vector<std::string> args;
        DspResult result;
    };
    const Case cases[] = {
        {"unit refused",
         unitReport(kGroupDsp, dsp_item::kMute, kOpAck, {kStatusNotReady}),
         {"Mute_Ctrl", "1"},
         DspResult::UnitRefused},
        {"no answer", {}, {"Get_Mute"}, DspResult::NoAnswer},
        {"refused before sending",
         {},
         {"Delay_Ctrl", "0", "0", "0", "5", "1,2"},
         DspResult::Refused},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (!c.answer.empty()) {
            log->addAnswer(c.answer);
        }
        const std::size_t before = err.text().size();
        EXPECT_EQ(run(c.args), 1);
        EXPECT_EQ(err.text().substr(before),
                  c.args[0] + ": " + std::string(describe(c.result)) + "\n");
    }
    EXPECT_EQ(describe(DspResult::UnitRefused),
              "The unit refused the command: it answered that it is not ready for it.");
}

TEST(ListCommandTest, ListsEveryCommandWithItsArguments) {
    Capture out;
    printDeviceCommands(out.file());
    const std::string text = out.text();
    EXPECT_NE(text.find("\nDelay_Ctrl scene source first last delays:reals\n"), std::string::npos);
    EXPECT_NE(text.find("\nGet_Current_Scene\n"), std::string::npos);
    std::size_t lines = 0;
    for (char ch : text) {
        lines += ch == '\n';
    }
    EXPECT_EQ(lines, kCommandTable.size() + 2);  // and the two lines of the legend
}

}  // namespace
}  // namespace oberin::cli
