// The noise threshold window against the simulated unit, opened from a connected main window:
// the inputs' noise levels shown and refreshed as the unit's noise drifts, the threshold typed
// and stepped, sent, held by the unit and read back at the next connection; a window left
// without OK puts the threshold it opened with back.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QTemporaryDir>
#include <memory>

#include "app/device_unit_link.h"
#include "app/main_wnd.h"
#include "app/qt_unit_sink.h"
#include "device/dsp_device.h"
#include "dialogs/noise_threshold_wnd.h"
#include "manager/equalizer_manager.h"
#include "sim/sim_transport.h"
#include "sim/sim_unit.h"
#include "tests/app/simulated_window.h"
#include "tests/support/fake_clock.h"
#include "tests/support/gui_events.h"
#include "tests/support/message_dismisser.h"
#include "ui/arrow_edit.h"
#include "ui/language_manager.h"
#include "ui/rejected_text.h"

namespace oberin {
namespace {

using test::waitFor;

class NoiseThreshold : public ::testing::Test, protected test::SimulatedWindow {
protected:
    ~NoiseThreshold() override { wnd.reset(); }

    // Opens the window as the menu item does, without its modal loop.
    void open(bool connected = true) {
        wnd = std::make_unique<CNoiseThresholdWnd>(window.get(), live(), link.device(), connected);
        wnd->listenTo(sink.events());
        wnd->show();
    }
    void close(int result) {
        wnd->done(result);
        wnd.reset();
    }

    QString text(const QString& name) const {
        auto* label = qobject_cast<QLabel*>(wnd->control(name));
        return label ? label->text() : QString();
    }
    int bar(int i) const {
        return qobject_cast<QProgressBar*>(wnd->control(QStringLiteral("progress_%1").arg(i)))
            ->value();
    }
    ui::UIArrowEdit* edit() const {
        return qobject_cast<ui::UIArrowEdit*>(wnd->control(QStringLiteral("value_edt")));
    }
    void type(const QString& value) {
        edit()->setText(value);
        emit edit()->returnPressed();
    }
    int unitThreshold() const { return unit->state().settings.scenes[0].inputThreshold; }
    // Waits until the worker has sent what the window queued.
    bool unitHolds(int db) {
        return waitFor([&] { return unitThreshold() == db; });
    }

    std::unique_ptr<CNoiseThresholdWnd> wnd;
};

TEST_F(NoiseThreshold, LevelsShownAndRefreshed) {
    ASSERT_TRUE(connect());
    ASSERT_EQ(live().currentSource, 5);  // high-level analogue: four inputs
    open();
    EXPECT_TRUE(wnd->polling());
    EXPECT_EQ(wnd->channelCount(), 4);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(wnd->control(QStringLiteral("in_%1").arg(i))->isVisible(), i < 4) << i;
        EXPECT_EQ(wnd->control(QStringLiteral("prg_group_%1").arg(i))->isVisible(), i < 4) << i;
        EXPECT_EQ(bar(i), -100) << i;
    }

    wnd->poll();
    ASSERT_TRUE(waitFor([&] { return bar(0) != -100; }));
    QStringList first;
    for (int i = 0; i < 4; ++i) {
        first << text(QStringLiteral("noise_%1").arg(i));
        // The unit's floor lies around -66 dB; the label and the bar show the same level.
        const double shown = first.back().toDouble();
        EXPECT_TRUE(first.back().startsWith(QLatin1Char(' '))) << first.back().toStdString();
        EXPECT_GT(shown, -75.0) << i;
        EXPECT_LT(shown, -55.0) << i;
        EXPECT_NEAR(bar(i), shown, 0.51) << i;
    }
    // Inputs the source does not have are never filled.
    EXPECT_EQ(bar(4), -100);

    // Seconds later the noise has drifted and the next poll shows it.
    unitClock.advance(std::chrono::seconds(6));
    wnd->poll();
    ASSERT_TRUE(waitFor([&] { return text(QStringLiteral("noise_0")) != first[0]; }));
    EXPECT_NE(text(QStringLiteral("noise_1")), first[1]);

    // Closed, the window asks no more.
    wnd->done(1);
    EXPECT_FALSE(wnd->polling());
    EXPECT_EQ(wnd->result(), 1);
}

TEST_F(NoiseThreshold, ThresholdTypedSteppedSentAndReadBack) {
    ASSERT_TRUE(connect());
    ASSERT_EQ(live().inputThreshold, -40);
    open();
    EXPECT_EQ(edit()->text(), QStringLiteral("-40dBu"));

    struct Case {
        const char* typed;
        const char* shown;
        int sent;
        bool rejected = false;  // no number: the threshold kept is shown again
    };
    for (const Case& c :
         {Case{"-50", "-50dBu", -50}, Case{"-100", "Off", -61}, Case{"-20", "-40dBu", -40},
          Case{"-45dBu", "-45dBu", -45}, Case{"noise", "-45dBu", -45, true},
          Case{"", "-45dBu", -45, true}, Case{"Off", "Off", -61}, Case{"-61", "Off", -61}}) {
        type(QString::fromLatin1(c.typed));
        EXPECT_EQ(edit()->text(), QString::fromLatin1(c.shown)) << c.typed;
        EXPECT_EQ(live().inputThreshold, c.sent) << c.typed;
        EXPECT_TRUE(unitHolds(c.sent)) << c.typed;
        EXPECT_EQ(ui::showsRejectedText(edit()), c.rejected) << c.typed;
    }

    // From off one step up is -60; at the top a step stays at -40 and is sent again.
    emit edit()->stepUp();
    EXPECT_EQ(edit()->text(), QStringLiteral("-60dBu"));
    EXPECT_TRUE(unitHolds(-60));
    emit edit()->stepDown();
    EXPECT_EQ(edit()->text(), QStringLiteral("Off"));
    type(QStringLiteral("-41"));
    emit edit()->stepUp();
    EXPECT_TRUE(unitHolds(-40));
    const auto writes = [&] {
        int n = 0;
        for (const auto& f : unit->receivedFrames()) {
            n += f.frame.subcmd == dsp_item::kInputThreshold && f.frame.optype == kOpWrite;
        }
        return n;
    };
    const int before = writes();
    emit edit()->stepUp();
    EXPECT_EQ(edit()->text(), QStringLiteral("-40dBu"));
    EXPECT_TRUE(waitFor([&] { return writes() == before + 1; }));

    // OK keeps what was sent; the next connection reads the unit's threshold back, and the
    // window opens on it.
    type(QStringLiteral("-52"));
    ASSERT_TRUE(unitHolds(-52));
    close(1);
    window->connection().disconnectUnit();
    live().inputThreshold = -40;
    ASSERT_TRUE(connect());
    EXPECT_EQ(live().inputThreshold, -52);
    open();
    EXPECT_EQ(edit()->text(), QStringLiteral("-52dBu"));
}

TEST_F(NoiseThreshold, LeftWithoutOkTheOpeningThresholdComesBack) {
    ASSERT_TRUE(connect());
    const auto writes = [&] {
        int n = 0;
        for (const auto& f : unit->receivedFrames()) {
            n += f.frame.subcmd == dsp_item::kInputThreshold && f.frame.optype == kOpWrite;
        }
        return n;
    };
    const auto click = [&](const char* name) {
        qobject_cast<QAbstractButton*>(wnd->control(QString::fromLatin1(name)))->click();
    };
    // The close button asks first after a change; "Discard" is what Cancel does at once.
    test::MessageDismisser dismisser;
    dismisser.answers = {2};
    for (const char* way : {"cancel_btn", "closebtn"}) {
        // The unit holds -48 when the window opens.
        open();
        type(QStringLiteral("-48"));
        click("confirm_btn");
        ASSERT_TRUE(unitHolds(-48)) << way;
        open();
        // Tried live on the unit: typed, confirmed with Enter, then stepped.
        type(QStringLiteral("-55"));
        ASSERT_TRUE(unitHolds(-55)) << way;
        emit edit()->stepDown();
        ASSERT_TRUE(unitHolds(-56)) << way;
        click(way);
        EXPECT_EQ(wnd->result(), 0) << way;
        EXPECT_EQ(live().inputThreshold, -48) << way;
        EXPECT_TRUE(unitHolds(-48)) << way;
        wnd.reset();
    }

    // Opened and left without a change: nothing is sent.
    open();
    const int before = writes();
    click("cancel_btn");
    QTest::qWait(20);
    EXPECT_EQ(writes(), before);
    wnd.reset();

    // OK keeps the last one tried.
    open();
    type(QStringLiteral("-44"));
    click("confirm_btn");
    EXPECT_EQ(wnd->result(), 1);
    EXPECT_EQ(live().inputThreshold, -44);
    EXPECT_TRUE(unitHolds(-44));
    QTest::qWait(20);
    EXPECT_EQ(unitThreshold(), -44);
    EXPECT_EQ(dismisser.texts.size(), 1) << "only the close button after a change asked";
}

TEST_F(NoiseThreshold, ReturnAppliesTheFieldTabLeavesItAndReturnPressesTheFocusedButton) {
    ASSERT_TRUE(connect());
    open();
    QLineEdit* line = edit()->lineEdit();
    line->setFocus();
    line->selectAll();
    QTest::keyClicks(line, QStringLiteral("-47"));
    QTest::keyClick(line, Qt::Key_Return);
    EXPECT_TRUE(unitHolds(-47));
    EXPECT_TRUE(wnd->isVisible()) << "Return in the field pressed a button";

    // Tab leaves the field for the buttons; Return there presses the one that has the focus.
    wnd->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(wnd.get()));
    line->setFocus();
    QTest::keyClick(line, Qt::Key_Tab);
    QWidget* ok = wnd->control(QStringLiteral("confirm_btn"));
    ASSERT_TRUE(ok->hasFocus()) << "Tab stayed in the field";
    QTest::keyClick(ok, Qt::Key_Return);
    EXPECT_FALSE(wnd->isVisible());
    EXPECT_EQ(wnd->result(), 1);
    EXPECT_EQ(live().inputThreshold, -47);
}

TEST_F(NoiseThreshold, EscapeAfterAChangeAsksWhetherToKeepIt) {
    ASSERT_TRUE(connect());
    test::MessageDismisser dismisser;
    const auto tryThreshold = [&](int db) {
        open();
        type(QString::number(db));
        ASSERT_TRUE(unitHolds(db));
        QTest::keyClick(edit()->lineEdit(), Qt::Key_Escape);
    };
    const int opened = live().inputThreshold;

    // Back to the window: it stays, the tried threshold with it.
    dismisser.answers = {0};
    tryThreshold(-50);
    EXPECT_TRUE(wnd->isVisible());
    EXPECT_EQ(live().inputThreshold, -50);
    ASSERT_EQ(dismisser.texts.size(), 1);
    EXPECT_EQ(dismisser.texts[0],
              QStringLiteral("The noise threshold is now -50 dBu. Keep it, or go back to the one "
                             "the window opened with?"));
    close(0);
    EXPECT_TRUE(unitHolds(opened));

    // Keep: as OK.
    dismisser.answers = {1};
    tryThreshold(-52);
    EXPECT_FALSE(wnd->isVisible());
    EXPECT_EQ(wnd->result(), 1);
    EXPECT_EQ(live().inputThreshold, -52);
    wnd.reset();

    // Unchanged: Escape closes without a question.
    open();
    QTest::keyClick(edit()->lineEdit(), Qt::Key_Escape);
    EXPECT_FALSE(wnd->isVisible());
    EXPECT_EQ(dismisser.texts.size(), 2);
    EXPECT_TRUE(unitHolds(-52));
}

TEST_F(NoiseThreshold, RowsFollowTheSourceAndADisconnectedWindowNeverPolls) {
    struct Case {
        int source;
        int rows;
    };
    for (const Case& c : {Case{2, 2}, Case{5, 4}, Case{0, 0}, Case{6, 0}}) {
        live().currentSource = c.source;
        open(false);
        EXPECT_FALSE(wnd->polling());
        EXPECT_EQ(wnd->channelCount(), c.rows) << c.source;
        for (int i = 0; i < 6; ++i) {
            EXPECT_EQ(wnd->control(QStringLiteral("in_%1").arg(i))->isVisible(), i < c.rows)
                << c.source << " " << i;
        }
        close(0);
    }
}

}  // namespace
}  // namespace oberin
