// The KTV effect commands of group 7: one value per effect, written by the delivery rule and
// read back synchronously. They log nothing.
#include <array>

#include "device/dsp_device.h"
#include "device/value_encoding.h"

namespace oberin {

bool DspDevice::writeKtv(std::uint8_t item, std::span<const std::uint8_t> value, bool syncMode) {
    return deliver(kGroupKtv, item, kOpWrite, value, syncMode);
}

bool DspDevice::requestKtv(std::uint8_t item) {
    return request(kGroupKtv, item, {});
}

namespace {

std::array<std::uint8_t, 1> oneByte(std::uint8_t v) {
    return {v};
}

std::array<std::uint8_t, 1> signedByte(std::int8_t v) {
    return {static_cast<std::uint8_t>(v)};
}

}  // namespace

bool DspDevice::KTV_Mic_Vol_Ctrl(std::uint8_t value, bool syncMode) {
    return writeKtv(ktv_item::kMicVolume, oneByte(value), syncMode);
}
bool DspDevice::KTV_Music_Vol_Ctrl(std::uint8_t value, bool syncMode) {
    return writeKtv(ktv_item::kMusicVolume, oneByte(value), syncMode);
}
bool DspDevice::KTV_Howling_Ctrl(std::uint8_t value, bool syncMode) {
    return writeKtv(ktv_item::kHowling, oneByte(value), syncMode);
}
bool DspDevice::KTV_Echo_Level_Ctrl(std::uint8_t value, bool syncMode) {
    return writeKtv(ktv_item::kEchoLevel, oneByte(value), syncMode);
}
bool DspDevice::KTV_Echo_Delay_Ctrl(std::uint16_t value, bool syncMode) {
    return writeKtv(ktv_item::kEchoDelay, encodeU16(value), syncMode);
}
bool DspDevice::KTV_Reverb_Level_Ctrl(std::uint8_t value, bool syncMode) {
    return writeKtv(ktv_item::kReverbLevel, oneByte(value), syncMode);
}
bool DspDevice::KTV_Reverb_Time_Ctrl(std::uint8_t value, bool syncMode) {
    return writeKtv(ktv_item::kReverbTime, oneByte(value), syncMode);
}
bool DspDevice::KTV_Voice_Changer_Ctrl(std::uint8_t value, bool syncMode) {
    return writeKtv(ktv_item::kVoiceChanger, oneByte(value), syncMode);
}
bool DspDevice::KTV_Bass_Gain_Ctrl(std::int8_t value, bool syncMode) {
    return writeKtv(ktv_item::kBassGain, signedByte(value), syncMode);
}
bool DspDevice::KTV_Treble_Gain_Ctrl(std::int8_t value, bool syncMode) {
    return writeKtv(ktv_item::kTrebleGain, signedByte(value), syncMode);
}

bool DspDevice::Get_KTV_Mic_Vol() {
    return requestKtv(ktv_item::kMicVolume);
}
bool DspDevice::Get_KTV_Music_Vol() {
    return requestKtv(ktv_item::kMusicVolume);
}
bool DspDevice::Get_KTV_Howling() {
    return requestKtv(ktv_item::kHowling);
}
bool DspDevice::Get_KTV_Echo_Level() {
    return requestKtv(ktv_item::kEchoLevel);
}
bool DspDevice::Get_KTV_Echo_Delay() {
    return requestKtv(ktv_item::kEchoDelay);
}
bool DspDevice::Get_KTV_Reverb_Level() {
    return requestKtv(ktv_item::kReverbLevel);
}
bool DspDevice::Get_KTV_Reverb_Time() {
    return requestKtv(ktv_item::kReverbTime);
}
bool DspDevice::Get_KTV_Voice_Changer() {
    return requestKtv(ktv_item::kVoiceChanger);
}
bool DspDevice::Get_KTV_Bass_Gain() {
    return requestKtv(ktv_item::kBassGain);
}
bool DspDevice::Get_KTV_Treble_Gain() {
    return requestKtv(ktv_item::kTrebleGain);
}

}  // namespace oberin
