// The calibration window against the simulated unit, its poller in stepped time: a run to the
// end with the unit's steps in order, progress and curves, applied (the unit's live setting takes
// the correction and the main window shows it at once) or discarded, the close question's
// cancel keeping the result; a window that will not close mid-run and says why; a stop in
// mid-run; each failure the unit reports; the choices a run is started with; a unit pulled out
// during a run; and the main window minimised only while the window is up.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProgressBar>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <deque>
#include <memory>

#include "app/advance_menu.h"
#include "app/device_unit_link.h"
#include "app/main_wnd.h"
#include "app/qt_unit_sink.h"
#include "device/calibration_codes.h"
#include "device/dsp_device.h"
#include "device/protocol.h"
#include "dialogs/auto_cal_wnd.h"
#include "graph/ui_equalizer.h"
#include "graph/ui_equalizer_ac.h"
#include "manager/equalizer_manager.h"
#include "sim/sim_calibration.h"
#include "sim/sim_transport.h"
#include "sim/sim_unit.h"
#include "tests/app/simulated_window.h"
#include "tests/support/fake_clock.h"
#include "tests/support/gui_events.h"
#include "tests/support/gui_test_setup.h"
#include "tests/support/message_dismisser.h"
#include "tests/support/question_answerer.h"
#include "tests/support/stepped_clock.h"
#include "tests/support/text_fit.h"
#include "ui/keyed_text.h"
#include "ui/language_manager.h"
#include "ui/window_message.h"

namespace oberin {
namespace {

using test::waitFor;

QString en(const char* key) {
    return ui::LanguageManager::instance().resolve(QString::fromLatin1(key));
}

// The brightest grey level a control is drawn with, on the window's own background.
int brightest(QWidget* w) {
    QWidget* top = w->window();
    const QImage image = top->grab(QRect(w->mapTo(top, QPoint(0, 0)), w->size())).toImage();
    int most = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            most = std::max(most, qGray(image.pixel(x, y)));
        }
    }
    return most;
}

// Answers each message window that shows up by clicking the next of `clicks`, as a user would,
// and keeps the captions of the buttons it offered ("Apply|Cancel|Discard").
class ButtonAnswerer {
public:
    explicit ButtonAnswerer(std::deque<QString> clicks) : clicks_(std::move(clicks)) {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            for (QWidget* top : QApplication::topLevelWidgets()) {
                auto* msg = qobject_cast<CMsgWnd*>(top);
                if (msg == nullptr || !msg->isVisible() || clicks_.empty()) {
                    continue;
                }
                QStringList offered;
                for (const char* name : {"confirm_btn", "cancel_btn", "third_btn"}) {
                    auto* b = qobject_cast<QAbstractButton*>(msg->control(QLatin1String(name)));
                    if (b != nullptr && b->isVisible()) {
                        offered << b->text();
                    }
                }
                captions << offered.join(QLatin1Char('|'));
                const QString name = clicks_.front();
                clicks_.pop_front();
                qobject_cast<QAbstractButton*>(msg->control(name))->click();
            }
        });
        timer_.start(10);
    }
    QStringList captions;

private:
    std::deque<QString> clicks_;
    QTimer timer_;
};

class AutoCalibration : public ::testing::Test, protected test::SimulatedWindow {
protected:
    ~AutoCalibration() override {
        // Whatever a test left running ends at once.
        pollClock.runFree();
        wnd.reset();
    }

    void open() {
        wnd = std::make_unique<CAutoCalWnd>(window.get(), window->manager().data().live,
                                            link.device(), pollClock,
                                            [this](QWidget*) { return exportPath; });
        wnd->listenTo(sink.events());
        window->advanceMenu().follow(*wnd);
        wnd->show();
    }

    QAbstractButton* button(const char* name) const {
        return qobject_cast<QAbstractButton*>(wnd->control(QString::fromLatin1(name)));
    }
    void click(const char* name) { button(name)->click(); }

    // Lets the poller run `halves` half cycles, or to the end of its run: each time it sleeps,
    // the window handles what the unit answered, then the unit's time and the poller's move on.
    void drive(int halves) {
        for (int i = 0; i < halves && wnd->running(); ++i) {
            const int woken = pollClock.wakes();
            if (!pollClock.waitForSleepers(1, std::chrono::milliseconds(200))) {
                QCoreApplication::processEvents();
                continue;
            }
            QCoreApplication::processEvents();
            unitClock.advance(std::chrono::milliseconds(500));
            pollClock.advance(std::chrono::milliseconds(500));
            // The poller is awake again before the time moves on once more.
            pollClock.waitForWakes(woken);
        }
    }
    // Drives the run to its end and lets its last reports reach the window.
    void finish() {
        drive(400);
        waitFor([&] { return !wnd->running(); });
        QTest::qWait(20);
    }

    // The frames of an item the unit received, with their payloads.
    std::vector<std::vector<std::uint8_t>> frames(std::uint8_t item, std::uint8_t optype) const {
        std::vector<std::vector<std::uint8_t>> out;
        for (const auto& f : unit->receivedFrames()) {
            if (f.frame.mcmd == kGroupDsp && f.frame.subcmd == item && f.frame.optype == optype) {
                out.emplace_back(f.frame.payload.begin(), f.frame.payload.end());
            }
        }
        return out;
    }
    sim::SimOutputChannel liveOutput(int c) const {
        return unit->state().settings.scenes[0].outputs[static_cast<size_t>(c)];
    }

    SteppedClock pollClock;
    std::unique_ptr<CAutoCalWnd> wnd;
    QString exportPath;
};

TEST_F(AutoCalibration, RunAppliedReachesTheUnitAndTheMainWindow) {
    // Steps as long as a poll cycle, so that each shows.
    unit->setCalibrationOptions({std::chrono::milliseconds(1000), std::nullopt});
    ASSERT_TRUE(connect());
    open();
    // The fresh unit: full-range speakers on 0-3, subwoofers on 4 and 5, which cannot be
    // measured.
    for (int c = 0; c < 6; ++c) {
        auto* box = button(QStringLiteral("ch_checkbox_%1").arg(c).toLatin1().constData());
        EXPECT_EQ(box->isChecked(), c < 4) << c;
        EXPECT_EQ(box->isEnabled(), c < 4) << c;
        EXPECT_EQ(box->toolTip(), c < 4 ? QString() : en("${irc_subwoof_not_test}")) << c;
        // And they look it: their labels are drawn dimmed.
        if (c >= 4) {
            EXPECT_LT(brightest(box), brightest(button("ch_checkbox_0")) * 6 / 10) << c;
        }
    }

    click("start_auto_cal");
    EXPECT_TRUE(wnd->running());
    EXPECT_EQ(button("start_auto_cal")->text(), en("${stop}"));
    EXPECT_EQ(wnd->ircChannels(), 0x0F);
    // While the unit measures, the close button and the window manager's close say why the
    // window stays.
    {
        test::MessageDismisser dismisser;
        click("closebtn");
        wnd->close();
        EXPECT_EQ(dismisser.texts,
                  (QStringList{en("${irc_close_running}"), en("${irc_close_running}")}));
        EXPECT_TRUE(wnd->isVisible());
        EXPECT_TRUE(wnd->running());
    }
    // The steps show their texts in the order the unit goes through them.
    QStringList tips;
    for (int i = 0; i < 400 && wnd->running(); ++i) {
        drive(1);
        if (tips.isEmpty() || tips.back() != wnd->tipsText()) {
            tips << wnd->tipsText();
        }
    }
    const QStringList runOrder = {
        en("${start_irc_tips}"),  en("${detect_speaker}"),      en("${detect_level}"),
        en("${detect_location}"), en("${adjust_ch_volume}"),    en("${test_freq_response}"),
        en("${compensate_eq}"),   en("${irc_reading_results}"), en("${irc_completed}")};
    int last = -1;
    for (const QString& shown : tips) {
        const int at = static_cast<int>(runOrder.indexOf(shown));
        EXPECT_GT(at, last) << shown.toStdString() << " in " << tips.join(" / ").toStdString();
        last = at;
    }
    for (const char* step : {"${detect_speaker}", "${adjust_ch_volume}", "${compensate_eq}",
                             "${irc_reading_results}"}) {
        EXPECT_TRUE(tips.contains(en(step))) << step;
    }
    EXPECT_EQ(wnd->tipsText(), en("${irc_completed}"));
    EXPECT_TRUE(wnd->resultReady());
    EXPECT_TRUE(button("closebtn")->isEnabled());
    EXPECT_EQ(button("start_auto_cal")->text(), en("${start_irc}"));
    EXPECT_EQ(qobject_cast<QProgressBar*>(wnd->control(QStringLiteral("progress")))->value(), 100);

    // The unit was asked as a run asks: the corrections, then the start with the channels.
    ASSERT_EQ(frames(dsp_item::kIrcTestModule, kOpWrite).size(), 1u);
    EXPECT_EQ(frames(dsp_item::kIrcTestModule, kOpWrite)[0][0], 0x07);
    const auto controls = frames(dsp_item::kIrcControl, kOpWrite);
    ASSERT_FALSE(controls.empty());
    EXPECT_EQ(controls[0], (std::vector<std::uint8_t>{1, 0x00, 0x0F, 0}));
    // Each channel's spectrum in 14 parts and its correction in 2.
    EXPECT_EQ(frames(dsp_item::kIrcSpectrum, kOpReadRequest).size(), 4u * 14u);
    EXPECT_EQ(frames(dsp_item::kIrcEq, kOpReadRequest).size(), 4u * 2u);

    // The window holds what the unit measured and proposes.
    sim::SimCalibration run;
    run.channelMask = 0x0F;
    for (int c = 0; c < 4; ++c) {
        for (int k : {0, 60, 120}) {
            const sim::IrcSpectrumPoint p = sim::ircSpectrumPoint(run, c, k);
            EXPECT_EQ(wnd->results().point(c, k).frequency, static_cast<int>(p.frequency));
            EXPECT_NEAR(wnd->results().point(c, k).level, p.gainDb, 0.06) << c << " " << k;
        }
        EXPECT_NEAR(wnd->results().band(c, 3).gain,
                    -4.5f + 0.8f * static_cast<float>((c * 7 + 3 * 5) % 10), 0.06f);
    }
    EXPECT_EQ(wnd->graph()->measuredChannelCount(), 6);
    EXPECT_TRUE(wnd->graph()->eqVisible(0));
    EXPECT_FALSE(wnd->graph()->eqVisible(4));

    // The main window's model, its band boxes and its graph hold channel 0's correction.
    const auto expectMainWindowShowsTheResult = [&](const char* when) {
        const SceneProfile& live = window->manager().data().live;
        auto* graph = qobject_cast<UIEqualizer*>(window->control(QStringLiteral("equalizer")));
        ASSERT_NE(graph, nullptr);
        for (int b : {0, 3, 10}) {
            const EqBand& applied = wnd->results().band(0, b);
            EXPECT_EQ(live.bands[0][static_cast<size_t>(b)].freq, applied.freq) << when << b;
            EXPECT_NEAR(live.bands[0][static_cast<size_t>(b)].gain, applied.gain, 0.06)
                << when << b;
            EXPECT_NEAR(graph->band(b).gain, applied.gain, 0.06) << when << b;
        }
        EXPECT_EQ(window->controls().text("eq_gain_0"),
                  QString::asprintf("%.1f", double(wnd->results().band(0, 0).gain)).toStdString())
            << when;
    };

    const auto before = liveOutput(0);
    click("irc_save_data");
    EXPECT_NE(liveOutput(0).bands, before.bands);
    EXPECT_EQ(liveOutput(0).eqBypass, 0);
    // Once the window says the result is applied, the main window shows it, while the
    // calibration window is still up.
    ASSERT_TRUE(waitFor([&] { return wnd->tipsText() == en("${irc_applyed}"); }));
    expectMainWindowShowsTheResult("applied");
    EXPECT_TRUE(link.device().sendEnabled());
    EXPECT_TRUE(wnd->isVisible());
    click("closebtn");
    EXPECT_EQ(wnd->result(), 1);

    // Closed, the main window reads the whole unit back and still shows the correction.
    window->advanceMenu().calibrationClosed(wnd->result());
    ASSERT_TRUE(waitFor([&] {
        return window->connection().state() == UnitConnection::State::Connected && !window->busy();
    }));
    expectMainWindowShowsTheResult("read back");
}

TEST_F(AutoCalibration, DiscardedOrUnansweredResultLeavesTheUnit) {
    ASSERT_TRUE(connect());
    open();
    const auto before = unit->state().settings.scenes[0];
    click("start_auto_cal");
    finish();
    ASSERT_TRUE(wnd->resultReady());
    click("irc_cancel_data");
    EXPECT_EQ(wnd->tipsText(), en("${irc_canceled}"));
    EXPECT_EQ(unit->state().settings.scenes[0], before);
    // Handled once: a second apply only reminds to run again.
    click("irc_save_data");
    EXPECT_EQ(wnd->tipsText(), en("${irc_start_tips}"));
    EXPECT_EQ(unit->state().settings.scenes[0], before);

    // A new run closed without a choice asks: apply, cancel or discard. Cancel goes back to the
    // window with the result kept, to be applied or discarded still; discard drops it and the
    // window gives 0, so the unit is not read back.
    click("start_auto_cal");
    finish();
    ASSERT_TRUE(wnd->resultReady());
    const std::size_t controlsBefore = frames(dsp_item::kIrcControl, kOpWrite).size();
    {
        ButtonAnswerer answerer({QStringLiteral("cancel_btn")});
        click("closebtn");
        EXPECT_EQ(answerer.captions, QStringList{en("${irc_apply}") + "|" + en("${cancel}") + "|" +
                                                 en("${irc_discard}")});
    }
    EXPECT_TRUE(wnd->isVisible());
    EXPECT_EQ(wnd->result(), 0);
    EXPECT_TRUE(wnd->resultReady());
    EXPECT_FALSE(wnd->resultHandled());
    EXPECT_EQ(frames(dsp_item::kIrcControl, kOpWrite).size(), controlsBefore);
    EXPECT_TRUE(unit->state().settings.calibration.active);
    {
        ButtonAnswerer answerer({QStringLiteral("third_btn")});
        click("closebtn");
        EXPECT_EQ(answerer.captions.size(), 1);
    }
    EXPECT_FALSE(wnd->isVisible());
    EXPECT_EQ(wnd->result(), 0);
    EXPECT_EQ(unit->state().settings.scenes[0], before);
    EXPECT_EQ(frames(dsp_item::kIrcControl, kOpWrite).back(),
              (std::vector<std::uint8_t>{3, 0, 0, 0}));
}

TEST_F(AutoCalibration, CancelledQuestionThenApplyOnClose) {
    ASSERT_TRUE(connect());
    open();
    click("start_auto_cal");
    finish();
    ASSERT_TRUE(wnd->resultReady());
    const auto before = unit->state().settings.scenes[0].outputs[0].bands;
    {
        ButtonAnswerer answerer({QStringLiteral("cancel_btn"), QStringLiteral("confirm_btn")});
        // Escape-like close first: back to the window; then the close button and apply.
        wnd->close();
        EXPECT_TRUE(wnd->isVisible());
        click("closebtn");
        EXPECT_EQ(answerer.captions.size(), 2);
    }
    EXPECT_EQ(wnd->result(), 1);
    EXPECT_NE(unit->state().settings.scenes[0].outputs[0].bands, before);
    EXPECT_EQ(frames(dsp_item::kIrcControl, kOpWrite).back(),
              (std::vector<std::uint8_t>{2, 0, 0, 0}));
}

TEST_F(AutoCalibration, EscapeIsTheCloseButton) {
    ASSERT_TRUE(connect());
    open();
    click("start_auto_cal");
    ASSERT_TRUE(wnd->running());
    // A run in progress: the window stays and says why, as its close button does.
    {
        test::MessageDismisser dismisser;
        QTest::keyClick(wnd.get(), Qt::Key_Escape);
        EXPECT_EQ(dismisser.texts, QStringList{en("${irc_close_running}")});
    }
    EXPECT_TRUE(wnd->isVisible());
    finish();
    ASSERT_TRUE(wnd->resultReady());
    // With a result not yet handled it asks first, as the close button does.
    test::MessageDismisser dismisser;
    dismisser.answers = {0};
    QTest::keyClick(wnd.get(), Qt::Key_Escape);
    EXPECT_EQ(dismisser.texts, QStringList{en("${irc_apply_tips}")});
    // Its Cancel goes back to the window with the result kept.
    EXPECT_TRUE(wnd->isVisible());
    EXPECT_TRUE(wnd->resultReady());
}

// A tweeter without its high-pass and a midrange below its corner would take the run's sweeps:
// the start names them, with Cancel the default; Cancel, Escape and Return start nothing, and
// only "Go on anyway" starts the run.
TEST_F(AutoCalibration, UnprotectedOutputsMustBeAcceptedBeforeARun) {
    ASSERT_TRUE(connect());
    live().outputs[0] = 1;  // front left tweeter, high-pass off
    live().channels[0].crossover.setHpSlope(0);
    live().outputs[1] = 8;  // front right midrange at 300 Hz
    live().channels[1].crossover.setHpFreq(300);
    live().channels[1].crossover.setHpSlope(2);
    open();
    {
        test::QuestionAnswerer answerer(
            {test::Answer::Cancel, test::Answer::Escape, test::Answer::Return});
        for (int i = 0; i < 3; ++i) {
            click("start_auto_cal");
            EXPECT_FALSE(wnd->running()) << i;
        }
        ASSERT_EQ(answerer.shown.size(), 3u);
        const test::ShownQuestion& q = answerer.shown[0];
        EXPECT_TRUE(q.cancelIsDefault);
        EXPECT_EQ(q.confirmCaption, en("${protect_go_on}"));
        for (const QString& part : {QStringLiteral("CH1 \u00B7 ") + en("${front_left_tweeter}"),
                                    en("${none}"), QStringLiteral("3400 Hz"),
                                    QStringLiteral("CH2 \u00B7 ") + en("${front_right_midrange}"),
                                    QStringLiteral("300 Hz"), QStringLiteral("600 Hz")}) {
            EXPECT_TRUE(q.text.contains(part))
                << part.toStdString() << " in " << q.text.toStdString();
        }
        EXPECT_FALSE(q.text.contains(QStringLiteral("CH3")));
    }
    EXPECT_TRUE(frames(dsp_item::kIrcTestModule, kOpWrite).empty());
    EXPECT_TRUE(frames(dsp_item::kIrcControl, kOpWrite).empty());

    test::QuestionAnswerer answerer({test::Answer::Confirm});
    click("start_auto_cal");
    EXPECT_TRUE(wnd->running());
    EXPECT_EQ(answerer.shown.size(), 1u);
}

TEST_F(AutoCalibration, StopInMidRun) {
    ASSERT_TRUE(connect());
    open();
    click("start_auto_cal");
    drive(3);
    ASSERT_TRUE(wnd->running());
    // The window waits for the poller, which must not wait for the test meanwhile.
    pollClock.runFree();
    click("start_auto_cal");
    EXPECT_FALSE(wnd->running());
    EXPECT_EQ(wnd->tipsText(), en("${irc_stoped}"));
    EXPECT_TRUE(button("closebtn")->isEnabled());
    EXPECT_FALSE(wnd->resultReady());
    EXPECT_FALSE(unit->state().settings.calibration.active);
    EXPECT_EQ(frames(dsp_item::kIrcControl, kOpWrite).back(),
              (std::vector<std::uint8_t>{0, 0, 0, 0}));
    // Nothing to apply after a stop.
    click("irc_save_data");
    EXPECT_EQ(wnd->tipsText(), en("${irc_start_tips}"));
}

TEST_F(AutoCalibration, EachFailureShowsItsText) {
    ASSERT_TRUE(connect());
    open();
    const std::array<const char*, 6> texts = {"${irc_failed_level}",     "${irc_failed_mic}",
                                              "${irc_failed_speaker}",   "${irc_failed_delay}",
                                              "${irc_failed_ch_volume}", "${irc_failed_eq}"};
    for (std::uint8_t code = 0; code < texts.size(); ++code) {
        unit->setCalibrationOptions({std::chrono::milliseconds(400), code});
        click("start_auto_cal");
        finish();
        EXPECT_EQ(wnd->tipsText(), en(texts[code])) << int(code);
        EXPECT_FALSE(wnd->resultReady()) << int(code);
        EXPECT_TRUE(button("closebtn")->isEnabled()) << int(code);
        EXPECT_TRUE(button("start_auto_cal")->isEnabled()) << int(code);
        EXPECT_EQ(button("start_auto_cal")->text(), en("${start_irc}")) << int(code);
    }
}

TEST_F(AutoCalibration, ChoicesARunStartsWith) {
    ASSERT_TRUE(connect());
    open();
    // No correction chosen: only the warning.
    {
        test::MessageDismisser dismisser;
        for (const char* name : {"irc_eq", "irc_delay", "irc_phase"}) {
            click(name);
        }
        EXPECT_EQ(wnd->ircModel(), 0);
        click("start_auto_cal");
        EXPECT_EQ(dismisser.texts, QStringList{en("${irc_option_warning_tips}")});
        EXPECT_FALSE(wnd->running());
        EXPECT_TRUE(frames(dsp_item::kIrcControl, kOpWrite).empty());
    }
    click("irc_delay");
    EXPECT_EQ(wnd->ircModel(), kIrcModuleDelay);
    // Target option 3 is mode 4; channel 1 left out.
    click("audio_effect_3");
    click("ch_checkbox_1");
    click("start_auto_cal");
    EXPECT_EQ(wnd->ircEqMode(), 4);
    EXPECT_EQ(wnd->ircChannels(), 0x0D);
    finish();
    EXPECT_EQ(frames(dsp_item::kIrcTestModule, kOpWrite).at(0).at(0), kIrcModuleDelay);
    EXPECT_EQ(frames(dsp_item::kIrcControl, kOpWrite).at(0),
              (std::vector<std::uint8_t>{1, 0x00, 0x0D, 4}));
    // An unchecked channel's curves are hidden, and the display boxes hide every channel.
    EXPECT_FALSE(wnd->graph()->eqVisible(1));
    EXPECT_TRUE(wnd->graph()->eqVisible(0));
    click("display_eq");
    EXPECT_FALSE(wnd->graph()->eqVisible(0));
    EXPECT_TRUE(wnd->graph()->measuredVisible(0));
}

TEST_F(AutoCalibration, UnitPulledOutDuringARun) {
    ASSERT_TRUE(connect());
    open();
    click("start_auto_cal");
    drive(4);
    ASSERT_TRUE(wnd->running());
    unit->unplug();
    finish();
    EXPECT_FALSE(wnd->running());
    EXPECT_EQ(wnd->tipsText(), en("${irc_unit_lost}"));
    EXPECT_TRUE(button("closebtn")->isEnabled());
    EXPECT_FALSE(wnd->resultReady());
    click("closebtn");
    EXPECT_EQ(wnd->result(), 0);
}

TEST_F(AutoCalibration, ExportWritesTheCurvesAndThePicture) {
    ASSERT_TRUE(connect());
    open();
    test::MessageDismisser dismisser;
    // Before any run there is nothing to export.
    exportPath = dir.filePath(QStringLiteral("room.csv"));
    click("irc_export");
    EXPECT_FALSE(QFile::exists(exportPath));
    click("start_auto_cal");
    finish();
    click("irc_export");
    QFile csv(exportPath);
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    const QStringList lines =
        QString::fromUtf8(csv.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    EXPECT_EQ(lines.front(), QStringLiteral("channel,kind,frequency_hz,level_db"));
    EXPECT_EQ(lines.filter(QStringLiteral(",measured,")).size(), 4 * 121);
    EXPECT_TRUE(lines.filter(QRegularExpression(QStringLiteral("^5,"))).isEmpty());
    EXPECT_FALSE(lines.filter(QRegularExpression(QStringLiteral("^1,correction,"))).isEmpty());
    EXPECT_FALSE(QImage(dir.filePath(QStringLiteral("room.png"))).isNull());
    EXPECT_EQ(dismisser.texts.back(), en("${irc_export_ok}"));
}

// Renders of a finished run in both languages (build/test-output/AutoCalWnd_*.png), every text
// fitting its control.
TEST_F(AutoCalibration, FinishedRunRendersInBothLanguages) {
    ASSERT_TRUE(connect());
    open();
    click("start_auto_cal");
    finish();
    ASSERT_TRUE(wnd->resultReady());
    const QString out = QStringLiteral(OBERIN_TEST_OUTPUT_DIR);
    QDir().mkpath(out);
    for (const char* language : {"en", "cn_zh"}) {
        test::LanguageScope inLanguage(QString::fromLatin1(language));
        ui::retranslate(wnd.get());
        wnd->adjustSize();
        const QImage image = wnd->grab().toImage();
        EXPECT_TRUE(image.save(QStringLiteral("%1/AutoCalWnd_%2.png").arg(out, language)));
        const QStringList problems = test::textFitProblems(wnd.get());
        EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
        // The graph shows the corrections and measurements in their colours.
        const QImage graph = wnd->graph()->grab().toImage();
        int coloured = 0;
        for (int y = 0; y < graph.height(); y += 2) {
            for (int x = 0; x < graph.width(); x += 2) {
                const QColor c = graph.pixelColor(x, y);
                coloured += std::max({c.red(), c.green(), c.blue()}) > 150;
            }
        }
        EXPECT_GT(coloured, 200) << language;
    }
}

TEST_F(AutoCalibration, MainWindowMinimisedOnlyWhileTheWindowIsUp) {
    window->show();
    bool minimisedDuring = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            auto* d = qobject_cast<CAutoCalWnd*>(top);
            if (d != nullptr && d->isVisible()) {
                minimisedDuring = window->isMinimized();
                poll.stop();
                qobject_cast<QAbstractButton*>(d->control(QStringLiteral("closebtn")))->click();
            }
        }
    });
    poll.start(10);
    // No unit: closing discards nothing there is, gives 0 and reads nothing back.
    EXPECT_EQ(window->advanceMenu().openAutoCalibration(), 0);
    EXPECT_TRUE(minimisedDuring);
    EXPECT_FALSE(window->isMinimized());
}

}  // namespace
}  // namespace oberin
