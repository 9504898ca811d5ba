// Other tools' files in the real window: a measurement and a target shown over the current
// output's curve with a legend, the output's filters exported and imported back as one step of
// the history that reaches the unit.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTextStream>
#include <QTimer>
#include <cmath>
#include <string>

#include "app/alignment_menu.h"
#include "app/analysis_menu.h"
#include "app/overlay_files.h"
#include "device/value_encoding.h"
#include "dialogs/alignment_wnd.h"
#include "graph/ui_equalizer.h"
#include "manager/equalizer_manager.h"
#include "response/channel_response.h"
#include "response/crossover_design.h"
#include "tests/app/simulated_window.h"
#include "tests/support/question_answerer.h"
#include "tests/support/queued_file_chooser.h"
#include "ui/window_message.h"

namespace oberin {
namespace {

using test::waitFor;

class InterchangeWindow : public ::testing::Test,
                          protected test::QueuedChooserHolder,
                          protected test::SimulatedWindow {
protected:
    InterchangeWindow()
        : test::SimulatedWindow({.unitOnSystemClock = true, .fileChooser = &chooser}) {}

    void menu(const char* item) {
        postWindowMessage(window.get(), msg::kMenuCommand, 0, QString::fromLatin1(item));
    }
    QString writeFile(const char* name, const QString& text) {
        const QString path = dir.filePath(QLatin1String(name));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        QTextStream(&f) << text;
        return path;
    }
    // Runs a menu item that asks for one file, answering with `path`.
    void withFile(const char* item, const QString& path) {
        chooser.paths = {path};
        const int asked = chooser.asked;
        menu(item);
        ASSERT_TRUE(waitFor([&] { return chooser.asked > asked; }));
        QTest::qWait(20);
    }
    UIEqualizer* graph() {
        return qobject_cast<UIEqualizer*>(window->control(QStringLiteral("equalizer")));
    }
    float unitGain(int b) {
        return decodeEqBand(unit->state().settings.scenes[0].outputs[0].bands[b]).gain;
    }
};

TEST_F(InterchangeWindow, AMeasurementAndATargetShowOverTheCurveWithALegend) {
    QString rows = QStringLiteral("* a measurement export\n* Freq(Hz), SPL(dB), Phase(degrees)\n");
    for (int hz = 20; hz <= 20000; hz = hz * 5 / 4 + 1) {
        rows += QStringLiteral("%1, %2, 0\n").arg(hz).arg(hz < 200 ? 92.0 : 86.0);
    }
    test::QuestionAnswerer answerer;
    withFile("advance_item_load_measurement", writeFile("front left.txt", rows));
    ASSERT_TRUE(answerer.shown.empty()) << answerer.shown[0].text.toStdString();
    ASSERT_EQ(graph()->overlays().all().size(), 2u);  // measured and predicted
    withFile("advance_item_load_target", writeFile("house.txt", "20 3\n200 0\n20000 -2\n"));
    graph()->grab();
    EXPECT_EQ(graph()->legendRows().size(), 3u);

    // A file that is no measurement says which line is wrong and changes nothing.
    withFile("advance_item_load_measurement", writeFile("bad.txt", "20, 80\n10, 81\n"));
    ASSERT_TRUE(waitFor([&] { return !answerer.shown.empty(); }));
    EXPECT_TRUE(answerer.shown[0].text.contains(QStringLiteral("line 2")))
        << answerer.shown[0].text.toStdString();
    EXPECT_EQ(graph()->overlays().all().size(), 3u);

    // The files come back with the tune at the next start; cleared, they stay away.
    reopen();
    EXPECT_EQ(graph()->overlays().all().size(), 3u);
    menu("advance_item_clear_overlays");
    ASSERT_TRUE(waitFor([&] { return graph()->overlays().all().empty(); }));
    reopen();
    EXPECT_TRUE(graph()->overlays().all().empty());
}

TEST_F(InterchangeWindow, AFileGoneSinceTheLastSessionIsForgotten) {
    const QString target = writeFile("house.txt", "20 3\n20000 -2\n");
    withFile("advance_item_load_target", target);
    ASSERT_EQ(graph()->overlays().all().size(), 1u);
    ASSERT_TRUE(QFile::remove(target));
    reopen();
    EXPECT_TRUE(graph()->overlays().all().empty());
    EXPECT_TRUE(readOverlayFiles(dir.path()).target[0].isEmpty());
}

TEST_F(InterchangeWindow, FiltersExportedAndImportedBackAreOneStepThatReachesTheUnit) {
    ASSERT_TRUE(connect());
    live().bands[0][9].gain = -5.0f;
    live().channels[0].bypass = 0;
    window->manager().refreshAll();
    const QString exported = dir.filePath(QStringLiteral("ch1.txt"));
    {
        test::QuestionAnswerer answerer;
        withFile("advance_item_export_filters", exported);
        ASSERT_TRUE(waitFor([&] { return !answerer.shown.empty(); }));
        EXPECT_TRUE(answerer.shown[0].text.contains(QStringLiteral("0.000 dB")))
            << answerer.shown[0].text.toStdString();
    }
    QFile f(exported);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().contains("ON PK Fc 160.0 Hz Gain -5.00 dB"));

    live().bands[0][9].gain = 0.0f;
    window->manager().refreshAll();
    window->manager().restartHistory();
    test::QuestionAnswerer answerer;  // Apply
    withFile("advance_item_import_filters", exported);
    ASSERT_TRUE(waitFor([&] { return !answerer.shown.empty(); }));
    EXPECT_TRUE(answerer.shown[0].text.contains(QStringLiteral("band 10: 160 Hz -5.0 dB")))
        << answerer.shown[0].text.toStdString();
    ASSERT_TRUE(waitFor([&] { return std::fabs(unitGain(9) + 5.0f) < 0.05f; }));
    EXPECT_EQ(live().bands[0][9].gain, -5.0f);
    EXPECT_EQ(window->manager().history().undoLabel(), "${tune_step_import}");
    ASSERT_TRUE(window->manager().undo());
    ASSERT_TRUE(waitFor([&] { return std::fabs(unitGain(9)) < 0.05f; }));
}

// A measurement of a speaker whose sound arrives 1 ms late, with its phase.
QString delayedMeasurement() {
    QString rows = QStringLiteral("* Freq(Hz), SPL(dB), Phase(degrees)\n");
    for (double hz = 10; hz <= 24000; hz *= 1.02) {
        rows += QStringLiteral("%1, 84, %2\n").arg(hz).arg(std::remainder(-0.36 * hz, 360.0));
    }
    return rows;
}

TEST_F(InterchangeWindow, ThePhaseAndSumWindowFollowsTheTuneAndTheMeasurements) {
    menu("advance_item_analysis");
    ASSERT_TRUE(waitFor([&] { return window->analysisMenu().analysisWindow() != nullptr; }));
    CAnalysisWnd& analysis = *window->analysisMenu().analysisWindow();
    ResponsePlot& plot = *analysis.plot();
    ASSERT_TRUE(waitFor([&] { return analysis.isVisible() && plot.curves().size() == 1u; }));
    EXPECT_EQ(plot.curves()[0].label, QStringLiteral("CH1"));

    // With a measurement that has phase, the output alone is measured and predicted.
    withFile("advance_item_load_measurement", writeFile("front left.frd", delayedMeasurement()));
    analysis.setView(CAnalysisWnd::GroupDelay);
    ASSERT_TRUE(waitFor([&] { return plot.curves().size() == 2u; }));
    EXPECT_EQ(plot.curves()[1].label, QStringLiteral("CH1 Predicted"));
    EXPECT_EQ(plot.axis().unit, QStringLiteral("ms"));
    const auto grid = StandardFrequencyGrid();
    const std::size_t at1k =
        static_cast<std::size_t>(std::lower_bound(grid.begin(), grid.end(), 1000.0) - grid.begin());
    EXPECT_NEAR(plot.curves()[1].values[at1k], 1.0, 0.01);

    // A delay typed in the main window reaches the graph without a word to it.
    live().channels[0].delay = 2.0f;
    window->manager().refreshAll();
    ASSERT_TRUE(waitFor([&] { return std::fabs(plot.curves()[1].values[at1k] - 3.0) < 0.01; }));

    // A second output without a measurement: the sum is electrical, and the note says why.
    analysis.choose({0, 1});
    ASSERT_TRUE(waitFor([&] { return plot.curves().size() == 3u; }));
    EXPECT_EQ(plot.curves()[2].label, QStringLiteral("Sum"));
    const auto note = qobject_cast<QLabel*>(analysis.control(QStringLiteral("analysis_note")));
    ASSERT_NE(note, nullptr);
    EXPECT_TRUE(note->text().contains(QStringLiteral("CH2"))) << note->text().toStdString();

    // A two-way front: the note says how the pair sums where the two meet, either way round.
    live().channels[0].crossover.lp = {2000, kTypeLinkwitzRiley, 4, 0};
    live().channels[1].crossover.hp = {2000, kTypeLinkwitzRiley, 4, 0};
    window->manager().refreshAll();
    ASSERT_TRUE(waitFor([&] { return note->text().contains(QStringLiteral("meet")); }))
        << note->text().toStdString();
    EXPECT_TRUE(note->text().contains(QStringLiteral("with CH2 inverted")))
        << note->text().toStdString();

    // Every text of the graph lies inside it, and none covers another.
    analysis.setView(CAnalysisWnd::Phase);
    ASSERT_TRUE(waitFor([&] { return plot.axis().unit == QStringLiteral("°"); }));
    const auto boxes = plot.textBoxes();
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        EXPECT_TRUE(plot.rect().contains(boxes[i].second)) << boxes[i].first.toStdString();
        for (std::size_t j = i + 1; j < boxes.size(); ++j) {
            EXPECT_FALSE(boxes[i].second.intersects(boxes[j].second))
                << boxes[i].first.toStdString() << " / " << boxes[j].first.toStdString();
        }
    }
    // The readout under the mouse names the frequency and each curve's value.
    const QRect area = plot.plotArea();
    const auto readout = plot.readoutAt(area.center().x());
    ASSERT_TRUE(readout.has_value());
    EXPECT_EQ(readout->size(), 4);
    EXPECT_TRUE(readout->at(0).endsWith(QStringLiteral("Hz")));
    EXPECT_FALSE(plot.readoutAt(area.left() - 5).has_value());
}

// Opens the time alignment from the advanced menu and runs `use` on it once it shows; `use`
// closes it.
void withAlignment(CMainWnd& window, const std::function<void(CAlignmentWnd&)>& use) {
    bool used = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            auto* w = qobject_cast<CAlignmentWnd*>(top);
            if (w != nullptr && w->isVisible() && !used) {
                used = true;
                use(*w);
            }
        }
    });
    poll.start(10);
    postWindowMessage(&window, msg::kMenuCommand, 0, QStringLiteral("advance_item_alignment"));
    ASSERT_TRUE(waitFor([&] { return used; }));
}

void type(CAlignmentWnd& w, const QString& field, const QString& text) {
    qobject_cast<QLineEdit*>(w.control(field))->setText(text);
}

QString shown(CAlignmentWnd& w, const QString& label) {
    return qobject_cast<QLabel*>(w.control(label))->text();
}

TEST_F(InterchangeWindow, TimeAlignmentProposesFromDistancesAndAppliesAsOneStep) {
    ASSERT_TRUE(connect());
    window->manager().restartHistory();
    withAlignment(*window, [&](CAlignmentWnd& w) {
        type(w, QStringLiteral("align_distance_0"), QStringLiteral("100"));
        type(w, QStringLiteral("align_distance_1"), QStringLiteral("200"));
        type(w, QStringLiteral("align_distance_4"), QStringLiteral("800"));
        // 7 m nearer than the subwoofer: beyond the unit's 15 ms, shown and not taken.
        EXPECT_TRUE(
            shown(w, QStringLiteral("align_proposed_0")).contains(QStringLiteral("over 15 ms")))
            << shown(w, QStringLiteral("align_proposed_0")).toStdString();
        type(w, QStringLiteral("align_distance_4"), QStringLiteral("abc"));
        EXPECT_TRUE(shown(w, QStringLiteral("align_note")).contains(QStringLiteral("number")));
        EXPECT_FALSE(w.control(QStringLiteral("confirm_btn"))->isEnabled());
        type(w, QStringLiteral("align_distance_4"), QStringLiteral(""));
        EXPECT_EQ(shown(w, QStringLiteral("align_proposed_0")), QStringLiteral("2.914 ms"));
        EXPECT_EQ(shown(w, QStringLiteral("align_proposed_1")), QStringLiteral("0.000 ms"));
        EXPECT_EQ(shown(w, QStringLiteral("align_now_0")), QStringLiteral("0.000 ms"));
        qobject_cast<QAbstractButton*>(w.control(QStringLiteral("confirm_btn")))->click();
    });
    const auto unitDelay = [&] {
        return decodeDelay(unit->state().settings.scenes[0].outputs[0].delay);
    };
    ASSERT_TRUE(waitFor([&] { return std::fabs(unitDelay() - 2.914f) < 1e-4f; })) << unitDelay();
    EXPECT_EQ(live().channels[0].delay, 2.914f);
    EXPECT_EQ(window->manager().history().undoLabel(), "${tune_step_alignment}");

    // The distances come back the next time, also after the program was started again.
    EXPECT_EQ(readAlignmentInput(dir.path()).distance[1], 200.0);
    reopen();
    ASSERT_TRUE(connect());  // the unit's delays come back with its readback
    withAlignment(*window, [&](CAlignmentWnd& w) {
        EXPECT_EQ(qobject_cast<QLineEdit*>(w.control(QStringLiteral("align_distance_0")))->text(),
                  QStringLiteral("100"));
        EXPECT_EQ(shown(w, QStringLiteral("align_now_0")), QStringLiteral("2.914 ms"));
        w.done(0);
    });
}

}  // namespace
}  // namespace oberin
