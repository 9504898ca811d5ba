// The real window against the simulated unit before it overwrites the unit: a scene or
// whole-unit file that would leave a tweeter or midrange without its high-pass is named first and
// goes to the unit only when accepted; a whole-unit load asks with a backup of the unit offered,
// which is written to the backup folder, read back, and pruned to the newest five; unticked it
// writes nothing, and a backup that cannot be written stops the load. The manual firmware upgrade
// asks before its transfer (its backup is followed in forced_update_test.cpp).
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "app/main_wnd.h"
#include "app/upgrade_flow.h"
#include "formats/profile_file.h"
#include "formats/unit_backups.h"
#include "manager/equalizer_manager.h"
#include "model/scene_name.h"
#include "model/speaker_types.h"
#include "sim/sim_firmware_image.h"
#include "sim/sim_unit.h"
#include "tests/app/simulated_window.h"
#include "tests/support/gui_events.h"
#include "tests/support/question_answerer.h"
#include "tests/support/queued_file_chooser.h"
#include "tests/support/scratch_dir.h"
#include "tests/upgrade/image_builder.h"
#include "ui/language_manager.h"
#include "ui/window_message.h"

namespace oberin {
namespace {

using test::Answer;
using test::waitFor;

QString en(const char* key) {
    return ui::LanguageManager::instance().resolve(QString::fromLatin1(key));
}

class ProtectionAndBackups : public ::testing::Test,
                             protected test::QueuedChooserHolder,
                             protected test::SimulatedWindow {
protected:
    ProtectionAndBackups()
        : test::SimulatedWindow({.unitOnSystemClock = true, .fileChooser = &chooser}) {
        // What the unit holds before a load, to be found in its backup.
        unit->updateState([](sim::SimState& s) {
            s.settings.names[1] = makeSceneName(u"Before");
            s.settings.scenes[0].outputs[3].gainDb = -21;
        });
    }

    // Loads `path` through the scene menu's `item` and waits until its jobs are done.
    bool load(const char* item, const QString& path) {
        chooser.paths = {path};
        const int before = chooser.asked;
        postWindowMessage(window.get(), msg::kMenuCommand, 0, QString::fromLatin1(item));
        return waitFor([&] { return chooser.asked > before; }) &&
               waitFor([&] { return !window->busy(); });
    }

    // A whole-unit file whose live setting puts level -13 dB on CH3; with `unprotected`, a
    // tweeter without its high-pass on CH1.
    QString wholeFile(const char* name, bool unprotected) {
        auto data = std::make_unique<EqualizerData>();
        data->live.channels[2].gain = -13.0f;
        if (unprotected) {
            data->live.outputs[0] = 1;
            data->live.channels[0].crossover.setHpSlope(0);
        }
        const QString path = dir.filePath(QString::fromLatin1(name));
        EXPECT_EQ(
            writeWholeFile(data->live, data->storedScenes, data->sceneNames, path.toStdString()),
            ProfileResult::SaveOk);
        return path;
    }

    int unitLevel(int channel) const {
        return unit->state().settings.scenes[0].outputs[static_cast<std::size_t>(channel)].gainDb;
    }

    QStringList backups() const {
        return QDir(backupDir())
            .entryList(QStringList{QStringLiteral("backup-*.wpf")}, QDir::Files, QDir::Name);
    }
};

TEST_F(ProtectionAndBackups, AWholeLoadLeavingATweeterUnprotectedIsSentOnlyWhenAccepted) {
    ASSERT_TRUE(connect());
    const QString file = wholeFile("tweeter.wpf", true);
    {
        test::QuestionAnswerer answerer({Answer::Cancel, Answer::Escape});
        ASSERT_TRUE(load("scene_item_load_whole", file));
        ASSERT_TRUE(load("scene_item_load_whole", file));
        ASSERT_EQ(answerer.shown.size(), 2u);
        EXPECT_TRUE(answerer.shown[0].cancelIsDefault);
        EXPECT_TRUE(answerer.shown[0].text.contains(QStringLiteral("CH1")));
        EXPECT_TRUE(answerer.shown[0].text.contains(en("${front_left_tweeter}")));
        EXPECT_TRUE(answerer.shown[0].text.contains(QStringLiteral("3400 Hz")));
    }
    EXPECT_EQ(unitLevel(2), 0);
    EXPECT_EQ(unitLevel(3), -21);
    EXPECT_NE(live().outputs[0], 1);

    // Accepted, then the backup unticked: the file goes in and no backup is written.
    test::QuestionAnswerer answerer({Answer::Confirm, Answer::ConfirmUnticked, Answer::Confirm});
    ASSERT_TRUE(load("scene_item_load_whole", file));
    ASSERT_TRUE(waitFor([&] { return answerer.shown.size() == 3u; }));
    EXPECT_TRUE(answerer.shown[1].optionShown);
    EXPECT_TRUE(answerer.shown[1].optionTicked);
    EXPECT_FALSE(answerer.shown[1].cancelIsDefault);
    EXPECT_EQ(answerer.shown[1].text, en("${whole_load_ask}"));
    EXPECT_EQ(answerer.shown[2].text, en("${whole_load_done}"));
    EXPECT_EQ(unitLevel(2), -13);
    EXPECT_EQ(unit->state().settings.scenes[0].outputs[0].speakerType, 1);
    EXPECT_TRUE(backups().isEmpty());
}

TEST_F(ProtectionAndBackups, ASceneFileWithAMidrangeBelowItsCornerIsWarnedAbout) {
    ASSERT_TRUE(connect());
    auto scene = std::make_unique<SceneProfile>();
    scene->outputs[1] = 8;
    scene->channels[1].crossover = crossoverForSpeakerType(8);
    scene->channels[1].crossover.setHpFreq(250);
    scene->channels[1].gain = -7.0f;
    const QString path = dir.filePath(QStringLiteral("midrange.spf"));
    ASSERT_EQ(writeSceneFile(*scene, path.toStdString()), ProfileResult::SaveOk);
    {
        test::QuestionAnswerer answerer({Answer::Return});
        ASSERT_TRUE(load("scene_item_load_file", path));
        ASSERT_EQ(answerer.shown.size(), 1u);
        EXPECT_TRUE(answerer.shown[0].text.contains(QStringLiteral("250 Hz")));
        EXPECT_TRUE(answerer.shown[0].text.contains(QStringLiteral("600 Hz")));
        EXPECT_FALSE(answerer.shown[0].optionShown);
    }
    EXPECT_EQ(unitLevel(1), 0);
    test::QuestionAnswerer answerer({Answer::Confirm});
    ASSERT_TRUE(load("scene_item_load_file", path));
    EXPECT_EQ(answerer.shown.size(), 1u);
    EXPECT_EQ(unitLevel(1), -7);
    EXPECT_EQ(unit->state().settings.scenes[0].outputs[1].highPass.frequency, 250);
}

TEST_F(ProtectionAndBackups, TheBackupBeforeAWholeLoadIsWrittenVerifiedAndPruned) {
    ASSERT_TRUE(connect());
    // Six older backups and two files of the user's own in the folder.
    ASSERT_TRUE(QDir().mkpath(backupDir()));
    const auto now = std::chrono::system_clock::now();
    QStringList older;
    for (int hours = 6; hours >= 1; --hours) {
        older << QString::fromStdString(backupFileName(now - std::chrono::hours(hours)));
    }
    for (const QString& name : older + QStringList{"mine.wpf", "backup-notes.txt"}) {
        QFile f(QDir(backupDir()).filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    }

    test::QuestionAnswerer answerer;
    ASSERT_TRUE(load("scene_item_load_whole", wholeFile("plain.wpf", false)));
    ASSERT_TRUE(waitFor([&] { return answerer.shown.size() == 2u; }));
    EXPECT_EQ(answerer.shown[1].text, en("${whole_load_done}"));
    EXPECT_EQ(unitLevel(2), -13);

    // The newest five: the backup just written and the four newest before it.
    const QStringList kept = backups();
    ASSERT_EQ(kept.size(), kKeptBackups);
    EXPECT_EQ(kept.mid(0, 4), older.mid(2));
    EXPECT_TRUE(QFile::exists(QDir(backupDir()).filePath(QStringLiteral("mine.wpf"))));
    EXPECT_TRUE(QFile::exists(QDir(backupDir()).filePath(QStringLiteral("backup-notes.txt"))));
    // It holds the unit as it was before the load.
    auto backup = std::make_unique<EqualizerData>();
    ASSERT_EQ(readWholeFile(QDir(backupDir()).filePath(kept.back()).toStdString(), *backup),
              ProfileResult::Ok);
    EXPECT_EQ(backup->sceneNames[1], makeSceneName(u"Before"));
    EXPECT_FLOAT_EQ(backup->live.channels[3].gain, -21.0f);
    EXPECT_FLOAT_EQ(backup->live.channels[2].gain, 0.0f);
}

TEST_F(ProtectionAndBackups, ABackupThatCannotBeWrittenStopsTheLoad) {
    ASSERT_TRUE(connect());
    // A file where the backup folder should be.
    {
        QFile f(backupDir());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    test::QuestionAnswerer answerer;
    ASSERT_TRUE(load("scene_item_load_whole", wholeFile("plain.wpf", false)));
    ASSERT_TRUE(waitFor([&] { return answerer.shown.size() == 2u; }));
    EXPECT_TRUE(answerer.shown[1].text.startsWith(
        ui::formatKeyed(QStringLiteral("${backup_failed}"), {backupDir()})))
        << answerer.shown[1].text.toStdString();
    EXPECT_EQ(unitLevel(2), 0);
    EXPECT_EQ(unitLevel(3), -21);
    EXPECT_TRUE(link.device().sendEnabled());
}

TEST_F(ProtectionAndBackups, AManualUpgradeAsksFirstAndItsCancelSendsNothing) {
    ASSERT_TRUE(connect());
    test::ScratchDir images{"protected_upgrade"};
    const auto image = images / "OA_AUDIO_MCU_UPG.bin";
    test::writeFile(image, sim::simFirmwareImage(ImageKind::Mcu, 1000, {16, 4, 0, 0}));
    window->upgrades().openFirmwareUpgrade();
    CUpdateFwWnd* manual = window->upgrades().upgradeWindow();
    ASSERT_NE(manual, nullptr);
    manual->setPath(QString::fromStdString(image.string()));
    const auto frames = unit->frameCount();
    test::QuestionAnswerer answerer({Answer::Cancel});
    manual->BeginUpdate();
    ASSERT_EQ(answerer.shown.size(), 1u);
    EXPECT_EQ(answerer.shown[0].text, en("${upgrade_backup_ask}"));
    EXPECT_TRUE(answerer.shown[0].optionShown);
    EXPECT_TRUE(answerer.shown[0].optionTicked);
    EXPECT_FALSE(manual->transferRunning());
    EXPECT_EQ(unit->frameCount(), frames);
    EXPECT_EQ(unit->state().upgrade.mode, sim::SimUpgradeMode::Off);
    EXPECT_TRUE(backups().isEmpty());
    manual->done(0);
}

}  // namespace
}  // namespace oberin
