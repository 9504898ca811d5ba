#pragma once

// Random whole-unit profiles on the steps the wire carries, and what a backup of a unit
// restored from one holds:
// - rounded: a band's Q to tenths (the unit reports hundredths of it), a band's gain to tenths
//   of a dB, a delay to thousandths of a millisecond, a channel level to whole dB (truncated
//   toward zero); the generator draws values on those steps, so they come back exactly;
// - exact: frequencies, filter types and slopes, speaker types, mute, phase, EQ bypass, routing
//   masks, main volume and mute, input threshold, link and lock states, the live scene's link
//   partners, scene names;
// - derived: a crossover's bpType follows the slopes the filter report carries;
// - not carried, back as a fresh profile holds them: a band's enable flag (a disabled band is sent
// flat and comes back enabled at
//   0 dB), showChEqualizer, currChannel, the sub volume (its report is not kept) and a stored
//   scene's link partners (its link report keeps only the state).
// The live scene is linked only while locked, as linking implies.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <numeric>
#include <random>
#include <string>

#include "formats/profile_file.h"
#include "model/equalizer_data.h"

namespace oberin::test {

class Generator {
public:
    explicit Generator(unsigned seed) : rng_(seed) {}

    int between(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
    bool coin() { return between(0, 1) == 1; }

    std::unique_ptr<EqualizerData> wholeUnit() {
        auto data = std::make_unique<EqualizerData>();
        scene(data->live, true);
        data->live.mainVolume = between(-60, 6);
        data->live.mainVolumeMute = between(0, 1);
        data->live.subVolume = between(-10, 10);
        data->live.inputThreshold = between(-90, 0);
        for (SceneProfile& s : data->storedScenes) {
            scene(s, false);
        }
        for (SceneName& name : data->sceneNames) {
            for (auto& byte : name) {
                byte = static_cast<std::uint8_t>(between(0, 255));
            }
        }
        return data;
    }

private:
    void filter(CrossoverSettings& x) {
        x.setHpFreq(between(kMinFrequency, kMaxFrequency));
        x.setHpType(between(1, 3));
        x.setHpSlope(between(0, 8));
        x.setLpFreq(between(kMinFrequency, kMaxFrequency));
        x.setLpType(between(1, 3));
        x.setLpSlope(between(0, 8));
        x.bpType = between(0, 3);
    }

    void scene(SceneProfile& s, bool live) {
        for (int c = 0; c < kOutputChannels; ++c) {
            ChannelSettings& ch = s.channels[static_cast<std::size_t>(c)];
            ch.gain = static_cast<float>(between(-60, 0));
            ch.mute = between(0, 1);
            ch.delay = static_cast<float>(between(0, 15000)) / 1000.0f;
            ch.phase = between(0, 1);
            ch.bypass = static_cast<std::uint8_t>(between(0, 1));
            filter(ch.crossover);
            for (EqBand& b : s.bandsOf(c)) {
                b.freq = between(kMinFrequency, kMaxFrequency);
                b.q = static_cast<float>(between(5, 90)) / 10.0f;
                b.gain = static_cast<float>(between(-180, 120)) / 10.0f;
                b.enable = between(0, 7) == 0 ? 0 : 1;
            }
            s.outputs[static_cast<std::size_t>(c)] = between(0, 24);
            s.showChEqualizer[static_cast<std::size_t>(c)] = between(0, 1);
        }
        for (auto& perSource : s.inputs) {
            for (auto& mask : perSource) {
                mask = between(0, 15);
            }
        }
        s.currChannel = between(0, kOutputChannels - 1);
        s.linkMode = between(0, 1);
        s.lockMode = live && s.linkMode == 1 ? 1 : between(0, 1);
        s.linkOutputs.fill(-1);
        if (s.linkMode == 1) {
            std::array<int, kOutputChannels> order{};
            std::iota(order.begin(), order.end(), 0);
            std::shuffle(order.begin(), order.end(), rng_);
            for (int i = 0, pairs = between(0, 3); i < pairs; ++i) {
                const int a = order[static_cast<std::size_t>(2 * i)];
                const int b = order[static_cast<std::size_t>(2 * i + 1)];
                s.linkOutputs[static_cast<std::size_t>(a)] = b;
                s.linkOutputs[static_cast<std::size_t>(b)] = a;
            }
        }
    }

    std::mt19937 rng_;
};

// What a backup of a unit restored from `file` holds (see the top of the file).
inline std::unique_ptr<EqualizerData> expectedBackup(const EqualizerData& file) {
    auto out = std::make_unique<EqualizerData>(file);
    const auto fresh = std::make_unique<SceneProfile>();
    auto notCarried = [&](SceneProfile& s) {
        for (int c = 0; c < kOutputChannels; ++c) {
            const auto i = static_cast<std::size_t>(c);
            CrossoverSettings& x = s.channels[i].crossover;
            x.bpType = x.activeFilters();
            for (EqBand& b : s.bandsOf(c)) {
                b.gain = playedGain(b);
                b.enable = 1;
            }
        }
        s.showChEqualizer = fresh->showChEqualizer;
        s.currChannel = fresh->currChannel;
    };
    notCarried(out->live);
    out->live.subVolume = fresh->subVolume;
    for (SceneProfile& s : out->storedScenes) {
        notCarried(s);
        s.linkOutputs = fresh->linkOutputs;
    }
    return out;
}

// The file's values on the wire's steps, so that a value and the unit's report of it compare
// equal.
inline std::string onWireSteps(const EqualizerData& data) {
    auto d = std::make_unique<EqualizerData>(data);
    auto snap = [](float v, float steps) {
        return static_cast<float>(std::lround(v * steps)) / steps;
    };
    auto each = [&](SceneProfile& s) {
        for (int c = 0; c < kOutputChannels; ++c) {
            ChannelSettings& ch = s.channels[static_cast<std::size_t>(c)];
            ch.gain = snap(ch.gain, 1.0f);
            ch.delay = snap(ch.delay, 1000.0f);
            for (EqBand& b : s.bandsOf(c)) {
                b.q = snap(b.q, 100.0f);
                b.gain = snap(b.gain, 10.0f);
            }
        }
    };
    each(d->live);
    std::for_each(d->storedScenes.begin(), d->storedScenes.end(), each);
    return wholeFileText(d->live, d->storedScenes, d->sceneNames);
}

// The first place two file texts differ, with some text around it.
inline std::string firstDifference(const std::string& a, const std::string& b) {
    const auto at = static_cast<std::size_t>(
        std::mismatch(a.begin(), a.begin() + static_cast<long>(std::min(a.size(), b.size())),
                      b.begin())
            .first -
        a.begin());
    const std::size_t from = at > 120 ? at - 120 : 0;
    return "at " + std::to_string(at) + ":\n  expected ..." + a.substr(from, 200) +
           "\n  backup   ..." + b.substr(from, 200);
}

}  // namespace oberin::test
