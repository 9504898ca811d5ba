#include "device/record_format.h"

#include <cstdarg>
#include <cstdio>
#include <span>

#include "device/protocol.h"

namespace oberin {
namespace {

std::string format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
std::string format(const char* fmt, ...) {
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
    for (std::size_t i = 0; i < count && i < bytes.size(); ++i) {
        out += format("%02x", static_cast<unsigned>(bytes[i]));
    }
    return out;
}

template <typename Values>
std::string list(const Values& values, std::size_t from, std::size_t to) {
    std::string out;
    for (std::size_t i = from; i <= to && i < values.size(); ++i) {
        out += (out.empty() ? "" : ",") + format("%d", static_cast<int>(values[i]));
    }
    return out;
}

// The name of a plain value by the message that carries it.
std::string formatValue(const DeviceMessage& m, int value) {
    switch (m.message) {
        case kMsgDspReport:
            return format("DspValue item=%d value=%d", m.wparam, value);
        case kMsgSystemReport:
            return format("SystemValue item=%d value=%d", m.wparam, value);
        case kMsgSceneInfo:  // also kMsgSceneSaved, told apart by the target
            if (m.target == TargetWindow::Scene) {
                return format("SceneSaved scene=%d", m.wparam);
            }
            return format("CurrentScene scene=%d", value);
        case kMsgSceneDeleted:
            return format("SceneDeleted scene=%d", m.wparam);
        case kMsgHandshakeRefused:
            return "HandshakeRefused";
        case kMsgCalibrationReport:
            return format("CalibrationStatus status=%d value=%d", m.wparam, value);
        case kMsgKtvReport:
            return format("KtvValue item=%d value=%d", m.wparam, value);
        default:
            return format("Message number=%d wparam=%d value=%d", m.message, m.wparam, value);
    }
}

}  // namespace

std::string formatRecord(const FilterReport& r) {
    return format(
        "FilterReport scene=%d channel=%d hp_type=%d hp_freq=%d hp_slope=%d lp_type=%d "
        "lp_freq=%d lp_slope=%d",
        r.scene, r.channel, r.hpType, r.hpFrequency, r.hpSlope, r.lpType, r.lpFrequency, r.lpSlope);
}

std::string formatRecord(const EqBandReport& r) {
    return format("EqBandReport scene=%d channel=%d band=%d freq=%d q=%.2f gain=%.2f", r.scene,
                  r.channel, r.band, r.frequency, r.q, r.gain);
}

std::string formatRecord(const DelayReport& r) {
    return format("DelayReport scene=%d channel=%d delay=%.3f", r.scene, r.channel, r.delay);
}

std::string formatRecord(const TrimReport& r) {
    return format("TrimReport scene=%d channel=%d trim=%.2f", r.scene, r.channel, r.trim);
}

std::string formatRecord(const ChannelValueReport& r) {
    return format("ChannelValueReport scene=%d channel=%d value=%d", r.scene, r.channel, r.value);
}

std::string formatRecord(const MixReport& r) {
    return format("MixReport scene=%d source=%d channel=%d mask=0x%x", r.scene, r.source, r.channel,
                  r.inputMask);
}

std::string formatRecord(const LinkReport& r) {
    return format("LinkReport scene=%d state=%d links=%s", r.scene, r.linkState,
                  hex(r.linkBytes, r.linkBytes.size()).c_str());
}

std::string formatRecord(const LockReport& r) {
    return format("LockReport scene=%d state=%d", r.scene, r.lockState);
}

std::string formatRecord(const InputArrayReport& r) {
    return format("InputArrayReport scene=%d source=%d first=%d last=%d values=%s", r.scene,
                  r.source, r.firstChannel, r.lastChannel,
                  r.firstChannel >= 0 && r.lastChannel >= r.firstChannel
                      ? list(r.values, static_cast<std::size_t>(r.firstChannel),
                             static_cast<std::size_t>(r.lastChannel))
                            .c_str()
                      : "");
}

std::string formatRecord(const MixTrimReport& r) {
    const int count = r.lastOutput - r.firstOutput + 1;
    return format("MixTrimReport scene=%d source=%d input=%d first=%d last=%d trims=%s", r.scene,
                  r.source, r.inputChannel, r.firstOutput, r.lastOutput,
                  count > 0 ? list(r.trims, 0, static_cast<std::size_t>(count - 1)).c_str() : "");
}

std::string formatRecord(const NoiseReport& r) {
    std::string values;
    for (int ch = r.firstChannel; ch <= r.lastChannel && ch < kArrayReportCapacity; ++ch) {
        if (ch >= 0) {
            values += (values.empty() ? "" : ",") + format("%.1f", r.noise[ch]);
        }
    }
    return format("NoiseReport first=%d last=%d noise=%s", r.firstChannel, r.lastChannel,
                  values.c_str());
}

std::string formatRecord(const IrcDistanceReport& r) {
    return format("IrcDistanceReport channel=%d distance=%.2f", r.channel, r.distance);
}

std::string formatRecord(const IrcValueReport& r) {
    return format("IrcValueReport channel=%d value=%d", r.channel, r.value);
}

std::string formatRecord(const IrcEqReport& r) {
    return format("IrcEqReport channel=%d band=%d freq=%d q=%.2f gain=%.2f", r.channel, r.band,
                  r.frequency, r.q, r.gain);
}

std::string formatRecord(const IrcSpectrumReport& r) {
    return format("IrcSpectrumReport channel=%d band=%d freq=%.2f gain=%.2f", r.channel, r.band,
                  r.frequency, r.gain);
}

std::string formatRecord(const SceneNameReport& r) {
    return format("SceneNameReport index=%d name=%s", r.index, hex(r.name, r.name.size()).c_str());
}

std::string formatRecord(const IdentityReport& r) {
    return format("IdentityReport model=%d master=%d slave=%d", r.model, r.masterVersion,
                  r.slaveVersion);
}

std::string formatRecord(const FlashVersionReport& r) {
    return format("FlashVersionReport version=%02d%02d%02d%02d", r.version[0], r.version[1],
                  r.version[2], r.version[3]);
}

std::string formatRecord(const PasswordReport& r) {
    return format("PasswordReport password=%s remark=%s",
                  hex(r.password, static_cast<std::size_t>(r.passwordLength)).c_str(),
                  hex(r.remark, static_cast<std::size_t>(r.remarkLength)).c_str());
}

std::string formatMessage(const DeviceMessage& message) {
    return std::visit(
        [&](const auto& payload) -> std::string {
            if constexpr (std::is_same_v<std::decay_t<decltype(payload)>, int>) {
                return formatValue(message, payload);
            } else {
                return formatRecord(payload);
            }
        },
        message.payload);
}

}  // namespace oberin
