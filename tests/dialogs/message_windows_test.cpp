/*
 * Exercises the skinned message dialogs CMsgWnd, CAboutWnd and CLoadingWnd through their layout
 * controls, which are looked up by name with control(). Modal runs are driven by a zero-delay
 * timer that fires once exec() has entered its event loop; it clicks or types, and then closes
 * anything still open with -1, so a wrong answer fails the test instead of hanging it. Texts are
 * passed as ${key} placeholders and compared as shown after resolution, with LanguageScope
 * switching between the en and cn_zh tables. Results follow one convention: confirm gives 1,
 * cancel and close give 0, the third button gives 2.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <vector>

#include "dialogs/about_wnd.h"
#include "dialogs/loading_wnd.h"
#include "dialogs/msg_wnd.h"
#include "tests/support/gui_test_setup.h"
#include "tests/support/text_fit.h"
#include "ui/keyed_text.h"

namespace oberin {
namespace {

// Returns null when the control is missing or is not a button, and callers dereference the result
// directly.
QAbstractButton* buttonOf(ui::SkinDialog& w, const char* name) {
    return qobject_cast<QAbstractButton*>(w.control(QLatin1String(name)));
}

QString textOf(ui::SkinDialog& w, const char* name) {
    return ui::shownText(w.control(QLatin1String(name)));
}

// Runs the window modally and clicks `button` once it is up; returns the result.
int execAndClick(ui::SkinDialog& w, const char* button) {
    // The timer uses w as its context, so it fires only once exec() is running its loop and is
    // dropped if w goes away first.
    QTimer::singleShot(0, &w, [&w, button] { buttonOf(w, button)->click(); });
    return w.exec();
}

// A fresh window per case, since each exec() ends its window with the clicked result.
TEST(CMsgWnd, ButtonsGiveTheirResults) {
    const struct {
        const char* button;
        int result;
    } cases[] = {{"confirm_btn", 1}, {"cancel_btn", 0}, {"third_btn", 2}, {"closebtn", 0}};
    for (const auto& c : cases) {
        CMsgWnd w(nullptr);
        ASSERT_TRUE(w.loaded());
        w.prepare(QStringLiteral("${tips}"), QStringLiteral("${reset_all_eq_tips}"),
                  {QStringLiteral("${default}"), QStringLiteral("${cancel}"),
                   QStringLiteral("${emptied}")});
        EXPECT_EQ(execAndClick(w, c.button), c.result) << c.button;
    }
}

// The number of captions decides the buttons: one caption shows only confirm, three show confirm,
// cancel and third.
TEST(CMsgWnd, CaptionsDecideWhichButtonsShow) {
    CMsgWnd one(nullptr);
    one.prepare(QStringLiteral("${tips}"), QStringLiteral("${device_plugout}"),
                {QStringLiteral("${confirm}")});
    EXPECT_EQ(textOf(one, "MessageTitle"), QStringLiteral("Notice"));
    EXPECT_EQ(textOf(one, "MessageText"), QStringLiteral("The DSP unit has been disconnected."));
    EXPECT_EQ(textOf(one, "confirm_btn"), QStringLiteral("OK"));
    EXPECT_TRUE(buttonOf(one, "cancel_btn")->isHidden());
    EXPECT_TRUE(buttonOf(one, "third_btn")->isHidden());
    EXPECT_FALSE(one.thirdShown());

    CMsgWnd three(nullptr);
    three.prepare(
        QStringLiteral("${tips}"), QStringLiteral("${empty_output_tips}"),
        {QStringLiteral("${default}"), QStringLiteral("${cancel}"), QStringLiteral("${emptied}")});
    EXPECT_EQ(textOf(three, "confirm_btn"), QStringLiteral("Default"));
    EXPECT_EQ(textOf(three, "cancel_btn"), QStringLiteral("Cancel"));
    EXPECT_EQ(textOf(three, "third_btn"), QStringLiteral("Clear all"));
    EXPECT_FALSE(buttonOf(three, "third_btn")->isHidden());
    EXPECT_TRUE(three.thirdShown());

    // The default buttons keep the layout's captions; empty texts leave the layout's own.
    CMsgWnd plain(nullptr);
    // An empty title keeps the layout's "Notice", and with no caption list both default buttons
    // keep the layout's own captions.
    plain.prepare(QString(), QStringLiteral("${lock_output_tips}"));
    EXPECT_EQ(textOf(plain, "confirm_btn"), QStringLiteral("OK"));
    EXPECT_EQ(textOf(plain, "cancel_btn"), QStringLiteral("Cancel"));
    EXPECT_FALSE(buttonOf(plain, "cancel_btn")->isHidden());
    EXPECT_EQ(textOf(plain, "MessageTitle"), QStringLiteral("Notice"));
}

TEST(MessageWindows, EscapeIsTheirCloseButton) {
    CMsgWnd msg(nullptr);
    msg.prepare(QStringLiteral("${tips}"), QStringLiteral("${reset_all_eq_tips}"));
    CAboutWnd about(nullptr, AboutIdentity{});
    // Holding both windows as SkinDialog pointers lets one loop send Escape to each.
    for (ui::SkinDialog* w : std::initializer_list<ui::SkinDialog*>{&msg, &about}) {
        QTimer::singleShot(0, w, [w] {
            QTest::keyClick(w, Qt::Key_Escape);
            if (w->isVisible()) {
                // If Escape failed to close the window, done(-1) makes exec() return -1 against
                // the expected 0 instead of blocking the test.
                w->done(-1);  // left open
            }
        });
        EXPECT_EQ(w->exec(), 0) << w->objectName().toStdString();
        EXPECT_FALSE(w->isVisible());
    }
    // The loading window shows no close button: it waits for its job.
    CLoadingWnd loading(nullptr);
    loading.show();
    QTest::keyClick(&loading, Qt::Key_Escape);
    // The loading window ignores Escape; done(0) then closes it so it does not linger after the
    // test.
    EXPECT_TRUE(loading.isVisible());
    loading.done(0);
}

// The keys go where a user's keys go: to the control holding the focus.
void typeKeys(const std::vector<Qt::Key>& keys) {
    for (Qt::Key key : keys) {
        // The focus widget is read again before every key, because Tab and Backtab move the focus
        // between keys.
        QWidget* target = QApplication::focusWidget();
        ASSERT_NE(target, nullptr);
        QTest::keyClick(target, key);
    }
}

// Focus starts on confirm, and Tab walks confirm, cancel, third, then wraps back to confirm. For
// example, Tab then Return answers Cancel (0), two Tabs then Space answer the third button (2),
// and Tab then Backtab lands back on confirm (1).
TEST(CMsgWnd, TheKeyboardAnswersAsTheButtonsDo) {
    const struct {
        std::vector<Qt::Key> keys;
        int result;
    } cases[] = {
        {{Qt::Key_Return}, 1},
        {{Qt::Key_Enter}, 1},
        {{Qt::Key_Space}, 1},
        {{Qt::Key_Escape}, 0},
        {{Qt::Key_Tab, Qt::Key_Return}, 0},
        {{Qt::Key_Tab, Qt::Key_Space}, 0},
        {{Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Space}, 2},
        {{Qt::Key_Tab, Qt::Key_Backtab, Qt::Key_Return}, 1},
        {{Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Return}, 1},  // round to the first
    };
    for (const auto& c : cases) {
        CMsgWnd w(nullptr);
        w.prepare(QStringLiteral("${tips}"), QStringLiteral("${reset_all_eq_tips}"),
                  {QStringLiteral("${default}"), QStringLiteral("${cancel}"),
                   QStringLiteral("${emptied}")});
        QTimer::singleShot(0, &w, [&w, &c] {
            // Makes w the active window so QApplication::focusWidget() returns one of its controls
            // and the keys reach it.
            QApplication::setActiveWindow(&w);
            typeKeys(c.keys);
            // A key that answered nothing leaves the window up; it is closed with -1.
            if (w.isVisible()) {
                w.done(-1);
            }
        });
        EXPECT_EQ(w.exec(), c.result) << c.keys.size() << " keys, first " << c.keys.front();
    }
    // A one-button notice: Return and Space dismiss it, Tab stays on its button.
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Space}) {
        CMsgWnd notice(nullptr);
        notice.prepare(QStringLiteral("${tips}"), QStringLiteral("${device_plugout}"),
                       {QStringLiteral("${confirm}")});
        QTimer::singleShot(0, &notice, [&notice, key] {
            QApplication::setActiveWindow(&notice);
            typeKeys({Qt::Key_Tab, key});
            if (notice.isVisible()) {
                notice.done(-1);
            }
        });
        EXPECT_EQ(notice.exec(), 1) << key;
    }
}

// Each window is shown in both languages and checked for texts that do not fit their controls;
// done(0) closes it before the next one.
TEST(MessageWindows, TheirTextsFitInBothLanguages) {
    for (const char* language : {"en", "cn_zh"}) {
        test::LanguageScope scope{QLatin1String(language)};
        CMsgWnd msg(nullptr);
        msg.prepare(QStringLiteral("${tips}"), QStringLiteral("${not_linkable_tips}"),
                    {QStringLiteral("${default}"), QStringLiteral("${cancel}"),
                     QStringLiteral("${emptied}")});
        CAboutWnd about(nullptr, AboutIdentity{34, 15, 1});
        for (ui::SkinDialog* w : std::initializer_list<ui::SkinDialog*>{&msg, &about}) {
            w->show();
            const QStringList problems = test::textFitProblems(w);
            EXPECT_TRUE(problems.isEmpty())
                << language << ": " << problems.join(QLatin1Char('\n')).toStdString();
            w->done(0);
        }
    }
}

// The loading window's buttons give the same results as the message window's: confirm 1, cancel 0.
TEST(CLoadingWnd, ButtonsGiveTheirResults) {
    CLoadingWnd a(nullptr);
    EXPECT_EQ(a.objectName(), QStringLiteral("loadingwnd"));
    EXPECT_EQ(execAndClick(a, "confirm_btn"), 1);
    CLoadingWnd b(nullptr);
    EXPECT_EQ(execAndClick(b, "cancel_btn"), 0);
}

// A default identity reports the unit as not connected, while the built-in firmware and software
// lines are shown either way.
TEST(CAboutWnd, ShowsTheUnitTheApplicationAndTheCarriedFirmware) {
    CAboutWnd disconnected(nullptr, AboutIdentity{});
    EXPECT_EQ(textOf(disconnected, "fw_version"), QStringLiteral("KX470 not connected"));
    EXPECT_EQ(textOf(disconnected, "inner_fw_version"), QStringLiteral("Built-in firmware v15.1"));
    EXPECT_FALSE(disconnected.control(QStringLiteral("inner_fw_version"))->isHidden());
    EXPECT_EQ(textOf(disconnected, "company_title"), QStringLiteral("Oberin Audio DSP"));
    EXPECT_EQ(textOf(disconnected, "soft_version"), QStringLiteral("Software version v6.7.8"));
    EXPECT_EQ(disconnected.objectName(), QStringLiteral("msgwnd"));

    CAboutWnd connected(nullptr, AboutIdentity{34, 15, 1});
    EXPECT_EQ(textOf(connected, "fw_version"), QStringLiteral("KX470 firmware v15.1"));
    EXPECT_EQ(execAndClick(connected, "confirm_btn"), 1);

    // The Chinese scope lasts until the end of the test, so only the windows built after it are in
    // cn_zh.
    test::LanguageScope chinese(QStringLiteral("cn_zh"));
    CAboutWnd chineseAbout(nullptr, AboutIdentity{});
    EXPECT_EQ(textOf(chineseAbout, "fw_version"), QStringLiteral("KX470 未连接"));
}

// The unit's own version rows stay hidden until showAskingUnit(), which shows them with an
// ellipsis while the answer is awaited.
TEST(CAboutWnd, UnitVersionsWhileAskedAndAsAnswered) {
    CAboutWnd about(nullptr, AboutIdentity{34, 15, 1});
    // Nothing of the unit's own versions until it is asked.
    EXPECT_TRUE(about.control(QStringLiteral("flash_version"))->isHidden());
    EXPECT_TRUE(about.control(QStringLiteral("boot_version"))->isHidden());
    about.showAskingUnit();
    EXPECT_EQ(textOf(about, "flash_version"), QStringLiteral("DSP flash version \u2026"));
    EXPECT_FALSE(about.control(QStringLiteral("boot_version"))->isHidden());

    // Each of the four flash fields is shown as two digits, so {1, 0, 2, 6} reads "01000206".
    about.showUnitVersions(UnitVersions{std::array<int, 4>{1, 0, 2, 6}, 3});
    EXPECT_EQ(textOf(about, "flash_version"), QStringLiteral("DSP flash version 01000206"));
    EXPECT_EQ(textOf(about, "boot_version"), QStringLiteral("Bootloader version 3"));
    // A unit that did not answer is not given a version.
    about.showUnitVersions(UnitVersions{});
    EXPECT_EQ(textOf(about, "flash_version"), QStringLiteral("DSP flash version (no answer)"));
    EXPECT_EQ(textOf(about, "boot_version"), QStringLiteral("Bootloader version (no answer)"));

    test::LanguageScope chinese(QStringLiteral("cn_zh"));
    about.showUnitVersions(UnitVersions{std::array<int, 4>{1, 0, 2, 6}, std::nullopt});
    EXPECT_EQ(textOf(about, "flash_version"), QStringLiteral("DSP 闪存版本 01000206"));
    EXPECT_EQ(textOf(about, "boot_version"), QStringLiteral("引导程序版本 （无应答）"));
}

}  // namespace
}  // namespace oberin
