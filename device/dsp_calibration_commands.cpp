// The automatic calibration commands of group 1: start and steer a run, and read its results.
#include <array>

#include "common/debug_log.h"
#include "device/dsp_device.h"
#include "device/value_encoding.h"

namespace oberin {

bool DspDevice::IRC_Ctrl(std::uint8_t on, std::uint16_t ircch, std::uint8_t eqmode, bool syncMode) {
    OLOG("IRC_Ctrl: on(%d), ircch=0x%x, irc_eqmode = %d, syncMode(%d)\n", on, ircch, eqmode,
         syncMode ? 1 : 0);
    const auto ch = encodeU16(ircch);
    const std::array<std::uint8_t, 4> p{on, ch[0], ch[1], eqmode};
    return deliver(kGroupDsp, dsp_item::kIrcControl, kOpWrite, p, syncMode);
}

bool DspDevice::IRC_Get() {
    OLOG("IRC_Get\n");
    return request(kGroupDsp, dsp_item::kIrcControl, {});
}

bool DspDevice::IRC_Get_Distance(std::uint8_t first, std::uint8_t last) {
    OLOG("IRC_Get_Distance from ch(%d) to ch_end(%d)\n", first, last);
    return request(kGroupDsp, dsp_item::kIrcDistance, {first, last});
}

bool DspDevice::IRC_Get_Trim(std::uint8_t first, std::uint8_t last) {
    OLOG("IRC_Get_Trim from ch(%d) to ch_end(%d)\n", first, last);
    return request(kGroupDsp, dsp_item::kIrcTrim, {first, last});
}

bool DspDevice::IRC_Get_EQ(std::uint8_t channel, std::uint8_t firstBand, std::uint8_t lastBand) {
    OLOG("IRC_Get_EQ: from band(%d) to band_end(%d) @channel(%d)\n", firstBand, lastBand, channel);
    return request(kGroupDsp, dsp_item::kIrcEq, {channel, firstBand, lastBand});
}

bool DspDevice::IRC_Get_Spk_Size(std::uint8_t first, std::uint8_t last) {
    OLOG("IRC_Get_Spk_Size from ch(%d) to ch_end(%d)\n", first, last);
    return request(kGroupDsp, dsp_item::kIrcSpeakerSize, {first, last});
}

bool DspDevice::IRC_Get_Spk_Phase(std::uint8_t first, std::uint8_t last) {
    OLOG("IRC_Get_Spk_Phase from ch(%d) to ch_end(%d)\n", first, last);
    return request(kGroupDsp, dsp_item::kIrcSpeakerPhase, {first, last});
}

bool DspDevice::IRC_Get_Spk_Level(std::uint8_t first, std::uint8_t last) {
    OLOG("IRC_Get_Spk_Level from ch(%d) to ch_end(%d)\n", first, last);
    return request(kGroupDsp, dsp_item::kIrcSpeakerLevel, {first, last});
}

bool DspDevice::IRC_Get_Spectrum(std::uint8_t channel, std::uint8_t firstBand,
                                 std::uint8_t lastBand) {
    OLOG("IRC_Get_Spectrum: from band(%d) to band_end(%d) @channel(%d)\n", firstBand, lastBand,
         channel);
    return request(kGroupDsp, dsp_item::kIrcSpectrum, {channel, firstBand, lastBand});
}

bool DspDevice::IRC_Get_Noise_Level(std::uint8_t first, std::uint8_t last) {
    OLOG("IRC_Get_Noise_Level from ch(%d) to ch_end(%d)\n", first, last);
    return request(kGroupDsp, dsp_item::kIrcNoiseLevel, {first, last});
}

bool DspDevice::IRC_Get_RTA() {
    OLOG("IRC_Get_RTA\n");
    return request(kGroupDsp, dsp_item::kIrcRta, {});
}

bool DspDevice::IRC_Set_Test_Mic(std::uint8_t on, bool syncMode) {
    OLOG("IRC_Set_Test_Mic: on(%d)\n", on);
    const std::array<std::uint8_t, 1> p{on};
    return deliver(kGroupDsp, dsp_item::kIrcTestMic, kOpWrite, p, syncMode);
}

bool DspDevice::IRC_Sel_Test_Module(std::uint8_t module, bool syncMode) {
    OLOG("IRC_Sel_Test_Module: Module(0x%x), syncMode(%d)\n", module, syncMode ? 1 : 0);
    const std::array<std::uint8_t, 1> p{module};
    return deliver(kGroupDsp, dsp_item::kIrcTestModule, kOpWrite, p, syncMode);
}

}  // namespace oberin
