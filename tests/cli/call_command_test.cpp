// The `call` and `list` commands of the tool: the command table against the catalogue, usage
// errors that send nothing, and a session of several calls.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "cli/call_command.h"
#include "device/frame.h"
#include "device/item_catalog.h"
#include "device/protocol.h"
#include "sim/sim_frame.h"
#include "tests/support/fake_clock.h"
#include "tests/support/scripted_transport.h"

namespace oberin::cli {
namespace {

using oberin::testing_support::ScriptedTransport;

// Captures what a FILE* receives.
class Capture {
public:
    Capture() : file_(std::tmpfile()) {}
    ~Capture() { std::fclose(file_); }
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;
    std::FILE* file() { return file_; }
    std::string text() {
        std::fflush(file_);
        std::rewind(file_);
        std::string s;
        for (int ch = std::fgetc(file_); ch != EOF; ch = std::fgetc(file_)) {
            s += static_cast<char>(ch);
        }
        return s;
    }

private:
    std::FILE* file_;
};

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
        device->setMessageSink(&sink);
    }
    ~CallCommandTest() override { device->setMessageSink(nullptr); }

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
    RecordingMessageSink sink;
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

// Each command of the table sends one frame of the item whose catalogue entry names it, and
// reads its arguments as its signature declares them.
TEST_F(CallCommandTest, EveryCommandSendsTheItemTheCatalogueNamesIt) {
    std::set<std::string> names;
    for (const DeviceCommand& c : deviceCommands()) {
        SCOPED_TRACE(std::string(c.name));
        EXPECT_TRUE(names.insert(std::string(c.name)).second) << "listed twice";
        const auto specs = parseSignature(c.signature);
        ASSERT_TRUE(specs.has_value());
        std::vector<std::string> args{std::string(c.name)};
        for (const ArgSpec& s : *specs) {
            args.push_back(sampleArgument(s.kind));
        }
        const std::size_t before = reports().size();
        run(args);
        EXPECT_EQ(err.text().find("wrongly"), std::string::npos);
        const auto sent = reports();
        ASSERT_EQ(sent.size(), before + 1);
        const auto frame = sim::parseOutputReport(sent.back());
        ASSERT_TRUE(frame.has_value());
        const auto item = findItem(frame->mcmd, frame->subcmd);
        ASSERT_TRUE(item.has_value());
        EXPECT_EQ(frame->optype == kOpWrite ? item->writeCommand : item->readCommand, c.name);
    }
    // And every command of the catalogue is in the table, but for the firmware upgrade's.
    for (const ItemInfo& item : itemCatalog()) {
        for (std::string_view name : {item.writeCommand, item.readCommand}) {
            if (!name.empty() && name != "MCU_Reboot_Ctrl") {
                EXPECT_TRUE(names.count(std::string(name))) << name;
            }
        }
    }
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
    EXPECT_EQ(lines, deviceCommands().size() + 2);  // and the two lines of the legend
}

}  // namespace
}  // namespace oberin::cli
