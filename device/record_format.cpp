/*
 * Turns each unit record into one line of text. formatRecord first asks calibrationStatusOf
 * whether the record is a calibration status and prints that; otherwise std::visit calls the
 * lineOf overload for the record's type, and a type without one yields an empty string. Every line
 * goes through a printf-style helper; byte arrays print as unbroken hex digits and value arrays as
 * comma-separated decimals.
 */
#include "device/record_format.h"

#include <cstdarg>
#include <cstdio>
#include <span>

#include "device/calibration_status.h"
#include "device/protocol.h"

namespace oberin {
namespace {

// The format attribute has GCC and Clang check every call's arguments against its format string
// (argument 1 is the format, checking starts at argument 2).
std::string format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
std::string format(const char* fmt, ...) {
    // Lines longer than 511 characters are cut: vsnprintf writes at most the buffer's size and
    // always ends with a terminator, so the returned string is the truncated text.
    char buffer[512];
    va_list args;
    va_start(args, fmt);
    std::vsnprintf(buffer, sizeof buffer, fmt, args);
    va_end(args);
    return buffer;
}

// Bytes as a run of two-digit hexadecimal numbers without separators.
template <typename Bytes>
std::string hex(const Bytes& bytes, std::size_t count) {
    std::string out;
    // Stops at count or at the end of the array, whichever comes first, so a length over the
    // capacity, or a negative one cast to a huge size, prints no more than the bytes held.
    for (std::size_t i = 0; i < count && i < bytes.size(); ++i) {
        out += format("%02x", static_cast<unsigned>(bytes[i]));
    }
    return out;
}

// Prints values[from..to] inclusive as decimals; e.g. from=1, to=3 over {9,4,0,7} gives "4,0,7".
// Indexes past the end are skipped and from > to gives an empty string.
template <typename Values>
std::string list(const Values& values, std::size_t from, std::size_t to) {
    std::string out;
    for (std::size_t i = from; i <= to && i < values.size(); ++i) {
        out += (out.empty() ? "" : ",") + format("%d", static_cast<int>(values[i]));
    }
    return out;
}

std::string lineOf(const FilterReport& r) {
    return format(
        "FilterReport scene=%d channel=%d hp_type=%d hp_freq=%d hp_slope=%d lp_type=%d "
        "lp_freq=%d lp_slope=%d",
        r.scene, r.channel, r.hpType, r.hpFrequency, r.hpSlope, r.lpType, r.lpFrequency, r.lpSlope);
}

// Both EqBandReport and InputEqBandReport print under the name EqBandReport; the item is not part
// of the line.
template <std::uint8_t Item>
std::string lineOf(const BandReport<Item>& r) {
    return format("EqBandReport scene=%d channel=%d band=%d freq=%d q=%.2f gain=%.2f", r.scene,
                  r.channel, r.band, r.frequency, r.q, r.gain);
}

std::string lineOf(const DelayReport& r) {
    return format("DelayReport scene=%d channel=%d delay=%.3f", r.scene, r.channel, r.delay);
}

std::string lineOf(const TrimReport& r) {
    return format("TrimReport scene=%d channel=%d trim=%.2f", r.scene, r.channel, r.trim);
}

// Every instantiation (mute, phase, speaker type, EQ bypass, input phase) prints as
// ChannelValueReport without its item.
template <std::uint8_t Item>
std::string lineOf(const ChannelByteReport<Item>& r) {
    return format("ChannelValueReport scene=%d channel=%d value=%d", r.scene, r.channel, r.value);
}

std::string lineOf(const MixReport& r) {
    return format("MixReport scene=%d source=%d channel=%d mask=0x%x", r.scene, r.source, r.channel,
                  r.inputMask);
}

template <std::uint8_t Item>
std::string lineOf(const LinkStateReport<Item>& r) {
    // All kLinkBytes bytes print, unfilled ones as 00, so each link line carries 16 hex digits.
    return format("LinkReport scene=%d state=%d links=%s", r.scene, r.linkState,
                  hex(r.linkBytes, r.linkBytes.size()).c_str());
}

std::string lineOf(const LockReport& r) {
    return format("LockReport scene=%d state=%d", r.scene, r.lockState);
}

template <std::uint8_t Item>
std::string lineOf(const InputArrayReport<Item>& r) {
    // Values print only for a range whose first is non-negative and whose last is not below it,
    // e.g. first=2, last=5 prints values[2..5]; the temporary's c_str stays valid until format
    // returns.
    return format("InputArrayReport scene=%d source=%d first=%d last=%d values=%s", r.scene,
                  r.source, r.firstChannel, r.lastChannel,
                  r.firstChannel >= 0 && r.lastChannel >= r.firstChannel
                      ? list(r.values, static_cast<std::size_t>(r.firstChannel),
                             static_cast<std::size_t>(r.lastChannel))
                            .c_str()
                      : "");
}

std::string lineOf(const MixTrimReport& r) {
    // trims are indexed from 0, not from firstOutput: first=3, last=6 gives count 4 and prints
    // trims[0..3].
    const int count = r.lastOutput - r.firstOutput + 1;
    return format("MixTrimReport scene=%d source=%d input=%d first=%d last=%d trims=%s", r.scene,
                  r.source, r.inputChannel, r.firstOutput, r.lastOutput,
                  count > 0 ? list(r.trims, 0, static_cast<std::size_t>(count - 1)).c_str() : "");
}

std::string lineOf(const NoiseReport& r) {
    std::string values;
    // Negative channels are skipped and the loop stops at kArrayReportCapacity, so noise is read
    // only within its 16 entries.
    for (int ch = r.firstChannel; ch <= r.lastChannel && ch < kArrayReportCapacity; ++ch) {
        if (ch >= 0) {
            values += (values.empty() ? "" : ",") + format("%.1f", r.noise[ch]);
        }
    }
    return format("NoiseReport first=%d last=%d noise=%s", r.firstChannel, r.lastChannel,
                  values.c_str());
}

std::string lineOf(const IrcDistanceReport& r) {
    return format("IrcDistanceReport channel=%d distance=%.2f", r.channel, r.distance);
}

template <std::uint8_t Item>
std::string lineOf(const IrcValueReport<Item>& r) {
    return format("IrcValueReport channel=%d value=%d", r.channel, r.value);
}

std::string lineOf(const IrcEqReport& r) {
    return format("IrcEqReport channel=%d band=%d freq=%d q=%.2f gain=%.2f", r.channel, r.band,
                  r.frequency, r.q, r.gain);
}

std::string lineOf(const IrcSpectrumReport& r) {
    return format("IrcSpectrumReport channel=%d band=%d freq=%.2f gain=%.2f", r.channel, r.band,
                  r.frequency, r.gain);
}

std::string lineOf(const SceneNameReport& r) {
    return format("SceneNameReport index=%d name=%s", r.index, hex(r.name, r.name.size()).c_str());
}

std::string lineOf(const IdentityReport& r) {
    return format("IdentityReport model=%d master=%d slave=%d", r.model, r.masterVersion,
                  r.slaveVersion);
}

std::string lineOf(const FlashVersionReport& r) {
    // Each of the four bytes prints as at least two decimal digits, run together: {1,2,10,3} gives
    // 01021003.
    return format("FlashVersionReport version=%02d%02d%02d%02d", r.version[0], r.version[1],
                  r.version[2], r.version[3]);
}

std::string lineOf(const PasswordReport& r) {
    return format("PasswordReport password=%s remark=%s",
                  hex(r.password, static_cast<std::size_t>(r.passwordLength)).c_str(),
                  hex(r.remark, static_cast<std::size_t>(r.remarkLength)).c_str());
}

template <std::uint8_t Item>
std::string lineOf(const DspValueReport<Item>& r) {
    return format("DspValue item=%d value=%d", Item, r.value);
}

std::string lineOf(const PowerOffDelayReport& r) {
    return format("SystemValue item=%d value=%d", PowerOffDelayReport::kItem.item, r.value);
}

std::string lineOf(const SceneSavedReport& r) {
    return format("SceneSaved scene=%d", r.scene);
}

std::string lineOf(const SceneDeletedReport& r) {
    return format("SceneDeleted scene=%d", r.scene);
}

std::string lineOf(const CurrentSceneReport& r) {
    return format("CurrentScene scene=%d", r.scene);
}

std::string lineOf(const HandshakeRefusedReport&) {
    return "HandshakeRefused";
}

std::string lineOf(const KtvReport& r) {
    return format("KtvValue item=%d value=%d", static_cast<int>(r.effect), r.value);
}

}  // namespace

std::string formatRecord(const UnitRecord& record) {
    // The calibration status records print as the status code and its value.
    if (const auto status = calibrationStatusOf(record)) {
        return format("CalibrationStatus status=%d value=%d", status->status, status->value);
    }
    return std::visit(
        [](const auto& r) -> std::string {
            // Chosen at compile time: a type with a lineOf overload prints through it, and any
            // other UnitRecord alternative compiles to the empty branch.
            if constexpr (requires { lineOf(r); }) {
                return lineOf(r);
            } else {
                return {};  // a calibration status, printed above
            }
        },
        record);
}

}  // namespace oberin
