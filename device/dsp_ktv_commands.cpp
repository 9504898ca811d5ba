// The KTV effect commands of group 7: one value per effect, written by the delivery rule and
// read back synchronously. They log nothing.
#include <array>

#include "device/dsp_device.h"
#include "device/value_encoding.h"

namespace oberin {

DspResult DspDevice::writeKtv(std::uint8_t item, std::span<const std::uint8_t> value,
                              Delivery delivery) {
    // Every KTV write funnels through here: group kGroupKtv with the write operation, under the
    // caller's delivery rule. Synchronous returns the exchange's result; queued returns Queued, or
    // Dropped while sending is disabled. The one- and two-byte payloads built below are well under
    // the one-frame limit that would make deliver return Refused.
    return deliver(kGroupKtv, item, kOpWrite, value, delivery);
}

// A read-back is always synchronous with an empty payload. The unit's answer is decoded and
// published on this thread, and the result only says whether a report came.
DspResult DspDevice::requestKtv(std::uint8_t item) {
    return request(kGroupKtv, item, {});
}

namespace {

std::array<std::uint8_t, 1> oneByte(std::uint8_t v) {
    return {v};
}

// Keeps the two's-complement bit pattern, so the unit gets the raw byte: -3 becomes 253 (0xFD),
// while 5 stays 5.
std::array<std::uint8_t, 1> signedByte(std::int8_t v) {
    return {static_cast<std::uint8_t>(v)};
}

}  // namespace

DspResult DspDevice::KTV_Mic_Vol_Ctrl(std::uint8_t value, Delivery delivery) {
    return writeKtv(ktv_item::kMicVolume, oneByte(value), delivery);
}
DspResult DspDevice::KTV_Music_Vol_Ctrl(std::uint8_t value, Delivery delivery) {
    return writeKtv(ktv_item::kMusicVolume, oneByte(value), delivery);
}
DspResult DspDevice::KTV_Howling_Ctrl(std::uint8_t value, Delivery delivery) {
    return writeKtv(ktv_item::kHowling, oneByte(value), delivery);
}
DspResult DspDevice::KTV_Echo_Level_Ctrl(std::uint8_t value, Delivery delivery) {
    return writeKtv(ktv_item::kEchoLevel, oneByte(value), delivery);
}
// The only two-byte KTV value: encodeU16 lays out the delay, so its byte order is whatever that
// function produces.
DspResult DspDevice::KTV_Echo_Delay_Ctrl(std::uint16_t value, Delivery delivery) {
    return writeKtv(ktv_item::kEchoDelay, encodeU16(value), delivery);
}
DspResult DspDevice::KTV_Reverb_Level_Ctrl(std::uint8_t value, Delivery delivery) {
    return writeKtv(ktv_item::kReverbLevel, oneByte(value), delivery);
}
DspResult DspDevice::KTV_Reverb_Time_Ctrl(std::uint8_t value, Delivery delivery) {
    return writeKtv(ktv_item::kReverbTime, oneByte(value), delivery);
}
DspResult DspDevice::KTV_Voice_Changer_Ctrl(std::uint8_t value, Delivery delivery) {
    return writeKtv(ktv_item::kVoiceChanger, oneByte(value), delivery);
}
// Bass and treble gains are signed, so a cut such as -6 is sent as byte 250.
DspResult DspDevice::KTV_Bass_Gain_Ctrl(std::int8_t value, Delivery delivery) {
    return writeKtv(ktv_item::kBassGain, signedByte(value), delivery);
}
DspResult DspDevice::KTV_Treble_Gain_Ctrl(std::int8_t value, Delivery delivery) {
    return writeKtv(ktv_item::kTrebleGain, signedByte(value), delivery);
}

// The getters take no delivery. Each is a synchronous request for the same item the matching
// writer sets.
DspResult DspDevice::Get_KTV_Mic_Vol() {
    return requestKtv(ktv_item::kMicVolume);
}
DspResult DspDevice::Get_KTV_Music_Vol() {
    return requestKtv(ktv_item::kMusicVolume);
}
DspResult DspDevice::Get_KTV_Howling() {
    return requestKtv(ktv_item::kHowling);
}
DspResult DspDevice::Get_KTV_Echo_Level() {
    return requestKtv(ktv_item::kEchoLevel);
}
DspResult DspDevice::Get_KTV_Echo_Delay() {
    return requestKtv(ktv_item::kEchoDelay);
}
DspResult DspDevice::Get_KTV_Reverb_Level() {
    return requestKtv(ktv_item::kReverbLevel);
}
DspResult DspDevice::Get_KTV_Reverb_Time() {
    return requestKtv(ktv_item::kReverbTime);
}
DspResult DspDevice::Get_KTV_Voice_Changer() {
    return requestKtv(ktv_item::kVoiceChanger);
}
DspResult DspDevice::Get_KTV_Bass_Gain() {
    return requestKtv(ktv_item::kBassGain);
}
DspResult DspDevice::Get_KTV_Treble_Gain() {
    return requestKtv(ktv_item::kTrebleGain);
}

}  // namespace oberin
