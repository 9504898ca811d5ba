// The unit's answers to the system commands of group 3 (password, power-off delay, factory
// default) and to the KTV effect items of group 7.
#include <algorithm>

#include "device/value_encoding.h"
#include "sim/sim_handler_support.h"

namespace oberin::sim {
namespace {

// length, password bytes: the unit keeps at most what one write can carry.
void writePassword(SimState& s, const SimFrame& f, SimReplies& out) {
    const PayloadView p(f.payload);
    auto& password = s.settings.password;
    // The stored length is the smallest of three: the length byte, the password's capacity and the
    // bytes actually present after the length byte. Example: payload {5, 'a', 'b', 'c'} gives
    // min(5, capacity, 3) = 3, so "abc" is kept.
    const std::size_t length =
        std::min<std::size_t>({p[0], password.bytes.size(), p.size() > 0 ? p.size() - 1 : 0});
    // Clearing first zeroes the bytes that a longer earlier password left past the new length.
    password = {};
    for (std::size_t i = 0; i < length; ++i) {
        password.bytes[i] = p[1 + i];
    }
    password.length = static_cast<std::uint8_t>(length);
    ackReady(f, out);
}

// Appends one length byte and then exactly that many bytes, so a reader can split consecutive
// fields. Bytes past the length are not sent.
template <int N>
void appendCounted(std::vector<std::uint8_t>& payload, const SimBytes<N>& b) {
    payload.push_back(b.length);
    payload.insert(payload.end(), b.bytes.begin(), b.bytes.begin() + b.length);
}

// The reply is the password and then the remark, each with its length in front. A password "ab"
// and an empty remark give {2, 'a', 'b', 0}.
void readPassword(SimState& s, const SimFrame& f, SimReplies& out) {
    std::vector<std::uint8_t> payload;
    appendCounted(payload, s.settings.password);
    appendCounted(payload, s.settings.remark);
    out.push_back(simReport(f, std::move(payload)));
}

void writePowerOffDelay(SimState& s, const SimFrame& f, SimReplies& out) {
    const PayloadView p(f.payload);
    // Two payload bytes are combined by decodeU16. readPowerOffDelay sends the value back through
    // encodeU16.
    s.settings.powerOffDelayMs = decodeU16(p[0], p[1]);
    ackReady(f, out);
}

void readPowerOffDelay(SimState& s, const SimFrame& f, SimReplies& out) {
    const auto bytes = encodeU16(s.settings.powerOffDelayMs);
    out.push_back(simReport(f, {bytes[0], bytes[1]}));
}

// Everything goes back to a fresh unit, which then restarts: the PC has to announce itself
// again.
void factoryDefault(SimState& s, const SimFrame& f, SimReplies& out) {
    // Every settings field is replaced at once, including the password, the delay and all KTV
    // values. The acknowledgement is still sent after the reset.
    s.settings = freshSettings();
    s.pcConnected = false;
    // The counter lives outside settings, so it survives the reset it counts.
    ++s.factoryResets;
    ackReady(f, out);
}

// --- KTV effects: one value per item, the echo delay as 16 bits ---

bool isWide(std::uint8_t item) {
    return item == ktv_item::kEchoDelay;
}

std::uint16_t& ktvValue(SimState& s, std::uint8_t item) {
    // Items are numbered from 1, so item 1 is slot 0. The reference lets writeKtv store in place.
    return s.settings.ktv[static_cast<std::size_t>(item - 1)];
}

void writeKtv(SimState& s, const SimFrame& f, SimReplies& out) {
    const PayloadView p(f.payload);
    // A one-byte item takes only p[0], widened to 16 bits.
    ktvValue(s, f.subcmd) = isWide(f.subcmd) ? decodeU16(p[0], p[1]) : p[0];
    ackReady(f, out);
}

void readKtv(SimState& s, const SimFrame& f, SimReplies& out) {
    const std::uint16_t value = ktvValue(s, f.subcmd);
    if (isWide(f.subcmd)) {
        const auto bytes = encodeU16(value);
        out.push_back(simReport(f, {bytes[0], bytes[1]}));
    } else {
        // Only the low byte is sent, so a value above 255 set through updateState comes back
        // reduced modulo 256.
        out.push_back(simReport(f, {static_cast<std::uint8_t>(value)}));
    }
}

constexpr SimHandlerEntry kSystemHandlers[] = {
    {command("SetPWD"), writePassword},
    {command("Get_PWD"), readPassword},
    {command("Set_Power_Off_Time"), writePowerOffDelay},
    {command("Get_Delay_Power_Off_Time"), readPowerOffDelay},
    {command("Factory_Default_Ctrl"), factoryDefault},
};

// Every KTV command shares writeKtv and readKtv. The frame's subcmd, not the row, picks which
// value they touch.
constexpr SimHandlerEntry kKtvHandlers[] = {
    {command("KTV_Mic_Vol_Ctrl"), writeKtv},       {command("Get_KTV_Mic_Vol"), readKtv},
    {command("KTV_Music_Vol_Ctrl"), writeKtv},     {command("Get_KTV_Music_Vol"), readKtv},
    {command("KTV_Howling_Ctrl"), writeKtv},       {command("Get_KTV_Howling"), readKtv},
    {command("KTV_Echo_Level_Ctrl"), writeKtv},    {command("Get_KTV_Echo_Level"), readKtv},
    {command("KTV_Echo_Delay_Ctrl"), writeKtv},    {command("Get_KTV_Echo_Delay"), readKtv},
    {command("KTV_Reverb_Level_Ctrl"), writeKtv},  {command("Get_KTV_Reverb_Level"), readKtv},
    {command("KTV_Reverb_Time_Ctrl"), writeKtv},   {command("Get_KTV_Reverb_Time"), readKtv},
    {command("KTV_Voice_Changer_Ctrl"), writeKtv}, {command("Get_KTV_Voice_Changer"), readKtv},
    {command("KTV_Bass_Gain_Ctrl"), writeKtv},     {command("Get_KTV_Bass_Gain"), readKtv},
    {command("KTV_Treble_Gain_Ctrl"), writeKtv},   {command("Get_KTV_Treble_Gain"), readKtv},
};

}  // namespace

std::span<const SimHandlerEntry> simSystemHandlers() {
    return kSystemHandlers;
}

std::span<const SimHandlerEntry> simKtvHandlers() {
    return kKtvHandlers;
}

}  // namespace oberin::sim
