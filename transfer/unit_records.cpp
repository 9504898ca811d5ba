// The unit's records applied to the model: one row per message and item.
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

using Apply = RecordOutcome (*)(EqualizerData&, const DeviceMessage&);

struct RecordRow {
    int message;
    int item;
    Apply apply;
};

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

// A plain value of the live profile (the lparam is the value).
template <auto Field>
RecordOutcome liveValue(EqualizerData& data, const DeviceMessage& m) {
    const int* value = std::get_if<int>(&m.payload);
    if (value == nullptr) {
        return {};
    }
    data.live.*Field = *value;
    return taken(0);
}

RecordOutcome sourceSwitch(EqualizerData& data, const DeviceMessage& m) {
    const int* code = std::get_if<int>(&m.payload);
    if (code == nullptr) {
        return {};
    }
    data.live.currentSource = sourceIndexFromDeviceCode(*code);
    return taken(0);
}

// A per-channel record of a scene: finds the scene and channel, then applies `set`.
template <typename Report, typename Set>
RecordOutcome channelRecord(EqualizerData& data, const DeviceMessage& m, Set set) {
    const Report* r = std::get_if<Report>(&m.payload);
    if (r == nullptr || !isChannel(r->channel)) {
        return {};
    }
    SceneProfile* scene = sceneOf(data, r->scene);
    if (scene == nullptr) {
        return {};
    }
    set(*scene, scene->channels[at(r->channel)], *r);
    return taken(r->scene, r->channel);
}

RecordOutcome filter(EqualizerData& data, const DeviceMessage& m) {
    return channelRecord<FilterReport>(
        data, m, [](SceneProfile&, ChannelSettings& ch, const FilterReport& r) {
            CrossoverSettings& x = ch.crossover;
            x.setHpType(r.hpType);
            x.setHpSlope(r.hpSlope);
            x.setLpType(r.lpType);
            x.setLpSlope(r.lpSlope);
            if (isValidFrequency(r.hpFrequency)) {
                x.setHpFreq(r.hpFrequency);
            } else {
                OLOG("filter ch(%d): hp_freq %d out of range, kept %d\n", r.channel, r.hpFrequency,
                     x.hpFreq());
            }
            if (isValidFrequency(r.lpFrequency)) {
                x.setLpFreq(r.lpFrequency);
            } else {
                OLOG("filter ch(%d): lp_freq %d out of range, kept %d\n", r.channel, r.lpFrequency,
                     x.lpFreq());
            }
        });
}

RecordOutcome eqBand(EqualizerData& data, const DeviceMessage& m) {
    const auto* r = std::get_if<EqBandReport>(&m.payload);
    if (r == nullptr || !isChannel(r->channel)) {
        return {};
    }
    SceneProfile* scene = sceneOf(data, r->scene);
    // The unit reports a 32nd band that no channel has.
    if (scene == nullptr || r->band < 0 || r->band >= scene->bandCount(r->channel)) {
        return {};
    }
    if (!isValidFrequency(r->frequency) || !isValidQ(r->q)) {
        OLOG("eq ch(%d) band(%d): freq %d or Q %.2f out of range, band kept\n", r->channel, r->band,
             r->frequency, static_cast<double>(r->q));
        return {};
    }
    EqBand& band = scene->bandsOf(r->channel)[at(r->band)];
    band.freq = r->frequency;
    band.q = r->q;
    band.gain = r->gain;
    // A band the live unit reports is in use; stored scenes keep their own enable flags.
    if (r->scene == 0) {
        band.enable = 1;
    }
    return taken(r->scene, r->channel);
}

RecordOutcome delay(EqualizerData& data, const DeviceMessage& m) {
    return channelRecord<DelayReport>(
        data, m,
        [](SceneProfile&, ChannelSettings& ch, const DelayReport& r) { ch.delay = r.delay; });
}

RecordOutcome trim(EqualizerData& data, const DeviceMessage& m) {
    return channelRecord<TrimReport>(
        data, m, [](SceneProfile&, ChannelSettings& ch, const TrimReport& r) { ch.gain = r.trim; });
}

RecordOutcome channelMute(EqualizerData& data, const DeviceMessage& m) {
    return channelRecord<ChannelValueReport>(
        data, m,
        [](SceneProfile&, ChannelSettings& ch, const ChannelValueReport& r) { ch.mute = r.value; });
}

RecordOutcome phase(EqualizerData& data, const DeviceMessage& m) {
    return channelRecord<ChannelValueReport>(
        data, m, [](SceneProfile&, ChannelSettings& ch, const ChannelValueReport& r) {
            ch.phase = r.value;
        });
}

RecordOutcome eqBypass(EqualizerData& data, const DeviceMessage& m) {
    return channelRecord<ChannelValueReport>(
        data, m, [](SceneProfile&, ChannelSettings& ch, const ChannelValueReport& r) {
            ch.bypass = static_cast<std::uint8_t>(r.value);
        });
}

RecordOutcome channelType(EqualizerData& data, const DeviceMessage& m) {
    return channelRecord<ChannelValueReport>(
        data, m, [](SceneProfile& s, ChannelSettings&, const ChannelValueReport& r) {
            OLOG("DSP_CH_TYPE ch(%d), type(%d)\n", r.channel, r.value);
            s.outputs[at(r.channel)] = r.value;
        });
}

RecordOutcome mix(EqualizerData& data, const DeviceMessage& m) {
    const auto* r = std::get_if<MixReport>(&m.payload);
    if (r == nullptr || !isChannel(r->channel) || !isSource(r->source)) {
        return {};
    }
    SceneProfile* scene = sceneOf(data, r->scene);
    if (scene == nullptr) {
        return {};
    }
    scene->inputs[at(r->source)][at(r->channel)] = r->inputMask;
    return taken(r->scene, r->channel);
}

void unlinkAll(SceneProfile& s) {
    s.linkMode = 0;
    s.linkOutputs.fill(-1);
}

RecordOutcome link(EqualizerData& data, const DeviceMessage& m) {
    const auto* r = std::get_if<LinkReport>(&m.payload);
    if (r == nullptr) {
        return {};
    }
    SceneProfile* scene = sceneOf(data, r->scene);
    if (scene == nullptr) {
        return {};
    }
    const bool on = r->linkState == 1;
    // A stored scene keeps only the state; its partners are rebuilt from the speaker types
    // when it becomes live.
    if (r->scene != 0) {
        scene->linkMode = on ? 1 : 0;
        return taken(r->scene);
    }
    unlinkAll(*scene);
    if (!on) {
        return taken(0);
    }
    scene->linkMode = 1;
    scene->lockMode = 1;
    for (int i = 0; i < kOutputChannels / 2; ++i) {
        const int a = r->linkBytes[at(i)] >> 4;
        const int b = r->linkBytes[at(i)] & 0x0F;
        if (a == b || !isChannel(a) || !isChannel(b)) {
            continue;
        }
        OLOG("channel link from %d to %d\n", a, b);
        scene->linkOutputs[at(a)] = b;
        scene->linkOutputs[at(b)] = a;
    }
    return taken(0);
}

RecordOutcome lock(EqualizerData& data, const DeviceMessage& m) {
    const auto* r = std::get_if<LockReport>(&m.payload);
    if (r == nullptr) {
        return {};
    }
    SceneProfile* scene = sceneOf(data, r->scene);
    if (scene == nullptr) {
        return {};
    }
    const bool locked = r->lockState == 1;
    scene->lockMode = locked ? 1 : 0;
    RecordOutcome out = taken(r->scene);
    // Linked channels are locked by definition: unlocking the live scene ends the link.
    if (r->scene == 0 && !locked && scene->linkMode == 1) {
        unlinkAll(*scene);
        out.linkDropped = true;
    }
    return out;
}

RecordOutcome mixTrim(EqualizerData& data, const DeviceMessage& m) {
    const auto* r = std::get_if<MixTrimReport>(&m.payload);
    if (r == nullptr || !isSource(r->source) || r->inputChannel < 0 ||
        r->inputChannel >= kMixInputs) {
        return {};
    }
    SceneProfile* scene = sceneOf(data, r->scene);
    if (scene == nullptr) {
        return {};
    }
    OLOG("DSP_INPUT_MIX_CH_TRIM source %d, in_ch %d out_ch_x %d, out_ch_y %d\n", r->source,
         r->inputChannel, r->firstOutput, r->lastOutput);
    const int first = std::max(r->firstOutput, 0);
    const int last =
        std::min({r->lastOutput, kOutputChannels - 1, r->firstOutput + kArrayReportCapacity - 1});
    auto& levels = scene->mixLevel[at(r->source)][at(r->inputChannel)];
    for (int out = first; out <= last; ++out) {
        int level = static_cast<std::int8_t>(r->trims[at(out - r->firstOutput)]);
        // A routed input with no level would be silent: it plays at full level.
        const bool routed = (scene->inputs[at(r->source)][at(out)] >> r->inputChannel) & 1;
        if (level < 1 && routed) {
            level = kDefaultMixLevel;
        }
        levels[at(out)] = level;
    }
    return taken(r->scene);
}

RecordOutcome identity(EqualizerData& data, const DeviceMessage& m) {
    const auto* r = std::get_if<IdentityReport>(&m.payload);
    if (r == nullptr) {
        return {};
    }
    data.live.modelCode = r->model;
    data.live.masterVersion = r->masterVersion;
    data.live.slaveVersion = r->slaveVersion;
    RecordOutcome out = taken(-1);
    out.otherModel = r->model != kSupportedModel;
    return out;
}

RecordOutcome flashVersion(EqualizerData& data, const DeviceMessage& m) {
    const auto* r = std::get_if<FlashVersionReport>(&m.payload);
    if (r == nullptr) {
        return {};
    }
    std::copy(r->version.begin(), r->version.end(), data.live.flashVersion.begin());
    return taken(-1);
}

// Slot 0: the power-off delay.
RecordOutcome powerOffDelay(EqualizerData& data, const DeviceMessage& m) {
    const int* value = std::get_if<int>(&m.payload);
    if (value == nullptr) {
        return {};
    }
    data.live.aux[0] = *value;
    return taken(-1);
}

// Slots 1-10: the KTV effect of that item.
RecordOutcome ktvValue(EqualizerData& data, const DeviceMessage& m) {
    const int* value = std::get_if<int>(&m.payload);
    if (value == nullptr || m.wparam < 1 || m.wparam >= kAuxSlots) {
        return {};
    }
    data.live.aux[at(m.wparam)] = *value;
    return taken(-1);
}

RecordOutcome sceneName(EqualizerData& data, const DeviceMessage& m) {
    const auto* r = std::get_if<SceneNameReport>(&m.payload);
    if (r == nullptr || r->index < 0 || r->index >= kStoredScenes) {
        return {};
    }
    data.sceneNames[at(r->index)] = r->name;
    return taken(-1);
}

// Items the model keeps. Not listed, hence ignored: subwoofer volume (3), remap (12), input
// trim, mute and phase (32-34), input EQ (35), input noise (39, logged by its decoder), trim
// and delay links (48, 49), the current scene (scene item 14), the password (system item 13).
constexpr RecordRow kRows[] = {
    {kMsgDspReport, dsp_item::kSourceSwitch, sourceSwitch},
    {kMsgDspReport, dsp_item::kVolume, liveValue<&SceneProfile::mainVolume>},
    {kMsgDspReport, dsp_item::kMute, liveValue<&SceneProfile::mainVolumeMute>},
    {kMsgDspReport, dsp_item::kFilter, filter},
    {kMsgDspReport, dsp_item::kEq, eqBand},
    {kMsgDspReport, dsp_item::kDelay, delay},
    {kMsgDspReport, dsp_item::kTrim, trim},
    {kMsgDspReport, dsp_item::kMuteChannel, channelMute},
    {kMsgDspReport, dsp_item::kPhase, phase},
    {kMsgDspReport, dsp_item::kMix, mix},
    {kMsgDspReport, dsp_item::kChannelType, channelType},
    {kMsgDspReport, dsp_item::kLink, link},
    {kMsgDspReport, dsp_item::kLock, lock},
    {kMsgDspReport, dsp_item::kEqBypass, eqBypass},
    {kMsgDspReport, dsp_item::kInputMixTrim, mixTrim},
    {kMsgDspReport, dsp_item::kInputThreshold, liveValue<&SceneProfile::inputThreshold>},
    {kMsgSystemReport, system_item::kHandshake, identity},
    {kMsgSystemReport, system_item::kFlashVersion, flashVersion},
    {kMsgSystemReport, system_item::kPowerOffDelay, powerOffDelay},
    {kMsgSceneInfo, scene_item::kName, sceneName},
    // Every KTV item (1-10) shares this row; the item picks the slot.
    {kMsgKtvReport, ktv_item::kMicVolume, ktvValue},
};

void logEntry(const DeviceMessage& m) {
    switch (m.message) {
        case kMsgDspReport:
        case kMsgKtvReport:
            OLOG("ReadDspValueCallback 0x%02x\n", m.wparam);
            break;
        case kMsgSystemReport:
            OLOG("ReadMcuValueCallback 0x%02x\n", m.wparam);
            break;
        case kMsgSceneInfo:
            OLOG("ReadSenceValueCallback 0x%02x\n", m.wparam);
            break;
        default:
            break;
    }
}

}  // namespace

RecordOutcome applyRecord(EqualizerData& data, const DeviceMessage& message) {
    if (message.target != TargetWindow::Main) {
        return {};
    }
    logEntry(message);
    const int item = message.message == kMsgKtvReport ? ktv_item::kMicVolume : message.wparam;
    for (const RecordRow& row : kRows) {
        if (row.message == message.message && row.item == item) {
            return row.apply(data, message);
        }
    }
    return {};
}

}  // namespace oberin
