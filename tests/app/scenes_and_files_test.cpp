// The real window against the simulated unit, used as a newcomer would: a scene saved on the
// unit under a name through the scene dialog, loaded back into the live setting and deleted;
// a whole-unit file loaded into the unit and the whole unit saved to a file again; a scene file
// that fails to load changes nothing.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QListWidget>
#include <deque>
#include <memory>
#include <string>

#include "app/main_wnd.h"
#include "app/profile_file_chooser.h"
#include "device/value_encoding.h"
#include "dialogs/scene_wnd.h"
#include "formats/profile_file.h"
#include "manager/equalizer_manager.h"
#include "model/scene_name.h"
#include "sim/sim_unit.h"
#include "tests/app/simulated_window.h"
#include "tests/support/fault_sweep.h"
#include "tests/support/gui_events.h"
#include "tests/support/message_dismisser.h"
#include "tests/support/name_typer.h"
#include "tests/support/queued_file_chooser.h"
#include "tests/support/whole_unit_profiles.h"
#include "ui/keyed_text.h"
#include "ui/skin_menu.h"
#include "ui/window_message.h"

namespace oberin {
namespace {

using test::QueuedChooserHolder;
using test::waitFor;

class ScenesAndFiles : public ::testing::Test,
                       protected QueuedChooserHolder,
                       protected test::SimulatedWindow {
protected:
    ScenesAndFiles() : ScenesAndFiles(true) {}
    // Without real time, the unit and the device both wait in fake time.
    explicit ScenesAndFiles(bool realTime)
        : test::SimulatedWindow({.unitOnSystemClock = realTime,
                                 .deviceOnUnitClock = !realTime,
                                 .fileChooser = &chooser}) {}

    // Chooses a menu item as a click in the scene menu does.
    void choose(const char* item) {
        postWindowMessage(window.get(), msg::kMenuCommand, 0, QString::fromLatin1(item));
    }

    // Chooses a file item and waits until its job is done and its loading window gone.
    bool runFileItem(const char* item) {
        const int before = chooser.asked;
        choose(item);
        return waitFor([&] { return chooser.asked > before; }) &&
               waitFor([&] { return !window->busy(); });
    }

    // Opens the scene dialog from `item`, chooses `row` in it, waits until its job is done and
    // closes the dialog.
    bool runSceneDialog(const char* item, int row) {
        bool done = false;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            for (QWidget* top : QApplication::topLevelWidgets()) {
                auto* d = qobject_cast<CSceneWnd*>(top);
                if (d == nullptr || !d->isVisible() || done) {
                    continue;
                }
                poll.stop();
                auto* list = qobject_cast<QListWidget*>(d->control(QStringLiteral("listview")));
                list->item(row)->setSelected(true);
                qobject_cast<QAbstractButton*>(d->control(QStringLiteral("confirm_btn")))->click();
                waitFor([&] { return d->loadingWindow() == nullptr && !window->busy(); });
                dialogRows.clear();
                for (int r = 0; r < kStoredScenes; ++r) {
                    dialogRows << d->rowText(r);
                }
                d->done(0);
                done = true;
            }
        });
        poll.start(10);
        choose(item);
        return waitFor([&] { return done; });
    }

    std::string readFile(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string();
    }

    test::MessageDismisser dismisser;
    test::NameTyper typer;
    QStringList dialogRows;
};

TEST_F(ScenesAndFiles, ASceneIsSavedUnderANameLoadedBackAndDeleted) {
    unit->updateState([](sim::SimState& s) { s.settings.scenes[0].outputs[2].gainDb = -9; });
    ASSERT_TRUE(connect());
    ControlAccess& c = window->controls();
    ASSERT_EQ(c.value("slider_ch_volume_2"), -90);

    typer.names = {QStringLiteral("Night")};
    ASSERT_TRUE(runSceneDialog("scene_item_saveas_scene", 2));
    EXPECT_EQ(unit->state().settings.names[2], makeSceneName(u"Night"));
    EXPECT_EQ(unit->state().settings.scenes[3].outputs[2].gainDb, -9);
    EXPECT_EQ(dialogRows.value(2), QStringLiteral("Night"));
    EXPECT_TRUE(dismisser.texts.contains(QStringLiteral("The scene has been saved to the unit.")))
        << dismisser.texts.join(QLatin1Char('|')).toStdString();

    // The unit's live setting moves on; loading scene 3 brings the saved one back, into the
    // unit and into the window.
    unit->updateState([](sim::SimState& s) { s.settings.scenes[0].outputs[2].gainDb = 0; });
    dismisser.texts.clear();
    ASSERT_TRUE(runSceneDialog("scene_item_load_scene", 2));
    EXPECT_TRUE(dismisser.texts.value(0).contains(QStringLiteral("Night")))
        << dismisser.texts.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(unit->state().settings.scenes[0].outputs[2].gainDb, -9);
    EXPECT_EQ(c.value("slider_ch_volume_2"), -90);
    EXPECT_EQ(window->connection().state(), UnitConnection::State::Connected);
    EXPECT_TRUE(link.device().sendEnabled());

    ASSERT_TRUE(runSceneDialog("scene_item_delete_scene", 2));
    EXPECT_TRUE(sceneNameEmpty(unit->state().settings.names[2]));
    EXPECT_TRUE(sceneNameEmpty(window->manager().data().sceneNames[2]));
    EXPECT_EQ(dialogRows.value(2), QString());
}

// Deleting a scene on the unit asks first, naming it; "No" leaves the slot on the unit, in the
// model and in the dialog, and only "Yes" erases it.
TEST_F(ScenesAndFiles, DeletingASceneAsksFirstNamingIt) {
    unit->updateState([](sim::SimState& s) {
        s.settings.names[4] = makeSceneName(u"Club");
        s.settings.scenes[5].outputs[1].gainDb = -12;
    });
    ASSERT_TRUE(connect());
    ASSERT_EQ(window->manager().data().sceneNames[4], makeSceneName(u"Club"));
    const auto frames = unit->frameCount();

    dismisser.answers = {0};
    ASSERT_TRUE(runSceneDialog("scene_item_delete_scene", 4));
    ASSERT_EQ(dismisser.texts.size(), 1);
    EXPECT_EQ(dismisser.texts[0],
              QStringLiteral(R"(Delete scene 5 "Club" from the unit? This cannot be undone.)"));
    EXPECT_EQ(unit->frameCount(), frames);
    EXPECT_EQ(unit->state().settings.names[4], makeSceneName(u"Club"));
    EXPECT_EQ(unit->state().settings.scenes[5].outputs[1].gainDb, -12);
    EXPECT_EQ(window->manager().data().sceneNames[4], makeSceneName(u"Club"));
    EXPECT_EQ(dialogRows.value(4), QStringLiteral("Club"));

    dismisser.texts.clear();
    ASSERT_TRUE(runSceneDialog("scene_item_delete_scene", 4));
    EXPECT_EQ(dismisser.texts.size(), 1);
    EXPECT_TRUE(sceneNameEmpty(unit->state().settings.names[4]));
    EXPECT_TRUE(sceneNameEmpty(window->manager().data().sceneNames[4]));
    EXPECT_EQ(dialogRows.value(4), QString());
}

// Fake time: the time-out of a spoilt answer passes at once.
class SceneFaults : public ScenesAndFiles {
protected:
    SceneFaults() : ScenesAndFiles(false) {}
};

// A save (the name, then the store) and a delete with a fault on each of their steps: a job the
// unit did not take is said, a silent or gone unit is let go, a refusing one leaves the list with
// the name it holds; plugged back and read again, the window has the unit's names.
TEST_F(SceneFaults, AJobTheUnitDidNotTakeIsSaidAndTheListEndsAsTheUnits) {
    const QString notTaken =
        QStringLiteral("Could not connect to the DSP unit. Check the USB cable and try again.");
    struct Job {
        const char* item;
        int steps;
    };
    for (const Job job : {Job{"scene_item_saveas_scene", 2}, Job{"scene_item_delete_scene", 1}}) {
        SCOPED_TRACE(job.item);
        test::sweepFaults(job.steps, [&](int step, sim::AnswerFault fault) {
            unit->plug();
            unit->updateState(
                [](sim::SimState& s) { s.settings.names[2] = makeSceneName(u"Old"); });
            ASSERT_TRUE(connect());
            dismisser.texts.clear();
            typer.names = {QStringLiteral("Night")};
            unit->injectFaultAt(step, fault);
            ASSERT_TRUE(runSceneDialog(job.item, 2));
            const QString held =
                QString::fromStdU16String(sceneNameText(unit->state().settings.names[2]));
            if (!dismisser.texts.contains(notTaken)) {
                EXPECT_TRUE(sim::answerFaultKind(fault).staysPlugged);
                EXPECT_EQ(dialogRows.value(2), held);
            } else if (fault == sim::AnswerFault::NotReady) {
                EXPECT_EQ(dialogRows.value(2), held);
                EXPECT_TRUE(connected());
            } else {
                EXPECT_TRUE(waitFor([&] {
                    return window->connection().state() == UnitConnection::State::Disconnected;
                }));
            }
            unit->plug();
            window->connection().disconnectUnit();
            ASSERT_TRUE(connect());
            for (std::size_t n = 0; n < kStoredScenes; ++n) {
                EXPECT_EQ(sceneNameText(window->manager().data().sceneNames[n]),
                          sceneNameText(unit->state().settings.names[n]))
                    << n;
            }
            window->connection().disconnectUnit();
        });
    }
}

TEST_F(ScenesAndFiles, TheScenesMenuMarksTheSceneLastLoadedOrSaved) {
    ASSERT_TRUE(connect());
    // The mark as the opened scene menu shows it; empty when it shows none.
    const auto mark = [&] {
        window->openMenu(QStringLiteral("xml/scene_menu.ui"),
                         window->control(QStringLiteral("btn_scene")));
        ui::SkinMenu* menu = window->currentMenu();
        QWidget* line = menu != nullptr ? menu->controls().widget("scene_current") : nullptr;
        const QString shown =
            line != nullptr && line->isVisibleTo(menu) ? ui::shownText(line) : QString();
        if (menu != nullptr) {
            menu->hide();
        }
        return shown;
    };
    EXPECT_EQ(mark(), QString());

    typer.names = {QStringLiteral("Night"), QStringLiteral("Day")};
    ASSERT_TRUE(runSceneDialog("scene_item_saveas_scene", 2));
    EXPECT_EQ(mark(), QStringLiteral("Current scene: 3 \u00B7 Night"));
    ASSERT_TRUE(runSceneDialog("scene_item_saveas_scene", 6));
    EXPECT_EQ(mark(), QStringLiteral("Current scene: 7 \u00B7 Day"));
    ASSERT_TRUE(runSceneDialog("scene_item_load_scene", 2));
    EXPECT_EQ(mark(), QStringLiteral("Current scene: 3 \u00B7 Night"));
    // Deleting another scene keeps the mark; deleting the marked one takes it away.
    ASSERT_TRUE(runSceneDialog("scene_item_delete_scene", 6));
    EXPECT_EQ(mark(), QStringLiteral("Current scene: 3 \u00B7 Night"));
    ASSERT_TRUE(runSceneDialog("scene_item_delete_scene", 2));
    EXPECT_EQ(mark(), QString());
}

TEST_F(ScenesAndFiles, AWholeFileLoadedIntoTheUnitSavesBackAsItself) {
    ASSERT_TRUE(connect());
    const auto file = test::Generator(11).wholeUnit();
    const QString in = dir.filePath(QStringLiteral("in.wpf"));
    const QString out = dir.filePath(QStringLiteral("out.wpf"));
    ASSERT_EQ(writeWholeFile(file->live, file->storedScenes, file->sceneNames, in.toStdString()),
              ProfileResult::SaveOk);

    chooser.paths = {in};
    ASSERT_TRUE(runFileItem("scene_item_load_whole"));
    // The load asks first (with the unit's backup offered) and ends by saying it is done.
    const QString done = QStringLiteral("The whole-unit file has been written to the unit.");
    ASSERT_TRUE(waitFor([&] { return dismisser.texts.contains(done); }));
    EXPECT_EQ(dismisser.texts.last(), done);
    EXPECT_TRUE(dismisser.texts.contains(ui::formatKeyed(QStringLiteral("${whole_load_ask}"), {})));
    EXPECT_EQ(unit->state().settings.names[9], file->sceneNames[9]);

    dismisser.texts.clear();
    chooser.paths = {out};
    ASSERT_TRUE(runFileItem("scene_item_save_whole"));
    EXPECT_EQ(dismisser.texts, QStringList{QStringLiteral("The file has been saved.")});
    auto saved = std::make_unique<EqualizerData>();
    ASSERT_EQ(parseWholeText(readFile(out), *saved), ProfileResult::Ok);
    const std::string expected = test::onWireSteps(*test::expectedBackup(*file));
    const std::string got = test::onWireSteps(*test::expectedBackup(*saved));
    EXPECT_TRUE(expected == got) << test::firstDifference(expected, got);
    EXPECT_TRUE(link.device().sendEnabled());
}

TEST_F(ScenesAndFiles, ASceneFileGoesToTheUnitAndABrokenOneChangesNothing) {
    ASSERT_TRUE(connect());
    auto scene = std::make_unique<SceneProfile>();
    scene->channels[1].gain = -17.0f;
    scene->channels[1].delay = 2.521f;
    scene->outputs[5] = 0;
    const QString good = dir.filePath(QStringLiteral("good.spf"));
    ASSERT_EQ(writeSceneFile(*scene, good.toStdString()), ProfileResult::SaveOk);

    chooser.paths = {good};
    ASSERT_TRUE(runFileItem("scene_item_load_file"));
    ControlAccess& c = window->controls();
    EXPECT_EQ(unit->state().settings.scenes[0].outputs[1].gainDb, -17);
    EXPECT_EQ(unit->state().settings.scenes[0].outputs[5].speakerType, 0);
    EXPECT_EQ(c.value("slider_ch_volume_1"), -170);

    // A file cut short is refused with its notice; the model, the window and the unit keep
    // what they had.
    const QString broken = dir.filePath(QStringLiteral("broken.spf"));
    {
        QFile f(broken);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(readFile(good).substr(0, 200).c_str());
    }
    const auto before = std::make_unique<SceneProfile>(window->manager().data().live);
    chooser.paths = {broken};
    ASSERT_TRUE(runFileItem("scene_item_load_file"));
    EXPECT_EQ(dismisser.texts.size(), 1);
    EXPECT_TRUE(window->manager().data().live == *before);
    EXPECT_EQ(c.value("slider_ch_volume_1"), -170);
    EXPECT_EQ(unit->state().settings.scenes[0].outputs[1].gainDb, -17);

    // Saving writes the live scene as the window holds it.
    const QString saved = dir.filePath(QStringLiteral("saved.spf"));
    chooser.paths = {saved};
    dismisser.texts.clear();
    ASSERT_TRUE(runFileItem("scene_item_save_file"));
    EXPECT_EQ(dismisser.texts, QStringList{QStringLiteral("The file has been saved.")});
    auto reread = std::make_unique<SceneProfile>();
    ASSERT_EQ(readSceneFile(saved.toStdString(), *reread), ProfileResult::Ok);
    EXPECT_FLOAT_EQ(reread->channels[1].gain, -17.0f);
    EXPECT_FLOAT_EQ(reread->channels[1].delay, 2.521f);
}

// A scene file saved through the window and loaded back through it gives the live model and
// the unit exactly what they held when it was saved: its links above all (two of three mirror
// pairs linked stay two), the lock and every other value.
// A file written elsewhere may hold values between the unit's steps; the window shows, keeps
// and sends the nearest step, so it never shows 2.89 while the unit plays 2.8.
TEST_F(ScenesAndFiles, ALoadedFileIsShownAndSentOnTheUnitsSteps) {
    ASSERT_TRUE(connect());
    auto scene = std::make_unique<SceneProfile>(live());
    scene->bands[0][17].q = 2.89f;
    scene->bands[0][17].gain = -3.26f;
    scene->channels[0].delay = 0.3466f;
    const QString path = dir.filePath(QStringLiteral("between_steps.spf"));
    ASSERT_EQ(writeSceneFile(*scene, path.toStdString()), ProfileResult::SaveOk);
    chooser.paths = {path};
    ASSERT_TRUE(runFileItem("scene_item_load_file"));

    EXPECT_FLOAT_EQ(live().bands[0][17].q, 2.9f);
    EXPECT_FLOAT_EQ(live().bands[0][17].gain, -3.3f);
    EXPECT_FLOAT_EQ(live().channels[0].delay, 0.347f);
    EXPECT_EQ(window->controls().text("eq_q_17"), "2.90");
    EXPECT_EQ(window->controls().text("eq_gain_17"), "-3.3");
    EXPECT_EQ(window->controls().text("edit_ch_delay_0"), "0.347");
    const sim::SimScene& held = unit->state().settings.scenes[0];
    const EqBandValue band = decodeEqBand(held.outputs[0].bands[17]);
    EXPECT_FLOAT_EQ(band.q, 2.9f);
    EXPECT_FLOAT_EQ(band.gain, -3.3f);
    EXPECT_FLOAT_EQ(decodeDelay(held.outputs[0].delay), 0.347f);
}

TEST_F(ScenesAndFiles, ASceneFileSavedAndLoadedThroughTheWindowGivesBackEveryValue) {
    ASSERT_TRUE(connect());
    auto scene = std::make_unique<SceneProfile>(test::Generator(21).wholeUnit()->live);
    scene->outputs = kDefaultOutputs;  // three pairs of mirror types
    scene->linkMode = 1;
    scene->lockMode = 1;
    scene->linkOutputs = {1, 0, 3, 2, -1, -1};
    const QString first = dir.filePath(QStringLiteral("first.spf"));
    ASSERT_EQ(writeSceneFile(*scene, first.toStdString()), ProfileResult::SaveOk);
    chooser.paths = {first};
    ASSERT_TRUE(runFileItem("scene_item_load_file"));
    EXPECT_EQ(live().linkOutputs, (ChannelInts{1, 0, 3, 2, -1, -1}));
    EXPECT_EQ(unit->state().settings.scenes[0].link.state, 1);
    const auto modelSaved = std::make_unique<SceneProfile>(live());
    const sim::SimScene unitSaved = unit->state().settings.scenes[0];

    const QString saved = dir.filePath(QStringLiteral("saved.spf"));
    chooser.paths = {saved};
    ASSERT_TRUE(runFileItem("scene_item_save_file"));

    // Something else in between, so that every value has to come from the file.
    auto other = std::make_unique<SceneProfile>(test::Generator(22).wholeUnit()->live);
    other->linkMode = 0;
    other->lockMode = 0;
    other->linkOutputs.fill(-1);
    const QString between = dir.filePath(QStringLiteral("between.spf"));
    ASSERT_EQ(writeSceneFile(*other, between.toStdString()), ProfileResult::SaveOk);
    chooser.paths = {between};
    ASSERT_TRUE(runFileItem("scene_item_load_file"));
    ASSERT_FALSE(unit->state().settings.scenes[0] == unitSaved);

    chooser.paths = {saved};
    ASSERT_TRUE(runFileItem("scene_item_load_file"));
    EXPECT_EQ(live().linkOutputs, (ChannelInts{1, 0, 3, 2, -1, -1}));
    EXPECT_EQ(live().linkMode, 1);
    EXPECT_EQ(live().lockMode, 1);
    EXPECT_TRUE(live() == *modelSaved);
    EXPECT_TRUE(unit->state().settings.scenes[0].link == unitSaved.link);
    EXPECT_TRUE(unit->state().settings.scenes[0] == unitSaved);
    EXPECT_TRUE(window->controls().checked("btn_link_output"));
    EXPECT_TRUE(window->controls().checked("btn_lock_output"));
}

}  // namespace
}  // namespace oberin
