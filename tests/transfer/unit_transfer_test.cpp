// Whole-unit transfers through the simulated unit in fake time: a random whole-unit file is
// restored into the unit and backed up again, and the backup must be the file again, up to
// what the wire carries (tests/support/whole_unit_profiles.h lists what is rounded and what is
// not carried).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <memory>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "formats/profile_file.h"
#include "tests/sim/sim_session.h"
#include "tests/support/live_recall_frame.h"
#include "tests/support/whole_unit_profiles.h"
#include "transfer/model_record_sink.h"
#include "transfer/unit_backup.h"
#include "transfer/unit_push.h"

namespace oberin {
namespace {

using test::expectedBackup;
using test::firstDifference;
using test::Generator;
using test::onWireSteps;

class WholeUnitTransfer : public ::testing::Test {
protected:
    // Restores the file's text into the unit and backs the unit up into a file's text.
    std::string restoreThenBackup(const std::string& fileText) {
        auto loaded = std::make_unique<EqualizerData>();
        EXPECT_EQ(parseWholeText(fileText, *loaded), ProfileResult::Ok);
        EXPECT_EQ(pushWholeUnit(session.device, session.clock, *loaded), DspResult::Ok);
        auto backup = std::make_unique<EqualizerData>();
        ModelRecordSink sink(*backup);
        session.device.setEventSink(&sink);
        EXPECT_EQ(readWholeUnit(session.device, session.clock), ReadbackResult::Read);
        session.device.setEventSink(&session.sink);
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

// A backup the user cancels ends before its next exchange, wherever it was, and leaves the
// unit with its live setting current (a stored scene may have been open for reading).
TEST(WholeUnitBackupCancel, EndsBeforeTheNextExchangeWithTheLiveSettingCurrent) {
    // In the first scene, in the second, and just before the last scene's reading ends.
    for (const int at :
         {1, storedSceneExchanges() + 3, kStoredScenes * storedSceneExchanges() - 1}) {
        SCOPED_TRACE(at);
        sim::SimSession session;
        std::atomic<bool> cancel{false};
        int last = 0;
        const std::uint64_t before = session.unit->frameCount();
        const ReadbackResult result = readWholeUnit(
            session.device, session.clock,
            [&](int done, int) {
                last = done;
                if (done == at) {
                    cancel.store(true);
                }
            },
            nullptr, &cancel);
        EXPECT_EQ(result, ReadbackResult::Lost);
        EXPECT_EQ(last, at);
        // The exchanges up to the cancel, then the recall of the live setting.
        EXPECT_EQ(session.unit->frameCount() - before, static_cast<std::uint64_t>(at + 1));
        EXPECT_TRUE(test::lastFrameRecallsTheLiveSetting(*session.unit));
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
