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

    // The model shows what the unit holds.
    void expectModelIsUnit() {
        const std::string shown = test::onWireSteps(*model);
        const std::string held = test::onWireSteps(*readUnit());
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

TEST(FaultSweep, ConnectReadback) {
    sweepFaults(unitStatusExchanges(), [](int step, AnswerFault fault) {
        FaultRun r;
        ReadbackResult result{};
        const auto took = r.run(step, fault, [&] { result = readUnitStatus(r.session.device); });
        EXPECT_LE(took, test::kOneTimeOut);
        if (result == ReadbackResult::Read) {
            EXPECT_FALSE(mustFail(fault));
            r.expectModelIsUnit();
        }
        r.reconnect();
    });
}

TEST(FaultSweep, StoredSceneLoad) {
    constexpr int kScene = 4;
    sweepFaults(1 + unitStatusExchanges(), [](int step, AnswerFault fault) {
        FaultRun r;
        ReadbackResult result{};
        const auto took =
            r.run(step, fault, [&] { result = loadStoredScene(r.session.device, kScene); });
        EXPECT_LE(took, test::kOneTimeOut);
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
    // Save: the name, then the store.
    sweepFaults(2, [&](int step, AnswerFault fault) {
        FaultRun r;
        DspResult result{};
        const auto took =
            r.run(step, fault, [&] { result = saveStoredScene(r.session.device, kScene, name); });
        EXPECT_LE(took, test::kOneTimeOut);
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
    sweepFaults(1, [&](int step, AnswerFault fault) {
        FaultRun r;
        DspResult result{};
        const auto took =
            r.run(step, fault, [&] { result = deleteStoredScene(r.session.device, kScene); });
        EXPECT_LE(took, test::kOneTimeOut);
        if (succeeded(result)) {
            EXPECT_FALSE(mustFail(fault));
            EXPECT_TRUE(r.session.unit->state().settings.scenes[kScene] == sim::freshScene());
        }
        r.reconnect();
    });
}

TEST(FaultSweep, WholePush) {
    const auto file = test::Generator(11).wholeUnit();
    sweepFaults(wholeUnitExchanges(), [&](int step, AnswerFault fault) {
        FaultRun r;
        DspResult result{};
        const auto took = r.run(
            step, fault, [&] { result = pushWholeUnit(r.session.device, r.session.clock, *file); });
        EXPECT_LE(took, test::kOneTimeOut);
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
        r.session.device.setEventSink(nullptr);
    });
}

TEST(FaultSweep, WholeReadOfABackup) {
    // Each stored scene waits for the unit to load it.
    constexpr auto kSceneLoads = kStoredScenes * std::chrono::milliseconds(1000);
    sweepFaults(wholeUnitReadExchanges(), [&](int step, AnswerFault fault) {
        FaultRun r;
        ReadbackResult result{};
        DspResult failure = DspResult::Ok;
        const auto took = r.run(step, fault, [&] {
            result = readWholeUnit(r.session.device, r.session.clock, {}, &failure);
        });
        EXPECT_LE(took, kSceneLoads + test::kOneTimeOut);
        if (result == ReadbackResult::Read) {
            EXPECT_FALSE(mustFail(fault));
            EXPECT_EQ(failure, DspResult::Ok);
            const sim::SimSettings held = r.session.unit->state().settings;
            EXPECT_TRUE(held.scenes[0] == tunedSettings().scenes[0]);
            EXPECT_EQ(test::onWireSteps(*r.model), test::onWireSteps(*[&] {
                          auto expected = std::make_unique<EqualizerData>();
                          ModelRecordSink sink(*expected);
                          r.session.device.setEventSink(&sink);
                          readWholeUnit(r.session.device, r.session.clock);
                          r.session.device.setEventSink(nullptr);
                          return expected;
                      }()));
        } else {
            EXPECT_FALSE(succeeded(failure)) << describe(failure);
        }
        r.session.device.setEventSink(nullptr);
    });
}

}  // namespace
}  // namespace oberin
