// The unit's records applied to the model: one overload per record type the model keeps.
#include "transfer/unit_records.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <variant>

#include "common/debug_log.h"
#include "common/index_cast.h"
#include "device/protocol.h"
#include "model/input_sources.h"

namespace oberin {
namespace {

// The scene a record names: the live profile for 0, stored scene n for 1-10, none otherwise.
SceneProfile* sceneOf(EqualizerData& data, int scene) {
    if (scene == 0) {
        return &data.live;
    }
    if (scene >= 1 && scene <= kStoredScenes) {
        return &data.storedScenes[static_cast<std::size_t>(scene - 1)];
    }
    return nullptr;
}

bool isChannel(int channel) {
    return channel >= 0 && channel < kOutputChannels;
}

bool isSource(int source) {
    return source >= 0 && source < kInputSources;
}

RecordOutcome taken(int scene, int channel = -1) {
    return {true, scene, channel, false, false};
}

// A value of a record held within its limit; a warning in `out` when it was outside.
template <typename T>
T held(RecordOutcome& out, Setting setting, T value, int channel = -1, int index = -1) {
    holdWithinLimit(setting, ValuePlace{std::max(out.scene, 0), channel, index}, value,
                    out.warnings);
    return value;
}

// A plain value of the live profile.
template <auto Field>
RecordOutcome liveValue(EqualizerData& data, Setting setting, int value) {
    RecordOutcome out = taken(0);
    data.live.*Field = held(out, setting, value);
    return out;
}

RecordOutcome apply(EqualizerData& data, const SourceReport& r) {
    data.live.currentSource = sourceIndexFromDeviceCode(r.value);
    return taken(0);
}

RecordOutcome apply(EqualizerData& data, const MainVolumeReport& r) {
    return liveValue<&SceneProfile::mainVolume>(data, Setting::MainVolume, r.value);
}

RecordOutcome apply(EqualizerData& data, const MainMuteReport& r) {
    return liveValue<&SceneProfile::mainVolumeMute>(data, Setting::MainMute, r.value);
}

RecordOutcome apply(EqualizerData& data, const InputThresholdReport& r) {
    return liveValue<&SceneProfile::inputThreshold>(data, Setting::InputThreshold, r.value);
}

// A per-channel record of a scene: finds the scene and channel, then applies `set`.
template <typename Report, typename Set>
RecordOutcome channelRecord(EqualizerData& data, const Report& r, Set set) {
    if (!isChannel(r.channel)) {
        return {};
    }
    SceneProfile* scene = sceneOf(data, r.scene);
    if (scene == nullptr) {
        return {};
    }
    RecordOutcome out = taken(r.scene, r.channel);
    set(*scene, scene->channels[at(r.channel)], r, out);
    return out;
}

RecordOutcome apply(EqualizerData& data, const FilterReport& report) {
    return channelRecord(
        data, report,
        [](SceneProfile&, ChannelSettings& ch, const FilterReport& r, RecordOutcome& out) {
            constexpr int kHighPass = 0;
            constexpr int kLowPass = 1;
            CrossoverSettings& x = ch.crossover;
            x.setHpType(held(out, Setting::FilterFamily, r.hpType, r.channel, kHighPass));
            x.setHpSlope(held(out, Setting::FilterSlope, r.hpSlope, r.channel, kHighPass));
            x.setHpFreq(held(out, Setting::FilterCorner, r.hpFrequency, r.channel, kHighPass));
            x.setLpType(held(out, Setting::FilterFamily, r.lpType, r.channel, kLowPass));
            x.setLpSlope(held(out, Setting::FilterSlope, r.lpSlope, r.channel, kLowPass));
            x.setLpFreq(held(out, Setting::FilterCorner, r.lpFrequency, r.channel, kLowPass));
        });
}

RecordOutcome apply(EqualizerData& data, const EqBandReport& r) {
    if (!isChannel(r.channel)) {
        return {};
    }
    SceneProfile* scene = sceneOf(data, r.scene);
    // The unit reports a 32nd band that no channel has.
    if (scene == nullptr || r.band < 0 || r.band >= scene->bandCount(r.channel)) {
        return {};
    }
    RecordOutcome out = taken(r.scene, r.channel);
    EqBand& band = scene->bandsOf(r.channel)[at(r.band)];
    band.freq = held(out, Setting::BandFrequency, r.frequency, r.channel, r.band);
    band.q = held(out, Setting::BandQ, r.q, r.channel, r.band);
    band.gain = held(out, Setting::BandGain, r.gain, r.channel, r.band);
    // A band the live unit reports is in use; stored scenes keep their own enable flags.
    if (r.scene == 0) {
        band.enable = 1;
    }
    return out;
}

RecordOutcome apply(EqualizerData& data, const DelayReport& report) {
    return channelRecord(
        data, report,
        [](SceneProfile&, ChannelSettings& ch, const DelayReport& r, RecordOutcome& out) {
            ch.delay = held(out, Setting::ChannelDelay, r.delay, r.channel);
        });
}

RecordOutcome apply(EqualizerData& data, const TrimReport& report) {
    return channelRecord(
        data, report,
        [](SceneProfile&, ChannelSettings& ch, const TrimReport& r, RecordOutcome& out) {
            ch.gain = held(out, Setting::ChannelLevel, r.trim, r.channel);
        });
}

RecordOutcome apply(EqualizerData& data, const MuteReport& report) {
    return channelRecord(
        data, report,
        [](SceneProfile&, ChannelSettings& ch, const MuteReport& r, RecordOutcome& out) {
            ch.mute = held(out, Setting::ChannelMute, r.value, r.channel);
        });
}

RecordOutcome apply(EqualizerData& data, const PhaseReport& report) {
    return channelRecord(
        data, report,
        [](SceneProfile&, ChannelSettings& ch, const PhaseReport& r, RecordOutcome& out) {
            ch.phase = held(out, Setting::ChannelPhase, r.value, r.channel);
        });
}

RecordOutcome apply(EqualizerData& data, const EqBypassReport& report) {
    return channelRecord(data, report,
                         [](SceneProfile&, ChannelSettings& ch, const EqBypassReport& r,
                            RecordOutcome&) { ch.bypass = static_cast<std::uint8_t>(r.value); });
}

RecordOutcome apply(EqualizerData& data, const SpeakerTypeReport& report) {
    return channelRecord(
        data, report,
        [](SceneProfile& s, ChannelSettings&, const SpeakerTypeReport& r, RecordOutcome& out) {
            OLOG("DSP_CH_TYPE ch(%d), type(%d)\n", r.channel, r.value);
            s.outputs[at(r.channel)] = held(out, Setting::SpeakerType, r.value, r.channel);
        });
}

RecordOutcome apply(EqualizerData& data, const MixReport& r) {
    if (!isChannel(r.channel) || !isSource(r.source)) {
        return {};
    }
    SceneProfile* scene = sceneOf(data, r.scene);
    if (scene == nullptr) {
        return {};
    }
    RecordOutcome out = taken(r.scene, r.channel);
    scene->inputs[at(r.source)][at(r.channel)] =
        held(out, Setting::Routing, r.inputMask, r.channel, r.source);
    return out;
}

void unlinkAll(SceneProfile& s) {
    s.linkMode = 0;
    s.linkOutputs.fill(-1);
}

RecordOutcome apply(EqualizerData& data, const LinkReport& r) {
    SceneProfile* scene = sceneOf(data, r.scene);
    if (scene == nullptr) {
        return {};
    }
    const bool on = r.linkState == 1;
    // A stored scene keeps only the state; its partners are rebuilt from the speaker types
    // when it becomes live.
    if (r.scene != 0) {
        scene->linkMode = on ? 1 : 0;
        return taken(r.scene);
    }
    unlinkAll(*scene);
    if (!on) {
        return taken(0);
    }
    scene->linkMode = 1;
    scene->lockMode = 1;
    for (int i = 0; i < kOutputChannels / 2; ++i) {
        const int a = r.linkBytes[at(i)] >> 4;
        const int b = r.linkBytes[at(i)] & 0x0F;
        if (a == b || !isChannel(a) || !isChannel(b)) {
            continue;
        }
        OLOG("channel link from %d to %d\n", a, b);
        scene->linkOutputs[at(a)] = b;
        scene->linkOutputs[at(b)] = a;
    }
    return taken(0);
}

RecordOutcome apply(EqualizerData& data, const LockReport& r) {
    SceneProfile* scene = sceneOf(data, r.scene);
    if (scene == nullptr) {
        return {};
    }
    const bool locked = r.lockState == 1;
    scene->lockMode = locked ? 1 : 0;
    RecordOutcome out = taken(r.scene);
    // Linked channels are locked by definition: unlocking the live scene ends the link.
    if (r.scene == 0 && !locked && scene->linkMode == 1) {
        unlinkAll(*scene);
        out.linkDropped = true;
    }
    return out;
}

RecordOutcome apply(EqualizerData& data, const MixTrimReport& r) {
    if (!isSource(r.source) || r.inputChannel < 0 || r.inputChannel >= kMixInputs) {
        return {};
    }
    SceneProfile* scene = sceneOf(data, r.scene);
    if (scene == nullptr) {
        return {};
    }
    OLOG("DSP_INPUT_MIX_CH_TRIM source %d, in_ch %d out_ch_x %d, out_ch_y %d\n", r.source,
         r.inputChannel, r.firstOutput, r.lastOutput);
    const int first = std::max(r.firstOutput, 0);
    const int last =
        std::min({r.lastOutput, kOutputChannels - 1, r.firstOutput + kArrayReportCapacity - 1});
    auto& levels = scene->mixLevel[at(r.source)][at(r.inputChannel)];
    for (int out = first; out <= last; ++out) {
        int level = static_cast<std::int8_t>(r.trims[at(out - r.firstOutput)]);
        // A routed input with no level would be silent: it plays at full level.
        const bool routed = (scene->inputs[at(r.source)][at(out)] >> r.inputChannel) & 1;
        if (level < 1 && routed) {
            level = kDefaultMixLevel;
        }
        levels[at(out)] = level;
    }
    return taken(r.scene);
}

RecordOutcome apply(EqualizerData& data, const IdentityReport& r) {
    data.live.modelCode = r.model;
    data.live.masterVersion = r.masterVersion;
    data.live.slaveVersion = r.slaveVersion;
    RecordOutcome out = taken(-1);
    out.otherModel = r.model != kSupportedModel;
    return out;
}

RecordOutcome apply(EqualizerData& data, const FlashVersionReport& r) {
    std::copy(r.version.begin(), r.version.end(), data.live.flashVersion.begin());
    return taken(-1);
}

// Slot 0: the power-off delay.
RecordOutcome apply(EqualizerData& data, const PowerOffDelayReport& r) {
    data.live.aux[0] = r.value;
    return taken(-1);
}

// Slots 1-10: the KTV effect, by its item.
RecordOutcome apply(EqualizerData& data, const KtvReport& r) {
    const int slot = static_cast<int>(r.effect);
    if (slot < 1 || slot >= kAuxSlots) {
        return {};
    }
    data.live.aux[at(slot)] = r.value;
    return taken(-1);
}

RecordOutcome apply(EqualizerData& data, const SceneNameReport& r) {
    if (r.index < 0 || r.index >= kStoredScenes) {
        return {};
    }
    data.sceneNames[at(r.index)] = r.name;
    return taken(-1);
}

// Records the model does not keep, hence ignored: the subwoofer volume, input trims, mutes,
// phases and EQ, input noise (logged by its decoder), trim and delay links, the current scene,
// the password, the calibration's and the scene window's records, a refused handshake.
RecordOutcome apply(EqualizerData&, const auto&) {
    return {};
}

// The item of a record the main window takes, as the readback log shows it: a KTV record's
// effect is its item.
template <typename Record>
int itemOf(const Record&) {
    return Record::kItem.item;
}
int itemOf(const KtvReport& r) {
    return static_cast<int>(r.effect);
}

template <typename Record>
void logEntry(const Record& r) {
    if constexpr (std::is_same_v<Record, KtvReport>) {
        OLOG("ReadDspValueCallback 0x%02x\n", itemOf(r));
    } else if constexpr (requires { Record::kItem; }) {
        switch (Record::kItem.group) {
            case kGroupDsp:
                OLOG("ReadDspValueCallback 0x%02x\n", itemOf(r));
                break;
            case kGroupSystem:
                OLOG("ReadMcuValueCallback 0x%02x\n", itemOf(r));
                break;
            case kGroupScene:
                OLOG("ReadSenceValueCallback 0x%02x\n", itemOf(r));
                break;
            default:
                break;
        }
    }
}

}  // namespace

RecordOutcome applyRecord(EqualizerData& data, const UnitRecord& record) {
    RecordOutcome out = std::visit(
        [&](const auto& r) {
            logEntry(r);
            return apply(data, r);
        },
        record);
    for (const ValueWarning& w : out.warnings) {
        OLOG("unit value outside its limit: %s\n", warningLine(w, true).c_str());
    }
    return out;
}

}  // namespace oberin
