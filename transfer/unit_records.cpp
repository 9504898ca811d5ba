// The unit's records applied to the model: one overload per record type the model keeps.
#include "transfer/unit_records.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <variant>

#include "common/debug_log.h"
#include "device/protocol.h"
#include "model/input_sources.h"
#include "model/value_rules.h"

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

std::size_t at(int index) {
    return static_cast<std::size_t>(index);
}

RecordOutcome taken(int scene, int channel = -1) {
    return {true, scene, channel, false, false};
}

// A plain value of the live profile.
template <auto Field>
RecordOutcome liveValue(EqualizerData& data, int value) {
    data.live.*Field = value;
    return taken(0);
}

RecordOutcome apply(EqualizerData& data, const SourceReport& r) {
    data.live.currentSource = sourceIndexFromDeviceCode(r.value);
    return taken(0);
}

RecordOutcome apply(EqualizerData& data, const MainVolumeReport& r) {
    return liveValue<&SceneProfile::mainVolume>(data, r.value);
}

RecordOutcome apply(EqualizerData& data, const MainMuteReport& r) {
    return liveValue<&SceneProfile::mainVolumeMute>(data, r.value);
}

RecordOutcome apply(EqualizerData& data, const InputThresholdReport& r) {
    return liveValue<&SceneProfile::inputThreshold>(data, r.value);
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
    set(*scene, scene->channels[at(r.channel)], r);
    return taken(r.scene, r.channel);
}

RecordOutcome apply(EqualizerData& data, const FilterReport& report) {
    return channelRecord(data, report,
                         [](SceneProfile&, ChannelSettings& ch, const FilterReport& r) {
                             CrossoverSettings& x = ch.crossover;
                             x.setHpType(r.hpType);
                             x.setHpSlope(r.hpSlope);
                             x.setLpType(r.lpType);
                             x.setLpSlope(r.lpSlope);
                             if (isValidFrequency(r.hpFrequency)) {
                                 x.setHpFreq(r.hpFrequency);
                             } else {
                                 OLOG("filter ch(%d): hp_freq %d out of range, kept %d\n",
                                      r.channel, r.hpFrequency, x.hpFreq());
                             }
                             if (isValidFrequency(r.lpFrequency)) {
                                 x.setLpFreq(r.lpFrequency);
                             } else {
                                 OLOG("filter ch(%d): lp_freq %d out of range, kept %d\n",
                                      r.channel, r.lpFrequency, x.lpFreq());
                             }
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
    if (!isValidFrequency(r.frequency) || !isValidQ(r.q)) {
        OLOG("eq ch(%d) band(%d): freq %d or Q %.2f out of range, band kept\n", r.channel, r.band,
             r.frequency, static_cast<double>(r.q));
        return {};
    }
    EqBand& band = scene->bandsOf(r.channel)[at(r.band)];
    band.freq = r.frequency;
    band.q = r.q;
    band.gain = r.gain;
    // A band the live unit reports is in use; stored scenes keep their own enable flags.
    if (r.scene == 0) {
        band.enable = 1;
    }
    return taken(r.scene, r.channel);
}

RecordOutcome apply(EqualizerData& data, const DelayReport& report) {
    return channelRecord(
        data, report,
        [](SceneProfile&, ChannelSettings& ch, const DelayReport& r) { ch.delay = r.delay; });
}

RecordOutcome apply(EqualizerData& data, const TrimReport& report) {
    return channelRecord(data, report, [](SceneProfile&, ChannelSettings& ch, const TrimReport& r) {
        ch.gain = r.trim;
    });
}

RecordOutcome apply(EqualizerData& data, const MuteReport& report) {
    return channelRecord(data, report, [](SceneProfile&, ChannelSettings& ch, const MuteReport& r) {
        ch.mute = r.value;
    });
}

RecordOutcome apply(EqualizerData& data, const PhaseReport& report) {
    return channelRecord(
        data, report,
        [](SceneProfile&, ChannelSettings& ch, const PhaseReport& r) { ch.phase = r.value; });
}

RecordOutcome apply(EqualizerData& data, const EqBypassReport& report) {
    return channelRecord(data, report,
                         [](SceneProfile&, ChannelSettings& ch, const EqBypassReport& r) {
                             ch.bypass = static_cast<std::uint8_t>(r.value);
                         });
}

RecordOutcome apply(EqualizerData& data, const SpeakerTypeReport& report) {
    return channelRecord(data, report,
                         [](SceneProfile& s, ChannelSettings&, const SpeakerTypeReport& r) {
                             OLOG("DSP_CH_TYPE ch(%d), type(%d)\n", r.channel, r.value);
                             s.outputs[at(r.channel)] = r.value;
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
    scene->inputs[at(r.source)][at(r.channel)] = r.inputMask;
    return taken(r.scene, r.channel);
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
    return std::visit(
        [&](const auto& r) {
            logEntry(r);
            return apply(data, r);
        },
        record);
}

}  // namespace oberin
