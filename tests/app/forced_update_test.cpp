// The forced update from the main window against the simulated unit, the unit's time and the
// device's moving together and only as the test says: the version rule and the question, the
// whole sequence with the unit read again after each restart, and a unit the application takes
// for a real one, which is never offered anything to flash.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <iterator>
#include <memory>

#include "app/device_unit_link.h"
#include "app/main_wnd.h"
#include "app/qt_message_sink.h"
#include "manager/equalizer_manager.h"
#include "sim/sim_firmware_image.h"
#include "sim/sim_transport.h"
#include "sim/sim_unit.h"
#include "tests/support/fake_clock.h"
#include "tests/support/gui_events.h"
#include "tests/support/message_dismisser.h"
#include "tests/support/scratch_dir.h"
#include "tests/upgrade/image_builder.h"
#include "ui/keyed_text.h"
#include "ui/language_manager.h"

namespace oberin {
namespace {

using namespace std::chrono_literals;

struct ForcedUpdateWindow {
    explicit ForcedUpdateWindow(bool simulated, sim::SimIdentity identity)
        : unit(std::make_shared<sim::SimUnit>(unitClock)),
          link(std::make_unique<sim::SimTransport>(unit), simulated ? unit.get() : nullptr,
               unitClock) {
        unit->setIdentity(identity);
        qputenv("TMP", QByteArray::fromStdString(tmp.path().string()));
        ui::LanguageManager::instance().select(QStringLiteral("en"));
        link.device().setMessageSink(&sink);
        window = std::make_unique<CMainWnd>(
            MainWndOptions{dir.path(), simulated, &clock, &sink, nullptr}, link);
        sink.setReceiver(TargetWindow::Main, window.get());
    }
    ~ForcedUpdateWindow() {
        window->close();
        sink.setReceiver(TargetWindow::Main, nullptr);
        window.reset();
        link.device().setMessageSink(nullptr);
        qunsetenv("TMP");
    }
    bool connected() const {
        return window->connection().state() == UnitConnection::State::Connected && !window->busy();
    }
    bool tmpEmpty() const { return std::filesystem::is_empty(tmp.path()); }
    static sim::SimIdentity version(std::uint8_t master, std::uint8_t slave) {
        sim::SimIdentity id;
        id.masterVersion = master;
        id.slaveVersion = slave;
        return id;
    }

    test::ScratchDir tmp{"forced_update_tmp"};
    QTemporaryDir dir;
    FakeClock clock;
    FakeClock unitClock;
    std::shared_ptr<sim::SimUnit> unit;
    DeviceUnitLink link;
    QtMessageSink sink;
    std::unique_ptr<CMainWnd> window;
};

QString updateQuestion(int master, int slave) {
    return ui::formatKeyed(QStringLiteral("${update_tips}"),
                           {QString::number(master), QString::number(slave), QStringLiteral("15"),
                            QStringLiteral("1")});
}

TEST(ForcedUpdate, OnlyFirmwareBelowTheCarriedVersionIsOfferedAndDecliningLeavesNoFiles) {
    struct Case {
        std::uint8_t master;
        std::uint8_t slave;
        bool offered;
    };
    for (const Case& c :
         {Case{15, 0, true}, Case{14, 9, true}, Case{15, 1, false}, Case{16, 0, false}}) {
        SCOPED_TRACE(testing::Message() << int{c.master} << "." << int{c.slave});
        ForcedUpdateWindow w(true, ForcedUpdateWindow::version(c.master, c.slave));
        test::MessageDismisser dismisser;
        dismisser.answers = {0};  // declined
        w.window->connection().connectUnit(false);
        ASSERT_TRUE(test::waitFor([&] { return w.connected(); }));
        if (c.offered) {
            test::waitFor([&] { return !dismisser.texts.isEmpty(); });
            EXPECT_EQ(dismisser.texts, QStringList{updateQuestion(c.master, c.slave)});
        } else {
            // The question would follow the readback at once.
            QTest::qWait(300);
            EXPECT_TRUE(dismisser.texts.isEmpty());
        }
        EXPECT_EQ(w.window->forceUpdateWindow(), nullptr);
        EXPECT_TRUE(w.tmpEmpty());
        EXPECT_EQ(w.unit->state().upgrade.blocks, 0);
    }
}

TEST(ForcedUpdate, ControllerDspAndFactoryResetWithTheUnitReadAgainAfterEachRestart) {
    ForcedUpdateWindow w(true, ForcedUpdateWindow::version(15, 0));
    test::MessageDismisser dismisser;  // confirms the question
    w.window->connection().connectUnit(false);
    ASSERT_TRUE(test::waitFor([&] { return w.window->forceUpdateWindow() != nullptr; }));
    CForceUpdateWnd* force = w.window->forceUpdateWindow();
    EXPECT_FALSE(w.tmpEmpty());
    qobject_cast<QAbstractButton*>(force->control(QStringLiteral("check_box_facotry")))
        ->setChecked(true);
    qobject_cast<QAbstractButton*>(force->control(QStringLiteral("update_btn")))->click();
    // The unit's restarts take their time only as it is advanced.
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { w.unitClock.advance(1s); });
    ticker.start(5);
    ASSERT_TRUE(test::waitFor([&] { return force->finishedFlag() && w.connected(); }))
        << "phase " << static_cast<int>(force->phase()) << ", shown "
        << ui::shownText(force->control(QStringLiteral("update_tips"))).toStdString()
        << ", transfers " << w.unit->state().upgrade.finishedTransfers << ", resets "
        << w.unit->state().factoryResets << ", state "
        << static_cast<int>(w.window->connection().state());
    ticker.stop();
    EXPECT_EQ(ui::shownText(force->control(QStringLiteral("update_tips"))),
              ui::LanguageManager::instance().text(QStringLiteral("update_finish")));
    EXPECT_EQ(w.unit->state().upgrade.finishedTransfers, 2);
    EXPECT_EQ(w.unit->state().factoryResets, 1);
    // Read again after the restarts: the window knows the new firmware.
    EXPECT_EQ(w.window->manager().data().live.masterVersion, 15);
    EXPECT_EQ(w.window->manager().data().live.slaveVersion, 1);

    qobject_cast<QAbstractButton*>(force->control(QStringLiteral("cancel_btn")))->click();
    ASSERT_TRUE(test::waitFor([&] { return w.window->forceUpdateWindow() == nullptr; }));
    EXPECT_TRUE(w.tmpEmpty());
    // The finished sequence reads the unit once more.
    EXPECT_TRUE(test::waitFor([&] { return w.connected(); }));
    EXPECT_EQ(dismisser.texts, QStringList{updateQuestion(15, 0)});
}

TEST(ForcedUpdate, ATemporaryFolderThatTakesNoFilesIsReportedWithItsCode) {
    ForcedUpdateWindow w(true, ForcedUpdateWindow::version(15, 0));
    // "TMP" names a file, so no folder can be made in it.
    const auto notAFolder = w.tmp.path() / "file";
    test::writeFile(notAFolder, {1});
    qputenv("TMP", QByteArray::fromStdString(notAFolder.string()));
    test::MessageDismisser dismisser;  // confirms the question
    w.window->connection().connectUnit(false);
    ASSERT_TRUE(test::waitFor([&] { return dismisser.texts.size() == 2; }));
    EXPECT_EQ(dismisser.texts, (QStringList{updateQuestion(15, 0),
                                            QStringLiteral("File prepare error. error code 5")}));
    EXPECT_EQ(w.window->forceUpdateWindow(), nullptr);
    EXPECT_EQ(w.unit->state().upgrade.blocks, 0);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(w.tmp.path()),
                            std::filesystem::directory_iterator()),
              1);
}

TEST(ForcedUpdate, AfterAManualUpgradeTheUnitIsReadAgainAndShowsItsNewVersion) {
    ForcedUpdateWindow w(true, ForcedUpdateWindow::version(16, 0));
    test::MessageDismisser dismisser;
    w.window->connection().connectUnit(false);
    ASSERT_TRUE(test::waitFor([&] { return w.connected(); }));
    test::ScratchDir images{"manual_upgrade"};
    const auto path = images.path() / "OA_AUDIO_MCU_UPG.bin";
    test::writeFile(path, sim::simFirmwareImage(ImageKind::Mcu, 1000, {16, 4, 0, 0}));
    w.window->openFirmwareUpgrade();
    CUpdateFwWnd* manual = w.window->upgradeWindow();
    ASSERT_NE(manual, nullptr);
    manual->setPath(QString::fromStdString(path.string()));
    manual->BeginUpdate();
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { w.unitClock.advance(1s); });
    ticker.start(5);
    ASSERT_TRUE(test::waitFor([&] {
        return w.unit->state().upgrade.finishedTransfers == 1 && w.connected() &&
               w.window->identity().slaveVersion == 4;
    }));
    ticker.stop();
    EXPECT_EQ(w.window->identity().masterVersion, 16);
    EXPECT_EQ(w.window->manager().data().live.slaveVersion, 4);
    EXPECT_TRUE(dismisser.texts.isEmpty()) << dismisser.texts.join(u'|').toStdString();
    // The unit is back: the upgrade window has done its work and is gone.
    EXPECT_TRUE(test::waitFor([&] { return w.window->upgradeWindow() == nullptr; }));
}

TEST(ForcedUpdate, AFailedUpgradeKeepsItsWindowWhenTheUnitComesBack) {
    ForcedUpdateWindow w(true, ForcedUpdateWindow::version(16, 0));
    test::MessageDismisser dismisser;
    w.window->connection().connectUnit(false);
    ASSERT_TRUE(test::waitFor([&] { return w.connected(); }));
    sim::SimUpgradeOptions faults;
    faults.notReadyAtBlock = 1;
    faults.notReadyForGood = true;
    w.unit->setUpgradeOptions(faults);
    test::ScratchDir images{"failed_upgrade"};
    const auto path = images.path() / "OA_AUDIO_FLASH_UPG.bin";
    test::writeFile(path, sim::simFirmwareImage(ImageKind::DspFlash, 500, {1, 0, 3, 0}));
    w.window->openFirmwareUpgrade();
    CUpdateFwWnd* manual = w.window->upgradeWindow();
    ASSERT_NE(manual, nullptr);
    manual->setPath(QString::fromStdString(path.string()));
    manual->BeginUpdate();
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        w.unitClock.advance(1s);
        w.clock.advance(1s);
    });
    ticker.start(5);
    // The refused transfer still restarts the unit, which is read again.
    ASSERT_TRUE(test::waitFor([&] {
        return manual->lastTransferFailed() && w.unit->state().upgrade.reboots == 1 &&
               w.connected();
    }));
    ticker.stop();
    ASSERT_EQ(w.window->upgradeWindow(), manual);
    EXPECT_TRUE(manual->isVisible());
    manual->done(0);
}

TEST(ForcedUpdate, AUnitInAnAbnormalStateIsCuredThroughTheUpgradeWindow) {
    sim::SimIdentity abnormal = ForcedUpdateWindow::version(15, 1);
    abnormal.refuseHandshake = true;
    ForcedUpdateWindow w(true, abnormal);
    test::MessageDismisser dismisser;
    w.window->connection().connectUnit(false);
    ASSERT_TRUE(test::waitFor([&] {
        return w.window->upgradeWindow() != nullptr &&
               w.window->connection().state() == UnitConnection::State::Refused;
    }));
    EXPECT_EQ(dismisser.texts,
              QStringList{ui::formatKeyed(QStringLiteral("${device_status_unnormal}"), {})});
    test::ScratchDir images{"abnormal_upgrade"};
    const auto path = images.path() / "OA_AUDIO_MCU_UPG.bin";
    test::writeFile(path, sim::simFirmwareImage(ImageKind::Mcu, 1000, {15, 2, 0, 0}));
    CUpdateFwWnd* manual = w.window->upgradeWindow();
    manual->setPath(QString::fromStdString(path.string()));
    manual->BeginUpdate();
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { w.unitClock.advance(1s); });
    ticker.start(5);
    ASSERT_TRUE(test::waitFor([&] { return w.connected(); }));
    ticker.stop();
    // Not running its application, it took the image without leaving the bus first; the one
    // restart is the one that installed it.
    EXPECT_EQ(w.unit->state().upgrade.reboots, 1);
    EXPECT_FALSE(manual->lastTransferFailed());
    EXPECT_EQ(w.window->identity().slaveVersion, 2);
    EXPECT_TRUE(test::waitFor([&] { return w.window->upgradeWindow() == nullptr; }));
    EXPECT_EQ(dismisser.texts.size(), 1);
}

TEST(ForcedUpdate, AUnitTakenForARealOneGetsTheNoticeAndNothingIsSent) {
    ForcedUpdateWindow w(false, ForcedUpdateWindow::version(15, 0));
    test::MessageDismisser dismisser;
    bool upgradeWindowShown = false;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (CUpdateFwWnd* manual = w.window->upgradeWindow(); manual && manual->isVisible()) {
            upgradeWindowShown = true;
            manual->done(0);
        }
    });
    closer.start(10);
    w.window->connection().connectUnit(false);
    ASSERT_TRUE(test::waitFor([&] { return upgradeWindowShown; }));
    EXPECT_EQ(dismisser.texts,
              QStringList{ui::formatKeyed(QStringLiteral("${firmware_update_needed}"),
                                          {QStringLiteral("15"), QStringLiteral("0"),
                                           QStringLiteral("15"), QStringLiteral("1")})});
    EXPECT_EQ(w.window->forceUpdateWindow(), nullptr);
    EXPECT_TRUE(w.tmpEmpty());
    EXPECT_EQ(w.unit->state().upgrade.mode, sim::SimUpgradeMode::Off);
    EXPECT_EQ(w.unit->state().upgrade.blocks, 0);
    EXPECT_EQ(w.unit->state().upgrade.finishedTransfers, 0);
}

}  // namespace
}  // namespace oberin
