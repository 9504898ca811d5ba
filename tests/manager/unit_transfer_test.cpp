// Whole-unit transfers through the simulated unit in fake time: a random whole-unit file is
// restored into the unit and backed up again, and the backup must be the file again, up to
// what the wire carries:
// - rounded: a band's Q to tenths (the unit reports hundredths of it), a band's gain to tenths
//   of a dB, a delay to thousandths of a millisecond, a channel level to whole dB (truncated
//   toward zero); the generator draws values on those steps, so they come back exactly;
// - exact: frequencies, filter types and slopes, speaker types, mute, phase, EQ bypass, routing
//   masks, main volume and mute, input threshold, link and lock states, the live scene's link
//   partners, scene names;
// - not carried, back as a fresh profile holds them: a crossover's bpType (the filter report
//   leaves it), a band's enable flag (a disabled band is sent flat and comes back enabled at
//   0 dB), showChEqualizer, currChannel, the sub volume (its report is not kept) and a stored
//   scene's link partners (its link report keeps only the state).
// The live scene is linked only while locked, as linking implies.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <memory>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "manager/model_record_sink.h"
#include "manager/unit_backup.h"
#include "manager/unit_push.h"
#include "model/profile_file.h"
#include "tests/sim/sim_session.h"

namespace oberin {
namespace {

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
std::unique_ptr<EqualizerData> expectedBackup(const EqualizerData& file) {
    auto out = std::make_unique<EqualizerData>(file);
    const auto fresh = std::make_unique<SceneProfile>();
    auto notCarried = [&](SceneProfile& s) {
        for (int c = 0; c < kOutputChannels; ++c) {
            const auto i = static_cast<std::size_t>(c);
            s.channels[i].crossover.bpType = fresh->channels[i].crossover.bpType;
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
std::string onWireSteps(const EqualizerData& data) {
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
std::string firstDifference(const std::string& a, const std::string& b) {
    const auto at = static_cast<std::size_t>(
        std::mismatch(a.begin(), a.begin() + static_cast<long>(std::min(a.size(), b.size())),
                      b.begin())
            .first -
        a.begin());
    const std::size_t from = at > 120 ? at - 120 : 0;
    return "at " + std::to_string(at) + ":\n  expected ..." + a.substr(from, 200) +
           "\n  backup   ..." + b.substr(from, 200);
}

class WholeUnitTransfer : public ::testing::Test {
protected:
    // Restores the file's text into the unit and backs the unit up into a file's text.
    std::string restoreThenBackup(const std::string& fileText) {
        auto loaded = std::make_unique<EqualizerData>();
        EXPECT_EQ(parseWholeText(fileText, *loaded), ProfileResult::Ok);
        EXPECT_EQ(pushWholeUnit(session.device, session.clock, *loaded), DspResult::Ok);
        auto backup = std::make_unique<EqualizerData>();
        ModelRecordSink sink(*backup);
        session.device.setMessageSink(&sink);
        EXPECT_EQ(readWholeUnit(session.device, session.clock), ReadbackResult::Read);
        session.device.setMessageSink(&session.sink);
        return wholeFileText(backup->live, backup->storedScenes, backup->sceneNames);
    }

    sim::SimSession session;
};

TEST_F(WholeUnitTransfer, ARestoredUnitBacksUpAsItsFile) {
    for (unsigned seed = 1; seed <= 4; ++seed) {
        SCOPED_TRACE(seed);
        const auto file = Generator(seed).wholeUnit();
        const std::string text = wholeFileText(file->live, file->storedScenes, file->sceneNames);

        const std::string backupText = restoreThenBackup(text);

        auto backup = std::make_unique<EqualizerData>();
        ASSERT_EQ(parseWholeText(backupText, *backup), ProfileResult::Ok);
        const std::string expected = onWireSteps(*expectedBackup(*file));
        const std::string got = onWireSteps(*backup);
        EXPECT_TRUE(expected == got) << firstDifference(expected, got);
        // A second round changes nothing more.
        EXPECT_EQ(restoreThenBackup(backupText), backupText);
    }
}

// A transfer's progress as it was reported, and the frames the unit received meanwhile.
struct TransferRun {
    std::vector<int> done;
    int total = -1;
    std::uint64_t frames = 0;
};

enum class Transfer { Push, Read };

// Runs one whole-unit transfer; `atStep` runs after each exchange (to inject a fault there).
template <typename AtStep>
TransferRun runTransfer(sim::SimSession& session, Transfer transfer, DspResult& result,
                        AtStep atStep) {
    TransferRun run;
    const std::uint64_t before = session.unit->frameCount();
    const TransferProgress progress = [&](int done, int total) {
        run.done.push_back(done);
        run.total = total;
        atStep(done);
    };
    auto data = std::make_unique<EqualizerData>();
    if (transfer == Transfer::Push) {
        result = pushWholeUnit(session.device, session.clock, *data, progress);
    } else {
        readWholeUnit(session.device, session.clock, progress, &result);
    }
    run.frames = session.unit->frameCount() - before;
    return run;
}

TEST(WholeUnitTransferProgress, CountsEveryExchangeOfBothTransfers) {
    for (const Transfer t : {Transfer::Push, Transfer::Read}) {
        sim::SimSession session;
        DspResult result = DspResult::Refused;
        const TransferRun run = runTransfer(session, t, result, [](int) {});
        EXPECT_EQ(result, DspResult::Ok);
        EXPECT_EQ(run.total, t == Transfer::Push ? wholeUnitExchanges() : wholeUnitReadExchanges());
        ASSERT_FALSE(run.done.empty());
        // One step per frame on the wire, ending at the total announced.
        EXPECT_EQ(static_cast<std::uint64_t>(run.total), run.frames);
        for (std::size_t i = 0; i < run.done.size(); ++i) {
            ASSERT_EQ(run.done[i], static_cast<int>(i) + 1);
        }
        EXPECT_EQ(run.done.back(), run.total);
    }
}

TEST(WholeUnitTransferFailure, EndsAtALostLinkOrASilentUnit) {
    struct Case {
        const char* name;
        int at;  // the exchange after which the fault is set up
        bool unplug;
        DspResult result;
    };
    const Case cases[] = {
        {"unplugged at the start", 0, true, DspResult::NotOpen},
        {"unplugged part-way", 300, true, DspResult::NotOpen},
        {"stops answering part-way", 400, false, DspResult::NoAnswer},
    };
    for (const Transfer t : {Transfer::Push, Transfer::Read}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (t == Transfer::Push ? " (push)" : " (read)"));
            sim::SimSession session;
            auto inject = [&](int done) {
                if (done == c.at && c.unplug) {
                    session.unit->unplugAtFrame(1);
                } else if (done == c.at) {
                    session.unit->injectAnswerFault(sim::AnswerFault::Lost);
                }
            };
            inject(0);
            DspResult result = DspResult::Ok;
            const TransferRun run = runTransfer(session, t, result, inject);
            EXPECT_EQ(result, c.result);
            // Nothing is sent after a lost link or an unanswered exchange.
            EXPECT_EQ(run.frames, static_cast<std::uint64_t>(c.at + (c.unplug ? 0 : 1)));
        }
    }
}

// A restore goes on after a write the unit refused (the rest still arrives); a backup ends at
// a refused request, since its file would miss that part.
TEST(WholeUnitTransferFailure, ARefusalEndsABackupButNotARestore) {
    for (const Transfer t : {Transfer::Push, Transfer::Read}) {
        SCOPED_TRACE(t == Transfer::Push ? "push" : "read");
        sim::SimSession session;
        // The next exchange after one stored scene's reading is the second scene's ReadScene,
        // a write the unit acknowledges (so the refusal has somewhere to go in both transfers).
        const int at = storedSceneExchanges();
        DspResult result = DspResult::Ok;
        const TransferRun run = runTransfer(session, t, result, [&](int done) {
            if (done == at) {
                session.unit->injectAnswerFault(sim::AnswerFault::NotReady);
            }
        });
        EXPECT_EQ(result, DspResult::UnitRefused);
        EXPECT_EQ(run.frames, t == Transfer::Push ? static_cast<std::uint64_t>(run.total)
                                                  : static_cast<std::uint64_t>(at + 1));
    }
}

TEST(LivePush, WritesTheLiveSceneOnlyAndARoutedInputNeverSilent) {
    sim::SimSession session;
    auto live = std::make_unique<SceneProfile>();
    constexpr int kHi = 5;
    live->inputs[kHi][2] = 0b0101;  // inputs 0 and 2 feed output 2
    live->mixLevel[kHi][0][2] = 40;
    live->mixLevel[kHi][2][2] = 0;  // routed, silent: plays at full level
    live->mixLevel[kHi][3][2] = 0;  // not routed: stays silent
    live->channels[1].gain = -12.0f;
    live->linkMode = 1;
    live->lockMode = 1;
    live->linkOutputs = {-1, 3, -1, 1, -1, -1};

    EXPECT_EQ(pushLiveProfile(session.device, *live), DspResult::Ok);

    const sim::SimState state = session.unit->state();
    const sim::SimScene& unitLive = state.settings.scenes[0];
    EXPECT_EQ(unitLive.inputs[0].mixTrim[kHi][2], 40);
    EXPECT_EQ(unitLive.inputs[2].mixTrim[kHi][2], kDefaultMixLevel);
    EXPECT_EQ(unitLive.inputs[3].mixTrim[kHi][2], 0);
    EXPECT_EQ(unitLive.outputs[1].gainDb, -12);
    EXPECT_EQ(unitLive.lock, 1);
    EXPECT_EQ(unitLive.link.state, 1);
    EXPECT_EQ(unitLive.link.pairs[0], 0x13);
    for (int n = 1; n <= kStoredScenes; ++n) {
        EXPECT_TRUE(state.settings.scenes[static_cast<std::size_t>(n)] == sim::freshScene()) << n;
    }
}

}  // namespace
}  // namespace oberin
