// The snapshot window in the real window against the simulated unit: tunes kept by name and from
// a scene stored on the unit, put in A and B, played, saved to a snapshot file and opened again.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

#include "device/value_encoding.h"
#include "dialogs/snapshot_wnd.h"
#include "formats/snapshot_file.h"
#include "manager/equalizer_manager.h"
#include "tests/app/simulated_window.h"
#include "tests/support/message_dismisser.h"
#include "tests/support/queued_file_chooser.h"
#include "ui/window_message.h"

namespace oberin {
namespace {

using test::waitFor;

class SnapshotsWindow : public ::testing::Test,
                        protected test::QueuedChooserHolder,
                        protected test::SimulatedWindow {
protected:
    SnapshotsWindow()
        : test::SimulatedWindow({.unitOnSystemClock = true, .fileChooser = &chooser}) {}

    // Opens the snapshot window from the scene menu and runs `use` on it once it shows; the
    // window is closed afterwards.
    void withSnapshotWindow(const std::function<void(CSnapshotWnd&)>& use) {
        bool used = false;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            for (QWidget* top : QApplication::topLevelWidgets()) {
                auto* w = qobject_cast<CSnapshotWnd*>(top);
                if (w != nullptr && w->isVisible() && !used) {
                    used = true;
                    use(*w);
                    w->done(0);
                }
            }
        });
        poll.start(10);
        postWindowMessage(window.get(), msg::kMenuCommand, 0,
                          QStringLiteral("scene_item_snapshots"));
        ASSERT_TRUE(waitFor([&] { return used; }));
    }
    static void click(CSnapshotWnd& w, const char* name) {
        qobject_cast<QAbstractButton*>(w.control(QLatin1String(name)))->click();
    }
    static void select(CSnapshotWnd& w, int row) {
        qobject_cast<QListWidget*>(w.control(QStringLiteral("snapshot_list")))->setCurrentRow(row);
    }
    float unitGain(int b) {
        return decodeEqBand(unit->state().settings.scenes[0].outputs[0].bands[b]).gain;
    }

    test::MessageDismisser dismisser;
};

TEST_F(SnapshotsWindow, SnapshotsAreKeptPutInABPlayedSavedAndOpened) {
    // Stored scene 2 on the unit: band 6 of the first output at -7 dB, named "club".
    const auto cut = encodeEqGain(-7.0f);
    unit->updateState([&](sim::SimState& s) {
        auto& band = s.settings.scenes[2].outputs[0].bands[5];
        band[4] = cut[0];
        band[5] = cut[1];
        s.settings.names[1] = {'c', 0, 'l', 0, 'u', 0, 'b', 0, 0, 0, 0, 0, 0, 0, 0, 0};
    });
    ASSERT_TRUE(connect());
    const QString file = dir.filePath(QStringLiteral("car.snapshots"));

    withSnapshotWindow([&](CSnapshotWnd& w) {
        auto* name = qobject_cast<QLineEdit*>(w.control(QStringLiteral("snapshot_name")));
        QTest::keyClicks(name, QStringLiteral("flat"));
        QTest::keyClick(name, Qt::Key_Return);
        auto bright = std::make_unique<SceneProfile>(live());
        bright->bands[0][28].gain = 4.0f;
        window->manager().takeTune(*bright, "test edit");
        QTest::keyClicks(name, QStringLiteral("bright"));
        click(w, "snapshot_take");

        auto* scenes = qobject_cast<QComboBox*>(w.control(QStringLiteral("scene_combo")));
        EXPECT_EQ(scenes->itemText(1), QStringLiteral("Unit scene 2 \u00B7 club"));
        scenes->setCurrentIndex(1);
        click(w, "snapshot_from_scene");
        ASSERT_TRUE(waitFor([&] { return w.rowCount() == 3 && !window->busy(); }));

        select(w, 0);
        click(w, "snapshot_to_a");
        select(w, 2);
        click(w, "snapshot_to_b");
        EXPECT_EQ(w.rowText(0), QStringLiteral("flat \u00B7 A"));
        EXPECT_EQ(w.rowText(1), QStringLiteral("bright"));
        EXPECT_EQ(w.rowText(2), QStringLiteral("Unit scene 2 \u00B7 club \u00B7 B"));

        // Playing one sends only what differs, and is one step.
        select(w, 2);
        click(w, "snapshot_play");
        ASSERT_TRUE(waitFor([&] { return std::fabs(unitGain(5) + 7.0f) < 0.05f; }));
        EXPECT_EQ(live().bands[0][28].gain, 0.0f);
        EXPECT_EQ(window->manager().history().undoLabel(), "Unit scene 2 \u00B7 club");

        chooser.paths = {file};
        click(w, "snapshot_save");
    });
    // F2 in the top bar now switches between the two the window put in A and B.
    EXPECT_EQ(window->manager().snapshots().in(TuneSnapshots::Slot::A)->name, "flat");

    TuneSet saved;
    ASSERT_EQ(readSnapshotFile(file.toStdString(), saved), ProfileResult::Ok);
    ASSERT_EQ(saved.tunes.size(), 3u);
    EXPECT_EQ(saved.tunes[1].tune->bands[0][28].gain, 4.0f);
    EXPECT_EQ(saved.a, "flat");
    EXPECT_EQ(saved.b, "Unit scene 2 \u00B7 club");

    // Deleted in the window, and back from the file with A and B.
    withSnapshotWindow([&](CSnapshotWnd& w) {
        select(w, 0);
        click(w, "snapshot_delete");
        EXPECT_EQ(w.rowCount(), 2);
        EXPECT_EQ(window->manager().snapshots().in(TuneSnapshots::Slot::A), nullptr);
        chooser.paths = {file};
        click(w, "snapshot_open");
        EXPECT_EQ(w.rowCount(), 3);
        EXPECT_EQ(w.rowText(0), QStringLiteral("flat \u00B7 A"));
        select(w, 1);
        click(w, "snapshot_play");
        ASSERT_TRUE(waitFor([&] { return std::fabs(unitGain(28) - 4.0f) < 0.05f; }));
    });
}

}  // namespace
}  // namespace oberin
