#pragma once

#include <array>
#include <cstdint>
#include <variant>

#include "device/protocol.h"

namespace oberin {

// The records the report decoders hand to the windows: plain value types with fixed capacities.
// A record travels inside a DeviceMessage by value, so it is owned by whoever holds the message
// and nothing is lost or leaked when no window takes it.

struct FilterReport {
    int scene = 0;
    int channel = 0;
    int hpType = 0;
    int hpFrequency = 0;
    int hpSlope = 0;
    int lpType = 0;
    int lpFrequency = 0;
    int lpSlope = 0;
    bool operator==(const FilterReport&) const = default;
};

// Output EQ bands (item 6) and input EQ bands (item 35, channel = the input channel).
struct EqBandReport {
    int scene = 0;
    int channel = 0;
    int band = 0;
    int frequency = 0;
    float q = 0;
    float gain = 0;
    bool operator==(const EqBandReport&) const = default;
};

struct DelayReport {
    int scene = 0;
    int channel = 0;
    float delay = 0;  // ms
    bool operator==(const DelayReport&) const = default;
};

struct TrimReport {
    int scene = 0;
    int channel = 0;
    float trim = 0;  // dB
    bool operator==(const TrimReport&) const = default;
};

// Mute, phase, speaker type, EQ bypass and input phase of one channel.
struct ChannelValueReport {
    int scene = 0;
    int channel = 0;
    int value = 0;
    bool operator==(const ChannelValueReport&) const = default;
};

struct MixReport {
    int scene = 0;
    int source = 0;
    int channel = 0;
    int inputMask = 0;
    bool operator==(const MixReport&) const = default;
};

inline constexpr int kLinkBytes = 8;
struct LinkReport {
    int scene = 0;
    int linkState = 0;
    std::array<std::uint8_t, kLinkBytes> linkBytes{};  // output channel count / 2 filled
    bool operator==(const LinkReport&) const = default;
};

struct LockReport {
    int scene = 0;
    int lockState = 0;
    bool operator==(const LockReport&) const = default;
};

inline constexpr int kArrayReportCapacity = 16;

// Input trims or input mutes of a range of input channels, indexed by channel number.
struct InputArrayReport {
    int scene = 0;
    int source = 0;
    int firstChannel = 0;
    int lastChannel = 0;
    std::array<std::uint8_t, kArrayReportCapacity> values{};
    bool operator==(const InputArrayReport&) const = default;
};

// Trims from one input channel to a range of outputs, indexed by position from firstOutput.
struct MixTrimReport {
    int scene = 0;
    int source = 0;
    int inputChannel = 0;
    int firstOutput = 0;
    int lastOutput = 0;
    std::array<std::uint8_t, kArrayReportCapacity> trims{};
    bool operator==(const MixTrimReport&) const = default;
};

struct NoiseReport {
    int firstChannel = 0;
    int lastChannel = 0;
    std::array<float, kArrayReportCapacity> noise{};  // dB, indexed by channel number
    bool operator==(const NoiseReport&) const = default;
};

struct IrcDistanceReport {
    int channel = 0;
    float distance = 0;
    bool operator==(const IrcDistanceReport&) const = default;
};

// Calibration trim, speaker size, phase, level and noise level of one channel.
struct IrcValueReport {
    int channel = 0;
    int value = 0;
    bool operator==(const IrcValueReport&) const = default;
};

struct IrcEqReport {
    int channel = 0;
    int band = 0;
    int frequency = 0;
    float q = 0;
    float gain = 0;
    bool operator==(const IrcEqReport&) const = default;
};

struct IrcSpectrumReport {
    int channel = 0;
    int band = 0;
    float frequency = 0;
    float gain = 0;
    bool operator==(const IrcSpectrumReport&) const = default;
};

struct SceneNameReport {
    int reserved = 0;
    int index = 0;                                     // scene number - 1
    std::array<std::uint8_t, kSceneNameBytes> name{};  // not terminated
    bool operator==(const SceneNameReport&) const = default;
};

struct IdentityReport {
    int reserved = 0;
    int model = 0;
    int masterVersion = 0;
    int slaveVersion = 0;
    bool operator==(const IdentityReport&) const = default;
};

struct FlashVersionReport {
    std::array<int, 4> reserved{};
    std::array<int, 4> version{};  // the four version bytes in report order
    bool operator==(const FlashVersionReport&) const = default;
};

inline constexpr int kPasswordCapacity = 12;
inline constexpr int kRemarkCapacity = 20;
struct PasswordReport {
    int passwordLength = 0;  // bytes held in `password`, at most kPasswordCapacity
    std::array<std::uint8_t, kPasswordCapacity> password{};
    int remarkLength = 0;  // bytes held in `remark`, at most kRemarkCapacity
    std::array<std::uint8_t, kRemarkCapacity> remark{};
    bool operator==(const PasswordReport&) const = default;
};

// What a message carries: a plain value (the message's lparam: a volume, a scene number, a
// status...) or one record.
using ReportPayload =
    std::variant<int, FilterReport, EqBandReport, DelayReport, TrimReport, ChannelValueReport,
                 MixReport, LinkReport, LockReport, InputArrayReport, MixTrimReport, NoiseReport,
                 IrcDistanceReport, IrcValueReport, IrcEqReport, IrcSpectrumReport, SceneNameReport,
                 IdentityReport, FlashVersionReport, PasswordReport>;

}  // namespace oberin
