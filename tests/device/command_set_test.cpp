// The frames the command set puts on the wire: payloads, lengths, time-outs, the delivery rule
// and the refusals at the buffer bounds.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "common/debug_log.h"
#include "device/dsp_device.h"
#include "device/frame.h"
#include "device/protocol.h"
#include "device/unit_commands.h"
#include "sim/sim_frame.h"
#include "tests/support/fake_clock.h"
#include "tests/support/scripted_transport.h"

namespace oberin {
namespace {

using testing_support::ScriptedTransport;
using Bytes = std::vector<std::uint8_t>;

// The group, item, operation and payload of the frame an output report carries, read as the
// unit reads it (checksum included).
using Wire = std::tuple<std::uint8_t, std::uint8_t, std::uint8_t, Bytes>;
Wire wire(const Bytes& report) {
    const auto f = sim::parseOutputReport(report);
    return f ? Wire{f->mcmd, f->subcmd, f->optype, f->payload} : Wire{};
}

Bytes hex(const std::string& text) {
    Bytes out;
    std::istringstream in(text);
    unsigned v = 0;
    while (in >> std::hex >> v) {
        out.push_back(static_cast<std::uint8_t>(v));
    }
    return out;
}

Bytes counting(std::size_t n) {
    Bytes out(n);
    for (std::size_t i = 0; i < n; ++i) {
        out[i] = static_cast<std::uint8_t>(i);
    }
    return out;
}

class CommandSetTest : public ::testing::Test {
protected:
    CommandSetTest() {
        device =
            std::make_unique<DspDevice>(std::make_unique<ScriptedTransport>(log, clock), clock);
        device->OpenHIDDevice();
    }

    std::vector<Bytes> reports() {
        std::lock_guard lock(log->mutex);
        return log->writes;
    }

    long elapsedMs() const {
        return static_cast<long>(
            std::chrono::duration_cast<std::chrono::milliseconds>(clock.now().time_since_epoch())
                .count());
    }

    FakeClock clock;
    std::shared_ptr<ScriptedTransport::Log> log = std::make_shared<ScriptedTransport::Log>();
    std::unique_ptr<DspDevice> device;
};

struct SyncCase {
    const char* name;
    std::function<DspResult(DspDevice&)> call;
    std::uint8_t mcmd;
    std::uint8_t subcmd;
    std::uint8_t optype;
    Bytes payload;
    int timeoutMs;
};

// Each synchronous call writes exactly one frame and then waits its time-out for an answer
// that never comes (so it returns NoAnswer); PC_Connect, which reads nothing, waits none and
// is done once its report is written.
TEST_F(CommandSetTest, SynchronousCallsSendTheirPayloadAndWaitTheirTimeOut) {
    const std::vector<float> sixDelays{1.5f, 0, 0, 2.25f, 0, 0};
    const std::vector<float> trim{6.7f};
    const std::vector<std::uint32_t> mask{0x0F};
    const Bytes pair{0, 1};
    const Bytes club{0x43, 0x6C, 0x75, 0x62};
    const std::vector<std::uint32_t> inputEqFreq{1000, 0x12710};  // the second by its low 16 bits
    const std::vector<float> inputEqQ{0.5f, 5.8f};
    const std::vector<float> inputEqGain{-18.0f, 12.5f};
    const std::uint8_t w = kOpWrite;
    const std::uint8_t r = kOpReadRequest;
    using D = UnitCommands;
    // clang-format off
    const std::vector<SyncCase> cases = {
        // Connection: the handshake waits the long time-out, the version queries the short one,
        // and PC_Connect reads nothing at all.
        {"PC_Connect is send-only", [](D d) { return d.link().PC_Connect(1); }, 3, 31, w, hex("01"), 0},
        {"Hand_Connect", [](D d) { return d.link().Hand_Connect(); }, 3, 8, w, {}, 10000},
        {"Get_Flash_Version", [](D d) { return d.Get_Flash_Version(); }, 3, 11, r, {}, 500},
        {"Get_Bootloader_Version", [](D d) { return d.Get_Bootloader_Version(); }, 3, 12, r, {}, 500},
        // Parameter writes.
        {"Source_Switch_Ctrl", [](D d) { return d.Source_Switch_Ctrl(0x53, Delivery::Synchronous); }, 1, 1, w, hex("53"), 10000},
        {"Main_Volume_Ctrl", [](D d) { return d.Main_Volume_Ctrl(11, Delivery::Synchronous); }, 1, 2, w, hex("0B"), 10000},
        {"Subwoofer_Volume_Ctrl", [](D d) { return d.Subwoofer_Volume_Ctrl(3, Delivery::Synchronous); }, 1, 3, w, hex("03"), 10000},
        {"Mute_Ctrl", [](D d) { return d.Mute_Ctrl(1, Delivery::Synchronous); }, 1, 4, w, hex("01"), 10000},
        {"Filter_Ctrl low-pass ch3 80 Hz", [](D d) { return d.Filter_Ctrl(0, 0, 3, 1, 80, 2, 1, Delivery::Synchronous); }, 1, 5, w, hex("00 00 03 01 01 00 50 02"), 10000},
        {"EQ_Ctrl", [](D d) { return d.EQ_Ctrl(0, 0, 2, 5, 1000, 5.8f, -3.5f, Delivery::Synchronous); }, 1, 6, w, hex("00 00 02 05 03 E8 05 08 0E 05"), 10000},
        {"Delay_Ctrl six channels", [&](D d) { return d.Delay_Ctrl(0, 0, 0, 5, sixDelays, Delivery::Synchronous); }, 1, 7, w,
            hex("00 00 00 05 01 01 F4 00 00 00 00 00 00 02 00 FA 00 00 00 00 00 00"), 10000},
        {"Delay_Ctrl last below first: header alone", [](D d) { return d.Delay_Ctrl(0, 0, 3, 2, {}, Delivery::Synchronous); }, 1, 7, w, hex("00 00 03 02"), 10000},
        {"Trim_Ctrl truncates toward zero", [&](D d) { return d.Trim_Ctrl(1, 0, 4, 4, trim, Delivery::Synchronous); }, 1, 8, w, hex("01 00 04 04 06"), 10000},
        {"Mute_Ch_Ctrl", [](D d) { const Bytes v{1, 0}; return d.Mute_Ch_Ctrl(0, 0, 2, 3, v, Delivery::Synchronous); }, 1, 9, w, hex("00 00 02 03 01 00"), 10000},
        {"Phase_Ctrl", [](D d) { const Bytes v{1}; return d.Phase_Ctrl(0, 0, 5, 5, v, Delivery::Synchronous); }, 1, 10, w, hex("00 00 05 05 01"), 10000},
        {"Mix_Ch_Ctrl one mask byte with 4 inputs", [&](D d) { return d.Mix_Ch_Ctrl(0, 6, 1, 1, mask, Delivery::Synchronous); }, 1, 11, w, hex("00 06 01 01 0F"), 10000},
        {"Mix_Ch_Ctrl two mask bytes with 9 inputs", [&](D d) { d.link().setInputChannelCount(9); return d.Mix_Ch_Ctrl(0, 6, 1, 1, mask, Delivery::Synchronous); }, 1, 11, w, hex("00 06 01 01 00 0F"), 10000},
        {"Remap_Ch_Ctrl", [](D d) { const Bytes v{0, 1}; return d.Remap_Ch_Ctrl(0, 0, 2, v, 2, Delivery::Synchronous); }, 1, 12, w, hex("00 00 02 00 01"), 10000},
        {"CH_Type_Ctrl", [](D d) { const Bytes v{1, 2, 24}; return d.CH_Type_Ctrl(0, 0, 0, 2, v, Delivery::Synchronous); }, 1, 13, w, hex("00 00 00 02 01 02 18"), 10000},
        {"CH_Link_Ctrl", [&](D d) { return d.CH_Link_Ctrl(0, 1, 1, pair, Delivery::Synchronous); }, 1, 14, w, hex("00 01 01 00 01"), 10000},
        {"CH_Link_Ctrl count 0: header alone", [](D d) { return d.CH_Link_Ctrl(2, 0, 0, {}, Delivery::Synchronous); }, 1, 14, w, hex("02 00 00"), 10000},
        {"CH_Lock_Ctrl", [](D d) { return d.CH_Lock_Ctrl(0, 1, Delivery::Synchronous); }, 1, 15, w, hex("00 01"), 10000},
        {"DSP_Bypass_Ctrl leaves the channel out", [](D d) { return d.DSP_Bypass_Ctrl(1, 0, 4, 1, Delivery::Synchronous); }, 1, 16, w, hex("01 00 01"), 10000},
        {"PEQ_Reset_Ctrl seven channels fill its buffer", [](D d) { return d.PEQ_Reset_Ctrl(0, 0, 7, counting(7), Delivery::Synchronous); }, 1, 17, w,
            hex("00 00 07 00 01 02 03 04 05 06"), 10000},
        {"PEQ_Reset_Ctrl count 0", [](D d) { return d.PEQ_Reset_Ctrl(0, 0, 0, {}, Delivery::Synchronous); }, 1, 17, w, hex("00 00 00"), 10000},
        {"PEQ_Bypass_Ctrl", [](D d) { const Bytes v{1, 1}; return d.PEQ_Bypass_Ctrl(0, 0, 0, 1, v, Delivery::Synchronous); }, 1, 18, w, hex("00 00 00 01 01 01"), 10000},
        {"Input_Trim_Ctrl", [](D d) { const Bytes v{3, 250}; return d.Input_Trim_Ctrl(0, 2, 0, 1, v, Delivery::Synchronous); }, 1, 32, w, hex("00 02 00 01 03 FA"), 10000},
        {"Mute_Input_Ch_Ctrl", [](D d) { const Bytes v{1}; return d.Mute_Input_Ch_Ctrl(0, 2, 3, 3, v, Delivery::Synchronous); }, 1, 33, w, hex("00 02 03 03 01"), 10000},
        {"Input_Phase_Ctrl", [](D d) { const Bytes v{0, 1}; return d.Input_Phase_Ctrl(0, 2, 2, 3, v, Delivery::Synchronous); }, 1, 34, w, hex("00 02 02 03 00 01"), 10000},
        {"Input_EQ_Ctrl two bands", [&](D d) { return d.Input_EQ_Ctrl(0, 1, 3, 4, 5, inputEqFreq, inputEqQ, inputEqGain, Delivery::Synchronous); }, 1, 35, w,
            hex("00 01 03 04 05 03 E8 00 05 00 00 27 10 05 08 1E 05"), 10000},
        {"Input_EQ_Ctrl last below first: header alone", [](D d) { return d.Input_EQ_Ctrl(0, 1, 3, 5, 4, {}, {}, {}, Delivery::Synchronous); }, 1, 35, w, hex("00 01 03 05 04"), 10000},
        {"Input_Mix_Trim_Ctrl", [](D d) { const Bytes v{10, 20, 30}; return d.Input_Mix_Trim_Ctrl(0, 3, 1, 2, 4, v, Delivery::Synchronous); }, 1, 36, w,
            hex("00 03 01 02 04 0A 14 1E"), 10000},
        {"Input_Mix_Trim_Ctrl last below first: header alone", [](D d) { return d.Input_Mix_Trim_Ctrl(0, 3, 1, 4, 2, {}, Delivery::Synchronous); }, 1, 36, w, hex("00 03 01 04 02"), 10000},
        {"Input_Ch_Threshold_Ctrl", [](D d) { return d.Input_Ch_Threshold_Ctrl(-40, Delivery::Synchronous); }, 1, 38, w, hex("D8"), 10000},
        {"CH_Trim_Link_Ctrl", [&](D d) { return d.CH_Trim_Link_Ctrl(0, 1, 1, pair, Delivery::Synchronous); }, 1, 48, w, hex("00 01 01 00 01"), 10000},
        {"CH_Delay_Link_Ctrl", [&](D d) { return d.CH_Delay_Link_Ctrl(4, 0, 1, pair, Delivery::Synchronous); }, 1, 49, w, hex("04 00 01 00 01"), 10000},
        // Read requests.
        {"Get_Source_Config", [](D d) { return d.Get_Source_Config(); }, 1, 0, r, {}, 500},
        {"Get_Source", [](D d) { return d.Get_Source(); }, 1, 1, r, {}, 10000},
        {"Get_Main_Volume", [](D d) { return d.Get_Main_Volume(); }, 1, 2, r, {}, 10000},
        {"Get_Subwoofer_Volume", [](D d) { return d.Get_Subwoofer_Volume(); }, 1, 3, r, {}, 10000},
        {"Get_Mute", [](D d) { return d.Get_Mute(); }, 1, 4, r, {}, 10000},
        {"Get_Filter", [](D d) { return d.Get_Filter(0, 0, 4, 7); }, 1, 5, r, hex("00 00 04 07"), 10000},
        {"Get_EQ", [](D d) { return d.Get_EQ(0, 0, 2, 24, 30); }, 1, 6, r, hex("00 00 02 18 1E"), 10000},
        {"Get_Delay", [](D d) { return d.Get_Delay(3, 0, 0, 5); }, 1, 7, r, hex("03 00 00 05"), 10000},
        {"Get_Trim", [](D d) { return d.Get_Trim(0, 0, 0, 5); }, 1, 8, r, hex("00 00 00 05"), 10000},
        {"Get_Mute_Ch", [](D d) { return d.Get_Mute_Ch(0, 0, 0, 5); }, 1, 9, r, hex("00 00 00 05"), 10000},
        {"Get_Phase", [](D d) { return d.Get_Phase(0, 0, 0, 5); }, 1, 10, r, hex("00 00 00 05"), 10000},
        {"Get_Mix_Ch", [](D d) { return d.Get_Mix_Ch(0, 6, 0, 5); }, 1, 11, r, hex("00 06 00 05"), 10000},
        {"Get_Remap_Ch", [](D d) { return d.Get_Remap_Ch(0, 0, 0, 5); }, 1, 12, r, hex("00 00 00 05"), 10000},
        {"Get_CH_Type", [](D d) { return d.Get_CH_Type(0, 0, 0, 5); }, 1, 13, r, hex("00 00 00 05"), 10000},
        {"Get_CH_Link", [](D d) { return d.Get_CH_Link(3); }, 1, 14, r, hex("03"), 10000},
        {"Get_CH_Lock", [](D d) { return d.Get_CH_Lock(0); }, 1, 15, r, hex("00"), 10000},
        {"Get_All_Bypass", [](D d) { return d.Get_All_Bypass(0, 0, 0, 5); }, 1, 16, r, hex("00 00 00 05"), 10000},
        {"Get_PEQ_Reset", [](D d) { return d.Get_PEQ_Reset(0, 0, 0, 5); }, 1, 17, r, hex("00 00 00 05"), 10000},
        {"Get_PEQ_Bypass", [](D d) { return d.Get_PEQ_Bypass(0, 0, 0, 5); }, 1, 18, r, hex("00 00 00 05"), 10000},
        {"Get_Input_Trim", [](D d) { return d.Get_Input_Trim(0, 1, 0, 3); }, 1, 32, r, hex("00 01 00 03"), 10000},
        {"Get_Mute_Input_Ch", [](D d) { return d.Get_Mute_Input_Ch(0, 1, 0, 3); }, 1, 33, r, hex("00 01 00 03"), 10000},
        {"Get_Input_Phase", [](D d) { return d.Get_Input_Phase(0, 1, 0, 3); }, 1, 34, r, hex("00 01 00 03"), 10000},
        {"Get_Input_EQ", [](D d) { return d.Get_Input_EQ(0, 1, 2, 0, 7); }, 1, 35, r, hex("00 01 02 00 07"), 10000},
        {"Get_Input_Mix_CH_Trim", [](D d) { return d.Get_Input_Mix_CH_Trim(0, 1, 2, 0, 5); }, 1, 36, r, hex("00 01 02 00 05"), 10000},
        {"Get_Input_Threshold", [](D d) { return d.Get_Input_Threshold(0, 0, Delivery::Synchronous); }, 1, 38, r, hex("00 00"), 10000},
        {"Get_Input_Noise", [](D d) { return d.Get_Input_Noise(0, 3, Delivery::Synchronous); }, 1, 39, r, hex("00 03"), 10000},
        {"Get_CH_Trim_Link", [](D d) { return d.Get_CH_Trim_Link(1); }, 1, 48, r, hex("01"), 10000},
        {"Get_CH_Delay_Link", [](D d) { return d.Get_CH_Delay_Link(2); }, 1, 49, r, hex("02"), 10000},
        // Scene commands.
        {"SaveScene", [](D d) { return d.SaveScene(3, 0); }, 2, 8, w, hex("03 00"), 10000},
        {"ReadScene", [](D d) { return d.ReadScene(4, 255); }, 2, 9, w, hex("04 FF"), 10000},
        {"DeleteScene", [](D d) { return d.DeleteScene(5); }, 2, 10, w, hex("05"), 10000},
        {"SetSceneName", [&](D d) { return d.SetSceneName(2, club, 4); }, 2, 11, w, hex("02 04 43 6C 75 62"), 10000},
        {"SetSceneName sends only length bytes", [&](D d) { return d.SetSceneName(2, club, 2); }, 2, 11, w, hex("02 02 43 6C"), 10000},
        {"Get_Scene_Name", [](D d) { return d.Get_Scene_Name(10); }, 2, 11, r, hex("0A"), 10000},
        {"SetSceneProfile", [](D d) { const Bytes v{9, 8, 7}; return d.SetSceneProfile(1, 0x0102, v, 3); }, 2, 12, w, hex("01 01 02 03 09 08 07"), 10000},
        {"GetSceneProfile", [](D d) { return d.GetSceneProfile(1, 300, 53); }, 2, 12, r, hex("01 01 2C 35"), 10000},
        {"Get_Current_Scene", [](D d) { return d.Get_Current_Scene(); }, 2, 14, r, {}, 10000},
        // KTV.
        {"KTV_Mic_Vol_Ctrl", [](D d) { return d.KTV_Mic_Vol_Ctrl(7, Delivery::Synchronous); }, 7, 1, w, hex("07"), 10000},
        {"KTV_Music_Vol_Ctrl", [](D d) { return d.KTV_Music_Vol_Ctrl(8, Delivery::Synchronous); }, 7, 2, w, hex("08"), 10000},
        {"KTV_Howling_Ctrl", [](D d) { return d.KTV_Howling_Ctrl(1, Delivery::Synchronous); }, 7, 3, w, hex("01"), 10000},
        {"KTV_Echo_Level_Ctrl", [](D d) { return d.KTV_Echo_Level_Ctrl(9, Delivery::Synchronous); }, 7, 4, w, hex("09"), 10000},
        {"KTV_Echo_Delay_Ctrl", [](D d) { return d.KTV_Echo_Delay_Ctrl(300, Delivery::Synchronous); }, 7, 5, w, hex("01 2C"), 10000},
        {"KTV_Reverb_Level_Ctrl", [](D d) { return d.KTV_Reverb_Level_Ctrl(4, Delivery::Synchronous); }, 7, 6, w, hex("04"), 10000},
        {"KTV_Reverb_Time_Ctrl", [](D d) { return d.KTV_Reverb_Time_Ctrl(5, Delivery::Synchronous); }, 7, 7, w, hex("05"), 10000},
        {"KTV_Voice_Changer_Ctrl", [](D d) { return d.KTV_Voice_Changer_Ctrl(2, Delivery::Synchronous); }, 7, 8, w, hex("02"), 10000},
        {"KTV_Bass_Gain_Ctrl", [](D d) { return d.KTV_Bass_Gain_Ctrl(-3, Delivery::Synchronous); }, 7, 9, w, hex("FD"), 10000},
        {"KTV_Treble_Gain_Ctrl", [](D d) { return d.KTV_Treble_Gain_Ctrl(6, Delivery::Synchronous); }, 7, 10, w, hex("06"), 10000},
        {"Get_KTV_Mic_Vol", [](D d) { return d.Get_KTV_Mic_Vol(); }, 7, 1, r, {}, 10000},
        {"Get_KTV_Music_Vol", [](D d) { return d.Get_KTV_Music_Vol(); }, 7, 2, r, {}, 10000},
        {"Get_KTV_Howling", [](D d) { return d.Get_KTV_Howling(); }, 7, 3, r, {}, 10000},
        {"Get_KTV_Echo_Level", [](D d) { return d.Get_KTV_Echo_Level(); }, 7, 4, r, {}, 10000},
        {"Get_KTV_Echo_Delay", [](D d) { return d.Get_KTV_Echo_Delay(); }, 7, 5, r, {}, 10000},
        {"Get_KTV_Reverb_Level", [](D d) { return d.Get_KTV_Reverb_Level(); }, 7, 6, r, {}, 10000},
        {"Get_KTV_Reverb_Time", [](D d) { return d.Get_KTV_Reverb_Time(); }, 7, 7, r, {}, 10000},
        {"Get_KTV_Voice_Changer", [](D d) { return d.Get_KTV_Voice_Changer(); }, 7, 8, r, {}, 10000},
        {"Get_KTV_Bass_Gain", [](D d) { return d.Get_KTV_Bass_Gain(); }, 7, 9, r, {}, 10000},
        {"Get_KTV_Treble_Gain", [](D d) { return d.Get_KTV_Treble_Gain(); }, 7, 10, r, {}, 10000},
        // Calibration.
        {"IRC_Ctrl", [](D d) { return d.IRC_Ctrl(1, 0x003F, 0, Delivery::Synchronous); }, 1, 19, w, hex("01 00 3F 00"), 10000},
        {"IRC_Get", [](D d) { return d.IRC_Get(); }, 1, 19, r, {}, 10000},
        {"IRC_Get_Distance", [](D d) { return d.IRC_Get_Distance(0, 5); }, 1, 20, r, hex("00 05"), 10000},
        {"IRC_Get_Trim", [](D d) { return d.IRC_Get_Trim(1, 4); }, 1, 21, r, hex("01 04"), 10000},
        {"IRC_Get_EQ", [](D d) { return d.IRC_Get_EQ(2, 8, 15); }, 1, 22, r, hex("02 08 0F"), 10000},
        {"IRC_Get_Spk_Size", [](D d) { return d.IRC_Get_Spk_Size(0, 5); }, 1, 23, r, hex("00 05"), 10000},
        {"IRC_Get_Spk_Phase", [](D d) { return d.IRC_Get_Spk_Phase(0, 5); }, 1, 24, r, hex("00 05"), 10000},
        {"IRC_Get_Spk_Level", [](D d) { return d.IRC_Get_Spk_Level(0, 5); }, 1, 25, r, hex("00 05"), 10000},
        {"IRC_Get_Spectrum", [](D d) { return d.IRC_Get_Spectrum(1, 0, 9); }, 1, 26, r, hex("01 00 09"), 10000},
        {"IRC_Get_Noise_Level", [](D d) { return d.IRC_Get_Noise_Level(0, 5); }, 1, 27, r, hex("00 05"), 10000},
        {"IRC_Get_RTA", [](D d) { return d.IRC_Get_RTA(); }, 1, 28, r, {}, 10000},
        {"IRC_Set_Test_Mic", [](D d) { return d.IRC_Set_Test_Mic(1, Delivery::Synchronous); }, 1, 29, w, hex("01"), 10000},
        {"IRC_Sel_Test_Module", [](D d) { return d.IRC_Sel_Test_Module(0x12, Delivery::Synchronous); }, 1, 30, w, hex("12"), 10000},
        // System.
        {"Set_Power_Off_Time", [](D d) { return d.Set_Power_Off_Time(5000, Delivery::Synchronous); }, 3, 145, w, hex("13 88"), 10000},
        {"Get_Delay_Power_Off_Time", [](D d) { return d.Get_Delay_Power_Off_Time(); }, 3, 145, r, {}, 500},
        {"SetPWD", [](D d) { const Bytes v{'a', 'b', 'c'}; return d.SetPWD(v, 3); }, 3, 13, w, hex("03 61 62 63"), 10000},
        {"Get_PWD", [](D d) { return d.Get_PWD(); }, 3, 13, r, {}, 10000},
        {"Factory_Default_Ctrl", [](D d) { return d.Factory_Default_Ctrl(); }, 3, 144, w, {}, 30000},
    };
    // clang-format on
    for (const SyncCase& c : cases) {
        SCOPED_TRACE(c.name);
        device->setInputChannelCount(4);
        const std::size_t before = reports().size();
        const long start = elapsedMs();
        // No answer is scripted, so every synchronous call reports the missing answer.
        EXPECT_EQ(c.call(*device), c.timeoutMs == 0 ? DspResult::Ok : DspResult::NoAnswer);
        const auto sent = reports();
        ASSERT_EQ(sent.size(), before + 1);
        EXPECT_EQ(wire(sent.back()), (Wire{c.mcmd, c.subcmd, c.optype, c.payload}));
        EXPECT_EQ(elapsedMs() - start, c.timeoutMs);
    }
}

TEST_F(CommandSetTest, FramesMatchTheUnitsBytesExactly) {
    UnitCommands(*device).Get_EQ(0, 0, 2, 24, 30);
    UnitCommands(*device).SaveScene(3, 0);
    const auto sent = reports();
    ASSERT_EQ(sent.size(), 2u);
    Bytes getEq(65, 0);
    const Bytes getEqFrame = hex("00 AA 55 08 01 06 66 00 00 02 18 1E 53");
    std::copy(getEqFrame.begin(), getEqFrame.end(), getEq.begin());
    EXPECT_EQ(sent[0], getEq);
    Bytes save(65, 0);
    const Bytes saveFrame = hex("00 AA 55 05 02 08 BB 03 00 33");
    std::copy(saveFrame.begin(), saveFrame.end(), save.begin());
    EXPECT_EQ(sent[1], save);
}

TEST_F(CommandSetTest, AnsweredCallReturnsOk) {
    // A scene acknowledgement: AA 55 05 02 08 EE 0A 03 CHK.
    Bytes ack(64, 0);
    const Bytes frame = hex("AA 55 05 02 08 EE 0A 03");
    std::copy(frame.begin(), frame.end(), ack.begin());
    ack[frame.size()] = static_cast<std::uint8_t>(0 - (0x05 + 0x02 + 0x08 + 0xEE + 0x0A + 0x03));
    log->addAnswer(ack);
    EXPECT_EQ(UnitCommands(*device).SaveScene(3, 0), DspResult::Ok);
}

// Queued delivery: with sending enabled the worker sends the command; with it disabled
// nothing reaches the wire and the call says so.
TEST_F(CommandSetTest, QueuedCallsFollowTheSendEnableFlag) {
    struct QueuedCase {
        const char* name;
        std::function<DspResult(DspDevice&)> call;
        Wire expected;
    };
    // clang-format off
    const std::vector<QueuedCase> cases = {
        {"EQ_Ctrl", [](UnitCommands d) { return d.EQ_Ctrl(0, 0, 2, 5, 1000, 5.8f, -3.5f, Delivery::Queued); }, {1, 6, kOpWrite, hex("00 00 02 05 03 E8 05 08 0E 05")}},
        {"KTV_Echo_Delay_Ctrl", [](UnitCommands d) { return d.KTV_Echo_Delay_Ctrl(300, Delivery::Queued); }, {7, 5, kOpWrite, hex("01 2C")}},
        {"Get_Input_Noise", [](UnitCommands d) { return d.Get_Input_Noise(0, 3, Delivery::Queued); }, {1, 39, kOpReadRequest, hex("00 03")}},
        {"Get_Input_Threshold", [](UnitCommands d) { return d.Get_Input_Threshold(0, 0, Delivery::Queued); }, {1, 38, kOpReadRequest, hex("00 00")}},
        {"IRC_Ctrl", [](UnitCommands d) { return d.IRC_Ctrl(2, 0x0101, 1, Delivery::Queued); }, {1, 19, kOpWrite, hex("02 01 01 01")}},
        {"IRC_Set_Test_Mic", [](UnitCommands d) { return d.IRC_Set_Test_Mic(0, Delivery::Queued); }, {1, 29, kOpWrite, hex("00")}},
        {"IRC_Sel_Test_Module", [](UnitCommands d) { return d.IRC_Sel_Test_Module(3, Delivery::Queued); }, {1, 30, kOpWrite, hex("03")}},
        {"Set_Power_Off_Time", [](UnitCommands d) { return d.Set_Power_Off_Time(1, Delivery::Queued); }, {3, 145, kOpWrite, hex("00 01")}},
        {"Delay_Ctrl", [](UnitCommands d) { const std::vector<float> v{0.5f}; return d.Delay_Ctrl(0, 0, 1, 1, v, Delivery::Queued); }, {1, 7, kOpWrite, hex("00 00 01 01 00 01 F4")}},
    };
    // clang-format on
    device->DisableSend();
    for (const QueuedCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.call(*device), DspResult::Dropped);
    }
    device->EnableSend();
    for (const QueuedCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.call(*device), DspResult::Queued);
    }
    ASSERT_TRUE(log->waitForWrites(cases.size()));
    const auto sent = reports();
    // Only the calls made while sending was enabled went out, in the order they were made.
    ASSERT_EQ(sent.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(wire(sent[i]), cases[i].expected);
    }
}

// Calls past a buffer bound, or with fewer values than their range names, are refused: Refused
// and nothing on the wire. The values are heap vectors of exactly the size given, so the
// sanitizer build would catch any read past them; the call one entry below each bound goes out.
TEST_F(CommandSetTest, CallsPastTheBufferBoundsAreRefused) {
    struct BoundCase {
        const char* name;
        std::function<DspResult(DspDevice&)> refused;
        std::function<DspResult(DspDevice&)> largestAccepted;
        std::size_t acceptedLength;
    };
    using D = UnitCommands;
    const auto floats = [](std::size_t n) { return std::vector<float>(n, 1.25f); };
    const auto words = [](std::size_t n) { return std::vector<std::uint32_t>(n, 0x0F); };
    // clang-format off
    const std::vector<BoundCase> cases = {
        {"Delay_Ctrl 13 channels", [&](D d) { return d.Delay_Ctrl(0, 0, 0, 12, floats(13), Delivery::Synchronous); },
                                   [&](D d) { return d.Delay_Ctrl(0, 0, 0, 11, floats(12), Delivery::Synchronous); }, 40},
        {"Delay_Ctrl fewer delays than channels", [&](D d) { return d.Delay_Ctrl(0, 0, 0, 5, floats(3), Delivery::Synchronous); },
                                   [&](D d) { return d.Delay_Ctrl(0, 0, 0, 2, floats(3), Delivery::Synchronous); }, 13},
        {"Trim_Ctrl 37 channels", [&](D d) { return d.Trim_Ctrl(0, 0, 0, 36, floats(37), Delivery::Synchronous); },
                                  [&](D d) { return d.Trim_Ctrl(0, 0, 0, 35, floats(36), Delivery::Synchronous); }, 40},
        {"Mute_Ch_Ctrl whole byte range", [](D d) { return d.Mute_Ch_Ctrl(0, 0, 0, 255, Bytes(256, 1), Delivery::Synchronous); },
                                  [](D d) { return d.Mute_Ch_Ctrl(0, 0, 0, 35, Bytes(36, 1), Delivery::Synchronous); }, 40},
        {"Phase_Ctrl 37 channels", [](D d) { return d.Phase_Ctrl(0, 0, 0, 36, Bytes(37), Delivery::Synchronous); },
                                   [](D d) { return d.Phase_Ctrl(0, 0, 0, 35, Bytes(36), Delivery::Synchronous); }, 40},
        {"CH_Type_Ctrl values missing", [](D d) { return d.CH_Type_Ctrl(0, 0, 0, 5, Bytes(5), Delivery::Synchronous); },
                                   [](D d) { return d.CH_Type_Ctrl(0, 0, 0, 4, Bytes(5), Delivery::Synchronous); }, 9},
        {"PEQ_Bypass_Ctrl 37 channels", [](D d) { return d.PEQ_Bypass_Ctrl(0, 0, 0, 36, Bytes(37), Delivery::Synchronous); },
                                   [](D d) { return d.PEQ_Bypass_Ctrl(0, 0, 0, 35, Bytes(36), Delivery::Synchronous); }, 40},
        {"Input_Trim_Ctrl 37 channels", [](D d) { return d.Input_Trim_Ctrl(0, 0, 0, 36, Bytes(37), Delivery::Synchronous); },
                                   [](D d) { return d.Input_Trim_Ctrl(0, 0, 0, 35, Bytes(36), Delivery::Synchronous); }, 40},
        {"Mute_Input_Ch_Ctrl 37 channels", [](D d) { return d.Mute_Input_Ch_Ctrl(0, 0, 0, 36, Bytes(37), Delivery::Synchronous); },
                                   [](D d) { return d.Mute_Input_Ch_Ctrl(0, 0, 0, 35, Bytes(36), Delivery::Synchronous); }, 40},
        {"Input_Phase_Ctrl 37 channels", [](D d) { return d.Input_Phase_Ctrl(0, 0, 0, 36, Bytes(37), Delivery::Synchronous); },
                                   [](D d) { return d.Input_Phase_Ctrl(0, 0, 0, 35, Bytes(36), Delivery::Synchronous); }, 40},
        {"Mix_Ch_Ctrl 19 two-byte masks", [&](D d) { d.link().setInputChannelCount(16); return d.Mix_Ch_Ctrl(0, 0, 0, 18, words(19), Delivery::Synchronous); },
                                   [&](D d) { d.link().setInputChannelCount(16); return d.Mix_Ch_Ctrl(0, 0, 0, 17, words(18), Delivery::Synchronous); }, 40},
        {"Mix_Ch_Ctrl 37 one-byte masks", [&](D d) { return d.Mix_Ch_Ctrl(0, 0, 0, 36, words(37), Delivery::Synchronous); },
                                   [&](D d) { return d.Mix_Ch_Ctrl(0, 0, 0, 35, words(36), Delivery::Synchronous); }, 40},
        {"Remap_Ch_Ctrl 38 inputs", [](D d) { return d.Remap_Ch_Ctrl(0, 0, 0, Bytes(38), 38, Delivery::Synchronous); },
                                   [](D d) { return d.Remap_Ch_Ctrl(0, 0, 0, Bytes(37), 37, Delivery::Synchronous); }, 40},
        {"Remap_Ch_Ctrl count above the inputs given", [](D d) { return d.Remap_Ch_Ctrl(0, 0, 0, Bytes(2), 3, Delivery::Synchronous); },
                                   [](D d) { return d.Remap_Ch_Ctrl(0, 0, 0, Bytes(2), 2, Delivery::Synchronous); }, 5},
        {"CH_Link_Ctrl 19 pairs", [](D d) { return d.CH_Link_Ctrl(0, 1, 19, Bytes(38), Delivery::Synchronous); },
                                  [](D d) { return d.CH_Link_Ctrl(0, 1, 18, Bytes(36), Delivery::Synchronous); }, 39},
        {"CH_Link_Ctrl a pair cut short", [](D d) { return d.CH_Link_Ctrl(0, 1, 2, Bytes(3), Delivery::Synchronous); },
                                  [](D d) { return d.CH_Link_Ctrl(0, 1, 1, Bytes(3), Delivery::Synchronous); }, 5},
        {"CH_Trim_Link_Ctrl 19 pairs", [](D d) { return d.CH_Trim_Link_Ctrl(0, 1, 19, Bytes(38), Delivery::Synchronous); },
                                  [](D d) { return d.CH_Trim_Link_Ctrl(0, 1, 18, Bytes(36), Delivery::Synchronous); }, 39},
        {"CH_Delay_Link_Ctrl 19 pairs", [](D d) { return d.CH_Delay_Link_Ctrl(0, 1, 19, Bytes(38), Delivery::Synchronous); },
                                  [](D d) { return d.CH_Delay_Link_Ctrl(0, 1, 18, Bytes(36), Delivery::Synchronous); }, 39},
        {"PEQ_Reset_Ctrl 8 channels", [](D d) { return d.PEQ_Reset_Ctrl(0, 0, 8, Bytes(8), Delivery::Synchronous); },
                                      [](D d) { return d.PEQ_Reset_Ctrl(0, 0, 7, Bytes(7), Delivery::Synchronous); }, 10},
        {"Input_EQ_Ctrl 9 bands", [&](D d) { return d.Input_EQ_Ctrl(0, 0, 0, 0, 8, words(9), floats(9), floats(9), Delivery::Synchronous); },
                                  [&](D d) { return d.Input_EQ_Ctrl(0, 0, 0, 0, 7, words(8), floats(8), floats(8), Delivery::Synchronous); }, 53},
        {"Input_EQ_Ctrl one gain short", [&](D d) { return d.Input_EQ_Ctrl(0, 0, 0, 0, 2, words(3), floats(3), floats(2), Delivery::Synchronous); },
                                  [&](D d) { return d.Input_EQ_Ctrl(0, 0, 0, 0, 1, words(3), floats(3), floats(2), Delivery::Synchronous); }, 17},
        {"Input_Mix_Trim_Ctrl 36 outputs", [](D d) { return d.Input_Mix_Trim_Ctrl(0, 0, 0, 0, 35, Bytes(36), Delivery::Synchronous); },
                                  [](D d) { return d.Input_Mix_Trim_Ctrl(0, 0, 0, 0, 34, Bytes(35), Delivery::Synchronous); }, 40},
        {"SetSceneName 31 bytes", [](D d) { return d.SetSceneName(1, Bytes(31, 'a'), 31); },
                                  [](D d) { return d.SetSceneName(1, Bytes(30, 'a'), 30); }, 32},
        {"SetSceneName length above the name", [](D d) { return d.SetSceneName(1, Bytes(4, 'a'), 16); },
                                  [](D d) { return d.SetSceneName(1, Bytes(4, 'a'), 4); }, 6},
        {"SetSceneProfile 54 bytes", [](D d) { return d.SetSceneProfile(1, 0, Bytes(54), 54); },
                                  [](D d) { return d.SetSceneProfile(1, 0, Bytes(53), 53); }, 57},
        {"SetPWD 28 bytes", [](D d) { return d.SetPWD(Bytes(28, 'x'), 28); },
                            [](D d) { return d.SetPWD(Bytes(27, 'x'), 27); }, 28},
    };
    // clang-format on
    for (const BoundCase& c : cases) {
        SCOPED_TRACE(c.name);
        device->setInputChannelCount(4);
        const std::size_t before = reports().size();
        EXPECT_EQ(c.refused(*device), DspResult::Refused);
        EXPECT_EQ(reports().size(), before);
        device->setInputChannelCount(4);
        c.largestAccepted(*device);
        const auto sent = reports();
        ASSERT_EQ(sent.size(), before + 1);
        EXPECT_EQ(std::get<3>(wire(sent.back())).size(), c.acceptedLength);
    }
}

// The log shows what each call did, in the unit's own words, never the password, and names a
// refused call.
TEST_F(CommandSetTest, LogLinesNameTheCallAndHideThePassword) {
    const auto file = std::filesystem::temp_directory_path() /
                      ("oberin_command_log_" +
                       std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + ".log");
    ASSERT_TRUE(debug_log::enable(file, false));
    const Bytes phases{1, 0};
    UnitCommands(*device).Phase_Ctrl(0, 0, 4, 5, phases, Delivery::Synchronous);
    const std::vector<float> trims{6.7f};
    UnitCommands(*device).Trim_Ctrl(2, 0, 3, 3, trims, Delivery::Synchronous);
    const Bytes channels{1, 4};
    UnitCommands(*device).PEQ_Reset_Ctrl(0, 0, 2, channels, Delivery::Synchronous);
    const Bytes secret{'s', '3', 'c', 'r', '3', 't'};
    UnitCommands(*device).SetPWD(secret, 6);
    // The unit's password report: length 6, "s3cr3t", remark length 0.
    Bytes report(64, 0);
    const Bytes frame = hex("AA 55 0B 03 0D DD 06 73 33 63 72 33 74 00");
    std::copy(frame.begin(), frame.end(), report.begin());
    report[frame.size()] = frameChecksum(0x0B, 3, std::span(frame).subspan(4));
    log->addAnswer(report);
    UnitCommands(*device).Get_PWD();
    UnitCommands(*device).SetSceneName(1, Bytes{'A', '\n', 'B'}, 3);
    UnitCommands(*device).Delay_Ctrl(0, 0, 0, 12, std::vector<float>(13), Delivery::Synchronous);
    debug_log::disable();
    std::ifstream in(file, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove(file);

    // Phase lines count positions within the range.
    EXPECT_NE(text.find("Phase_Ctrl: scene(0), channel(0), phase(1)\n"), std::string::npos);
    EXPECT_NE(text.find("Phase_Ctrl: scene(0), channel(1), phase(0)\n"), std::string::npos);
    EXPECT_NE(
        text.find("destch_x = 3, dest_chy = 3\nTrim_Ctrl: scene(2), channel(3), trim(6.70)\n"),
        std::string::npos);
    EXPECT_NE(text.find("PEQ_Reset_Ctrl: scene(0), ch_count(2), ch(1), ch(4), \n"),
              std::string::npos);
    EXPECT_NE(text.find("SetPWD len(6), (password)******\n"), std::string::npos);
    EXPECT_EQ(text.find("s3cr3t"), std::string::npos);
    // Nor in the dumps of the report written and the report read, where the frame's header
    // still shows and its payload does not.
    EXPECT_EQ(text.find("73 33 63 72 33 74"), std::string::npos);
    EXPECT_NE(text.find("aa 55 0a 03 0d bb ** ** ** ** ** ** ** "), std::string::npos);
    EXPECT_NE(text.find("read data: aa 55 0b 03 0d dd ** ** ** ** ** ** ** ** "),
              std::string::npos);
    EXPECT_NE(text.find("SetSceneName scene(1), len(3), (name)A.B\n"), std::string::npos);
    EXPECT_NE(text.find("Delay_Ctrl refused"), std::string::npos);
}

}  // namespace
}  // namespace oberin
