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
    const std::size_t length =
        std::min<std::size_t>({p[0], password.bytes.size(), p.size() > 0 ? p.size() - 1 : 0});
    password = {};
    for (std::size_t i = 0; i < length; ++i) {
        password.bytes[i] = p[1 + i];
    }
    password.length = static_cast<std::uint8_t>(length);
    ackReady(f, out);
}

template <int N>
void appendCounted(std::vector<std::uint8_t>& payload, const SimBytes<N>& b) {
    payload.push_back(b.length);
    payload.insert(payload.end(), b.bytes.begin(), b.bytes.begin() + b.length);
}

void readPassword(SimState& s, const SimFrame& f, SimReplies& out) {
    std::vector<std::uint8_t> payload;
    appendCounted(payload, s.settings.password);
    appendCounted(payload, s.settings.remark);
    out.push_back(simReport(f, std::move(payload)));
}

void writePowerOffDelay(SimState& s, const SimFrame& f, SimReplies& out) {
    const PayloadView p(f.payload);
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
    s.settings = freshSettings();
    s.pcConnected = false;
    ++s.factoryResets;
    ackReady(f, out);
}

// --- KTV effects: one value per item, the echo delay as 16 bits ---

bool isWide(std::uint8_t item) {
    return item == ktv_item::kEchoDelay;
}

std::uint16_t& ktvValue(SimState& s, std::uint8_t item) {
    return s.settings.ktv[static_cast<std::size_t>(item - 1)];
}

void writeKtv(SimState& s, const SimFrame& f, SimReplies& out) {
    const PayloadView p(f.payload);
    ktvValue(s, f.subcmd) = isWide(f.subcmd) ? decodeU16(p[0], p[1]) : p[0];
    ackReady(f, out);
}

void readKtv(SimState& s, const SimFrame& f, SimReplies& out) {
    const std::uint16_t value = ktvValue(s, f.subcmd);
    if (isWide(f.subcmd)) {
        const auto bytes = encodeU16(value);
        out.push_back(simReport(f, {bytes[0], bytes[1]}));
    } else {
        out.push_back(simReport(f, {static_cast<std::uint8_t>(value)}));
    }
}

constexpr SimHandlerEntry kSystemHandlers[] = {
    {kGroupSystem, system_item::kPassword, kOpWrite, writePassword},
    {kGroupSystem, system_item::kPassword, kOpReadRequest, readPassword},
    {kGroupSystem, system_item::kPowerOffDelay, kOpWrite, writePowerOffDelay},
    {kGroupSystem, system_item::kPowerOffDelay, kOpReadRequest, readPowerOffDelay},
    {kGroupSystem, system_item::kFactoryDefault, kOpWrite, factoryDefault},
};

constexpr SimHandlerEntry kKtvHandlers[] = {
    {kGroupKtv, ktv_item::kMicVolume, kOpWrite, writeKtv},
    {kGroupKtv, ktv_item::kMicVolume, kOpReadRequest, readKtv},
    {kGroupKtv, ktv_item::kMusicVolume, kOpWrite, writeKtv},
    {kGroupKtv, ktv_item::kMusicVolume, kOpReadRequest, readKtv},
    {kGroupKtv, ktv_item::kHowling, kOpWrite, writeKtv},
    {kGroupKtv, ktv_item::kHowling, kOpReadRequest, readKtv},
    {kGroupKtv, ktv_item::kEchoLevel, kOpWrite, writeKtv},
    {kGroupKtv, ktv_item::kEchoLevel, kOpReadRequest, readKtv},
    {kGroupKtv, ktv_item::kEchoDelay, kOpWrite, writeKtv},
    {kGroupKtv, ktv_item::kEchoDelay, kOpReadRequest, readKtv},
    {kGroupKtv, ktv_item::kReverbLevel, kOpWrite, writeKtv},
    {kGroupKtv, ktv_item::kReverbLevel, kOpReadRequest, readKtv},
    {kGroupKtv, ktv_item::kReverbTime, kOpWrite, writeKtv},
    {kGroupKtv, ktv_item::kReverbTime, kOpReadRequest, readKtv},
    {kGroupKtv, ktv_item::kVoiceChanger, kOpWrite, writeKtv},
    {kGroupKtv, ktv_item::kVoiceChanger, kOpReadRequest, readKtv},
    {kGroupKtv, ktv_item::kBassGain, kOpWrite, writeKtv},
    {kGroupKtv, ktv_item::kBassGain, kOpReadRequest, readKtv},
    {kGroupKtv, ktv_item::kTrebleGain, kOpWrite, writeKtv},
    {kGroupKtv, ktv_item::kTrebleGain, kOpReadRequest, readKtv},
};

}  // namespace

std::span<const SimHandlerEntry> simSystemHandlers() {
    return kSystemHandlers;
}

std::span<const SimHandlerEntry> simKtvHandlers() {
    return kKtvHandlers;
}

}  // namespace oberin::sim
