// The forced update window against the simulated unit (fake time on the device side): the
// controller's image, the DSP's and the factory reset, each phase taken on by the continuation
// after the unit is back; a short sequence without DSP image or reset; a failure that leaves a
// way out.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QProgressBar>
#include <QTest>
#include <memory>

#include "device/dsp_device.h"
#include "device/recording_sink.h"
#include "dialogs/force_update_wnd.h"
#include "sim/sim_firmware_image.h"
#include "sim/sim_transport.h"
#include "sim/sim_upgrade.h"
#include "tests/support/fake_clock.h"
#include "tests/support/scratch_dir.h"
#include "tests/upgrade/image_builder.h"
#include "ui/keyed_text.h"
#include "ui/language_manager.h"

namespace oberin {
namespace {

using namespace std::chrono_literals;
using Phase = CForceUpdateWnd::Phase;

// Fixture that connects a DspDevice to a simulated unit through SimTransport. The device and the
// unit share one FakeClock, so advancing it moves the unit's own timing. Members are built in
// declaration order, so the clock, unit and sink all exist before the device that uses them.
class ForceUpdateWndTest : public ::testing::Test {
protected:
    // English is selected so that tips() can be compared with the English texts by key. The unit
    // is given a supported identity and the sink is attached, then one reconnect leaves every test
    // starting with an open, connected device.
    ForceUpdateWndTest() {
        ui::LanguageManager::instance().select(QStringLiteral("en"));
        unit->setIdentity({kSupportedModel, 15, 0, {1, 0, 2, 6}, 3, false});
        device.setEventSink(&sink);
        reconnect();
    }
    // Detaches the sink so the device holds no pointer to it while the fixture's members are torn
    // down.
    ~ForceUpdateWndTest() override { device.setEventSink(nullptr); }

    // The unit back from its restart and opened again, as the application does before it
    // continues the sequence.
    void reconnect() {
        // Advances fake time so that anything the unit has scheduled on the clock has elapsed
        // before the device opens it again.
        clock.advance(30s);
        // Closing first lets reconnect() run whether or not the device is currently open.
        device.CloseHIDDevice(false);
        // A fatal assertion inside this helper only returns from reconnect(). The failure is
        // recorded, but the calling test keeps running.
        ASSERT_EQ(device.OpenHIDDevice(), DspResult::Ok);
        device.PC_Connect(1);
        device.Hand_Connect();
    }
    // Writes a simulated image of the given kind and payload size into the scratch directory and
    // returns its path as a QString for the window. The first test reads the version written here
    // back as master 15 and slave 1 once the controller image is in.
    QString image(const char* name, ImageKind kind, std::size_t payload) {
        const auto path = dir / name;
        test::writeFile(path, sim::simFirmwareImage(kind, payload, {15, 1, 0, 0}));
        return QString::fromStdString(path.string());
    }
    static QString tips(CForceUpdateWnd& w) {
        return ui::shownText(w.control(QStringLiteral("update_tips")));
    }
    static QString text(const char* key) {
        return ui::LanguageManager::instance().text(QLatin1String(key));
    }
    static bool enabled(CForceUpdateWnd& w, const char* name) {
        return w.control(QLatin1String(name))->isEnabled();
    }
    // There is no null check, so the named control must exist and must be a QProgressBar.
    static int bar(CForceUpdateWnd& w, const char* name) {
        return qobject_cast<QProgressBar*>(w.control(QLatin1String(name)))->value();
    }
    // The control name must match the layout's name exactly, spelling included, or control() finds
    // nothing.
    static void setFactoryOption(CForceUpdateWnd& w, bool on) {
        qobject_cast<QAbstractButton*>(w.control(QStringLiteral("check_box_facotry")))
            ->setChecked(on);
    }

    test::ScratchDir dir{"force_update_wnd"};
    FakeClock clock;
    // The unit is shared because the transport keeps it while the tests also read its state and
    // identity directly.
    std::shared_ptr<sim::SimUnit> unit =
        std::make_shared<sim::SimUnit>(clock, sim::SimTiming{{}, 11000ms});
    RecordingSink sink;
    DspDevice device{std::make_unique<sim::SimTransport>(unit), clock};
};

// With both images and the factory option ticked, each Continue() after a reconnect moves one
// phase forward: Mcu, then Flash, then FactoryReset, then Idle.
TEST_F(ForceUpdateWndTest, ControllerThenDspThenFactoryResetEachAfterTheUnitIsBack) {
    const QString mcu = image("MCU_UPG.bin", ImageKind::Mcu, 3000);
    const QString flash = image("FLASH_UPG.bin", ImageKind::DspFlash, 2000);
    CForceUpdateWnd w(nullptr, device, flash, mcu);
    ASSERT_TRUE(w.loaded());
    EXPECT_EQ(ui::shownText(w.control(QStringLiteral("mcu_file"))), mcu);
    EXPECT_EQ(ui::shownText(w.control(QStringLiteral("flash_file"))), flash);
    setFactoryOption(w, true);

    qobject_cast<QAbstractButton*>(w.control(QStringLiteral("update_btn")))->click();
    EXPECT_EQ(w.phase(), Phase::Mcu);
    // While the controller image is being written, every button is disabled, so the window can be
    // neither restarted nor closed mid-transfer.
    for (const char* name : {"update_btn", "cancel_btn", "closebtn"}) {
        EXPECT_FALSE(enabled(w, name)) << name;
    }
    // QTRY polls for up to 20 s while processing events, until the worker posts the reboot notice.
    QTRY_COMPARE_WITH_TIMEOUT(tips(w), text("update_reboot_mcu"), 20000);
    EXPECT_EQ(bar(w, "mcu_progress"), 100);
    // The DSP bar still reads 0: the flash image waits for Continue() and is not written straight
    // after the controller's.
    EXPECT_EQ(bar(w, "flash_progress"), 0);
    EXPECT_EQ(unit->state().upgrade.lastKind, ImageKind::Mcu);
    EXPECT_TRUE(unit->state().upgrade.lastComplete);
    EXPECT_FALSE(enabled(w, "update_btn"));

    reconnect();
    EXPECT_EQ(unit->identity().masterVersion, 15);
    EXPECT_EQ(unit->identity().slaveVersion, 1);
    w.Continue();
    EXPECT_EQ(w.phase(), Phase::Flash);
    QTRY_COMPARE_WITH_TIMEOUT(tips(w), text("update_reboot_flash"), 20000);
    EXPECT_EQ(bar(w, "flash_progress"), 100);
    EXPECT_EQ(unit->state().upgrade.lastKind, ImageKind::DspFlash);
    EXPECT_TRUE(unit->state().upgrade.lastComplete);

    reconnect();
    w.Continue();
    // The factory phase shows its notice immediately, before the reset's reboot notice arrives.
    EXPECT_EQ(w.phase(), Phase::FactoryReset);
    EXPECT_EQ(tips(w), text("update_factory"));
    QTRY_COMPARE_WITH_TIMEOUT(tips(w), text("update_factory_reboot"), 20000);
    EXPECT_EQ(unit->state().factoryResets, 1);
    // The finished flag stays clear until the Continue() that follows the reset.
    EXPECT_FALSE(w.finishedFlag());

    reconnect();
    w.Continue();
    EXPECT_EQ(w.phase(), Phase::Idle);
    EXPECT_TRUE(w.finishedFlag());
    EXPECT_EQ(tips(w), text("update_finish"));
    EXPECT_TRUE(enabled(w, "cancel_btn"));
    // However it is closed, the application learns the sequence came to its end.
    qobject_cast<QAbstractButton*>(w.control(QStringLiteral("cancel_btn")))->click();
    // The result is 1 even though Cancel was clicked, because the sequence had finished.
    EXPECT_EQ(w.result(), 1);
}

// With no flash image and the factory option unticked, one Continue() after the controller image
// returns to Idle and re-enables update_btn.
TEST_F(ForceUpdateWndTest, WithoutDspImageOrResetTheControllerAloneEndsTheSequence) {
    CForceUpdateWnd w(nullptr, device, QString(), image("MCU_UPG.bin", ImageKind::Mcu, 500));
    w.BeginUpdate();
    QTRY_COMPARE_WITH_TIMEOUT(tips(w), text("update_reboot_mcu"), 20000);
    reconnect();
    w.Continue();
    EXPECT_EQ(w.phase(), Phase::Idle);
    EXPECT_EQ(tips(w), text("update_finish"));
    EXPECT_TRUE(enabled(w, "update_btn"));
    EXPECT_EQ(unit->state().factoryResets, 0);
    // Without the reset the flag stays clear, as it always has.
    EXPECT_FALSE(w.finishedFlag());
    // Again from the idle phase the controller's image would go once more; with no image at
    // all there is only the notice.
    CForceUpdateWnd empty(nullptr, device, QString(), QString());
    empty.BeginUpdate();
    EXPECT_EQ(tips(empty), text("update_no_file"));
    // With no image at all, BeginUpdate() shows only the notice and starts no worker thread.
    EXPECT_FALSE(empty.threadRunning());
}

// Each case sets up a simulator failure. Both must end with the worker stopped, Cancel and Close
// enabled, Update disabled, and a Close result of 0.
TEST_F(ForceUpdateWndTest, AFailureLeavesTheWindowClosableButNotRestartable) {
    struct Case {
        const char* name;
        sim::SimUpgradeOptions options;
        const char* shown;
    };
    sim::SimUpgradeOptions pulled;
    pulled.unplugAtBlock = 3;
    sim::SimUpgradeOptions silent;
    silent.silentEnter = true;
    for (const Case& c : {Case{"pulled out", pulled, "update_fail"},
                          Case{"enter unanswered", silent, "load_fw_fail"}}) {
        SCOPED_TRACE(c.name);
        // The previous case may have left the unit unplugged, so it is plugged back in and
        // reopened before the options are set.
        unit->plug();
        reconnect();
        unit->setUpgradeOptions(c.options);
        CForceUpdateWnd w(nullptr, device, QString(), image("MCU_UPG.bin", ImageKind::Mcu, 1000));
        w.BeginUpdate();
        QTRY_COMPARE_WITH_TIMEOUT(tips(w), text(c.shown), 20000);
        EXPECT_FALSE(w.threadRunning());
        EXPECT_TRUE(enabled(w, "cancel_btn"));
        EXPECT_TRUE(enabled(w, "closebtn"));
        EXPECT_FALSE(enabled(w, "update_btn"));
        qobject_cast<QAbstractButton*>(w.control(QStringLiteral("closebtn")))->click();
        EXPECT_EQ(w.result(), 0);
        // Clearing the options keeps the failure from carrying into the next case.
        unit->setUpgradeOptions({});
    }
}

// With the device closed, BeginUpdate() changes nothing: the phase stays Idle, no thread starts,
// no tip is shown, and Update stays enabled.
TEST_F(ForceUpdateWndTest, WithoutAUnitNothingHappens) {
    device.CloseHIDDevice(false);
    CForceUpdateWnd w(nullptr, device, QString(), image("MCU_UPG.bin", ImageKind::Mcu, 100));
    w.BeginUpdate();
    EXPECT_EQ(w.phase(), Phase::Idle);
    EXPECT_FALSE(w.threadRunning());
    EXPECT_TRUE(tips(w).isEmpty());
    EXPECT_TRUE(enabled(w, "update_btn"));
}

}  // namespace
}  // namespace oberin
