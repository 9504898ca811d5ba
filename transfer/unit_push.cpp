// The order in which a profile is written into the unit: one scene into the live setting, or
// the whole unit with its stored scenes.
#include "transfer/unit_push.h"
#include "device/unit_commands.h"
#include "device/unit_limits.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "common/debug_log.h"
#include "model/audio_constants.h"
#include "model/input_sources.h"
#include "model/speaker_types.h"
#include "transfer/difference_push.h"
#include "transfer/unit_bytes.h"
#include "transfer/unit_requests.h"

namespace oberin {
namespace {

constexpr U8 kFilterHighPass = 2;
constexpr U8 kFilterLowPass = 1;
constexpr U8 kLiveScene = 0;
// The unit needs this long after the last write of a whole push.
constexpr auto kWholePushWait = std::chrono::milliseconds(200);

template <typename T, typename F>
std::array<T, kOutputChannels> perChannel(const SceneProfile& p, F field) {
    std::array<T, kOutputChannels> out{};
    for (std::size_t ch = 0; ch < out.size(); ++ch) {
        out[ch] = static_cast<T>(field(p.channels[ch]));
    }
    return out;
}

// The link pairs of a scene as the link write carries them (channel, partner), each pair once.
std::vector<U8> linkPairs(const SceneProfile& p) {
    std::vector<U8> pairs;
    if (p.linkMode != 1) {
        return pairs;
    }
    const auto partners = mutualPartners(p.linkOutputs);
    for (int a = 0; a < kOutputChannels; ++a) {
        const int b = partners[static_cast<std::size_t>(a)];
        if (b > a) {
            pairs.insert(pairs.end(), {u8(a), u8(b)});
        }
    }
    return pairs;
}

// The level input `input` of `source` feeds each output with: a routed input below 1 would be
// silent, so it plays at full level, as the routing boxes make it.
std::array<U8, kOutputChannels> mixLevels(const SceneProfile& p, int source, int input) {
    std::array<U8, kOutputChannels> out{};
    const auto s = static_cast<std::size_t>(source);
    for (std::size_t o = 0; o < out.size(); ++o) {
        int level = p.mixLevel[s][static_cast<std::size_t>(input)][o];
        if (level < 1 && ((p.inputs[s][o] >> input) & 1) != 0) {
            level = kDefaultMixLevel;
        }
        out[o] = u8(level);
    }
    return out;
}

// How the writes that carry one value per output are laid out: one write for all six (a push),
// or one per output (the difference of two tunes, which sends only the outputs that differ).
enum class Ranges { Whole, PerOutput };

// Adds the write of `values`, one per output, as `ranges` says; `write(d, first, last, span)`
// makes one.
template <typename T, typename Write>
void addRange(RequestPlan& plan, Ranges ranges, const std::array<T, kOutputChannels>& values,
              Write write) {
    if (ranges == Ranges::Whole) {
        plan([=](UnitCommands d) { return write(d, 0, kLastOutput, std::span<const T>(values)); });
        return;
    }
    for (int o = 0; o < kOutputChannels; ++o) {
        const std::array<T, 1> one{values[static_cast<std::size_t>(o)]};
        plan([=](UnitCommands d) { return write(d, u8(o), u8(o), std::span<const T>(one)); });
    }
}

// The writes of one scene's items, with scene argument `scene`. The link goes first: whatever
// a unit copies between channels when they are linked is then overwritten by each channel's own
// values. The lock goes last, after the speaker types it guards.
void addSceneWrites(RequestPlan& plan, const SceneProfile& p, U8 scene,
                    Ranges ranges = Ranges::Whole) {
    constexpr auto sync = Delivery::Synchronous;
    const std::vector<U8> pairs = linkPairs(p);
    const U8 linked = p.linkMode == 1 ? 1 : 0;
    plan([=](UnitCommands d) {
        if (scene != kLiveScene) {
            OLOG("set scene(%d)\n", scene);
        }
        return d.CH_Link_Ctrl(scene, linked, u8(static_cast<int>(pairs.size()) / 2), pairs, sync);
    });
    for (int c = 0; c < kOutputChannels; ++c) {
        const U8 ch = u8(c);
        const CrossoverSettings& x = p.channels[static_cast<std::size_t>(c)].crossover;
        plan([=](UnitCommands d) {
            return d.Filter_Ctrl(scene, 0, ch, kFilterLowPass,
                                 static_cast<std::uint16_t>(x.lpFreq()), u8(x.lpSlope()),
                                 u8(x.lpType()), sync);
        });
        plan([=](UnitCommands d) {
            return d.Filter_Ctrl(scene, 0, ch, kFilterHighPass,
                                 static_cast<std::uint16_t>(x.hpFreq()), u8(x.hpSlope()),
                                 u8(x.hpType()), sync);
        });
        for (int b = 0; b < p.bandCount(c) && b < kEqBands; ++b) {
            const EqBand band = p.bandsOf(c)[static_cast<std::size_t>(b)];
            plan([=](UnitCommands d) {
                return d.EQ_Ctrl(scene, 0, ch, u8(b), static_cast<std::uint16_t>(band.freq), band.q,
                                 playedGain(band), sync);
            });
        }
    }
    std::array<U8, kOutputChannels> types{};
    std::transform(p.outputs.begin(), p.outputs.end(), types.begin(),
                   [](std::int32_t type) { return u8(type); });
    // The unit is written the attenuation.
    const auto trims = perChannel<float>(p, [](const ChannelSettings& c) { return -c.gain; });
    const auto mutes = perChannel<U8>(p, [](const ChannelSettings& c) { return c.mute; });
    const auto phases = perChannel<U8>(p, [](const ChannelSettings& c) { return c.phase; });
    const auto delays = perChannel<float>(p, [](const ChannelSettings& c) { return c.delay; });
    const auto bypass = perChannel<U8>(p, [](const ChannelSettings& c) { return c.bypass; });
    addRange(plan, ranges, types, [=](UnitCommands d, U8 first, U8 last, auto values) {
        return d.CH_Type_Ctrl(scene, 0, first, last, values, sync);
    });
    addRange(plan, ranges, trims, [=](UnitCommands d, U8 first, U8 last, auto values) {
        return d.Trim_Ctrl(scene, 0, first, last, values, sync);
    });
    addRange(plan, ranges, mutes, [=](UnitCommands d, U8 first, U8 last, auto values) {
        return d.Mute_Ch_Ctrl(scene, 0, first, last, values, sync);
    });
    addRange(plan, ranges, phases, [=](UnitCommands d, U8 first, U8 last, auto values) {
        return d.Phase_Ctrl(scene, 0, first, last, values, sync);
    });
    addRange(plan, ranges, delays, [=](UnitCommands d, U8 first, U8 last, auto values) {
        return d.Delay_Ctrl(scene, 0, first, last, values, sync);
    });
    addRange(plan, ranges, bypass, [=](UnitCommands d, U8 first, U8 last, auto values) {
        return d.PEQ_Bypass_Ctrl(scene, 0, first, last, values, sync);
    });
    for (int s = 0; s < kInputSources; ++s) {
        std::array<std::uint32_t, kOutputChannels> masks{};
        for (std::size_t o = 0; o < masks.size(); ++o) {
            masks[o] = static_cast<std::uint32_t>(p.inputs[static_cast<std::size_t>(s)][o]);
        }
        addRange(plan, ranges, masks, [=](UnitCommands d, U8 first, U8 last, auto values) {
            for (std::size_t o = 0; o < values.size(); ++o) {
                OLOG("source = %d, out_ch=%d, in=0x%x\n", s, first + static_cast<int>(o),
                     values[o]);
            }
            return d.Mix_Ch_Ctrl(scene, u8(s), first, last, values, sync);
        });
    }
    for (int s = 0; s < kInputSources; ++s) {
        for (int in = 0; in < sourceTrimCount(s); ++in) {
            addRange(plan, ranges, mixLevels(p, s, in),
                     [=](UnitCommands d, U8 first, U8 last, auto values) {
                         return d.Input_Mix_Trim_Ctrl(scene, u8(s), u8(in), first, last, values,
                                                      sync);
                     });
        }
    }
    const U8 locked = p.lockMode == 1 ? 1 : 0;
    plan([=](UnitCommands d) { return d.CH_Lock_Ctrl(scene, locked, sync); });
}

void addLiveWrites(RequestPlan& plan, const SceneProfile& live, Ranges ranges = Ranges::Whole) {
    constexpr auto sync = Delivery::Synchronous;
    const std::int8_t volume = mainVolumeOnWire(live.mainVolume);
    const U8 mute = u8(live.mainVolumeMute);
    plan([=](UnitCommands d) { return d.Main_Volume_Ctrl(volume, sync); });
    plan([=](UnitCommands d) { return d.Mute_Ctrl(mute, sync); });
    addSceneWrites(plan, live, kLiveScene, ranges);
    const auto threshold = static_cast<std::int8_t>(live.inputThreshold);
    plan([=](UnitCommands d) { return d.Input_Ch_Threshold_Ctrl(threshold, sync); });
}

RequestPlan livePlan(const SceneProfile& live) {
    RequestPlan plan;
    addLiveWrites(plan, live);
    return plan;
}

RequestPlan wholePlan(const EqualizerData& data, const SceneProfile* knownLive = nullptr,
                      int inputChannels = 0) {
    RequestPlan plan;
    for (int n = 1; n <= kStoredScenes; ++n) {
        const auto i = static_cast<std::size_t>(n - 1);
        const U8 scene = u8(n);
        addSceneWrites(plan, data.storedScenes[i], scene);
        const SceneName name = data.sceneNames[i];
        plan([=](UnitCommands d) { return d.SetSceneName(scene, name, u8(kSceneNameBytes)); });
        // Kept as written: the stored scene itself, not the live setting.
        plan([=](UnitCommands d) { return d.SaveScene(scene, 1); });
    }
    if (knownLive == nullptr) {
        addLiveWrites(plan, data.live);
        return plan;
    }
    for (const UnitRequest& write : differencePlan(*knownLive, data.live, inputChannels)) {
        plan(write);
    }
    return plan;
}

DspResult push(DspDevice& device, const RequestPlan& plan, const TransferProgress& progress) {
    ProgressCount count(progress, static_cast<int>(plan.size()));
    Requests req(device, Requests::OnFailure::StopWhenUnanswered, &count);
    req.run(plan);
    return req.result();
}

}  // namespace

DspResult pushLiveProfile(DspDevice& device, const SceneProfile& live,
                          const TransferProgress& progress) {
    OLOG("EqualizerManager::SetReadCurProfileToMCU\n");
    return push(device, livePlan(live), progress);
}

DspResult pushWholeUnit(DspDevice& device, Clock& clock, const EqualizerData& data,
                        const TransferProgress& progress, const SceneProfile* knownLive) {
    OLOG("EqualizerManager::SetReadWholeProfileToMCU, tick %ld\n", clock.ticksMs());
    const DspResult result =
        push(device, wholePlan(data, knownLive, device.inputChannelCount()), progress);
    if (result != DspResult::NotOpen) {
        clock.sleepFor(kWholePushWait);
    }
    OLOG("SetReadWholeProfileToMCU done, tick %ld\n", clock.ticksMs());
    return result;
}

std::vector<DspCommand> liveProfileWrites(const SceneProfile& live, int inputChannels) {
    CommandRecording recording{inputChannels, {}};
    RequestPlan plan;
    addLiveWrites(plan, live, Ranges::PerOutput);
    for (const UnitRequest& write : plan) {
        write(UnitCommands(recording));
    }
    return std::move(recording.commands);
}

int wholeUnitExchanges() {
    const auto data = std::make_unique<EqualizerData>();
    return static_cast<int>(wholePlan(*data).size());
}

}  // namespace oberin
