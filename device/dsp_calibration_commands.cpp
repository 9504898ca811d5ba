// The automatic calibration commands of group 1: start and steer a run, and read its results.
#include <array>

#include "common/debug_log.h"
#include "device/dsp_device.h"
#include "device/value_encoding.h"

namespace oberin {

// The channel selection goes out as the two bytes from encodeU16, between the on flag and the EQ
// mode, so the payload is on, ch[0], ch[1], eqmode. With Delivery::Queued, deliver returns Queued,
// or Dropped while sending is disabled, and the worker sends it later.
DspResult DspDevice::IRC_Ctrl(std::uint8_t on, std::uint16_t ircch, std::uint8_t eqmode,
                              Delivery delivery) {
    OLOG("IRC_Ctrl: on(%d), ircch=0x%x, irc_eqmode = %d, syncMode(%d)\n", on, ircch, eqmode,
         delivery == Delivery::Synchronous ? 1 : 0);
    const auto ch = encodeU16(ircch);
    const std::array<std::uint8_t, 4> p{on, ch[0], ch[1], eqmode};
    return deliver(kGroupDsp, dsp_item::kIrcControl, kOpWrite, p, delivery);
}

// Reads back the same group and item that IRC_Ctrl writes, with an empty payload.
DspResult DspDevice::IRC_Get() {
    OLOG("IRC_Get\n");
    return request(kGroupDsp, dsp_item::kIrcControl, {});
}

// The two bytes are the first and last channel of the range, in that order; they go out as given,
// with no check against the channel count.
DspResult DspDevice::IRC_Get_Distance(std::uint8_t first, std::uint8_t last) {
    OLOG("IRC_Get_Distance from ch(%d) to ch_end(%d)\n", first, last);
    return request(kGroupDsp, dsp_item::kIrcDistance, {first, last});
}

DspResult DspDevice::IRC_Get_Trim(std::uint8_t first, std::uint8_t last) {
    OLOG("IRC_Get_Trim from ch(%d) to ch_end(%d)\n", first, last);
    return request(kGroupDsp, dsp_item::kIrcTrim, {first, last});
}

// The payload puts the channel first and then the band range, although the log line prints the
// bands before the channel.
DspResult DspDevice::IRC_Get_EQ(std::uint8_t channel, std::uint8_t firstBand,
                                std::uint8_t lastBand) {
    OLOG("IRC_Get_EQ: from band(%d) to band_end(%d) @channel(%d)\n", firstBand, lastBand, channel);
    return request(kGroupDsp, dsp_item::kIrcEq, {channel, firstBand, lastBand});
}

// Like the other ranged reads, first and last go out unchanged as a two-byte payload.
DspResult DspDevice::IRC_Get_Spk_Size(std::uint8_t first, std::uint8_t last) {
    OLOG("IRC_Get_Spk_Size from ch(%d) to ch_end(%d)\n", first, last);
    return request(kGroupDsp, dsp_item::kIrcSpeakerSize, {first, last});
}

DspResult DspDevice::IRC_Get_Spk_Phase(std::uint8_t first, std::uint8_t last) {
    OLOG("IRC_Get_Spk_Phase from ch(%d) to ch_end(%d)\n", first, last);
    return request(kGroupDsp, dsp_item::kIrcSpeakerPhase, {first, last});
}

DspResult DspDevice::IRC_Get_Spk_Level(std::uint8_t first, std::uint8_t last) {
    OLOG("IRC_Get_Spk_Level from ch(%d) to ch_end(%d)\n", first, last);
    return request(kGroupDsp, dsp_item::kIrcSpeakerLevel, {first, last});
}

// Same payload layout as IRC_Get_EQ: the channel, the first band, then the last band.
DspResult DspDevice::IRC_Get_Spectrum(std::uint8_t channel, std::uint8_t firstBand,
                                      std::uint8_t lastBand) {
    OLOG("IRC_Get_Spectrum: from band(%d) to band_end(%d) @channel(%d)\n", firstBand, lastBand,
         channel);
    return request(kGroupDsp, dsp_item::kIrcSpectrum, {channel, firstBand, lastBand});
}

DspResult DspDevice::IRC_Get_Noise_Level(std::uint8_t first, std::uint8_t last) {
    OLOG("IRC_Get_Noise_Level from ch(%d) to ch_end(%d)\n", first, last);
    return request(kGroupDsp, dsp_item::kIrcNoiseLevel, {first, last});
}

DspResult DspDevice::IRC_Get_RTA() {
    OLOG("IRC_Get_RTA\n");
    return request(kGroupDsp, dsp_item::kIrcRta, {});
}

// The single byte is the whole payload; this log line does not show the delivery mode.
DspResult DspDevice::IRC_Set_Test_Mic(std::uint8_t on, Delivery delivery) {
    OLOG("IRC_Set_Test_Mic: on(%d)\n", on);
    const std::array<std::uint8_t, 1> p{on};
    return deliver(kGroupDsp, dsp_item::kIrcTestMic, kOpWrite, p, delivery);
}

// The one-byte payload names the module, which the log prints in hex.
DspResult DspDevice::IRC_Sel_Test_Module(std::uint8_t module, Delivery delivery) {
    OLOG("IRC_Sel_Test_Module: Module(0x%x), syncMode(%d)\n", module,
         delivery == Delivery::Synchronous ? 1 : 0);
    const std::array<std::uint8_t, 1> p{module};
    return deliver(kGroupDsp, dsp_item::kIrcTestModule, kOpWrite, p, delivery);
}

}  // namespace oberin
