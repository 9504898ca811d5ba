// The command table as the single description of the command set: how its rows name the
// unit's items, how a call is checked against its row, how its log line is filled, and that
// every read it offers has a decoder for the answer.
#include "device/command_table.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "device/dsp_device.h"
#include "device/report_decoder.h"
#include "tests/support/fake_clock.h"
#include "tests/support/scripted_transport.h"

namespace oberin {
namespace {

using testing_support::ScriptedTransport;

TEST(CommandTable, RowsNameTheItemsTheUnitKnowsThemBy) {
    struct Case {
        std::string_view name;
        std::uint8_t group;
        std::uint8_t item;
        std::uint8_t optype;
        Exchange exchange;
    };
    const Case cases[] = {
        {"EQ_Ctrl", kGroupDsp, dsp_item::kEq, kOpWrite, Exchange::ByCaller},
        {"Get_EQ", kGroupDsp, dsp_item::kEq, kOpReadRequest, Exchange::Synchronous},
        {"Hand_Connect", kGroupSystem, system_item::kHandshake, kOpWrite, Exchange::Handshake},
        {"PC_Connect", kGroupSystem, system_item::kPcConnect, kOpWrite, Exchange::SendOnly},
        {"Get_Input_Noise", kGroupDsp, dsp_item::kInputNoise, kOpReadRequest, Exchange::ByCaller},
        {"SaveScene", kGroupScene, scene_item::kSave, kOpWrite, Exchange::Synchronous},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name));
        const CommandDef* row = findCommand(c.name);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(std::tie(row->group, row->item, row->optype, row->exchange),
                  std::tie(c.group, c.item, c.optype, c.exchange));
    }
    EXPECT_EQ(findCommand("Get_EQ"), &command("Get_EQ"));
    EXPECT_EQ(findCommand("Nope"), nullptr);
    EXPECT_EQ(findCommand("get_eq"), nullptr);
}

// A read whose answer nothing decodes would send a request and drop the report: every read
// of the table has a decoder row for its report, except those the unit's answers are not
// decoded for.
TEST(CommandTable, EveryReadIsAnsweredByADecoderRow) {
    const std::set<std::string_view> undecoded{"Get_Remap_Ch", "Get_All_Bypass", "IRC_Get_RTA",
                                               "GetSceneProfile"};
    for (const CommandDef& c : kCommandTable) {
        if (c.optype != kOpReadRequest) {
            continue;
        }
        SCOPED_TRACE(std::string(c.name));
        const bool decoded = findReportDecoder(c.group, c.item, kOpReport) != nullptr;
        EXPECT_EQ(decoded, undecoded.count(c.name) == 0);
    }
    // One decoder per frame key.
    std::set<std::tuple<int, int, int>> keys;
    for (const ReportDecoderEntry& e : reportDecoderTable()) {
        EXPECT_TRUE(keys.insert({e.group, e.item, e.optype}).second)
            << int{e.group} << "/" << int{e.item} << "/" << int{e.optype};
    }
}

// A frame from the unit goes to the decoder its command's row names: the same item with the
// row's answer operation, and only that one.
TEST(CommandTable, FramesAreDecodedByTheRowTheyAnswer) {
    struct Case {
        const CommandDef& row;
        std::uint8_t optype;
        bool decoded;
    };
    const Case cases[] = {
        {command("Get_EQ"), kOpReport, true},       {command("Get_EQ"), kOpAck, false},
        {command("CH_Type_Ctrl"), kOpAck, true},    {command("Get_CH_Type"), kOpReport, true},
        {command("Hand_Connect"), kOpReport, true}, {command("Hand_Connect"), kOpAck, true},
        {command("Mute_Ctrl"), kOpAck, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.row.name) + " " + std::to_string(c.optype));
        const ReportDecoderEntry* entry = findReportDecoder(c.row.group, c.row.item, c.optype);
        ASSERT_EQ(entry != nullptr, c.decoded);
        if (c.decoded) {
            EXPECT_EQ(entry->decode, c.row.answer.decode);
        }
    }
    // The frames that answer no row keep their own decoders.
    EXPECT_NE(findReportDecoder(kGroupSystem, system_item::kMcuInit, kOpReport), nullptr);
    EXPECT_NE(findReportDecoder(kGroupScene, scene_item::kFlashUpgradeData, kOpAck), nullptr);
}

// The arguments of a call are checked against its row before anything is logged or sent.
TEST(CommandTable, CallsWhoseArgumentsDoNotMatchTheRowAreRefused) {
    FakeClock clock;
    auto log = std::make_shared<ScriptedTransport::Log>();
    DspDevice device(std::make_unique<ScriptedTransport>(log, clock), clock);
    ASSERT_EQ(device.OpenHIDDevice(), DspResult::Ok);
    const std::uint8_t b = 1;
    const std::vector<float> reals{1.5f};
    const std::vector<std::uint32_t> words{3};
    const auto sync = Delivery::Synchronous;

    const std::vector<CommandArg> oneShort{b, b, b, b};
    EXPECT_EQ(device.call(command("Get_EQ"), oneShort, sync), DspResult::Refused);
    const std::vector<CommandArg> oneTooMany{b, b};
    EXPECT_EQ(device.call(command("Get_CH_Link"), oneTooMany, sync), DspResult::Refused);
    const std::vector<CommandArg> realForAByte{1.5f};
    EXPECT_EQ(device.call(command("Mute_Ctrl"), realForAByte, sync), DspResult::Refused);
    const std::vector<CommandArg> signedForAByte{std::int8_t{-1}};
    EXPECT_EQ(device.call(command("Mute_Ctrl"), signedForAByte, sync), DspResult::Refused);
    const std::vector<CommandArg> realsForBytes{b, b, b, b, std::span<const float>(reals)};
    EXPECT_EQ(device.call(command("Mute_Ch_Ctrl"), realsForBytes, sync), DspResult::Refused);
    EXPECT_EQ(log->writeCount(), 0u);

    // A list of 16-bit numbers stands for a list of masks.
    device.setInputChannelCount(4);
    const std::vector<CommandArg> masks{b, b, b, b, std::span<const std::uint32_t>(words)};
    EXPECT_EQ(device.call(command("Mix_Ch_Ctrl"), masks, Delivery::Queued), DspResult::Dropped);
    EXPECT_EQ(device.call(command("Mix_Ch_Ctrl"), masks, sync), DspResult::NoAnswer);
    EXPECT_EQ(log->writeCount(), 1u);
}

// The log line of a row takes the call's arguments by name, in the row's own order, with ":x"
// in hexadecimal and the delivery as "{sync}".
TEST(CommandTable, LogLinesTakeTheArgumentsByName) {
    const auto line = [](const CommandDef& definition, const std::vector<CommandArg>& values,
                         bool synchronous) {
        return commandLogLine(definition.log, definition, CommandArgs(values), synchronous);
    };
    const std::uint8_t scene = 2;
    const std::uint8_t source = 1;
    const std::uint8_t first = 4;
    const std::uint8_t last = 7;
    EXPECT_EQ(line(command("Get_Filter"), {scene, source, first, last}, true),
              "Get_Filter: channel(4) to channel(7) @source(1), scene(2)\n");
    const std::uint8_t on = 1;
    const std::uint16_t channels = 0x3F;
    const std::uint8_t mode = 4;
    EXPECT_EQ(line(command("IRC_Ctrl"), {on, channels, mode}, false),
              "IRC_Ctrl: on(1), ircch=0x3f, irc_eqmode = 4, syncMode(0)\n");
    EXPECT_EQ(line(command("IRC_Ctrl"), {on, channels, mode}, true),
              "IRC_Ctrl: on(1), ircch=0x3f, irc_eqmode = 4, syncMode(1)\n");
    EXPECT_EQ(line(command("Input_Ch_Threshold_Ctrl"), {std::int8_t{-40}}, false),
              "Input_Ch_Threshold_Ctrl:threshold(-40)\n");
    EXPECT_EQ(line(command("Get_Source"), {}, true), "Get_Source\n");
}

// Without an encoder, a row sends its arguments in order: bytes as they are, signed bytes in
// two's complement, 16-bit numbers big-endian.
TEST(CommandTable, PlainRowsSendTheirArgumentsInOrder) {
    const std::uint8_t scene = 1;
    const std::uint16_t start = 300;
    const std::uint8_t length = 53;
    const std::vector<CommandArg> values{scene, start, length};
    const auto payload = encodeCommand(command("GetSceneProfile"), CommandArgs(values), 4);
    ASSERT_TRUE(payload.has_value());
    EXPECT_EQ(std::vector<std::uint8_t>(payload->bytes().begin(), payload->bytes().end()),
              (std::vector<std::uint8_t>{0x01, 0x01, 0x2C, 0x35}));
    const std::vector<CommandArg> gain{std::int8_t{-3}};
    const auto bass = encodeCommand(command("KTV_Bass_Gain_Ctrl"), CommandArgs(gain), 4);
    ASSERT_TRUE(bass.has_value());
    EXPECT_EQ(std::vector<std::uint8_t>(bass->bytes().begin(), bass->bytes().end()),
              std::vector<std::uint8_t>{0xFD});
}

}  // namespace
}  // namespace oberin
