// The real main window against the simulated unit: a band gain set by typing, by the slider and
// by dragging its point in the graph reaches the unit's live scene, and the gain box, the
// slider and the graph agree afterwards.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <array>
#include <cmath>
#include <functional>

#include "app/device_unit_link.h"
#include "app/main_wnd.h"
#include "app/qt_unit_sink.h"
#include "device/value_encoding.h"
#include "dialogs/msg_wnd.h"
#include "graph/ui_equalizer.h"
#include "manager/equalizer_manager.h"
#include "response/channel_response.h"
#include "response/eq_plot_geometry.h"
#include "sim/sim_transport.h"
#include "sim/sim_unit.h"
#include "tests/support/gui_events.h"
#include "tests/support/question_answerer.h"
#include "ui/arrow_edit.h"
#include "ui/keyed_text.h"

namespace oberin {
namespace {

using test::sendMouse;
using test::waitFor;

// The rows of the current channel's curve (drawn in red) in one column of the graph.
std::vector<int> curveRows(UIEqualizer* graph, int x) {
    const QImage image = graph->grab().toImage();
    std::vector<int> rows;
    for (int y = 0; y < image.height(); ++y) {
        const QColor c = image.pixelColor(x, y);
        if (c.red() > 200 && c.green() < 80 && c.blue() < 80) {
            rows.push_back(y);
        }
    }
    return rows;
}

bool hasRowNear(const std::vector<int>& rows, int y, int tolerance) {
    return std::any_of(rows.begin(), rows.end(),
                       [&](int r) { return std::abs(r - y) <= tolerance; });
}

class BandEditingWindow : public ::testing::Test {
protected:
    void SetUp() override {
        unit = std::make_shared<sim::SimUnit>(systemClock(), sim::SimTiming{{}, {}});
        link =
            std::make_unique<DeviceUnitLink>(std::make_unique<sim::SimTransport>(unit), unit.get());
        link->device().setEventSink(&sink);
        window = std::make_unique<CMainWnd>(
            MainWndOptions{dir.path(), true, nullptr, &sink.events()}, *link);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        window->connection().connectUnit(false);
        ASSERT_TRUE(waitFor(
            [&] { return window->connection().state() == UnitConnection::State::Connected; }));
        graph = qobject_cast<UIEqualizer*>(window->control(QStringLiteral("equalizer")));
        ASSERT_NE(graph, nullptr);
    }
    void TearDown() override {
        window->close();
        window.reset();
        link->device().setEventSink(nullptr);
    }

    // The gain the unit's live scene holds for band b of channel 0.
    float unitGain(int b) {
        return decodeEqBand(unit->state().settings.scenes[0].outputs[0].bands[b]).gain;
    }
    QString text(const QString& name) { return ui::shownText(window->control(name)); }
    int sliderValue(int b) {
        return qobject_cast<QSlider*>(window->control(QStringLiteral("eq_slider_%1").arg(b)))
            ->value();
    }
    // Box, slider, graph and model show the same gain, and the unit holds it (to the tenth
    // the wire carries).
    void expectAgreement(int b, float gain) {
        ASSERT_TRUE(waitFor([&] { return std::fabs(unitGain(b) - gain) < 0.11f; }))
            << "unit holds " << unitGain(b);
        EXPECT_EQ(text(QStringLiteral("eq_gain_%1").arg(b)), QString::asprintf("%.1f", gain));
        EXPECT_EQ(sliderValue(b), std::lround(gain * 10.0f));
        EXPECT_NEAR(graph->band(b).gain, gain, 0.05f);
        EXPECT_NEAR(window->manager().data().live.bands[0][b].gain, gain, 0.05f);
        EXPECT_EQ(unit->state().settings.scenes[0].outputs[0].eqBypass, 0);
    }
    // The model's channel-0 curve at the grid point nearest `hz`.
    double curveAt(double hz) {
        const auto grid = StandardFrequencyGrid();
        size_t best = 0;
        for (size_t p = 0; p < grid.size(); ++p) {
            if (std::fabs(std::log(grid[p] / hz)) < std::fabs(std::log(grid[best] / hz))) {
                best = p;
            }
        }
        return window->manager().data().live.curveDb[0][best];
    }

    QTemporaryDir dir;
    std::shared_ptr<sim::SimUnit> unit;
    std::unique_ptr<DeviceUnitLink> link;
    QtUnitSink sink;
    std::unique_ptr<CMainWnd> window;
    UIEqualizer* graph = nullptr;
};

TEST_F(BandEditingWindow, TypingAGainReachesTheUnit) {
    auto* box = qobject_cast<ui::UIArrowEdit*>(window->control(QStringLiteral("eq_gain_17")));
    ASSERT_NE(box, nullptr);
    box->lineEdit()->setFocus();
    box->lineEdit()->selectAll();
    QTest::keyClicks(box->lineEdit(), QStringLiteral("4.5"));
    QTest::keyClick(box->lineEdit(), Qt::Key_Return);
    expectAgreement(17, 4.5f);
    EXPECT_NEAR(curveAt(1000), 4.5, 0.05);
    EXPECT_NEAR(curveAt(100), 0.0, 0.05);
    EXPECT_EQ(text(QStringLiteral("btn_bypass")), QStringLiteral("Bypass EQ"));
}

TEST_F(BandEditingWindow, TheSliderReachesTheUnit) {
    auto* slider = qobject_cast<QSlider*>(window->control(QStringLiteral("eq_slider_8")));
    ASSERT_NE(slider, nullptr);
    slider->setFocus();
    // Page steps of 1 dB, as the keyboard moves it.
    QTest::keyClick(slider, Qt::Key_PageDown);
    QTest::keyClick(slider, Qt::Key_PageDown);
    QTest::keyClick(slider, Qt::Key_PageDown);
    expectAgreement(8, -3.0f);
    EXPECT_NEAR(curveAt(125), -3.0, 0.05);
}

TEST_F(BandEditingWindow, DraggingTheBandPointReachesTheUnitAndRedrawsTheCurve) {
    constexpr int kBand = 24;  // 5000 Hz
    const PlotRect plot = graph->plotRect();
    const PlotRect marker = graph->bandMarkerRect(kBand);
    const QPoint from((marker.left + marker.right) / 2, (marker.top + marker.bottom) / 2);
    const int x = frequencyToX(plot, 5000);
    const int zeroY = static_cast<int>(graph->zeroLineY());
    ASSERT_TRUE(hasRowNear(curveRows(graph, x), zeroY, 2));

    // Graphic mode: the point moves up and down only, whatever the mouse does sideways.
    const int targetY = levelToY(plot, graph->zeroLineY(), 6.0);
    sendMouse(graph, QEvent::MouseButtonPress, from);
    sendMouse(graph, QEvent::MouseMove, QPoint(from.x() + 2, (from.y() + targetY) / 2));
    sendMouse(graph, QEvent::MouseMove, QPoint(from.x() + 3, targetY));
    sendMouse(graph, QEvent::MouseButtonRelease, QPoint(from.x() + 3, targetY));
    const float gain = yToLevel(plot, graph->zeroLineY(), targetY);
    ASSERT_NEAR(gain, 6.0f, 0.1f);

    expectAgreement(kBand, std::round(gain * 10.0f) / 10.0f);
    EXPECT_EQ(graph->band(kBand).freq, 5000);
    EXPECT_EQ(graph->currentControlIndex(), kBand);
    EXPECT_NEAR(curveAt(5000), gain, 0.05);
    EXPECT_NEAR(curveAt(500), 0.0, 0.05);
    // The red curve now passes the band's column at its new height, and no longer at 0 dB.
    QTest::qWait(20);
    const std::vector<int> rows = curveRows(graph, x);
    EXPECT_TRUE(hasRowNear(rows, targetY, 3));
    EXPECT_FALSE(hasRowNear(rows, zeroY, 2));
    // Far from the band the curve stays on the 0 dB line.
    EXPECT_TRUE(hasRowNear(curveRows(graph, frequencyToX(plot, 200)), zeroY, 2));
}

// A drag is one step: Ctrl+Z takes the curve, the controls and the unit back, Ctrl+Y forward.
TEST_F(BandEditingWindow, ControlZAfterADragRestoresTheCurveAndTheUnit) {
    constexpr int kBand = 24;  // 5000 Hz
    const PlotRect plot = graph->plotRect();
    const PlotRect marker = graph->bandMarkerRect(kBand);
    const QPoint from((marker.left + marker.right) / 2, (marker.top + marker.bottom) / 2);
    const int targetY = levelToY(plot, graph->zeroLineY(), 6.0);
    auto* undo = qobject_cast<QAbstractButton*>(window->control(QStringLiteral("btn_undo")));
    ASSERT_NE(undo, nullptr);
    EXPECT_FALSE(undo->isEnabled());
    sendMouse(graph, QEvent::MouseButtonPress, from);
    for (int step = 1; step <= 4; ++step) {
        sendMouse(graph, QEvent::MouseMove,
                  QPoint(from.x(), from.y() + (targetY - from.y()) * step / 4));
    }
    sendMouse(graph, QEvent::MouseButtonRelease, QPoint(from.x(), targetY));
    const float gain = std::round(yToLevel(plot, graph->zeroLineY(), targetY) * 10.0f) / 10.0f;
    expectAgreement(kBand, gain);
    EXPECT_TRUE(undo->isEnabled());
    EXPECT_TRUE(undo->toolTip().contains(QStringLiteral("band 25")))
        << undo->toolTip().toStdString();

    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    QTest::keyClick(window.get(), Qt::Key_Z, Qt::ControlModifier);
    ASSERT_TRUE(waitFor([&] { return std::fabs(unitGain(kBand)) < 0.01f; }))
        << "unit holds " << unitGain(kBand);
    ASSERT_TRUE(waitFor([&] { return unit->state().settings.scenes[0].outputs[0].eqBypass == 1; }));
    EXPECT_EQ(window->manager().data().live.bands[0][kBand].gain, 0.0f);
    EXPECT_NEAR(curveAt(5000), 0.0, 0.05);
    EXPECT_EQ(text(QStringLiteral("eq_gain_%1").arg(kBand)), QStringLiteral("0.0"));
    EXPECT_FALSE(undo->isEnabled());  // the drag was one step

    QTest::keyClick(window.get(), Qt::Key_Y, Qt::ControlModifier);
    expectAgreement(kBand, gain);
}

// Typed into a box and committed with Return, a gain is undone with Ctrl+Z pressed in the
// field the focus moved on to; a field holding uncommitted typing undoes its own text first.
TEST_F(BandEditingWindow, ControlZInATypingFieldUndoesTheTuneOnceTheTypingIsCommitted) {
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    auto* box = qobject_cast<ui::UIArrowEdit*>(window->control(QStringLiteral("eq_gain_9")));
    box->lineEdit()->setFocus();
    box->lineEdit()->selectAll();
    QTest::keyClicks(box->lineEdit(), QStringLiteral("-5"));
    QTest::keyClick(box->lineEdit(), Qt::Key_Return);
    expectAgreement(9, -5.0f);
    QWidget* focused = QApplication::focusWidget();
    ASSERT_NE(qobject_cast<QLineEdit*>(focused), nullptr);
    QTest::keyClick(focused, Qt::Key_Z, Qt::ControlModifier);
    ASSERT_TRUE(waitFor([&] { return std::fabs(unitGain(9)) < 0.01f; }))
        << "unit holds " << unitGain(9);
    EXPECT_EQ(text(QStringLiteral("eq_gain_9")), QStringLiteral("0.0"));

    auto* next = qobject_cast<ui::UIArrowEdit*>(window->control(QStringLiteral("eq_gain_12")));
    next->lineEdit()->setFocus();
    QTest::keyClicks(next->lineEdit(), QStringLiteral("7"));
    QTest::keyClick(next->lineEdit(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_FALSE(next->lineEdit()->text().contains(QLatin1Char('7')));  // its own text undone
    EXPECT_TRUE(window->manager().history().canRedo());  // the tune was not moved again
}

// A and B in the top bar: the first click keeps the tune, F2 switches, and B plays matched in
// loudness to A, its offset shown beside the buttons.
TEST_F(BandEditingWindow, AAndBKeepTwoTunesAndF2SwitchesAtMatchedLoudness) {
    const auto click = [&](const char* name) {
        qobject_cast<QAbstractButton*>(window->control(QLatin1String(name)))->click();
    };
    click("btn_tune_a");
    EXPECT_EQ(text(QStringLiteral("ab_offset")), QStringLiteral("Kept"));
    for (int b = 0; b < kEqBands; ++b) {
        auto* box =
            qobject_cast<ui::UIArrowEdit*>(window->control(QStringLiteral("eq_gain_%1").arg(b)));
        box->lineEdit()->setFocus();
        box->lineEdit()->selectAll();
        QTest::keyClicks(box->lineEdit(), QStringLiteral("6"));
        QTest::keyClick(box->lineEdit(), Qt::Key_Return);
    }
    expectAgreement(30, 6.0f);
    click("btn_tune_b");
    const int ownVolume = window->manager().data().live.mainVolume;

    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    QTest::keyClick(window.get(), Qt::Key_F2);  // A
    ASSERT_TRUE(waitFor([&] { return std::fabs(unitGain(30)) < 0.01f; }));
    QTest::keyClick(window.get(), Qt::Key_F2);  // B, quieter by its loudness
    expectAgreement(30, 6.0f);
    const int played = window->manager().data().live.mainVolume;
    EXPECT_LT(played, ownVolume);
    EXPECT_EQ(text(QStringLiteral("ab_offset")), QStringLiteral("%1 dB").arg(played - ownVolume));
    ASSERT_TRUE(waitFor([&] { return unit->state().settings.scenes[0].mainVolumeDb == played; }));
    EXPECT_TRUE(
        qobject_cast<QAbstractButton*>(window->control(QStringLiteral("btn_tune_b")))->isChecked());
}

// Edits made while the unit was away are not lost when it comes back: the window asks which
// tune to keep, naming what differs, and either answer can be undone.
TEST_F(BandEditingWindow, AUnitThatComesBackDifferentIsAskedAbout) {
    for (const test::Answer answer : {test::Answer::Confirm, test::Answer::Escape}) {
        SCOPED_TRACE(answer == test::Answer::Confirm ? "keep window" : "take unit");
        window->connection().disconnectUnit();
        ASSERT_TRUE(waitFor(
            [&] { return window->connection().state() == UnitConnection::State::Disconnected; }));
        auto* box = qobject_cast<ui::UIArrowEdit*>(window->control(QStringLiteral("eq_gain_7")));
        box->lineEdit()->setFocus();
        box->lineEdit()->selectAll();
        QTest::keyClicks(box->lineEdit(), QStringLiteral("-4"));
        QTest::keyClick(box->lineEdit(), Qt::Key_Return);
        ASSERT_EQ(window->manager().data().live.bands[0][7].gain, -4.0f);
        EXPECT_EQ(unitGain(7), 0.0f);  // the unit never heard of it

        test::QuestionAnswerer answerer({answer});
        window->connection().connectUnit(false);
        ASSERT_TRUE(waitFor(
            [&] { return window->connection().state() == UnitConnection::State::Connected; }));
        ASSERT_TRUE(waitFor([&] { return !answerer.shown.empty(); }));
        EXPECT_TRUE(
            answerer.shown[0].rows.contains(QStringLiteral("CH1 | band 8 EQ gain | -4 | 0")))
            << answerer.shown[0].rows.join(QStringLiteral("\n")).toStdString();
        EXPECT_EQ(answerer.shown[0].confirmCaption, QStringLiteral("Keep window"));
        if (answer == test::Answer::Confirm) {
            ASSERT_TRUE(waitFor([&] { return std::fabs(unitGain(7) + 4.0f) < 0.01f; }));
            EXPECT_EQ(window->manager().data().live.bands[0][7].gain, -4.0f);
            // Back to the unit's tune with one undo, and the unit with it.
            window->manager().undo();
            ASSERT_TRUE(waitFor([&] { return std::fabs(unitGain(7)) < 0.01f; }));
        } else {
            EXPECT_EQ(window->manager().data().live.bands[0][7].gain, 0.0f);
            EXPECT_EQ(unitGain(7), 0.0f);
        }
    }
}

// Answers the window's questions with yes, first noting what the unit held while the question
// was still open.
class QuestionWatcher {
public:
    explicit QuestionWatcher(std::function<void()> whileAsked)
        : whileAsked_(std::move(whileAsked)) {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            for (QWidget* top : QApplication::topLevelWidgets()) {
                if (auto* msg = qobject_cast<CMsgWnd*>(top); msg != nullptr && msg->isVisible()) {
                    ++asked;
                    whileAsked_();
                    msg->done(1);
                }
            }
        });
        timer_.start(10);
    }
    int asked = 0;

private:
    std::function<void()> whileAsked_;
    QTimer timer_;
};

// Bypass keeps the bands (on the unit and in the window, shown dimmed, not as 0.0), and Restore
// brings them back on both; nothing is sent before a question is answered, even with the focus
// in a band box when the button is clicked.
TEST_F(BandEditingWindow, BypassKeepsTheBandsAndRestoreBringsThemBack) {
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    const auto type = [&](int band, const char* text) {
        auto* box =
            qobject_cast<ui::UIArrowEdit*>(window->control(QStringLiteral("eq_gain_%1").arg(band)));
        box->lineEdit()->setFocus();
        box->lineEdit()->selectAll();
        QTest::keyClicks(box->lineEdit(), QString::fromLatin1(text));
        QTest::keyClick(box->lineEdit(), Qt::Key_Return);
    };
    type(17, "4.5");
    type(5, "-3.0");  // the focus stays in this box
    expectAgreement(17, 4.5f);
    expectAgreement(5, -3.0f);
    auto* bypass = qobject_cast<QAbstractButton*>(window->control(QStringLiteral("btn_bypass")));
    ASSERT_NE(bypass, nullptr);
    const auto unitBypass = [&] { return unit->state().settings.scenes[0].outputs[0].eqBypass; };
    const auto shownAndDimmed = [&](int band, const char* gain, bool dimmed) {
        const QString name = QStringLiteral("eq_gain_%1").arg(band);
        EXPECT_EQ(text(name), QString::fromLatin1(gain)) << band;
        EXPECT_EQ(window->control(name)->isEnabled(), !dimmed) << band;
        EXPECT_EQ(window->control(QStringLiteral("eq_slider_%1").arg(band))->isEnabled(), !dimmed);
    };

    std::uint64_t framesWhenAsked = 0;
    std::array<float, 2> gainsWhenAsked{};
    QuestionWatcher watcher([&] {
        framesWhenAsked = unit->frameCount();
        gainsWhenAsked = {unitGain(5), unitGain(17)};
    });
    std::uint64_t frames = unit->frameCount();
    QTest::mouseClick(bypass, Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return watcher.asked == 1 && unitBypass() == 1; }));
    EXPECT_EQ(framesWhenAsked, frames);
    EXPECT_NEAR(unitGain(5), -3.0f, 0.01f);
    EXPECT_NEAR(unitGain(17), 4.5f, 0.01f);
    EXPECT_EQ(window->manager().data().live.channels[0].bypass, 1);
    EXPECT_NEAR(window->manager().data().live.bands[0][5].gain, -3.0f, 0.01f);
    shownAndDimmed(5, "-3.0", true);
    shownAndDimmed(17, "4.5", true);
    EXPECT_EQ(text(QStringLiteral("btn_bypass")), QStringLiteral("Restore EQ"));

    // The window is active again; the user clicks into a kept band's box (dimmed, it takes no
    // focus), then on Restore, which moves the focus out of it.
    auto* box5 = qobject_cast<ui::UIArrowEdit*>(window->control(QStringLiteral("eq_gain_5")));
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    QTest::mouseClick(box5->lineEdit(), Qt::LeftButton);
    frames = unit->frameCount();
    QTest::mouseClick(bypass, Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return watcher.asked == 2; }))
        << "Restore asked nothing; band 5 on the unit: " << unitGain(5) << " dB";
    ASSERT_TRUE(waitFor([&] { return unitBypass() == 0; }));
    EXPECT_EQ(framesWhenAsked, frames);
    EXPECT_NEAR(gainsWhenAsked[0], -3.0f, 0.01f);
    EXPECT_NEAR(gainsWhenAsked[1], 4.5f, 0.01f);
    expectAgreement(5, -3.0f);
    expectAgreement(17, 4.5f);
    shownAndDimmed(5, "-3.0", false);
    EXPECT_EQ(window->manager().data().live.channels[0].bypass, 0);
    EXPECT_EQ(text(QStringLiteral("btn_bypass")), QStringLiteral("Bypass EQ"));
    EXPECT_NEAR(curveAt(1000), 4.5, 0.05);
}

}  // namespace
}  // namespace oberin
