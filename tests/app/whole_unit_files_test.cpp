// The whole-unit save from the scene menu against the simulated unit, which takes a tenth of a
// millisecond per report so that the reading can be watched: its window counts the exchanges
// done of those planned, and its cancel ends the reading with nothing written, neither a new
// file nor over an old one.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QTimer>
#include <chrono>
#include <memory>
#include <vector>

#include "app/main_wnd.h"
#include "dialogs/loading_wnd.h"
#include "formats/profile_file.h"
#include "manager/equalizer_manager.h"
#include "sim/sim_unit.h"
#include "tests/app/simulated_window.h"
#include "tests/support/gui_events.h"
#include "tests/support/live_recall_frame.h"
#include "tests/support/message_dismisser.h"
#include "tests/support/queued_file_chooser.h"
#include "transfer/unit_backup.h"
#include "ui/window_message.h"

namespace oberin {
namespace {

using test::QueuedChooserHolder;
using test::waitFor;

// What the saving window showed at one moment.
struct Shown {
    int value;
    int maximum;
    QString text;
};

class WholeUnitSave : public ::testing::Test,
                      protected QueuedChooserHolder,
                      protected test::SimulatedWindow {
protected:
    WholeUnitSave()
        : test::SimulatedWindow(
              {.timing = {std::chrono::microseconds(100), std::chrono::milliseconds(11000)},
               .unitOnSystemClock = true,
               .fileChooser = &chooser}) {
        // Watches the saving window (the loading window that offers a cancel) as a user would.
        QObject::connect(&watch, &QTimer::timeout, [this] {
            for (QWidget* top : QApplication::topLevelWidgets()) {
                auto* w = qobject_cast<CLoadingWnd*>(top);
                if (!saving || w == nullptr || !w->isVisible()) {
                    continue;
                }
                auto* bar =
                    qobject_cast<QProgressBar*>(w->control(QStringLiteral("loading_progress")));
                auto* text = qobject_cast<QLabel*>(w->control(QStringLiteral("loading_text")));
                seen.push_back({bar->value(), bar->maximum(), text->text()});
                auto* cancel =
                    qobject_cast<QAbstractButton*>(w->control(QStringLiteral("cancel_btn")));
                if (cancelAt > 0 && bar->value() >= cancelAt && cancel->isVisible()) {
                    cancelAt = 0;
                    cancel->click();
                }
            }
        });
        watch.start(1);
    }

    // Saves the whole unit into `path` from the scene menu and waits until the job is over.
    bool save(const QString& path) {
        chooser.paths = {path};
        saving = true;
        const int before = chooser.asked;
        postWindowMessage(window.get(), msg::kMenuCommand, 0,
                          QStringLiteral("scene_item_save_whole"));
        return waitFor([&] { return chooser.asked > before; }) &&
               waitFor([&] { return !window->busy(); });
    }

    static QByteArray contents(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir files;
    QTimer watch;
    std::vector<Shown> seen;
    // The watcher looks at loading windows only once a save was chosen (not at the connection's).
    bool saving = false;
    // The exchange at which the watcher clicks cancel; 0 for none.
    int cancelAt = 0;
    test::MessageDismisser dismisser;
};

TEST_F(WholeUnitSave, CountsTheExchangesDoneOfThosePlanned) {
    ASSERT_TRUE(connect());
    const QString path = files.filePath(QStringLiteral("unit.wpf"));
    ASSERT_TRUE(save(path));

    const int total = wholeUnitReadExchanges();
    ASSERT_FALSE(seen.empty());
    int last = 0;
    int between = 0;
    for (const Shown& s : seen) {
        EXPECT_EQ(s.maximum, total);
        EXPECT_GE(s.value, last);
        EXPECT_EQ(
            s.text,
            QStringLiteral("Reading the unit: %1 of %2 exchanges\u2026").arg(s.value).arg(total));
        last = s.value;
        between += s.value > 0 && s.value < total;
    }
    // The count moved on while the user watched.
    EXPECT_GT(between, 2);

    EXPECT_EQ(dismisser.texts, QStringList{QStringLiteral("The file has been saved.")});
    auto saved = std::make_unique<EqualizerData>();
    EXPECT_EQ(readWholeFile(path.toStdString(), *saved), ProfileResult::Ok);
    EXPECT_TRUE(link.device().sendEnabled());
}

TEST_F(WholeUnitSave, ACancelWritesNothing) {
    ASSERT_TRUE(connect());
    const QString old = files.filePath(QStringLiteral("old.wpf"));
    {
        QFile f(old);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("the file saved last week");
    }
    const QString fresh = files.filePath(QStringLiteral("new.wpf"));

    for (const QString& path : {old, fresh}) {
        SCOPED_TRACE(path.toStdString());
        seen.clear();
        cancelAt = 40;
        const std::uint64_t framesBefore = unit->frameCount();
        ASSERT_TRUE(save(path));
        // The reading ended soon after the cancel, far from its end.
        EXPECT_EQ(cancelAt, 0);
        EXPECT_LT(unit->frameCount() - framesBefore,
                  static_cast<std::uint64_t>(wholeUnitReadExchanges() / 2));
        // The unit is left with its live setting current.
        EXPECT_TRUE(test::lastFrameRecallsTheLiveSetting(*unit));
        EXPECT_TRUE(dismisser.texts.isEmpty())
            << dismisser.texts.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(link.device().sendEnabled());
    }
    EXPECT_EQ(contents(old), QByteArray("the file saved last week"));
    EXPECT_FALSE(QFile::exists(fresh));
    EXPECT_EQ(QDir(files.path()).entryList(QDir::Files), QStringList{QStringLiteral("old.wpf")});
}

}  // namespace
}  // namespace oberin
