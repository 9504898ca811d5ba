// The forced update from the main window against the simulated unit, the unit's time and the
// device's moving together and only as the test says: the version rule and the question, the
// whole sequence with the unit read again after each restart, and a unit the application takes
// for a real one, which is never offered anything to flash.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <iterator>
#include <utility>
#include <vector>

#include "app/main_wnd.h"
#include "app/upgrade_flow.h"
#include "manager/equalizer_manager.h"
#include "sim/sim_firmware_image.h"
#include "sim/sim_unit.h"
#include "tests/app/simulated_window.h"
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

// Points "TMP" at a folder of the test's own for as long as it lives.
struct ScratchTmp {
    ScratchTmp() { qputenv("TMP", QByteArray::fromStdString(tmp.path().string())); }
    ~ScratchTmp() { qunsetenv("TMP"); }
    bool tmpEmpty() const { return std::filesystem::is_empty(tmp.path()); }

    test::ScratchDir tmp{"forced_update_tmp"};
};

struct ForcedUpdateWindow : ScratchTmp, test::SimulatedWindow {
    explicit ForcedUpdateWindow(bool simulated, sim::SimIdentity identity)
        : test::SimulatedWindow({.timing = {},
                                 .deviceOnUnitClock = true,
                                 .simulated = simulated,
                                 .identity = identity}) {}
    static sim::SimIdentity version(std::uint8_t master, std::uint8_t slave) {
        sim::SimIdentity id;
        id.masterVersion = master;
        id.slaveVersion = slave;
        return id;
    }
    // Writes `image` to `path` and starts it from the open upgrade window, which it returns
    // (null when none is open).
    CUpdateFwWnd* beginManualUpgrade(const std::filesystem::path& path,
                                     const std::vector<std::uint8_t>& image) {
        test::writeFile(path, image);
        CUpdateFwWnd* manual = window->upgrades().upgradeWindow();
        if (manual != nullptr) {
            manual->setPath(QString::fromStdString(path.string()));
            manual->BeginUpdate();
        }
        return manual;
    }
};

// Moves the clocks on a second every few milliseconds until stopped: the unit's restarts take
// their time only as it is advanced.
class ClockTicker {
public:
    explicit ClockTicker(std::vector<FakeClock*> clocks) : clocks_(std::move(clocks)) {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            for (FakeClock* c : clocks_) {
                c->advance(1s);
            }
        });
        timer_.start(5);
    }
    void stop() { timer_.stop(); }

private:
    std::vector<FakeClock*> clocks_;
    QTimer timer_;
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
        ASSERT_TRUE(w.connect());
        if (c.offered) {
            test::waitFor([&] { return !dismisser.texts.isEmpty(); });
            EXPECT_EQ(dismisser.texts, QStringList{updateQuestion(c.master, c.slave)});
        } else {
            // The question would follow the readback at once.
            QTest::qWait(300);
            EXPECT_TRUE(dismisser.texts.isEmpty());
        }
        EXPECT_EQ(w.window->upgrades().forceUpdateWindow(), nullptr);
        EXPECT_TRUE(w.tmpEmpty());
        EXPECT_EQ(w.unit->state().upgrade.blocks, 0);
    }
}

TEST(ForcedUpdate, ControllerDspAndFactoryResetWithTheUnitReadAgainAfterEachRestart) {
    ForcedUpdateWindow w(true, ForcedUpdateWindow::version(15, 0));
    test::MessageDismisser dismisser;  // confirms the question
    w.window->connection().connectUnit(false);
    ASSERT_TRUE(test::waitFor([&] { return w.window->upgrades().forceUpdateWindow() != nullptr; }));
    CForceUpdateWnd* force = w.window->upgrades().forceUpdateWindow();
    EXPECT_FALSE(w.tmpEmpty());
    qobject_cast<QAbstractButton*>(force->control(QStringLiteral("check_box_facotry")))
        ->setChecked(true);
    qobject_cast<QAbstractButton*>(force->control(QStringLiteral("update_btn")))->click();
    ClockTicker ticker({&w.unitClock});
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
    ASSERT_TRUE(test::waitFor([&] { return w.window->upgrades().forceUpdateWindow() == nullptr; }));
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
    EXPECT_EQ(w.window->upgrades().forceUpdateWindow(), nullptr);
    EXPECT_EQ(w.unit->state().upgrade.blocks, 0);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(w.tmp.path()),
                            std::filesystem::directory_iterator()),
              1);
}

TEST(ForcedUpdate, AfterAManualUpgradeTheUnitIsReadAgainAndShowsItsNewVersion) {
    ForcedUpdateWindow w(true, ForcedUpdateWindow::version(16, 0));
    test::MessageDismisser dismisser;
    ASSERT_TRUE(w.connect());
    test::ScratchDir images{"manual_upgrade"};
    w.window->upgrades().openFirmwareUpgrade();
    ASSERT_NE(w.beginManualUpgrade(images / "OA_AUDIO_MCU_UPG.bin",
                                   sim::simFirmwareImage(ImageKind::Mcu, 1000, {16, 4, 0, 0})),
              nullptr);
    ClockTicker ticker({&w.unitClock});
    ASSERT_TRUE(test::waitFor([&] {
        return w.unit->state().upgrade.finishedTransfers == 1 && w.connected() &&
               w.window->identity().slaveVersion == 4;
    }));
    ticker.stop();
    EXPECT_EQ(w.window->identity().masterVersion, 16);
    EXPECT_EQ(w.window->manager().data().live.slaveVersion, 4);
    // The transfer was asked for, with the backup of the unit kept ticked and written first.
    EXPECT_EQ(dismisser.texts,
              QStringList{ui::formatKeyed(QStringLiteral("${upgrade_backup_ask}"), {})});
    EXPECT_EQ(QDir(w.backupDir()).entryList(QDir::Files).size(), 1);
    // The unit is back: the upgrade window has done its work and is gone.
    EXPECT_TRUE(test::waitFor([&] { return w.window->upgrades().upgradeWindow() == nullptr; }));
}

TEST(ForcedUpdate, AFailedUpgradeKeepsItsWindowWhenTheUnitComesBack) {
    ForcedUpdateWindow w(true, ForcedUpdateWindow::version(16, 0));
    test::MessageDismisser dismisser;
    ASSERT_TRUE(w.connect());
    sim::SimUpgradeOptions faults;
    faults.notReadyAtBlock = 1;
    faults.notReadyForGood = true;
    w.unit->setUpgradeOptions(faults);
    test::ScratchDir images{"failed_upgrade"};
    w.window->upgrades().openFirmwareUpgrade();
    CUpdateFwWnd* manual =
        w.beginManualUpgrade(images / "OA_AUDIO_FLASH_UPG.bin",
                             sim::simFirmwareImage(ImageKind::DspFlash, 500, {1, 0, 3, 0}));
    ASSERT_NE(manual, nullptr);
    ClockTicker ticker({&w.unitClock, &w.clock});
    // The refused transfer still restarts the unit, which is read again.
    ASSERT_TRUE(test::waitFor([&] {
        return manual->lastTransferFailed() && w.unit->state().upgrade.reboots == 1 &&
               w.connected();
    }));
    ticker.stop();
    ASSERT_EQ(w.window->upgrades().upgradeWindow(), manual);
    EXPECT_TRUE(manual->isVisible());
    manual->done(0);
}

// "Upgrade" before any file is chosen: the window says a file is needed and nothing else
// happens: nothing is sent, the unit stays connected and is not read again. Picking a file then
// clears that message.
TEST(ForcedUpdate, AnUpgradeWithoutAFileOnlySaysSo) {
    ForcedUpdateWindow w(true, ForcedUpdateWindow::version(16, 0));
    test::MessageDismisser dismisser;
    ASSERT_TRUE(w.connect());
    w.window->upgrades().openFirmwareUpgrade();
    CUpdateFwWnd* manual = w.window->upgrades().upgradeWindow();
    ASSERT_NE(manual, nullptr);
    const auto tips = [&] { return ui::shownText(manual->control(QStringLiteral("update_tips"))); };
    const auto frames = w.unit->frameCount();

    auto* upgrade = qobject_cast<QAbstractButton*>(manual->control(QStringLiteral("update_btn")));
    ASSERT_NE(upgrade, nullptr);
    QTest::mouseClick(upgrade, Qt::LeftButton);
    EXPECT_EQ(tips(), ui::formatKeyed(QStringLiteral("${update_no_file}"), {}));
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents();
    }
    EXPECT_FALSE(manual->transferRunning());
    EXPECT_EQ(tips(), ui::formatKeyed(QStringLiteral("${update_no_file}"), {}));
    EXPECT_EQ(w.unit->frameCount(), frames);
    EXPECT_TRUE(w.connected());
    EXPECT_EQ(w.unit->state().upgrade.mode, sim::SimUpgradeMode::Off);
    EXPECT_TRUE(upgrade->isEnabled());

    manual->setFileChooser([] { return QStringLiteral("/images/OA_AUDIO_MCU_UPG.bin"); });
    QTest::mouseClick(qobject_cast<QAbstractButton*>(manual->control(QStringLiteral("file_btn"))),
                      Qt::LeftButton);
    EXPECT_EQ(manual->path(), QStringLiteral("/images/OA_AUDIO_MCU_UPG.bin"));
    EXPECT_TRUE(tips().isEmpty()) << tips().toStdString();
    EXPECT_TRUE(dismisser.texts.isEmpty());
    manual->done(0);
}

TEST(ForcedUpdate, AUnitInAnAbnormalStateIsCuredThroughTheUpgradeWindow) {
    sim::SimIdentity abnormal = ForcedUpdateWindow::version(15, 1);
    abnormal.refuseHandshake = true;
    ForcedUpdateWindow w(true, abnormal);
    test::MessageDismisser dismisser;
    w.window->connection().connectUnit(false);
    ASSERT_TRUE(test::waitFor([&] {
        return w.window->upgrades().upgradeWindow() != nullptr &&
               w.window->connection().state() == UnitConnection::State::Refused;
    }));
    EXPECT_EQ(dismisser.texts,
              QStringList{ui::formatKeyed(QStringLiteral("${device_status_unnormal}"), {})});
    test::ScratchDir images{"abnormal_upgrade"};
    CUpdateFwWnd* manual =
        w.beginManualUpgrade(images / "OA_AUDIO_MCU_UPG.bin",
                             sim::simFirmwareImage(ImageKind::Mcu, 1000, {15, 2, 0, 0}));
    ClockTicker ticker({&w.unitClock});
    ASSERT_TRUE(test::waitFor([&] { return w.connected(); }));
    ticker.stop();
    // Not running its application, it took the image without leaving the bus first; the one
    // restart is the one that installed it.
    EXPECT_EQ(w.unit->state().upgrade.reboots, 1);
    EXPECT_FALSE(manual->lastTransferFailed());
    EXPECT_EQ(w.window->identity().slaveVersion, 2);
    EXPECT_TRUE(test::waitFor([&] { return w.window->upgrades().upgradeWindow() == nullptr; }));
    EXPECT_EQ(dismisser.texts.size(), 1);
}

TEST(ForcedUpdate, AUnitTakenForARealOneGetsTheNoticeAndNothingIsSent) {
    ForcedUpdateWindow w(false, ForcedUpdateWindow::version(15, 0));
    test::MessageDismisser dismisser;
    bool upgradeWindowShown = false;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (CUpdateFwWnd* manual = w.window->upgrades().upgradeWindow();
            manual && manual->isVisible()) {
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
    EXPECT_EQ(w.window->upgrades().forceUpdateWindow(), nullptr);
    EXPECT_TRUE(w.tmpEmpty());
    EXPECT_EQ(w.unit->state().upgrade.mode, sim::SimUpgradeMode::Off);
    EXPECT_EQ(w.unit->state().upgrade.blocks, 0);
    EXPECT_EQ(w.unit->state().upgrade.finishedTransfers, 0);
}

}  // namespace
}  // namespace oberin
