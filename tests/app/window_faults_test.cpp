// The main window over the simulated unit in fake time, with a fault put on one step of its
// connect readback at a time: the window ends connected only when it shows what the unit holds,
// else disconnected with its notice and no loading window; plugged back, it shows the unit.
// And the unit pulled out and plugged back by signal while the loading window is up.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <string>

#include <signal.h>
#include <unistd.h>

#include "app/device_unit_link.h"
#include "app/main_wnd.h"
#include "app/option_menu.h"
#include "app/qt_unit_sink.h"
#include "app/sim_plug_signals.h"
#include "manager/equalizer_manager.h"
#include "sim/sim_transport.h"
#include "sim/sim_unit.h"
#include "tests/support/fake_clock.h"
#include "tests/support/fault_sweep.h"
#include "tests/support/gui_events.h"
#include "tests/support/message_dismisser.h"
#include "tests/support/whole_unit_profiles.h"
#include "transfer/model_record_sink.h"
#include "transfer/unit_push.h"
#include "transfer/unit_readback.h"
#include "ui/language_manager.h"

namespace oberin {
namespace {

using State = UnitConnection::State;
using test::waitFor;

const QString kUnitPath = QStringLiteral("/sys/x/0003:0483:5750.0002/hidraw/hidraw0");

class WindowFaults : public ::testing::Test {
protected:
    // `time` runs the device's waits: fake time for the sweeps, real time where the readback must
    // still be waiting when the test acts.
    explicit WindowFaults(Clock& time = fakeTime())
        : time_(time),
          unit(std::make_shared<sim::SimUnit>(time, sim::SimTiming{{}, std::chrono::seconds(11)})),
          link(std::make_unique<sim::SimTransport>(unit), unit.get(), time) {
        ui::LanguageManager::instance().select(QStringLiteral("en"));
        link.device().setEventSink(&sink);
        window = std::make_unique<CMainWnd>(
            MainWndOptions{dir.path(), true, &settle, &sink.events()}, link);
    }
    ~WindowFaults() override {
        window->close();
        window.reset();
        link.device().setEventSink(nullptr);
    }
    static FakeClock& fakeTime() {
        static FakeClock clock;
        return clock;
    }

    State state() { return window->connection().state(); }
    bool settled() { return state() != State::Connecting && window->loadingWindow() == nullptr; }

    // The window's model holds what a fresh readback of the unit brings.
    void expectWindowShowsTheUnit() {
        DspDevice reader(std::make_unique<sim::SimTransport>(unit), time_);
        auto fresh = std::make_unique<EqualizerData>();
        ModelRecordSink freshSink(*fresh);
        reader.setEventSink(&freshSink);
        ASSERT_EQ(reader.OpenHIDDevice(), DspResult::Ok);
        ASSERT_EQ(readUnitStatus(reader), ReadbackResult::Read);
        reader.setEventSink(nullptr);
        const std::string held = test::onWireSteps(*fresh);
        const std::string shown = test::onWireSteps(window->manager().data());
        EXPECT_TRUE(held == shown) << test::firstDifference(held, shown);
    }

    Clock& time_;
    QTemporaryDir dir;
    FakeClock settle;
    std::shared_ptr<sim::SimUnit> unit;
    DeviceUnitLink link;
    QtUnitSink sink;
    std::unique_ptr<CMainWnd> window;
    test::MessageDismisser dismisser;
};

// The settings of a unit that is not fresh, so that a value left stale in the window shows.
sim::SimSettings tunedSettings() {
    FakeClock time;
    auto unit = std::make_shared<sim::SimUnit>(time, sim::SimTiming{{}, std::chrono::seconds(11)});
    DspDevice device(std::make_unique<sim::SimTransport>(unit), time);
    device.OpenHIDDevice();
    EXPECT_EQ(pushWholeUnit(device, time, *test::Generator(5).wholeUnit()), DspResult::Ok);
    return unit->state().settings;
}

TEST_F(WindowFaults, AFaultInTheConnectReadbackLeavesTheWindowTrueToTheUnit) {
    const sim::SimSettings tuned = tunedSettings();
    const int length = unitStatusExchanges();
    test::sweepFaults(length, test::spreadSteps(length, 8), [&](int step, sim::AnswerFault fault) {
        unit->updateState([&](sim::SimState& s) { s.settings = tuned; });
        window->manager().data() = *std::make_unique<EqualizerData>();
        dismisser.texts.clear();
        unit->injectFaultAt(step, fault);
        window->connection().connectUnit(false);
        ASSERT_TRUE(waitFor([&] { return settled(); }));
        if (state() == State::Connected) {
            EXPECT_TRUE(sim::answerFaultKind(fault).staysPlugged);
            EXPECT_EQ(window->controls().text("btnConnect"), "Connected");
            expectWindowShowsTheUnit();
        } else {
            EXPECT_EQ(state(), State::Disconnected);
            EXPECT_EQ(window->controls().text("btnConnect"), "Connect");
            // Said in words: the plug-out notice, or that the connection failed.
            ASSERT_TRUE(waitFor([&] { return !dismisser.texts.isEmpty(); }));
        }
        // Plugged back and connected again: the window shows the unit.
        window->connection().disconnectUnit();
        unit->plug();
        window->unitArrived(kUnitPath);
        ASSERT_TRUE(waitFor([&] { return state() == State::Connected && settled(); }));
        expectWindowShowsTheUnit();
        window->connection().disconnectUnit();
    });
}

// Real time: the handshake's answer is late, so the loading window is still up when the
// signals come.
class PlugSignals : public WindowFaults {
protected:
    PlugSignals() : WindowFaults(systemClock()) {}
};

TEST_F(PlugSignals, PullTheUnitOutAndPlugItBackWhileTheLoadingWindowIsUp) {
    SimPlugSignals plugging(
        [this](bool present) { window->optionMenu().setSimulatedUnitPresent(present); });
    ASSERT_TRUE(plugging.active());
    unit->injectAnswerFault(sim::AnswerFault::Late);
    window->connection().connectUnit(false);
    ASSERT_TRUE(waitFor([&] { return window->loadingWindow() != nullptr; }));

    ASSERT_EQ(::kill(::getpid(), SimPlugSignals::kUnplug), 0);
    ASSERT_TRUE(waitFor([&] { return !unit->present() && settled(); }));
    EXPECT_EQ(state(), State::Disconnected);
    EXPECT_EQ(window->controls().text("btnConnect"), "Connect");
    ASSERT_TRUE(waitFor([&] { return !dismisser.texts.isEmpty(); }));
    EXPECT_EQ(dismisser.texts, QStringList{QStringLiteral("The DSP unit has been disconnected.")});

    ASSERT_EQ(::kill(::getpid(), SimPlugSignals::kPlug), 0);
    ASSERT_TRUE(waitFor([&] { return state() == State::Connected && settled(); }));
    EXPECT_TRUE(unit->present());
}

}  // namespace
}  // namespace oberin
