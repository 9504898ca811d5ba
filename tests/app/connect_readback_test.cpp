// The real main window connecting to the simulated unit: the readback fills every control
// with the unit's values, and each way a connection can end leaves the window disconnected
// with its notice.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <string>

#include "app/device_unit_link.h"
#include "app/main_wnd.h"
#include "app/option_menu.h"
#include "app/qt_unit_sink.h"
#include "app/upgrade_flow.h"
#include "device/dsp_device.h"
#include "device/value_encoding.h"
#include "manager/equalizer_manager.h"
#include "sim/sim_firmware_image.h"
#include "sim/sim_transport.h"
#include "sim/sim_unit.h"
#include "tests/support/fake_clock.h"
#include "tests/support/gui_events.h"
#include "tests/support/message_dismisser.h"
#include "tests/upgrade/image_builder.h"
#include "ui/keyed_text.h"
#include "ui/language_manager.h"
#include "ui/window_message.h"
#include "upgrade/firmware_transfer.h"

namespace oberin {
namespace {

using State = UnitConnection::State;
using test::waitFor;

// Compared word for word with the texts the dismisser records, so it only matches because the
// fixture selects English before the window is built.
const QString kPlugOut = QStringLiteral("The DSP unit has been disconnected.");

// The window over the simulated unit (no link delay) with the settle wait in fake time.
class ConnectReadback : public ::testing::Test {
protected:
    // The unit runs on the system clock with no per-report delay. The window is handed the fake
    // clock, so its own waits run in fake time. `unit` is declared before `link`, so it is built
    // first and `unit.get()` is valid when the link is made.
    ConnectReadback()
        : unit(std::make_shared<sim::SimUnit>(systemClock(),
                                              sim::SimTiming{{}, std::chrono::seconds(11)})),
          link(std::make_unique<sim::SimTransport>(unit), unit.get()) {
        // Selected before the window exists, so every expected text below ("Connect",
        // "Connecting…", kPlugOut) is English.
        ui::LanguageManager::instance().select(QStringLiteral("en"));
        // Attached before the window is built on `sink.events()`, so the window hears everything
        // the device publishes from the first frame.
        link.device().setEventSink(&sink);
        window = std::make_unique<CMainWnd>(
            MainWndOptions{dir.path(), true, &clock, &sink.events()}, link);
    }
    // The window goes first, while the device can still publish to it. `sink` is declared after
    // `link`, so it is destroyed before the link; detaching it keeps the device from holding a
    // dangling sink.
    ~ConnectReadback() override {
        window->close();
        window.reset();
        link.device().setEventSink(nullptr);
    }

    State state() { return window->connection().state(); }
    // Resolves a keyed text such as "${device_not_match}" through the window's controls, for
    // comparison with dismissed message texts.
    QString resolved(const char* key) { return QString::fromStdString(c().resolve(key)); }
    ControlAccess& c() { return window->controls(); }
    // Clicks the real button, so the same toggle a user triggers runs. It connects when
    // disconnected, and disconnects or cancels otherwise.
    void clickConnect() {
        qobject_cast<QAbstractButton*>(window->control(QStringLiteral("btnConnect")))->click();
    }
    // False when Connected is not reached within waitFor's limit, so callers can ASSERT on it.
    bool connectAndWait() {
        window->connection().connectUnit(false);
        return waitFor([&] { return state() == State::Connected; });
    }
    // Disconnected, the loading window gone and the button saying so.
    void expectDisconnected() {
        // Each check covers a separate way a connection can be left half-open: the state, the
        // link, the progress window, the button's text and check, and the cleared model code (-1).
        EXPECT_EQ(state(), State::Disconnected);
        EXPECT_FALSE(link.isOpen());
        EXPECT_EQ(window->loadingWindow(), nullptr);
        EXPECT_EQ(c().text("btnConnect"), "Connect");
        EXPECT_FALSE(c().checked("btnConnect"));
        EXPECT_EQ(window->manager().data().live.modelCode, -1);
    }

    // A separate settings directory per test, so nothing saved by one test is read by another.
    QTemporaryDir dir;
    FakeClock clock;
    std::shared_ptr<sim::SimUnit> unit;
    DeviceUnitLink link;
    QtUnitSink sink;
    std::unique_ptr<CMainWnd> window;
    // Records the text of each message box that appears and answers it from `answers`; tests
    // compare `texts` to prove which notices were shown.
    test::MessageDismisser dismisser;
};

// A unit set up unlike a fresh one in every kind of value the window shows.
void tuneUnit(sim::SimState& s) {
    // Scene 0 is the live scene the window reads back.
    sim::SimScene& live = s.settings.scenes[0];
    live.mainVolumeDb = -12;
    live.mainMute = 1;
    // Expected to read back as index 5 of btn_input_source.
    live.sourceCode = encodeSourceCode(5);
    // Six distinct speaker types, one per output. Each should make its speaker icon visible; type
    // 6 is left out and must stay hidden.
    const std::array<std::uint8_t, kOutputChannels> types = {1, 7, 2, 8, 22, 23};
    for (int ch = 0; ch < kOutputChannels; ++ch) {
        live.outputs[ch].speakerType = types[ch];
    }
    sim::SimOutputChannel& ch0 = live.outputs[0];
    // Read back as hp_type 2, "2500Hz" and hp_slop 3. The low pass below gives "18000Hz" and
    // lp_slop 2.
    ch0.highPass = {2, 2500, 3};
    ch0.lowPass = {1, 18000, 2};
    ch0.eqBypass = 0;
    // Band 3 at 315 Hz, Q 2.00 and 4.5 dB. The slider shows the gain in tenths, so 4.5 becomes 45,
    // and the band's enable box is checked.
    ch0.bands[3] = encodeEqBand(315, 2.0f, 4.5f);
    // 1.25 reads back as slider 1250 (thousandths); output 4's 3.5 gives 3500 and "3.500".
    ch0.delay = encodeDelay(1.25f);
    // Gains show on the sliders in tenths of a dB: -8 gives -80 and output 5's -20 gives -200.
    ch0.gainDb = -8;
    live.outputs[2].mute = 1;
    live.outputs[3].phase = 1;
    live.outputs[4].delay = encodeDelay(3.5f);
    live.outputs[5].gainDb = -20;
    // Bits 1 and 2 set: on output 1 the test expects inputs 2 and 3 checked, and inputs 1 and 4
    // unchecked.
    live.outputs[1].mixMask[5] = 0b0110;
    // Link mode on. The test expects the outputs to read back paired 0-1, 2-3, 4-5 (linkOutputs
    // {1,0,3,2,5,4}).
    live.link = {1, {0x01, 0x23, 0x45}};
    // Lock on together with link, so every output button must come back disabled.
    live.lock = 1;
}

TEST_F(ConnectReadback, EveryControlShowsTheUnitsValueOnceConnected) {
    // Tuned before connecting, so every value checked below can only have come from the readback.
    unit->updateState(tuneUnit);
    ASSERT_TRUE(connectAndWait());
    EXPECT_EQ(c().text("btnConnect"), "Connected");
    EXPECT_TRUE(c().checked("btnConnect"));
    EXPECT_EQ(window->loadingWindow(), nullptr);

    EXPECT_EQ(c().value("slider_main_volume"), -12);
    EXPECT_EQ(c().text("edit_main_volume"), "-12dB");
    EXPECT_TRUE(c().checked("main_mute"));
    EXPECT_EQ(c().selectedIndex("btn_input_source"), 5);

    const char* labels[] = {"${front_left_tweeter}",  "${front_right_tweeter}",
                            "${front_left_midrange}", "${front_right_midrange}",
                            "${left_subwoofer_freq}", "${right_subwoofer_freq}"};
    for (int ch = 0; ch < kOutputChannels; ++ch) {
        const std::string n = std::to_string(ch);
        EXPECT_EQ(c().text("ch_output_btn_" + n), c().resolve(labels[ch])) << ch;
        // Linked and locked: no output can be reassigned.
        EXPECT_FALSE(c().enabled("ch_output_btn_" + n)) << ch;
    }
    for (int type : {1, 7, 2, 8, 22, 23}) {
        EXPECT_TRUE(c().visible("speaker_" + std::to_string(type))) << type;
    }
    EXPECT_FALSE(c().visible("speaker_6"));
    EXPECT_TRUE(c().checked("btn_link_output"));
    EXPECT_TRUE(c().checked("btn_lock_output"));
    EXPECT_EQ(window->manager().data().live.linkOutputs, (ChannelInts{1, 0, 3, 2, 5, 4}));

    // Channel 0 is the current one: its crossover and bands.
    EXPECT_EQ(c().text("hp_freq"), "2500Hz");
    EXPECT_EQ(c().text("lp_freq"), "18000Hz");
    EXPECT_EQ(c().selectedIndex("hp_type"), 2);
    EXPECT_EQ(c().selectedIndex("hp_slop"), 3);
    EXPECT_EQ(c().selectedIndex("lp_slop"), 2);
    EXPECT_EQ(c().text("eq_freq_3"), "315");
    EXPECT_EQ(c().text("eq_q_3"), "2.00");
    EXPECT_EQ(c().text("eq_gain_3"), "4.5");
    EXPECT_EQ(c().value("eq_slider_3"), 45);
    EXPECT_TRUE(c().checked("pt_enable_3"));
    EXPECT_FALSE(c().checked("pt_enable_4"));
    EXPECT_EQ(c().text("btn_bypass"), c().resolve("${bypass_eq}"));

    // 0 and 5 are the outputs tuned above; the other outputs keep fresh values.
    EXPECT_EQ(c().value("slider_ch_volume_0"), -80);
    EXPECT_EQ(c().text("edit_ch_volume_0"), "-8dB");
    EXPECT_EQ(c().value("slider_ch_volume_5"), -200);
    EXPECT_EQ(c().value("slider_ch_delay_0"), 1250);
    EXPECT_EQ(c().value("slider_ch_delay_4"), 3500);
    EXPECT_EQ(c().text("edit_ch_delay_4"), "3.500");
    EXPECT_TRUE(c().checked("ch_mute_2"));
    EXPECT_FALSE(c().checked("ch_mute_1"));
    EXPECT_TRUE(c().checked("ch_phase_3"));
    EXPECT_FALSE(c().checked("ch_phase_2"));

    EXPECT_FALSE(c().checked("option_ch_in1_1"));
    EXPECT_TRUE(c().checked("option_ch_in2_1"));
    EXPECT_TRUE(c().checked("option_ch_in3_1"));
    EXPECT_FALSE(c().checked("option_ch_in4_1"));
    // No message box at all during a clean readback.
    EXPECT_TRUE(dismisser.texts.isEmpty()) << dismisser.texts.join(u'|').toStdString();
}

TEST_F(ConnectReadback, TheConnectButtonTogglesAndNothingEchoesBackDuringTheReadback) {
    ASSERT_TRUE(connectAndWait());
    // The readback itself wrote nothing: every frame the unit got was a request.
    for (const auto& r : unit->receivedFrames()) {
        // Written as NE(..., true) so any DSP-group write fails the test and names its subcommand.
        EXPECT_NE(r.frame.optype == kOpWrite && r.frame.mcmd == kGroupDsp, true)
            << int(r.frame.subcmd);
    }
    QWidget* button = window->control(QStringLiteral("btnConnect"));
    // The stylesheet carries one colour while connected and another once disconnected; both
    // directions of the toggle are checked.
    EXPECT_TRUE(button->styleSheet().contains(QStringLiteral("#ffffffff")));
    clickConnect();
    expectDisconnected();
    EXPECT_TRUE(button->styleSheet().contains(QStringLiteral("#ffff0000")));
    // The disconnect is sent to the unit, not only shown in the window.
    EXPECT_FALSE(unit->state().pcConnected);
    clickConnect();
    ASSERT_TRUE(waitFor([&] { return state() == State::Connected; }));
    EXPECT_TRUE(unit->state().pcConnected);
    EXPECT_TRUE(button->styleSheet().contains(QStringLiteral("#ffffffff")));
    EXPECT_TRUE(dismisser.texts.isEmpty());
}

// The late handshake answer keeps the window in Connecting with its progress window up, so the
// click lands mid-connect.
TEST_F(ConnectReadback, AClickWhileConnectingCancelsAtOnce) {
    // The handshake's answer comes long after its time-out.
    unit->injectAnswerFault(sim::AnswerFault::Late);
    window->connection().connectUnit(false);
    ASSERT_TRUE(waitFor([&] { return window->loadingWindow() != nullptr; }));
    EXPECT_EQ(c().text("btnConnect"), "Connecting…");
    clickConnect();
    expectDisconnected();
    // Gives the late answer time to arrive; it must not revive the cancelled connection.
    QTest::qWait(30);
    EXPECT_EQ(state(), State::Disconnected);
    EXPECT_TRUE(dismisser.texts.isEmpty()) << dismisser.texts.join(u'|').toStdString();
}

TEST_F(ConnectReadback, TheProgressWindowsCancelButtonGivesUpTheConnection) {
    unit->injectAnswerFault(sim::AnswerFault::Late);
    window->connection().connectUnit(false);
    ASSERT_TRUE(waitFor([&] { return window->loadingWindow() != nullptr; }));
    CLoadingWnd* loading = window->loadingWindow();
    // Fetched by name from the progress window; the ASSERTs stop the test before a null or hidden
    // button could be clicked.
    auto* cancel = qobject_cast<QAbstractButton*>(loading->control(QStringLiteral("cancel_btn")));
    ASSERT_NE(cancel, nullptr);
    ASSERT_TRUE(cancel->isVisible());
    cancel->click();
    expectDisconnected();
    EXPECT_TRUE(dismisser.texts.isEmpty()) << dismisser.texts.join(u'|').toStdString();
}

TEST_F(ConnectReadback, AnotherModelIsNamedAndLetGo) {
    sim::SimIdentity other;
    // Any model other than the supported one; the notice must end with this number.
    other.model = 35;
    unit->setIdentity(other);
    window->connection().connectUnit(false);
    // Waits for both the notice and the closed link, since the window lets the unit go as well as
    // naming it.
    ASSERT_TRUE(waitFor([&] { return !dismisser.texts.isEmpty() && !link.isOpen(); }));
    EXPECT_EQ(dismisser.texts,
              QStringList{resolved("${device_not_match}") + QStringLiteral(" 35")});
    expectDisconnected();
}

TEST_F(ConnectReadback, OldFirmwareConnectsAndIsAskedAboutTheUpdate) {
    const struct {
        int master;
        int slave;
        bool tooOld;
    } cases[] = {{14, 9, true}, {15, 0, true}, {15, 1, false}, {16, 0, false}};
    for (const auto& v : cases) {
        SCOPED_TRACE(std::to_string(v.master) + "." + std::to_string(v.slave));
        sim::SimIdentity id;
        id.masterVersion = static_cast<std::uint8_t>(v.master);
        id.slaveVersion = static_cast<std::uint8_t>(v.slave);
        unit->setIdentity(id);
        dismisser.texts.clear();
        // The first answer declines, so the window stays connected and no update window opens.
        dismisser.answers = {0};  // the update declined
        ASSERT_TRUE(connectAndWait());
        // Lets the question, which may come after Connected is reached, appear before the texts
        // are compared.
        QTest::qWait(50);
        // The simulated unit has its test images to bring: the question names the unit's
        // version and the one it would get. (A unit taken for a real one gets a notice instead,
        // see the forced update tests.)
        const QString question = ui::formatKeyed(
            QStringLiteral("${update_tips}"), {QString::number(v.master), QString::number(v.slave),
                                               QStringLiteral("15"), QStringLiteral("1")});
        EXPECT_EQ(dismisser.texts, v.tooOld ? QStringList{question} : QStringList{});
        EXPECT_EQ(window->upgrades().forceUpdateWindow(), nullptr);
        EXPECT_EQ(window->upgrades().upgradeWindow(), nullptr);
        EXPECT_EQ(state(), State::Connected);
        // Disconnected each round, so the next identity is read by a fresh handshake.
        window->connection().disconnectUnit();
    }
}

TEST_F(ConnectReadback, AUnitLostDuringTheReadbackEndsDisconnectedWithTheNotice) {
    unit->updateState(tuneUnit);
    // Somewhere among the EQ requests.
    unit->unplugAtFrame(30);
    window->connection().connectUnit(false);
    ASSERT_TRUE(waitFor([&] { return !dismisser.texts.isEmpty(); }));
    EXPECT_EQ(dismisser.texts, QStringList{kPlugOut});
    expectDisconnected();
    QTest::qWait(30);
    EXPECT_EQ(state(), State::Disconnected);
    EXPECT_EQ(c().text("btnConnect"), "Connect");

    // Plugged back in: a fresh readback.
    dismisser.texts.clear();
    unit->plug();
    // The arrival of a device path makes the window reconnect by itself without a click.
    window->unitArrived(QStringLiteral("/sys/x/0003:0483:5750.0002/hidraw/hidraw0"));
    ASSERT_TRUE(waitFor([&] { return state() == State::Connected; }));
    // The tuned high-pass value again, proving a full readback ran rather than stale state being
    // kept.
    EXPECT_EQ(c().text("hp_freq"), "2500Hz");
    EXPECT_TRUE(dismisser.texts.isEmpty());
}

TEST_F(ConnectReadback, PullingTheUnitOutDuringTheReadbackDisconnectsWithTheNotice) {
    // The handshake's answer is late: the readback is still running when the unit goes.
    unit->injectAnswerFault(sim::AnswerFault::Late);
    window->connection().connectUnit(false);
    ASSERT_TRUE(waitFor([&] { return window->loadingWindow() != nullptr; }));
    // Unplugged in the simulation first, so the removal event the window then gets matches a unit
    // that is really gone.
    unit->unplug();
    window->unitRemoved(QStringLiteral("/sys/x/0003:0483:5750.0001/hidraw/hidraw0"));
    // The state is disconnected at once; the notice is awaited separately below because it may
    // come later.
    expectDisconnected();
    ASSERT_TRUE(waitFor([&] { return !dismisser.texts.isEmpty(); }));
    QTest::qWait(50);
    EXPECT_EQ(dismisser.texts, QStringList{kPlugOut});
    EXPECT_EQ(state(), State::Disconnected);
}

TEST_F(ConnectReadback, TheDevicesOwnTransferKeepsTheConnectionAsItIsUntilItEnds) {
    ASSERT_TRUE(connectAndWait());
    // A bootloader image: no re-enumeration, so the transfer is under way at once.
    const std::filesystem::path image =
        std::filesystem::path(dir.path().toStdString()) / "OA_AUDIO_BL_UPG.bin";
    // A bootloader image needs no re-enumeration, so UpgradeStart can return Ready right away.
    test::writeFile(image, sim::simFirmwareImage(ImageKind::Bootloader, 64, {4, 0, 0, 0}));
    DspDevice& device = link.device();
    // The device's normal sending is stopped before the transfer takes over the link.
    device.DisableSend();
    FirmwareTransfer transfer(device);
    ASSERT_EQ(transfer.UpgradeStart(image), UpgradeStartResult::Ready);
    // Both a click and a removal event during the transfer must leave the connection untouched.
    clickConnect();
    window->unitRemoved(QStringLiteral("/sys/x/0003:0483:5750.0001/hidraw/hidraw0"));
    EXPECT_EQ(state(), State::Connected);
    EXPECT_TRUE(link.isOpen());
    std::uint8_t step = 0;
    // Values up to 100 are progress. The first value above 100 ends the loop and must be
    // kUpgradeFinished.
    while ((step = transfer.UpgradeStep()) <= 100) {
    }
    EXPECT_EQ(step, kUpgradeFinished);
    // Once it ended, the connection follows the unit again.
    window->unitRemoved(QStringLiteral("/sys/x/0003:0483:5750.0001/hidraw/hidraw0"));
    expectDisconnected();
}

TEST_F(ConnectReadback, AnUpgradeInProgressKeepsTheConnectionAsItIs) {
    ASSERT_TRUE(connectAndWait());
    // Both upgrade stages must shield the connection from the button and from removal events
    // alike.
    for (int status : {UnitConnection::kUpgradeEntered, UnitConnection::kUpgradeStarted}) {
        window->connection().setUpgradeStatus(status);
        clickConnect();
        window->unitRemoved(QStringLiteral("/sys/x/0003:0483:5750.0001/hidraw/hidraw0"));
        EXPECT_EQ(state(), State::Connected) << status;
        EXPECT_TRUE(link.isOpen()) << status;
    }
    // Zero clears the upgrade status, so the next removal disconnects again.
    window->connection().setUpgradeStatus(0);
    // Without a notice while the upgrade window is up.
    window->upgrades().setUpgradeWindowActive(true);
    window->unitRemoved(QStringLiteral("/sys/x/0003:0483:5750.0001/hidraw/hidraw0"));
    expectDisconnected();
    QTest::qWait(50);
    EXPECT_TRUE(dismisser.texts.isEmpty());
}

// After the factory default and the unit's restart the window reads the unit again and shows
// its factory settings, exactly as a fresh unit connected for the first time shows them; the
// question comes first, with its buttons in their order.
TEST_F(ConnectReadback, FactoryDefaultAsksThenResetsTheUnitAndShowsItsFactoryState) {
    unit->updateState(tuneUnit);
    ASSERT_TRUE(connectAndWait());
    ASSERT_EQ(c().value("slider_main_volume"), -12);
    ASSERT_EQ(window->manager().data().live.linkMode, 1);
    // The question is answered yes by the dismisser's first button.
    postWindowMessage(window.get(), msg::kMenuCommand, 0,
                      QStringLiteral("option_item_reset_default"));
    // Two messages: the question, then the reboot notice.
    ASSERT_TRUE(waitFor([&] { return dismisser.texts.size() == 2; }));
    EXPECT_EQ(dismisser.texts,
              (QStringList{resolved("${factory_default_tips}"), resolved("${device_reboot}")}));
    // The unit was reset exactly once and its live scene is back to the fresh value.
    EXPECT_EQ(unit->state().factoryResets, 1);
    EXPECT_EQ(unit->state().settings.scenes[0].mainVolumeDb, sim::freshScene().mainVolumeDb);
    // After the restart the window reconnects and reads the unit again; `busy()` must clear too,
    // so the readback has finished.
    ASSERT_TRUE(waitFor([&] { return state() == State::Connected && !window->busy(); }));
    EXPECT_EQ(window->loadingWindow(), nullptr);
    EXPECT_EQ(c().text("btnConnect"), "Connected");

    // The same window connected to a fresh unit for the first time.
    auto freshUnit = std::make_shared<sim::SimUnit>(systemClock(), sim::SimTiming{{}, {}});
    DeviceUnitLink freshLink(std::make_unique<sim::SimTransport>(freshUnit), freshUnit.get());
    QtUnitSink freshSink;
    freshLink.device().setEventSink(&freshSink);
    FakeClock freshClock;
    QTemporaryDir freshDir;
    auto fresh = std::make_unique<CMainWnd>(
        MainWndOptions{freshDir.path(), true, &freshClock, &freshSink.events()}, freshLink);
    fresh->connection().connectUnit(false);
    ASSERT_TRUE(
        waitFor([&] { return fresh->connection().state() == State::Connected && !fresh->busy(); }));
    const SceneProfile& got = window->manager().data().live;
    const SceneProfile& want = fresh->manager().data().live;
    EXPECT_EQ(got.mainVolume, want.mainVolume);
    EXPECT_EQ(got.outputs, want.outputs);
    // Link and lock are checked by value as well, since the tuned unit had both on.
    EXPECT_EQ(got.linkMode, 0);
    EXPECT_EQ(got.lockMode, 0);
    EXPECT_EQ(got.channels, want.channels);
    EXPECT_EQ(got.bands, want.bands);
    // The whole profile must match, beyond the fields compared one by one above.
    EXPECT_TRUE(got == want);
    for (const char* name : {"slider_main_volume", "slider_ch_volume_0", "slider_ch_volume_5"}) {
        EXPECT_EQ(c().value(name), fresh->controls().value(name)) << name;
    }
    for (const char* name :
         {"edit_main_volume", "hp_freq", "lp_freq", "ch_output_btn_0", "eq_gain_3", "btn_bypass"}) {
        EXPECT_EQ(c().text(name), fresh->controls().text(name)) << name;
    }
    EXPECT_EQ(c().checked("btn_link_output"), false);
    EXPECT_EQ(c().checked("main_mute"), false);
    // Torn down in the same order as the fixture's own window.
    fresh->close();
    fresh.reset();
    freshLink.device().setEventSink(nullptr);

    // A unit the command does not reach is not said to reboot, and is not awaited.
    dismisser.texts.clear();
    // Disconnected first, so the reset command cannot reach the unit.
    window->connection().disconnectUnit();
    window->optionMenu().resetFactoryDefault();
    ASSERT_TRUE(waitFor([&] { return dismisser.texts.size() == 2; }));
    // The second message reports the failure instead of a reboot, and no progress window waits for
    // a restart.
    EXPECT_EQ(dismisser.texts.last(), resolved("${device_connect_fail}"));
    EXPECT_EQ(window->loadingWindow(), nullptr);
    // Still one reset: the command never reached the unit.
    EXPECT_EQ(unit->state().factoryResets, 1);
}

}  // namespace
}  // namespace oberin
