#pragma once

#include <array>
#include <cstdint>
#include <variant>

#include "device/protocol.h"

namespace oberin {

// The records the report decoders publish: plain value types with fixed capacities, one type
// per meaning, so a record says by its type alone what the unit reported. A record travels by
// value, so it is owned by whoever holds it and nothing is lost or leaked when nobody takes it.
//
// The records the main window's model takes name the item the unit reports them under (kItem):
// the readback log shows it. Records of the same shape under several items are one template
// over the item (all of group 1), so each item's record is a type of its own.

// The group and item a record is reported under.
struct ReportItem {
    std::uint8_t group;
    std::uint8_t item;
};

struct FilterReport {
    static constexpr ReportItem kItem{kGroupDsp, dsp_item::kFilter};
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

// One EQ band of a channel.
template <std::uint8_t Item>
struct BandReport {
    static constexpr ReportItem kItem{kGroupDsp, Item};
    int scene = 0;
    int channel = 0;
    int band = 0;
    int frequency = 0;
    float q = 0;
    float gain = 0;
    bool operator==(const BandReport&) const = default;
};
using EqBandReport = BandReport<dsp_item::kEq>;
using InputEqBandReport = BandReport<dsp_item::kInputEq>;  // channel: the input channel

struct DelayReport {
    static constexpr ReportItem kItem{kGroupDsp, dsp_item::kDelay};
    int scene = 0;
    int channel = 0;
    float delay = 0;  // ms
    bool operator==(const DelayReport&) const = default;
};

struct TrimReport {
    static constexpr ReportItem kItem{kGroupDsp, dsp_item::kTrim};
    int scene = 0;
    int channel = 0;
    float trim = 0;  // dB
    bool operator==(const TrimReport&) const = default;
};

// One byte of one channel: its mute, phase, speaker type, EQ bypass or input phase.
template <std::uint8_t Item>
struct ChannelByteReport {
    static constexpr ReportItem kItem{kGroupDsp, Item};
    int scene = 0;
    int channel = 0;
    int value = 0;
    bool operator==(const ChannelByteReport&) const = default;
};
using MuteReport = ChannelByteReport<dsp_item::kMuteChannel>;
using PhaseReport = ChannelByteReport<dsp_item::kPhase>;
using SpeakerTypeReport = ChannelByteReport<dsp_item::kChannelType>;
using EqBypassReport = ChannelByteReport<dsp_item::kEqBypass>;
using InputPhaseReport = ChannelByteReport<dsp_item::kInputPhase>;

struct MixReport {
    static constexpr ReportItem kItem{kGroupDsp, dsp_item::kMix};
    int scene = 0;
    int source = 0;
    int channel = 0;
    int inputMask = 0;
    bool operator==(const MixReport&) const = default;
};

// The channel link, or the trim or delay link, of a scene.
inline constexpr int kLinkBytes = 8;
template <std::uint8_t Item>
struct LinkStateReport {
    static constexpr ReportItem kItem{kGroupDsp, Item};
    int scene = 0;
    int linkState = 0;
    std::array<std::uint8_t, kLinkBytes> linkBytes{};  // output channel count / 2 filled
    bool operator==(const LinkStateReport&) const = default;
};
using LinkReport = LinkStateReport<dsp_item::kLink>;
using TrimLinkReport = LinkStateReport<dsp_item::kTrimLink>;
using DelayLinkReport = LinkStateReport<dsp_item::kDelayLink>;

struct LockReport {
    static constexpr ReportItem kItem{kGroupDsp, dsp_item::kLock};
    int scene = 0;
    int lockState = 0;
    bool operator==(const LockReport&) const = default;
};

inline constexpr int kArrayReportCapacity = 16;

// Input trims or input mutes of a range of input channels, indexed by channel number.
template <std::uint8_t Item>
struct InputArrayReport {
    static constexpr ReportItem kItem{kGroupDsp, Item};
    int scene = 0;
    int source = 0;
    int firstChannel = 0;
    int lastChannel = 0;
    std::array<std::uint8_t, kArrayReportCapacity> values{};
    bool operator==(const InputArrayReport&) const = default;
};
using InputTrimsReport = InputArrayReport<dsp_item::kInputTrim>;
using InputMutesReport = InputArrayReport<dsp_item::kInputMute>;

// Trims from one input channel to a range of outputs, indexed by position from firstOutput.
struct MixTrimReport {
    static constexpr ReportItem kItem{kGroupDsp, dsp_item::kInputMixTrim};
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

// One value a calibration run measured for a channel: its trim, speaker size, phase, level or
// noise level.
template <std::uint8_t Item>
struct IrcValueReport {
    int channel = 0;
    int value = 0;
    bool operator==(const IrcValueReport&) const = default;
};
using IrcTrimReport = IrcValueReport<dsp_item::kIrcTrim>;
using IrcSpeakerSizeReport = IrcValueReport<dsp_item::kIrcSpeakerSize>;
using IrcSpeakerPhaseReport = IrcValueReport<dsp_item::kIrcSpeakerPhase>;
using IrcSpeakerLevelReport = IrcValueReport<dsp_item::kIrcSpeakerLevel>;
using IrcNoiseLevelReport = IrcValueReport<dsp_item::kIrcNoiseLevel>;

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
    static constexpr ReportItem kItem{kGroupScene, scene_item::kName};
    int reserved = 0;
    int index = 0;                                     // scene number - 1
    std::array<std::uint8_t, kSceneNameBytes> name{};  // not terminated
    bool operator==(const SceneNameReport&) const = default;
};

// The unit accepted the handshake and named itself.
struct IdentityReport {
    static constexpr ReportItem kItem{kGroupSystem, system_item::kHandshake};
    int reserved = 0;
    int model = 0;
    int masterVersion = 0;
    int slaveVersion = 0;
    bool operator==(const IdentityReport&) const = default;
};

struct FlashVersionReport {
    static constexpr ReportItem kItem{kGroupSystem, system_item::kFlashVersion};
    std::array<int, 4> reserved{};
    std::array<int, 4> version{};  // the four version bytes in report order
    bool operator==(const FlashVersionReport&) const = default;
};

inline constexpr int kPasswordCapacity = 12;
inline constexpr int kRemarkCapacity = 20;
struct PasswordReport {
    static constexpr ReportItem kItem{kGroupSystem, system_item::kPassword};
    int passwordLength = 0;  // bytes held in `password`, at most kPasswordCapacity
    std::array<std::uint8_t, kPasswordCapacity> password{};
    int remarkLength = 0;  // bytes held in `remark`, at most kRemarkCapacity
    std::array<std::uint8_t, kRemarkCapacity> remark{};
    bool operator==(const PasswordReport&) const = default;
};

// A plain value of the live profile, one type per item.
template <std::uint8_t Item>
struct DspValueReport {
    static constexpr ReportItem kItem{kGroupDsp, Item};
    int value = 0;
    bool operator==(const DspValueReport&) const = default;
};
using SourceReport = DspValueReport<dsp_item::kSourceSwitch>;  // value: the source's device code
using MainVolumeReport = DspValueReport<dsp_item::kVolume>;
using SubwooferVolumeReport = DspValueReport<dsp_item::kSubwooferVolume>;
using MainMuteReport = DspValueReport<dsp_item::kMute>;
using InputThresholdReport = DspValueReport<dsp_item::kInputThreshold>;

struct PowerOffDelayReport {
    static constexpr ReportItem kItem{kGroupSystem, system_item::kPowerOffDelay};
    int value = 0;
    bool operator==(const PowerOffDelayReport&) const = default;
};

// The unit refused the handshake: it is in no state to be used, only upgraded.
struct HandshakeRefusedReport {
    bool operator==(const HandshakeRefusedReport&) const = default;
};

// The unit acknowledged saving or deleting a stored scene (1-10).
struct SceneSavedReport {
    int scene = 0;
    bool operator==(const SceneSavedReport&) const = default;
};
struct SceneDeletedReport {
    int scene = 0;
    bool operator==(const SceneDeletedReport&) const = default;
};

// The stored scene the unit's settings last came from.
struct CurrentSceneReport {
    static constexpr ReportItem kItem{kGroupScene, scene_item::kCurrent};
    int scene = 0;
    bool operator==(const CurrentSceneReport&) const = default;
};

// The KTV effects, by the item the unit reports each under.
enum class KtvEffect : std::uint8_t {
    MicVolume = ktv_item::kMicVolume,
    MusicVolume = ktv_item::kMusicVolume,
    Howling = ktv_item::kHowling,
    EchoLevel = ktv_item::kEchoLevel,
    EchoDelay = ktv_item::kEchoDelay,
    ReverbLevel = ktv_item::kReverbLevel,
    ReverbTime = ktv_item::kReverbTime,
    VoiceChanger = ktv_item::kVoiceChanger,
    BassGain = ktv_item::kBassGain,
    TrebleGain = ktv_item::kTrebleGain,
};

// The setting of one KTV effect.
struct KtvReport {
    KtvEffect effect = KtvEffect::MicVolume;
    int value = 0;
    bool operator==(const KtvReport&) const = default;
};

}  // namespace oberin
