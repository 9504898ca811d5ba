// The manual upgrade window against the simulated unit (fake time on the device side): the
// progress shown as it comes, the result texts, the controls disabled while it runs and one
// upgrade after another.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLineEdit>
#include <QProgressBar>
#include <QTest>
#include <filesystem>
#include <memory>

#include "device/dsp_device.h"
#include "device/recording_sink.h"
#include "dialogs/update_fw_wnd.h"
#include "sim/sim_firmware_image.h"
#include "sim/sim_transport.h"
#include "tests/support/fake_clock.h"
#include "tests/support/scratch_dir.h"
#include "tests/upgrade/image_builder.h"
#include "ui/keyed_text.h"
#include "ui/language_manager.h"
#include "ui/window_message.h"

namespace oberin {
namespace {

using namespace std::chrono_literals;

class UpdateFwWndTest : public ::testing::Test {
protected:
    UpdateFwWndTest() {
        device.setEventSink(&sink);
        device.OpenHIDDevice();
        device.PC_Connect(1);
        device.Hand_Connect();
    }
    ~UpdateFwWndTest() override { device.setEventSink(nullptr); }
    QString image(const char* name, ImageKind kind, std::size_t payload) {
        const auto path = dir / name;
        test::writeFile(path, sim::simFirmwareImage(kind, payload, {16, 4, 0, 0}));
        return QString::fromStdString(path.string());
    }
    QString tips(CUpdateFwWnd& w) {
        return ui::shownText(w.control(QStringLiteral("update_tips")));
    }
    static QString text(const char* key) {
        return ui::LanguageManager::instance().text(QLatin1String(key));
    }
    bool enabled(CUpdateFwWnd& w, const char* name) {
        return w.control(QLatin1String(name))->isEnabled();
    }

    test::ScratchDir dir{"update_fw_wnd"};
    FakeClock clock;
    std::shared_ptr<sim::SimUnit> unit =
        std::make_shared<sim::SimUnit>(clock, sim::SimTiming{{}, 11000ms});
    RecordingSink sink;
    DspDevice device{std::make_unique<sim::SimTransport>(unit), clock};
};

TEST_F(UpdateFwWndTest, ProgressAndResultsOfOneUpgradeAfterAnother) {
    CUpdateFwWnd w(nullptr, device);
    ASSERT_TRUE(w.loaded());
    w.setPath(image("OA_AUDIO_MCU_UPG.bin", ImageKind::Mcu, 2000));
    // Held in the middle of the transfer: the unit is slow to accept the fifth block.
    sim::SimUpgradeOptions slow;
    slow.notReadyAtBlock = 5;
    slow.notReadyFor = 5s;
    unit->setUpgradeOptions(slow);
    qobject_cast<QAbstractButton*>(w.control(QStringLiteral("update_btn")))->click();
    EXPECT_EQ(tips(w), text("loading_fw"));
    for (const char* name : {"closebtn", "cancel_btn", "file_btn", "update_btn", "file_path_edt"}) {
        EXPECT_FALSE(enabled(w, name)) << name;
    }
    QTRY_COMPARE_WITH_TIMEOUT(tips(w), text("update_ok"), 20000);
    EXPECT_EQ(qobject_cast<QProgressBar*>(w.control(QStringLiteral("progress")))->value(), 100);
    EXPECT_TRUE(enabled(w, "update_btn"));
    EXPECT_TRUE(unit->state().upgrade.lastComplete);

    // A progress message shows its percentage and sets the bar.
    postWindowMessage(&w, msg::kUpgradeProgress, 7);
    QCoreApplication::processEvents();
    EXPECT_EQ(tips(w), QStringLiteral("7%"));
    EXPECT_EQ(qobject_cast<QProgressBar*>(w.control(QStringLiteral("progress")))->value(), 7);

    // The next one: the unit is pulled out part-way.
    clock.advance(30s);  // the unit is back from its restart
    device.CloseHIDDevice(false);
    device.OpenHIDDevice();
    device.Hand_Connect();
    sim::SimUpgradeOptions pulled;
    pulled.unplugAtBlock = 3;
    unit->setUpgradeOptions(pulled);
    w.setPath(image("OA_AUDIO_FLASH_UPG.bin", ImageKind::DspFlash, 2000));
    w.BeginUpdate();
    QTRY_COMPARE_WITH_TIMEOUT(tips(w), text("update_fail"), 20000);
    EXPECT_TRUE(enabled(w, "file_btn"));

    // A file that is no image: the load fails and nothing is sent.
    unit->plug();
    clock.advance(30s);
    device.CloseHIDDevice(false);
    device.OpenHIDDevice();
    const auto frames = unit->frameCount();
    const auto broken = dir / "OA_AUDIO_MCU_UPG.bin";
    test::writeFile(broken, {1, 2, 3});
    w.setPath(QString::fromStdString(broken.string()));
    w.BeginUpdate();
    QTRY_COMPARE_WITH_TIMEOUT(tips(w), text("load_fw_fail"), 20000);
    EXPECT_EQ(unit->frameCount(), frames);
}

TEST_F(UpdateFwWndTest, EscapeClosesTheWindowButNeverDuringATransfer) {
    CUpdateFwWnd w(nullptr, device);
    w.setPath(image("OA_AUDIO_MCU_UPG.bin", ImageKind::Mcu, 2000));
    sim::SimUpgradeOptions slow;
    slow.notReadyAtBlock = 5;
    slow.notReadyFor = 5s;
    unit->setUpgradeOptions(slow);
    w.show();
    qobject_cast<QAbstractButton*>(w.control(QStringLiteral("update_btn")))->click();
    ASSERT_EQ(tips(w), text("loading_fw"));
    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_TRUE(w.isVisible());
    QTRY_COMPARE_WITH_TIMEOUT(tips(w), text("update_ok"), 20000);
    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.result(), 0);
}

TEST_F(UpdateFwWndTest, WithoutAUnitNothingHappens) {
    device.CloseHIDDevice(false);
    CUpdateFwWnd w(nullptr, device);
    w.setPath(image("OA_AUDIO_MCU_UPG.bin", ImageKind::Mcu, 100));
    w.BeginUpdate();
    EXPECT_FALSE(w.transferRunning());
    EXPECT_TRUE(tips(w).isEmpty());
    EXPECT_TRUE(enabled(w, "update_btn"));
}

TEST_F(UpdateFwWndTest, ClickingIntoTheEmptyPathAsksForAFileAndATypedPathIsTaken) {
    CUpdateFwWnd w(nullptr, device);
    int asked = 0;
    w.setFileChooser([&] {
        ++asked;
        return QStringLiteral("/images/OA_AUDIO_MCU_UPG.bin");
    });
    w.show();
    auto* edit = qobject_cast<QLineEdit*>(w.control(QStringLiteral("file_path_edt")));
    ASSERT_NE(edit, nullptr);
    // The focus the window gives on opening asks for nothing.
    edit->setFocus(Qt::ActiveWindowFocusReason);
    QCoreApplication::processEvents();
    EXPECT_EQ(asked, 0);
    // A click asks, though the field holds the focus already.
    QTest::mouseClick(edit, Qt::LeftButton);
    QTRY_COMPARE(asked, 1);
    EXPECT_EQ(edit->text(), QStringLiteral("/images/OA_AUDIO_MCU_UPG.bin"));
    EXPECT_EQ(w.path(), edit->text());
    // A field that holds a path is left to be edited.
    edit->clearFocus();
    QTest::mouseClick(edit, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(asked, 1);
    // Tabbing into the emptied field asks again.
    edit->clear();
    edit->clearFocus();
    edit->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(asked, 2);
    edit->clear();
    QTest::keyClicks(edit, "/typed/OA_AUDIO_FLASH_UPG.bin");
    EXPECT_EQ(w.path(), QStringLiteral("/typed/OA_AUDIO_FLASH_UPG.bin"));
}

TEST_F(UpdateFwWndTest, ReturnInThePathFieldIsUpgrade) {
    CUpdateFwWnd w(nullptr, device);
    w.setFileChooser([] { return QString(); });
    w.show();
    auto* edit = qobject_cast<QLineEdit*>(w.control(QStringLiteral("file_path_edt")));
    ASSERT_NE(edit, nullptr);
    edit->setFocus(Qt::ActiveWindowFocusReason);
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(tips(w), text("update_no_file"));
    const QString typed = image("OA_AUDIO_MCU_UPG.bin", ImageKind::Mcu, 2000);
    QTest::keyClicks(edit, typed);
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(tips(w), text("loading_fw"));
    QTRY_COMPARE_WITH_TIMEOUT(tips(w), text("update_ok"), 20000);
}

}  // namespace
}  // namespace oberin
