// Every long exchange with the unit, against the simulated unit in fake time, with a fault put
// on each of its steps in turn (tests/support/fault_sweep.h): the connect readback, a stored
// scene's load, save and delete, the whole push and the whole read of a backup. Each run must
// end within one time-out of the fault, must not call a failure a success, and must leave the
// unit so that, plugged back and read again, the model is the unit.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "device/unit_commands.h"
#include "model/scene_name.h"
#include "tests/sim/sim_session.h"
#include "tests/support/fault_sweep.h"
#include "tests/support/whole_unit_profiles.h"
#include "transfer/model_record_sink.h"
#include "transfer/scene_transfer.h"
#include "transfer/unit_backup.h"
#include "transfer/unit_push.h"
#include "transfer/unit_readback.h"

namespace oberin {
namespace {

using sim::AnswerFault;
using test::sweepFaults;

// The settings of a unit that is not fresh: a random whole-unit file restored into it, so that
// a value left stale in a model shows.
const sim::SimSettings& tunedSettings() {
    static const sim::SimSettings settings = [] {
        sim::SimSession session;
        const auto file = test::Generator(7).wholeUnit();
        EXPECT_EQ(pushWholeUnit(session.device, session.clock, *file), DspResult::Ok);
        return session.unit->state().settings;
    }();
    return settings;
}

// One run: a tuned unit, the model the window would show, and the fake time the run took.
class FaultRun {
public:
    FaultRun() : sink_(*model) {
        session.unit->updateState([](sim::SimState& s) { s.settings = tunedSettings(); });
        session.device.setEventSink(&sink_);
    }
    ~FaultRun() { session.device.setEventSink(nullptr); }

    // Runs `operation` with `fault` on its `step`-th exchange; the time it took.
    template <typename Operation>
    Clock::duration run(int step, AnswerFault fault, Operation operation) {
        session.unit->injectFaultAt(step, fault);
        return timed(operation);
    }
    template <typename Operation>
    Clock::duration timed(Operation operation) {
        const auto started = session.clock.now();
        operation();
        return session.clock.now() - started;
    }

    // A fresh readback of the unit, as a model.
    std::unique_ptr<EqualizerData> readUnit() {
        auto fresh = std::make_unique<EqualizerData>();
        ModelRecordSink freshSink(*fresh);
        session.device.setEventSink(&freshSink);
        EXPECT_EQ(readUnitStatus(session.device), ReadbackResult::Read);
        session.device.setEventSink(&sink_);
        return fresh;
    }

    // The model shows what a connect readback of the unit brings.
    void expectModelIsUnit() {
        const std::string shown = test::liveOnWireSteps(*model);
        const std::string held = test::liveOnWireSteps(*readUnit());
        EXPECT_TRUE(shown == held) << test::firstDifference(held, shown);
    }

    // Plugs the unit back, opens it anew and reads it into the model as a connect does.
    void reconnect() {
        session.unit->plug();
        session.device.CloseHIDDevice(false);
        ASSERT_EQ(session.device.OpenHIDDevice(), DspResult::Ok);
        ASSERT_EQ(readUnitStatus(session.device), ReadbackResult::Read);
        expectModelIsUnit();
    }

    sim::SimSession session;
    std::unique_ptr<EqualizerData> model = std::make_unique<EqualizerData>();

private:
    ModelRecordSink sink_;
};

// Whether the fault can have spared the operation: a pulled-out unit never answers again.
bool mustFail(AnswerFault fault) {
    return !sim::answerFaultKind(fault).staysPlugged;
}

// The longest a run of `operation(FaultRun&)` with one fault may take: its own fixed waits (a
// run without a fault) and the one time-out of the exchange the fault spoils.
template <typename Operation>
Clock::duration longestWith(Operation operation) {
    FaultRun clean;
    return clean.timed([&] { operation(clean); }) + test::kOneTimeOut;
}

TEST(FaultSweep, ConnectReadback) {
    ReadbackResult result{};
    const auto operation = [&](FaultRun& r) { result = readUnitStatus(r.session.device); };
    const auto longest = longestWith(operation);
    sweepFaults(unitStatusExchanges(), [&](int step, AnswerFault fault) {
        FaultRun r;
        EXPECT_LE(r.run(step, fault, [&] { operation(r); }), longest);
        if (result == ReadbackResult::Read) {
            EXPECT_FALSE(mustFail(fault));
            r.expectModelIsUnit();
        }
        r.reconnect();
    });
}

TEST(FaultSweep, StoredSceneLoad) {
    constexpr int kScene = 4;
    ReadbackResult result{};
    const auto operation = [&](FaultRun& r) { result = loadStoredScene(r.session.device, kScene); };
    const auto longest = longestWith(operation);
    sweepFaults(1 + unitStatusExchanges(), [&](int step, AnswerFault fault) {
        FaultRun r;
        EXPECT_LE(r.run(step, fault, [&] { operation(r); }), longest);
        if (result == ReadbackResult::Read) {
            EXPECT_FALSE(mustFail(fault));
            const sim::SimSettings held = r.session.unit->state().settings;
            EXPECT_TRUE(held.scenes[0] == held.scenes[kScene]);
            r.expectModelIsUnit();
        }
        r.reconnect();
    });
}

TEST(FaultSweep, StoredSceneSaveAndDelete) {
    constexpr int kScene = 6;
    const SceneName name = makeSceneName(u"Evening");
    DspResult result{};
    // Save: the name, then the store.
    const auto save = [&](FaultRun& r) {
        result = saveStoredScene(r.session.device, kScene, name);
    };
    const auto longestSave = longestWith(save);
    sweepFaults(2, [&](int step, AnswerFault fault) {
        FaultRun r;
        EXPECT_LE(r.run(step, fault, [&] { save(r); }), longestSave);
        if (succeeded(result)) {
            EXPECT_FALSE(mustFail(fault));
            const sim::SimSettings held = r.session.unit->state().settings;
            EXPECT_TRUE(held.scenes[kScene] == held.scenes[0]);
        }
        r.reconnect();
        if (succeeded(result)) {
            EXPECT_EQ(r.model->sceneNames[kScene - 1], name);
        }
    });
    const auto erase = [&](FaultRun& r) { result = deleteStoredScene(r.session.device, kScene); };
    const auto longestErase = longestWith(erase);
    sweepFaults(1, [&](int step, AnswerFault fault) {
        FaultRun r;
        EXPECT_LE(r.run(step, fault, [&] { erase(r); }), longestErase);
        if (succeeded(result)) {
            EXPECT_FALSE(mustFail(fault));
            EXPECT_TRUE(r.session.unit->state().settings.scenes[kScene] == sim::freshScene());
        }
        r.reconnect();
    });
}

TEST(FaultSweep, WholePush) {
    const auto file = test::Generator(11).wholeUnit();
    DspResult result{};
    const auto operation = [&](FaultRun& r) {
        result = pushWholeUnit(r.session.device, r.session.clock, *file);
    };
    const auto longest = longestWith(operation);
    sweepFaults(wholeUnitExchanges(), [&](int step, AnswerFault fault) {
        FaultRun r;
        EXPECT_LE(r.run(step, fault, [&] { operation(r); }), longest);
        if (result == DspResult::Ok) {
            EXPECT_FALSE(mustFail(fault));
            auto backup = std::make_unique<EqualizerData>();
            ModelRecordSink sink(*backup);
            r.session.device.setEventSink(&sink);
            EXPECT_EQ(readWholeUnit(r.session.device, r.session.clock), ReadbackResult::Read);
            r.session.device.setEventSink(nullptr);
            const std::string expected = test::onWireSteps(*test::expectedBackup(*file));
            const std::string got = test::onWireSteps(*backup);
            EXPECT_TRUE(expected == got) << test::firstDifference(expected, got);
        } else {
            // The link lost, the unit silent, or a write refused: said, never taken for done.
            EXPECT_TRUE(result == DspResult::NotOpen || result == DspResult::NoAnswer ||
                        result == DspResult::UnitRefused)
                << describe(result);
        }
    });
}

TEST(FaultSweep, WholeReadOfABackup) {
    ReadbackResult result{};
    DspResult failure = DspResult::Ok;
    const auto operation = [&](FaultRun& r) {
        result = readWholeUnit(r.session.device, r.session.clock, {}, &failure);
    };
    const auto longest = longestWith(operation);
    sweepFaults(wholeUnitReadExchanges(), [&](int step, AnswerFault fault) {
        FaultRun r;
        EXPECT_LE(r.run(step, fault, [&] { operation(r); }), longest);
        if (result == ReadbackResult::Read) {
            EXPECT_FALSE(mustFail(fault));
            EXPECT_EQ(failure, DspResult::Ok);
            // Read whole: what a second reading brings, the live setting current again.
            auto again = std::make_unique<EqualizerData>();
            ModelRecordSink sink(*again);
            r.session.device.setEventSink(&sink);
            EXPECT_EQ(readWholeUnit(r.session.device, r.session.clock), ReadbackResult::Read);
            r.session.device.setEventSink(nullptr);
            const std::string expected = test::onWireSteps(*again);
            const std::string got = test::onWireSteps(*r.model);
            EXPECT_TRUE(expected == got) << test::firstDifference(expected, got);
        } else {
            EXPECT_FALSE(succeeded(failure)) << describe(failure);
        }
        const sim::SimSettings held = r.session.unit->state().settings;
        EXPECT_TRUE(held.scenes[0] == tunedSettings().scenes[0]);
    });
}

}  // namespace
}  // namespace oberin
