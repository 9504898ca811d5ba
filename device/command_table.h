#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "device/answer_decoders.h"
#include "device/command_args.h"
#include "device/command_payload.h"
#include "device/protocol.h"
#include "device/target_rule.h"
#include "device/unit_limits.h"

namespace oberin {

// How a command's frame is exchanged with the unit.
enum class Exchange : std::uint8_t {
    SendOnly,     // written; no answer is read
    Synchronous,  // sent and answered on the calling thread
    ByCaller,     // the caller's Delivery decides: queued for the worker or synchronous
    Handshake,    // the handshake's own exchange (DspDevice::Hand_Connect)
};

inline constexpr std::size_t kMaxCommandArgs = 8;
using ArgList = std::array<ArgDef, kMaxCommandArgs>;

struct CommandDef;

// What an encoder gets: its row, the call's arguments (already checked against the row) and
// the unit's input channel count at the time of the call.
struct EncodeInput {
    const CommandDef& definition;
    const CommandArgs& args;
    int inputChannels;
};

// Lays out a command's payload from its arguments, logging its own lines; nullopt when the
// values do not fit its buffer or are too few (it logs why).
using Encoder = std::optional<CommandPayload> (*)(const EncodeInput& in);

// One command of the unit: the single description its named operation, the command-line tool
// and the tests share.
struct CommandDef {
    std::string_view name;  // the operation's name, as DspDevice and `oberin-dspctl call` use it
    std::uint8_t group;
    std::uint8_t item;
    std::uint8_t optype;
    Exchange exchange;
    ArgList args;
    // The log line written before the frame: the arguments by name in braces, "{name:x}" in
    // hexadecimal, "{sync}" 1 for a synchronous call and 0 for a queued one. Empty: none.
    std::string_view log;
    // nullptr: the arguments in their order, one byte each, a Word as two bytes big-endian.
    Encoder encode = nullptr;
    int timeoutMs = kReadTimeoutMs;
    // For the writes of one byte per channel (encoders::byteRange): the line logged for each
    // entry, which may also name "{channel}", "{position}" (within the range) and "{value}".
    std::string_view entryLog = {};
    // The frames the unit answers with; no decoder: the answer is not decoded.
    Answer answer = {};
    // For a queued write that a newer one may replace: what it sets on the unit.
    std::optional<TargetRule> target = std::nullopt;

    // The row with its answer: frames of its group and item with the operation `answerOp`.
    constexpr CommandDef answeredBy(ReportDecoderFn decode,
                                    std::uint8_t answerOp = kOpReport) const {
        CommandDef row = *this;
        row.answer = {answerOp, decode};
        return row;
    }
    constexpr CommandDef acknowledgedBy(ReportDecoderFn decode) const {
        return answeredBy(decode, kOpAck);
    }
    // The row of a write whose latest value replaces a waiting one of the same target.
    constexpr CommandDef latestWins(TargetRule rule) const {
        CommandDef row = *this;
        row.target = rule;
        return row;
    }

    constexpr std::size_t argCount() const {
        std::size_t n = 0;
        while (n < args.size() && !args[n].name.empty()) {
            ++n;
        }
        return n;
    }
};

// The encoders of the commands whose payload is more than their arguments in order.
namespace encoders {
std::optional<CommandPayload> filter(const EncodeInput& in);
std::optional<CommandPayload> eqBand(const EncodeInput& in);
std::optional<CommandPayload> delays(const EncodeInput& in);
std::optional<CommandPayload> trims(const EncodeInput& in);
// The range header, then one byte per channel from the list; the row's entryLog per entry.
std::optional<CommandPayload> byteRange(const EncodeInput& in);
std::optional<CommandPayload> mixMasks(const EncodeInput& in);
std::optional<CommandPayload> remap(const EncodeInput& in);
std::optional<CommandPayload> links(const EncodeInput& in);
std::optional<CommandPayload> dspBypass(const EncodeInput& in);
std::optional<CommandPayload> eqReset(const EncodeInput& in);
std::optional<CommandPayload> inputEq(const EncodeInput& in);
std::optional<CommandPayload> inputMixTrims(const EncodeInput& in);
std::optional<CommandPayload> sceneName(const EncodeInput& in);
std::optional<CommandPayload> sceneData(const EncodeInput& in);
std::optional<CommandPayload> password(const EncodeInput& in);
}  // namespace encoders

namespace command_rows {

constexpr ArgDef s8(std::string_view name) {
    return {name, ArgKind::SignedByte};
}
constexpr ArgDef u16(std::string_view name) {
    return {name, ArgKind::Word};
}
constexpr ArgDef real(std::string_view name) {
    return {name, ArgKind::Real};
}
constexpr ArgDef bytes(std::string_view name) {
    return {name, ArgKind::Bytes};
}
constexpr ArgDef reals(std::string_view name) {
    return {name, ArgKind::Reals};
}
constexpr ArgDef u16s(std::string_view name) {
    return {name, ArgKind::Words};
}
constexpr ArgDef masks(std::string_view name) {
    return {name, ArgKind::Masks};
}
// An argument whose values the unit accepts within `limit`.
constexpr ArgDef within(ArgDef arg, ValueLimit limit) {
    arg.limit = limit;
    return arg;
}
constexpr ArgDef within(std::string_view name, ValueLimit limit) {
    return within(ArgDef{name}, limit);
}

// The range header every per-channel command starts with, and the channel and band ranges.
constexpr ArgList kRange{{{"scene"}, {"source"}, {"first"}, {"last"}}};
constexpr ArgList kFirstLast{{{"first"}, {"last"}}};
constexpr ArgList kBandRange{{{"scene"}, {"source"}, {"channel"}, {"first_band"}, {"last_band"}}};
constexpr ArgList kChannelBands{{{"channel"}, {"first_band"}, {"last_band"}}};
constexpr ArgList kScene{{{"scene"}}};
constexpr ArgList kValue{{{"value"}}};
constexpr ArgList kNone{};

// A range write: the range header, then one list.
constexpr ArgList rangeOf(ArgDef values) {
    return {{{"scene"}, {"source"}, {"first"}, {"last"}, values}};
}
// A link write: scene, link state, pair count, then 2 x count channel numbers.
constexpr ArgList kLinks{
    {{"scene"}, {"link"}, {"count"}, within(bytes("pairs"), unit_limit::kOutputChannel)}};

// A request answered by a report; synchronous.
constexpr CommandDef read(std::string_view name, std::uint8_t group, std::uint8_t item,
                          ArgList args, std::string_view log, int timeoutMs = kReadTimeoutMs) {
    return {name, group, item,    kOpReadRequest, Exchange::Synchronous,
            args, log,   nullptr, timeoutMs};
}
// A request the caller may queue.
constexpr CommandDef queueableRead(std::string_view name, std::uint8_t group, std::uint8_t item,
                                   ArgList args, std::string_view log) {
    return {name, group, item, kOpReadRequest, Exchange::ByCaller, args, log};
}
// A write the caller queues or sends synchronously.
constexpr CommandDef write(std::string_view name, std::uint8_t group, std::uint8_t item,
                           ArgList args, std::string_view log, Encoder encode = nullptr) {
    return {name, group, item, kOpWrite, Exchange::ByCaller, args, log, encode};
}
// A range write of one byte per channel, with the line it logs for each entry.
constexpr CommandDef byteRangeWrite(std::string_view name, std::uint8_t item, ArgDef values,
                                    std::string_view log, std::string_view entryLog) {
    return {
        name, kGroupDsp,           item,           kOpWrite, Exchange::ByCaller, rangeOf(values),
        log,  encoders::byteRange, kReadTimeoutMs, entryLog};
}
// A write that is always synchronous.
constexpr CommandDef syncCommand(std::string_view name, std::uint8_t group, std::uint8_t item,
                                 ArgList args, std::string_view log, Encoder encode = nullptr,
                                 int timeoutMs = kReadTimeoutMs) {
    return {name, group, item, kOpWrite, Exchange::Synchronous, args, log, encode, timeoutMs};
}

// Every command of the unit that the PC sends, in the order `oberin-dspctl list` shows them.
// clang-format off
inline constexpr CommandDef kTable[] = {
    // Connection and identity (group 3).
    {"PC_Connect", kGroupSystem, system_item::kPcConnect, kOpWrite, Exchange::SendOnly, {{{"on"}}}, "PC_Connect = {on}\n"},
    CommandDef{"Hand_Connect", kGroupSystem, system_item::kHandshake, kOpWrite, Exchange::Handshake, kNone, ""}.answeredBy(decoders::handshake, kAnyOperation),
    read("Get_Flash_Version", kGroupSystem, system_item::kFlashVersion, kNone, "Get_Flash_Version\n", kShortReadTimeoutMs).answeredBy(decoders::flashVersion, kAnyOperation),
    read("Get_Bootloader_Version", kGroupSystem, system_item::kBootloaderVersion, kNone, "Get_Bootloader_Version\n", kShortReadTimeoutMs).answeredBy(decoders::bootloaderVersion),

    // Parameter writes (group 1).
    write("Source_Switch_Ctrl", kGroupDsp, dsp_item::kSourceSwitch, {{{"source_code"}}}, "Source_Switch_Ctrl: source(0x{source_code:x})\n"),
    write("Main_Volume_Ctrl", kGroupDsp, dsp_item::kVolume, {{within(s8("value"), unit_limit::kMainVolumeWire)}}, "").latestWins(target::kWhole),
    write("Subwoofer_Volume_Ctrl", kGroupDsp, dsp_item::kSubwooferVolume, {{s8("value")}}, "").latestWins(target::kWhole),
    write("Mute_Ctrl", kGroupDsp, dsp_item::kMute, {{within("mute", unit_limit::kSwitch)}}, "").latestWins(target::kWhole),
    write("Filter_Ctrl", kGroupDsp, dsp_item::kFilter, {{{"scene"}, {"source"}, {"channel"}, {"filter"}, within(u16("frequency"), unit_limit::kFrequencyHz), within("slope", unit_limit::kFilterSlope), within("type", unit_limit::kFilterFamily)}}, "", encoders::filter).latestWins(target::keyed(4)),
    write("EQ_Ctrl", kGroupDsp, dsp_item::kEq, {{{"scene"}, {"source"}, {"channel"}, {"band"}, within(u16("frequency"), unit_limit::kFrequencyHz), within(real("q"), unit_limit::kQ), within(real("gain"), unit_limit::kEqGainDb)}}, "", encoders::eqBand).latestWins(target::keyed(4)),
    write("Delay_Ctrl", kGroupDsp, dsp_item::kDelay, rangeOf(within(reals("delays"), unit_limit::kDelayMs)), "", encoders::delays).latestWins(target::kRange),
    write("Trim_Ctrl", kGroupDsp, dsp_item::kTrim, rangeOf(within(reals("gains"), unit_limit::kAttenuationDb)), "", encoders::trims).latestWins(target::kRange),
    byteRangeWrite("Mute_Ch_Ctrl", dsp_item::kMuteChannel, within(bytes("mutes"), unit_limit::kSwitch), "", "Mute_Ch_Ctrl: scene({scene}), channel({channel}), mute({value})\n").latestWins(target::kRange),
    // The phase lines count positions within the range, not channel numbers.
    byteRangeWrite("Phase_Ctrl", dsp_item::kPhase, within(bytes("phases"), unit_limit::kSwitch), "", "Phase_Ctrl: scene({scene}), channel({position}), phase({value})\n").latestWins(target::kRange),
    write("Mix_Ch_Ctrl", kGroupDsp, dsp_item::kMix, rangeOf(within(masks("masks"), unit_limit::kRoutingMask)), "", encoders::mixMasks).latestWins(target::kRange),
    write("Remap_Ch_Ctrl", kGroupDsp, dsp_item::kRemap, {{{"scene"}, {"source"}, {"output"}, bytes("inputs"), {"count"}}}, "", encoders::remap).latestWins(target::keyed(3)),
    byteRangeWrite("CH_Type_Ctrl", dsp_item::kChannelType, within(bytes("types"), unit_limit::kSpeakerType), "CH_Type_Ctrl scene({scene}), source({source}), ch_x({first}), ch_y({last})\n", "CH_Type_Ctrl channel({channel}) -> t_ch_type(0x{value:x})\n").acknowledgedBy(decoders::channelTypeAck),
    write("CH_Link_Ctrl", kGroupDsp, dsp_item::kLink, kLinks, "", encoders::links),
    write("CH_Lock_Ctrl", kGroupDsp, dsp_item::kLock, {{{"scene"}, {"lock"}}}, "").latestWins(target::keyed(1)),
    write("DSP_Bypass_Ctrl", kGroupDsp, dsp_item::kAllBypass, {{{"scene"}, {"source"}, {"channel"}, {"bypass"}}}, "DSP_Bypass_Ctrl: scene({scene}), channel({channel}), bypass({bypass})\n", encoders::dspBypass).latestWins(target::keyed(2)),
    write("PEQ_Reset_Ctrl", kGroupDsp, dsp_item::kEqReset, {{{"scene"}, {"source"}, {"count"}, bytes("channels")}}, "", encoders::eqReset),
    byteRangeWrite("PEQ_Bypass_Ctrl", dsp_item::kEqBypass, within(bytes("bypass"), unit_limit::kSwitch), "", "PEQ_Bypass_Ctrl: scene({scene}), channel({channel}), bypass({value})\n").latestWins(target::kRange),
    byteRangeWrite("Input_Trim_Ctrl", dsp_item::kInputTrim, bytes("gains"), "", "Input_Trim_Ctrl: scene({scene}), channel({channel}), gain({value})\n").latestWins(target::kRange),
    byteRangeWrite("Mute_Input_Ch_Ctrl", dsp_item::kInputMute, bytes("mutes"), "", "Mute_Input_Ch_Ctrl: scene({scene}),source ({source}), channel({channel}), mute({value})\n").latestWins(target::kRange),
    byteRangeWrite("Input_Phase_Ctrl", dsp_item::kInputPhase, bytes("phases"), "", "Input_Phase_Ctrl: scene({scene}), channel({position}), phase({value})\n").latestWins(target::kRange),
    write("Input_EQ_Ctrl", kGroupDsp, dsp_item::kInputEq, {{{"scene"}, {"source"}, {"channel"}, {"first_band"}, {"last_band"}, u16s("frequencies"), reals("qs"), reals("gains")}}, "", encoders::inputEq),
    write("Input_Mix_Trim_Ctrl", kGroupDsp, dsp_item::kInputMixTrim, {{{"scene"}, {"source"}, {"input"}, {"first_output"}, {"last_output"}, bytes("trims")}}, "", encoders::inputMixTrims),
    write("Input_Ch_Threshold_Ctrl", kGroupDsp, dsp_item::kInputThreshold, {{within(s8("threshold"), unit_limit::kInputThresholdDb)}}, "Input_Ch_Threshold_Ctrl:threshold({threshold})\n").latestWins(target::kWhole),
    write("CH_Trim_Link_Ctrl", kGroupDsp, dsp_item::kTrimLink, kLinks, "", encoders::links),
    write("CH_Delay_Link_Ctrl", kGroupDsp, dsp_item::kDelayLink, kLinks, "", encoders::links),

    // Read requests (group 1).
    read("Get_Source_Config", kGroupDsp, dsp_item::kSourceConfig, kNone, "Get_Source_Config\n", kShortReadTimeoutMs).answeredBy(decoders::sourceConfig),
    read("Get_Source", kGroupDsp, dsp_item::kSourceSwitch, kNone, "Get_Source\n").answeredBy(decoders::source),
    read("Get_Main_Volume", kGroupDsp, dsp_item::kVolume, kNone, "Get_Main_Volume\n").answeredBy(decoders::volume),
    read("Get_Subwoofer_Volume", kGroupDsp, dsp_item::kSubwooferVolume, kNone, "Get_Subwoofer_Volume\n").answeredBy(decoders::subwooferVolume),
    read("Get_Mute", kGroupDsp, dsp_item::kMute, kNone, "Get_Mute\n").answeredBy(decoders::mute),
    read("Get_Filter", kGroupDsp, dsp_item::kFilter, kRange, "Get_Filter: channel({first}) to channel({last}) @source({source}), scene({scene})\n").answeredBy(decoders::filters),
    read("Get_EQ", kGroupDsp, dsp_item::kEq, kBandRange, "Get_EQ: band({first_band}) band_end({last_band}) @channel({channel}) @source({source}), scene({scene})\n").answeredBy(decoders::eqBands),
    read("Get_Delay", kGroupDsp, dsp_item::kDelay, kRange, "Get_Delay: scene({scene}), channel({first})\n").answeredBy(decoders::delays),
    read("Get_Trim", kGroupDsp, dsp_item::kTrim, kRange, "Get_Trim: scene({scene}), channel({first})\n").answeredBy(decoders::trims),
    read("Get_Mute_Ch", kGroupDsp, dsp_item::kMuteChannel, kRange, "Get_Mute_Ch: scene({scene}), channel({first})\n").answeredBy(decoders::channelMutes),
    read("Get_Phase", kGroupDsp, dsp_item::kPhase, kRange, "Get_Phase: scene({scene}), channel({first})\n").answeredBy(decoders::phases),
    read("Get_Mix_Ch", kGroupDsp, dsp_item::kMix, kRange, "Get_Mix_Ch: scene({scene}), output_channel({first})\n").answeredBy(decoders::mix),
    read("Get_Remap_Ch", kGroupDsp, dsp_item::kRemap, kRange, "Get_Remap_Ch: scene({scene}), output_channel({first})\n"),
    read("Get_CH_Type", kGroupDsp, dsp_item::kChannelType, kRange, "Get_CH_Type: scene({scene}), channel({first}), channel_end({last})\n").answeredBy(decoders::channelTypes),
    read("Get_CH_Link", kGroupDsp, dsp_item::kLink, kScene, "Get_CH_Link: scene({scene})\n").answeredBy(decoders::links),
    read("Get_CH_Lock", kGroupDsp, dsp_item::kLock, kScene, "Get_CH_Lock: scene({scene})\n").answeredBy(decoders::lock),
    read("Get_All_Bypass", kGroupDsp, dsp_item::kAllBypass, kRange, "Get_All_Bypass: scene({scene}), channel({first})\n"),
    read("Get_PEQ_Reset", kGroupDsp, dsp_item::kEqReset, kRange, "Get_PEQ_Reset: scene({scene}), channel({first})\n").answeredBy(decoders::eqReset),
    read("Get_PEQ_Bypass", kGroupDsp, dsp_item::kEqBypass, kRange, "Get_PEQ_Bypass: scene({scene}), channel({first})\n").answeredBy(decoders::eqBypass),
    read("Get_Input_Trim", kGroupDsp, dsp_item::kInputTrim, kRange, "Get_Input_Trim: scene({scene}), channel({first}) to channel({last})\n").answeredBy(decoders::inputTrims),
    read("Get_Mute_Input_Ch", kGroupDsp, dsp_item::kInputMute, kRange, "Get_Mute_Input_Ch: scene({scene}), channel({first})\n").answeredBy(decoders::inputMutes),
    read("Get_Input_Phase", kGroupDsp, dsp_item::kInputPhase, kRange, "").answeredBy(decoders::inputPhases),
    read("Get_Input_EQ", kGroupDsp, dsp_item::kInputEq, kBandRange, "Get_Input_EQ: @ channel({channel}) @scene({scene})\n").answeredBy(decoders::inputEq),
    read("Get_Input_Mix_CH_Trim", kGroupDsp, dsp_item::kInputMixTrim, {{{"scene"}, {"source"}, {"input"}, {"first_output"}, {"last_output"}}}, "Get_Input_Mix_CH_Trim: scene({scene}), in_channel({input}), out_ch_x({first_output}) to out_ch_y({last_output})\n").answeredBy(decoders::inputMixTrims),
    queueableRead("Get_Input_Threshold", kGroupDsp, dsp_item::kInputThreshold, {{{"scene"}, {"source"}}}, "Get_Input_Threshold: scene({scene}), source({source})\n").answeredBy(decoders::inputThreshold),
    queueableRead("Get_Input_Noise", kGroupDsp, dsp_item::kInputNoise, kFirstLast, "Get_Input_Noise: ch_x({first}) to ch_y({last})\n").answeredBy(decoders::inputNoise),
    read("Get_CH_Trim_Link", kGroupDsp, dsp_item::kTrimLink, kScene, "Get_CH_Trim_Link: scene({scene})\n").answeredBy(decoders::trimLinks),
    read("Get_CH_Delay_Link", kGroupDsp, dsp_item::kDelayLink, kScene, "Get_CH_Delay_Link: scene({scene})\n").answeredBy(decoders::delayLinks),

    // Calibration (group 1).
    write("IRC_Ctrl", kGroupDsp, dsp_item::kIrcControl, {{{"on"}, u16("ircch"), {"eqmode"}}}, "IRC_Ctrl: on({on}), ircch=0x{ircch:x}, irc_eqmode = {eqmode}, syncMode({sync})\n"),
    read("IRC_Get", kGroupDsp, dsp_item::kIrcControl, kNone, "IRC_Get\n").answeredBy(decoders::ircStatus),
    read("IRC_Get_Distance", kGroupDsp, dsp_item::kIrcDistance, kFirstLast, "IRC_Get_Distance from ch({first}) to ch_end({last})\n").answeredBy(decoders::ircDistances),
    read("IRC_Get_Trim", kGroupDsp, dsp_item::kIrcTrim, kFirstLast, "IRC_Get_Trim from ch({first}) to ch_end({last})\n").answeredBy(decoders::ircTrims),
    read("IRC_Get_EQ", kGroupDsp, dsp_item::kIrcEq, kChannelBands, "IRC_Get_EQ: from band({first_band}) to band_end({last_band}) @channel({channel})\n").answeredBy(decoders::ircEq),
    read("IRC_Get_Spk_Size", kGroupDsp, dsp_item::kIrcSpeakerSize, kFirstLast, "IRC_Get_Spk_Size from ch({first}) to ch_end({last})\n").answeredBy(decoders::ircSpeakerSizes),
    read("IRC_Get_Spk_Phase", kGroupDsp, dsp_item::kIrcSpeakerPhase, kFirstLast, "IRC_Get_Spk_Phase from ch({first}) to ch_end({last})\n").answeredBy(decoders::ircSpeakerPhases),
    read("IRC_Get_Spk_Level", kGroupDsp, dsp_item::kIrcSpeakerLevel, kFirstLast, "IRC_Get_Spk_Level from ch({first}) to ch_end({last})\n").answeredBy(decoders::ircSpeakerLevels),
    read("IRC_Get_Spectrum", kGroupDsp, dsp_item::kIrcSpectrum, kChannelBands, "IRC_Get_Spectrum: from band({first_band}) to band_end({last_band}) @channel({channel})\n").answeredBy(decoders::ircSpectrum),
    read("IRC_Get_Noise_Level", kGroupDsp, dsp_item::kIrcNoiseLevel, kFirstLast, "IRC_Get_Noise_Level from ch({first}) to ch_end({last})\n").answeredBy(decoders::ircNoiseLevels),
    read("IRC_Get_RTA", kGroupDsp, dsp_item::kIrcRta, kNone, "IRC_Get_RTA\n"),
    write("IRC_Set_Test_Mic", kGroupDsp, dsp_item::kIrcTestMic, {{{"on"}}}, "IRC_Set_Test_Mic: on({on})\n"),
    write("IRC_Sel_Test_Module", kGroupDsp, dsp_item::kIrcTestModule, {{{"module"}}}, "IRC_Sel_Test_Module: Module(0x{module:x}), syncMode({sync})\n"),

    // Scenes (group 2).
    syncCommand("SaveScene", kGroupScene, scene_item::kSave, {{{"scene"}, {"immediately"}}}, "SaveScene scene({scene}) immediately={immediately}\n").acknowledgedBy(decoders::sceneSaved),
    syncCommand("ReadScene", kGroupScene, scene_item::kRead, {{{"from"}, {"to"}}}, "ReadScene from scene({from}) to scene({to})\n"),
    syncCommand("DeleteScene", kGroupScene, scene_item::kDelete, kScene, "DeleteScene scene({scene})\n").acknowledgedBy(decoders::sceneDeleted),
    syncCommand("SetSceneName", kGroupScene, scene_item::kName, {{{"scene"}, bytes("name"), {"length"}}}, "", encoders::sceneName),
    read("Get_Scene_Name", kGroupScene, scene_item::kName, kScene, "").answeredBy(decoders::sceneName),
    syncCommand("SetSceneProfile", kGroupScene, scene_item::kData, {{{"scene"}, u16("start"), bytes("data"), {"length"}}}, "", encoders::sceneData),
    read("GetSceneProfile", kGroupScene, scene_item::kData, {{{"scene"}, u16("start"), {"length"}}}, "GetSceneProfile scene({scene}), start = {start}, data_len = {length}\n"),
    read("Get_Current_Scene", kGroupScene, scene_item::kCurrent, kNone, "").answeredBy(decoders::currentScene),

    // System (group 3).
    write("Set_Power_Off_Time", kGroupSystem, system_item::kPowerOffDelay, {{u16("milliseconds")}}, "Set_Power_Off_Time = {milliseconds}ms\n").latestWins(target::kWhole),
    read("Get_Delay_Power_Off_Time", kGroupSystem, system_item::kPowerOffDelay, kNone, "Get_Delay_Power_Off_Time\n", kShortReadTimeoutMs).answeredBy(decoders::powerOffDelay),
    syncCommand("SetPWD", kGroupSystem, system_item::kPassword, {{bytes("password"), {"length"}}}, "", encoders::password),
    read("Get_PWD", kGroupSystem, system_item::kPassword, kNone, "").answeredBy(decoders::password),
    syncCommand("Factory_Default_Ctrl", kGroupSystem, system_item::kFactoryDefault, kNone, "", nullptr, kFactoryDefaultTimeoutMs),

    // KTV effects (group 7).
    write("KTV_Mic_Vol_Ctrl", kGroupKtv, ktv_item::kMicVolume, kValue, "").latestWins(target::kWhole),
    write("KTV_Music_Vol_Ctrl", kGroupKtv, ktv_item::kMusicVolume, kValue, "").latestWins(target::kWhole),
    write("KTV_Howling_Ctrl", kGroupKtv, ktv_item::kHowling, kValue, "").latestWins(target::kWhole),
    write("KTV_Echo_Level_Ctrl", kGroupKtv, ktv_item::kEchoLevel, kValue, "").latestWins(target::kWhole),
    write("KTV_Echo_Delay_Ctrl", kGroupKtv, ktv_item::kEchoDelay, {{u16("value")}}, "").latestWins(target::kWhole),
    write("KTV_Reverb_Level_Ctrl", kGroupKtv, ktv_item::kReverbLevel, kValue, "").latestWins(target::kWhole),
    write("KTV_Reverb_Time_Ctrl", kGroupKtv, ktv_item::kReverbTime, kValue, "").latestWins(target::kWhole),
    write("KTV_Voice_Changer_Ctrl", kGroupKtv, ktv_item::kVoiceChanger, kValue, "").latestWins(target::kWhole),
    write("KTV_Bass_Gain_Ctrl", kGroupKtv, ktv_item::kBassGain, {{s8("value")}}, "").latestWins(target::kWhole),
    write("KTV_Treble_Gain_Ctrl", kGroupKtv, ktv_item::kTrebleGain, {{s8("value")}}, "").latestWins(target::kWhole),
    read("Get_KTV_Mic_Vol", kGroupKtv, ktv_item::kMicVolume, kNone, "").answeredBy(decoders::ktvByteValue),
    read("Get_KTV_Music_Vol", kGroupKtv, ktv_item::kMusicVolume, kNone, "").answeredBy(decoders::ktvByteValue),
    read("Get_KTV_Howling", kGroupKtv, ktv_item::kHowling, kNone, "").answeredBy(decoders::ktvByteValue),
    read("Get_KTV_Echo_Level", kGroupKtv, ktv_item::kEchoLevel, kNone, "").answeredBy(decoders::ktvByteValue),
    read("Get_KTV_Echo_Delay", kGroupKtv, ktv_item::kEchoDelay, kNone, "").answeredBy(decoders::ktvEchoDelay),
    read("Get_KTV_Reverb_Level", kGroupKtv, ktv_item::kReverbLevel, kNone, "").answeredBy(decoders::ktvByteValue),
    read("Get_KTV_Reverb_Time", kGroupKtv, ktv_item::kReverbTime, kNone, "").answeredBy(decoders::ktvByteValue),
    read("Get_KTV_Voice_Changer", kGroupKtv, ktv_item::kVoiceChanger, kNone, "").answeredBy(decoders::ktvByteValue),
    read("Get_KTV_Bass_Gain", kGroupKtv, ktv_item::kBassGain, kNone, "").answeredBy(decoders::ktvBassGain),
    read("Get_KTV_Treble_Gain", kGroupKtv, ktv_item::kTrebleGain, kNone, "").answeredBy(decoders::ktvTrebleGain),
};
// clang-format on

}  // namespace command_rows

// The command set: one row per command the PC sends. A command is described here once; its
// named operation on DspDevice, `oberin-dspctl list` and `call`, the command queue (which
// waiting write a newer one replaces), the frame dispatch (which decoder takes its answer), the
// simulated unit's handlers and the tests all read it.
inline constexpr std::span<const CommandDef> kCommandTable{command_rows::kTable};

// The row of a command, found while compiling: a misspelt name does not build.
consteval const CommandDef& command(std::string_view name) {
    for (const CommandDef& c : command_rows::kTable) {
        if (c.name == name) {
            return c;
        }
    }
    throw "no command of that name";
}

// The row of a command by its name at run time; nullptr for none.
const CommandDef* findCommand(std::string_view name);
// The row the PC sends as a frame of (group, item, optype); nullptr for none.
const CommandDef* findCommand(std::uint8_t group, std::uint8_t item, std::uint8_t optype);

// The payload of a call whose arguments match its row: the row's encoder, or the arguments
// in order. nullopt, with a log line, when the values do not fit.
std::optional<CommandPayload> encodeCommand(const CommandDef& definition, const CommandArgs& args,
                                            int inputChannels);

// A value a log line names besides the row's arguments.
struct LogValue {
    std::string_view name;
    int value;
};

// A log line of a row filled for a call: `line` is the row's log or entryLog; placeholders
// name the row's arguments, "sync" (1 for a synchronous call, else 0) or one of `extra`.
std::string commandLogLine(std::string_view line, const CommandDef& definition,
                           const CommandArgs& args, bool synchronous,
                           std::span<const LogValue> extra = {});

}  // namespace oberin
