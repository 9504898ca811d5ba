/*
 * Drives the scene dialog CSceneWnd in its load, save and delete modes, and the name window
 * CNameMsgWnd, against FakeSceneJobs. FakeSceneJobs holds the slot names and records each job
 * started with its dialog, scene number, name, row text and whether the loading window was up.
 * MessageDismisser answers questions and notices from its queue while recording their texts, and
 * NameTyper supplies queued names while recording the text each name window opened with, so one
 * confirm click plays out the whole exchange. Rows count from 0, while scene numbers in jobs and
 * texts count from 1. The loading window is opened and closed through posted window messages and
 * through reports dispatched on jobs.events.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

#include "dialogs/name_msg_wnd.h"
#include "dialogs/scene_wnd.h"
#include "model/scene_name.h"
#include "tests/support/fake_scene_jobs.h"
#include "tests/support/gui_events.h"
#include "tests/support/message_dismisser.h"
#include "tests/support/name_typer.h"
#include "ui/keyed_text.h"
#include "ui/window_message.h"

namespace oberin {
namespace {

using Mode = CSceneWnd::Mode;
using Job = FakeSceneJobs::Job;
using test::NameTyper;

SceneName named(const char16_t* text) {
    return makeSceneName(text);
}

// A name with every byte set to 0xFF. The tests expect it to show as an empty row and to be asked
// about as an empty scene, just like an unset name.
SceneName erased() {
    SceneName n{};
    n.fill(0xFF);
    return n;
}

QListWidget* listOf(CSceneWnd& w) {
    return qobject_cast<QListWidget*>(w.control(QStringLiteral("listview")));
}

QAbstractButton* buttonOf(ui::SkinDialog& w, const char* name) {
    return qobject_cast<QAbstractButton*>(w.control(QLatin1String(name)));
}

// Selects row `row` and clicks "confirm_btn"; returns when every question has been answered.
void choose(CSceneWnd& w, int row) {
    // Only a selected row counts as a choice; a current but unselected row starts nothing.
    listOf(w)->item(row)->setSelected(true);
    buttonOf(w, "confirm_btn")->click();
}

// These members live for the whole test, so the dismisser and the typer answer every window the
// test opens.
class SceneWndTest : public ::testing::Test {
protected:
    FakeSceneJobs jobs;
    test::MessageDismisser dismisser;
    NameTyper typer;
};

TEST_F(SceneWndTest, EachModeHasItsTextsAndTheRowsShowTheNames) {
    jobs.names[0] = named(u"Bass");
    jobs.names[3] = erased();
    // Eight UTF-16 units fill the slot, so there is no room for a terminator, and the row must
    // still show all eight.
    jobs.names[9] = named(u"\u4F4E\u97F312345\u4E2D");  // eight units, no terminator
    const struct {
        Mode mode;
        const char* title;
        const char* confirm;
    } cases[] = {{Mode::Load, "Load scene", "Load"},
                 {Mode::Save, "Save scene", "Save"},
                 {Mode::Delete, "Delete scene", "Delete"}};
    for (const auto& c : cases) {
        CSceneWnd w(nullptr, jobs, c.mode);
        ASSERT_TRUE(w.loaded());
        EXPECT_EQ(w.objectName(), QStringLiteral("scenewnd"));
        EXPECT_EQ(ui::shownText(w.control(QStringLiteral("MessageTitle"))), QLatin1String(c.title));
        EXPECT_EQ(buttonOf(w, "confirm_btn")->text(), QLatin1String(c.confirm));
        EXPECT_EQ(buttonOf(w, "cancel_btn")->text(), QStringLiteral("Close"));
        ASSERT_EQ(listOf(w)->count(), kStoredScenes);
        for (int row = 0; row < kStoredScenes; ++row) {
            // Only rows 0 and 9 have names. The erased row 3 shows empty, just like the unset
            // rows.
            const QString expected = row == 0   ? QStringLiteral("Bass")
                                     : row == 9 ? QStringLiteral("\u4F4E\u97F312345\u4E2D")
                                                : QString();
            EXPECT_EQ(w.rowText(row), expected) << row;
        }
    }
}

TEST_F(SceneWndTest, TheLayoutHoldsTheControlsTheDialogsUse) {
    CSceneWnd scenes(nullptr, jobs, Mode::Load);
    CNameMsgWnd name(nullptr, QString());
    const struct {
        ui::SkinDialog* w;
        const char* name;
        const char* kind;
    } controls[] = {
        {&scenes, "MessageTitle", "QLabel"},    {&scenes, "listview", "QListWidget"},
        {&scenes, "list_header", "QFrame"},     {&scenes, "confirm_btn", "QPushButton"},
        {&scenes, "cancel_btn", "QPushButton"}, {&scenes, "closebtn", "QPushButton"},
        {&name, "name_edt", "QLineEdit"},       {&name, "confirm_btn", "QPushButton"},
        {&name, "cancel_btn", "QPushButton"},   {&name, "third_btn", "QPushButton"},
        {&name, "closebtn", "QPushButton"},
    };
    for (const auto& c : controls) {
        QWidget* w = c.w->control(QLatin1String(c.name));
        ASSERT_NE(w, nullptr) << c.name;
        EXPECT_TRUE(w->inherits(c.kind)) << c.name;
    }
    // The list header's height is capped by the layout at 25.
    EXPECT_EQ(scenes.control(QStringLiteral("list_header"))->maximumHeight(), 25);
    EXPECT_EQ(name.objectName(), QStringLiteral("namemsgwnd"));
    EXPECT_TRUE(name.control(QStringLiteral("third_btn"))->isHidden());
}

// A named slot is asked about by number and name. An erased slot, or one never set such as row 0,
// is asked about as empty. Answering 0 starts no job and opens no loading window.
TEST_F(SceneWndTest, LoadAsksWithTheSlotsNameOrAsAnEmptyScene) {
    jobs.names[2] = named(u"Bass");
    jobs.names[4] = erased();
    const struct {
        int row;
        int answer;
        const char* question;
    } cases[] = {
        {2, 1, "Load scene 3 \"Bass\" into the unit?"},
        {4, 1, "Scene 5 is empty. Load it anyway?"},
        {0, 1, "Scene 1 is empty. Load it anyway?"},
        {2, 0, "Load scene 3 \"Bass\" into the unit?"},
    };
    for (const auto& c : cases) {
        jobs.calls.clear();
        dismisser.texts.clear();
        dismisser.answers = {c.answer};
        CSceneWnd w(nullptr, jobs, Mode::Load);
        w.show();
        choose(w, c.row);
        EXPECT_EQ(dismisser.texts, QStringList{QString::fromUtf8(c.question)}) << c.row;
        if (c.answer == 1) {
            ASSERT_EQ(jobs.calls.size(), 1u) << c.row;
            EXPECT_EQ(jobs.calls[0].job, Job::Load);
            EXPECT_EQ(jobs.calls[0].scene, c.row + 1);
            // The job receives the scene window itself, and the loading window is already up when
            // the job starts.
            EXPECT_EQ(jobs.calls[0].dialog, &w);
            EXPECT_TRUE(jobs.calls[0].loadingShown);
        } else {
            EXPECT_TRUE(jobs.calls.empty());
            EXPECT_EQ(w.loadingWindow(), nullptr);
        }
        EXPECT_TRUE(w.isVisible()) << "the dialog stays open after an action";
        EXPECT_TRUE(typer.opened.isEmpty());
    }
}

// Saving into scene 3; scene 7 is named "Bass".
TEST_F(SceneWndTest, SaveAsksOverwriteOnlyForANamedSlotAndRefusesEmptyOrTakenNames) {
    // The overwrite question comes only for a slot that already has a name.
    const QString overwrite = QStringLiteral("Scene 3 already holds settings. Overwrite it?");
    const QString taken = QStringLiteral(
        "The name \"Bass\" is already used by scene 7 (\"Bass\"). Choose another name.");
    // For each case, overwriteAnswer is used only if the question is asked. A nullopt typed name
    // means the name window is cancelled. nameWindowOpened holds the text the name window started
    // with, which is empty for an empty slot.
    const struct {
        const char* what;
        const char16_t* slot;
        int overwriteAnswer;
        std::optional<QString> typed;
        QStringList questions;
        QStringList nameWindowOpened;
        const char16_t* saved;  // null when nothing may start
    } cases[] = {
        {"empty slot", u"", 1, QStringLiteral("Treble"), {}, {QString()}, u"Treble"},
        {"named slot", u"Old", 1, QStringLiteral("New"), {overwrite}, {"Old"}, u"New"},
        {"overwrite declined", u"Old", 0, QStringLiteral("New"), {overwrite}, {}, nullptr},
        {"name window cancelled", u"Old", 1, std::nullopt, {overwrite}, {"Old"}, nullptr},
        {"empty name", u"Old", 1, QString(), {overwrite}, {"Old"}, nullptr},
        {"name of scene 7",
         u"Old",
         1,
         QStringLiteral("Bass"),
         {overwrite, taken},
         {"Old"},
         nullptr},
        {"own name again", u"Old", 1, QStringLiteral("Old"), {overwrite}, {"Old"}, u"Old"},
        {"names differ in case", u"", 1, QStringLiteral("bass"), {}, {QString()}, u"bass"},
    };
    // Names are reset every case so one case's save cannot affect the next.
    for (const auto& c : cases) {
        jobs.calls.clear();
        jobs.names = {};
        jobs.names[2] = named(c.slot);
        jobs.names[6] = named(u"Bass");
        dismisser.texts.clear();
        dismisser.answers = {c.overwriteAnswer};
        typer.opened.clear();
        typer.names = {c.typed};
        CSceneWnd w(nullptr, jobs, Mode::Save);
        w.show();
        choose(w, 2);
        EXPECT_EQ(dismisser.texts, c.questions) << c.what;
        EXPECT_EQ(typer.opened, c.nameWindowOpened) << c.what;
        // Scene 7's name must stay untouched in every case, including the refused duplicate.
        EXPECT_EQ(jobs.names[6], named(u"Bass")) << c.what;
        if (c.saved != nullptr) {
            ASSERT_EQ(jobs.calls.size(), 1u) << c.what;
            const auto& call = jobs.calls[0];
            EXPECT_EQ(call.job, Job::Save);
            EXPECT_EQ(call.scene, 3);
            EXPECT_EQ(call.dialog, &w);
            // Two cases are accepted: reusing the slot's own name, and "bass" against "Bass",
            // since names that differ only in case are not treated as taken.
            EXPECT_EQ(call.name, named(c.saved)) << c.what;
            EXPECT_TRUE(call.loadingShown) << c.what;
            // The row text recorded when the job started is already the new name, so the row is
            // updated before the unit answers.
            EXPECT_EQ(call.rowText, QString::fromStdU16String(c.saved)) << c.what;
            EXPECT_EQ(jobs.names[2], named(c.saved)) << c.what;
        } else {
            EXPECT_TRUE(jobs.calls.empty()) << c.what;
            EXPECT_EQ(w.loadingWindow(), nullptr) << c.what;
            // The model keeps the name the unit has.
            EXPECT_EQ(jobs.names[2], named(c.slot)) << c.what;
            EXPECT_EQ(w.rowText(2), QString::fromStdU16String(c.slot)) << c.what;
        }
    }
}

// The name is stored as little-endian UTF-16 and padded with zeros. 'B' becomes 'B', 0 and U+4F4E
// becomes 0x4E, 0x4F, so five units fill 10 of the 16 bytes. Row 9 is scene 10.
TEST_F(SceneWndTest, SavedNameIsTheSlotsUtf16Bytes) {
    typer.names = {QStringLiteral("Bass\u4F4E")};
    CSceneWnd w(nullptr, jobs, Mode::Save);
    w.show();
    choose(w, 9);
    ASSERT_EQ(jobs.calls.size(), 1u);
    EXPECT_EQ(jobs.calls[0].scene, 10);
    EXPECT_EQ(jobs.calls[0].name,
              (SceneName{'B', 0, 'a', 0, 's', 0, 's', 0, 0x4E, 0x4F, 0, 0, 0, 0, 0, 0}));
}

// The delete asks first, by number and name (by number alone for an empty slot); "No" keeps
// the slot, "Yes" clears the row before the unit answers.
TEST_F(SceneWndTest, DeleteAsksByNameAndOnlyAYesClearsTheRow) {
    jobs.names[3] = named(u"Bass");
    jobs.names[4] = named(u"Vocal");
    CSceneWnd w(nullptr, jobs, Mode::Delete);
    w.show();
    dismisser.answers = {0};
    // The first answer, No, keeps the slot and its row and starts nothing.
    choose(w, 3);
    EXPECT_EQ(dismisser.texts,
              QStringList{QStringLiteral(
                  R"(Delete scene 4 "Bass" from the unit? This cannot be undone.)")});
    EXPECT_TRUE(jobs.calls.empty());
    EXPECT_EQ(jobs.names[3], named(u"Bass"));
    EXPECT_EQ(w.rowText(3), QStringLiteral("Bass"));
    EXPECT_EQ(w.loadingWindow(), nullptr);

    dismisser.texts.clear();
    // No answer is queued this time, and the test expects the question to be accepted and the
    // delete job to start.
    choose(w, 3);
    EXPECT_EQ(dismisser.texts.size(), 1);
    ASSERT_EQ(jobs.calls.size(), 1u);
    EXPECT_EQ(jobs.calls[0].job, Job::Delete);
    EXPECT_EQ(jobs.calls[0].scene, 4);
    EXPECT_EQ(jobs.calls[0].dialog, &w);
    EXPECT_TRUE(jobs.calls[0].loadingShown);
    // The row is already empty when the job starts, and neighbouring rows keep their names.
    EXPECT_EQ(jobs.calls[0].rowText, QString());
    EXPECT_TRUE(sceneNameEmpty(jobs.names[3]));
    EXPECT_EQ(w.rowText(3), QString());
    EXPECT_EQ(w.rowText(4), QStringLiteral("Vocal"));
    EXPECT_TRUE(w.isVisible());

    dismisser.texts.clear();
    dismisser.answers = {0};
    // An empty slot is asked about by number alone. It is declined, so the job count stays at 1.
    choose(w, 7);
    EXPECT_EQ(dismisser.texts, QStringList{QStringLiteral("Delete scene 8 from the unit?")});
    EXPECT_EQ(jobs.calls.size(), 1u);
}

TEST_F(SceneWndTest, ADoubleClickOnARowChoosesIt) {
    CSceneWnd w(nullptr, jobs, Mode::Delete);
    w.show();
    QListWidget* list = listOf(w);
    // The window must be exposed before visualItemRect() gives a usable position for the clicks.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    const QPoint at = list->visualItemRect(list->item(5)).center();
    // The press selects the row, the double click activates it.
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
                              QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease}) {
        // The press and release select row 5, and the double click activates it, which starts
        // scene 6.
        test::sendMouse(list->viewport(), type, at);
    }
    ASSERT_EQ(jobs.calls.size(), 1u);
    EXPECT_EQ(jobs.calls[0].scene, 6);
}

// Three attempts with no selection: confirm on its own, confirm with a current but unselected row,
// and itemActivated emitted directly. None of them asks, types, opens a loading window or changes
// a row.
TEST_F(SceneWndTest, NothingHappensWithoutASelection) {
    jobs.names[0] = named(u"Bass");
    for (Mode mode : {Mode::Load, Mode::Save, Mode::Delete}) {
        CSceneWnd w(nullptr, jobs, mode);
        w.show();
        buttonOf(w, "confirm_btn")->click();
        // A current row that is not selected is no choice either.
        listOf(w)->setCurrentRow(0, QItemSelectionModel::NoUpdate);
        buttonOf(w, "confirm_btn")->click();
        emit listOf(w)->itemActivated(listOf(w)->item(0));
        EXPECT_TRUE(jobs.calls.empty());
        EXPECT_TRUE(dismisser.texts.isEmpty());
        EXPECT_TRUE(typer.opened.isEmpty());
        EXPECT_EQ(w.loadingWindow(), nullptr);
        EXPECT_EQ(w.rowText(0), QStringLiteral("Bass"));
    }
}

// Each case opens the loading window with a posted kOpenLoading and then closes it in a different
// way. The QPointer turning null shows the window was destroyed, not just hidden. Only a saved
// scene also brings up a notice.
TEST_F(SceneWndTest, MessagesOpenAndAcknowledgementsCloseTheLoadingWindow) {
    const struct {
        const char* what;
        std::function<void(CSceneWnd&)> close;
        QStringList notices;
    } cases[] = {
        {"scene saved",
         [this](CSceneWnd&) { jobs.events.dispatch(SceneSavedReport{3}); },
         {QStringLiteral("The scene has been saved to the unit.")}},
        {"scene deleted", [this](CSceneWnd&) { jobs.events.dispatch(SceneDeletedReport{3}); }, {}},
        {"loading closed", [](CSceneWnd& w) { postWindowMessage(&w, msg::kCloseLoading, 3); }, {}},
    };
    for (const auto& c : cases) {
        dismisser.texts.clear();
        CSceneWnd w(nullptr, jobs, Mode::Save);
        w.show();
        postWindowMessage(&w, msg::kOpenLoading);
        // The message is posted, so the loading window appears only once events are processed, and
        // the test waits for it.
        ASSERT_TRUE(test::waitFor([&] { return w.loadingWindow() != nullptr; })) << c.what;
        QPointer<CLoadingWnd> loading = w.loadingWindow();
        EXPECT_TRUE(loading->isVisible());
        // The loading window is parented to the scene window.
        EXPECT_EQ(loading->parentWidget(), &w);
        c.close(w);
        ASSERT_TRUE(test::waitFor([&] { return loading.isNull(); })) << c.what;
        EXPECT_EQ(w.loadingWindow(), nullptr);
        EXPECT_EQ(dismisser.texts, c.notices) << c.what;
        EXPECT_TRUE(w.isVisible());
    }
}

// Cancel and the close button both end the modal run with 0.
TEST_F(SceneWndTest, CancelAndCloseEndTheDialogWithZero) {
    for (const char* button : {"cancel_btn", "closebtn"}) {
        CSceneWnd w(nullptr, jobs, Mode::Load);
        QTimer::singleShot(0, &w, [&w, button] { buttonOf(w, button)->click(); });
        EXPECT_EQ(w.exec(), 0) << button;
    }
}

TEST_F(SceneWndTest, EscapeClosesBothWindowsAsTheirCloseButtons) {
    CSceneWnd scenes(nullptr, jobs, Mode::Save);
    CNameMsgWnd naming(nullptr, QStringLiteral("Bass"));
    for (ui::SkinDialog* w : std::initializer_list<ui::SkinDialog*>{&scenes, &naming}) {
        QTimer::singleShot(0, w, [w] {
            QApplication::setActiveWindow(w);
            QWidget* target = QApplication::focusWidget();
            // Escape goes to the focused control, or to the window itself when nothing in it has
            // the focus.
            QTest::keyClick(target != nullptr ? target : w, Qt::Key_Escape);
            if (w->isVisible()) {
                w->done(-1);  // left open
            }
        });
        EXPECT_EQ(w->exec(), 0) << w->objectName().toStdString();
    }
}

// ask() writes the edited name back to the caller only when Confirm or Return is used. The third
// button returns 2 but, like Cancel and Close, leaves the name as it was.
TEST(CNameMsgWnd, ButtonsAndReturnGiveTheirResults) {
    const struct {
        const char* how;
        int result;
        const char* name;  // the caller's buffer afterwards
    } cases[] = {
        {"confirm_btn", 1, "Treble"}, {"return", 1, "Treble"},  {"cancel_btn", 0, "Bass"},
        {"closebtn", 0, "Bass"},      {"third_btn", 2, "Bass"},
    };
    for (const auto& c : cases) {
        QString name = QStringLiteral("Bass");
        // There is no context object, so the lambda runs once ask()'s modal loop starts. It finds
        // the window among the visible top-level widgets because ask() creates it internally.
        QTimer::singleShot(0, [how = QLatin1String(c.how)] {
            for (QWidget* top : QApplication::topLevelWidgets()) {
                auto* w = qobject_cast<CNameMsgWnd*>(top);
                if (w == nullptr || !w->isVisible()) {
                    continue;
                }
                auto* edit = qobject_cast<QLineEdit*>(w->control(QStringLiteral("name_edt")));
                edit->setText(QStringLiteral("Treble"));
                if (how == QLatin1String("return")) {
                    QTest::keyClick(edit, Qt::Key_Return);
                } else {
                    qobject_cast<QAbstractButton*>(w->control(how))->click();
                }
            }
        });
        EXPECT_EQ(CNameMsgWnd::ask(nullptr, name), c.result) << c.how;
        EXPECT_EQ(name, QLatin1String(c.name)) << c.how;
    }
}

// Both the initial text and typed input are cut to kSceneNameUnits, eight units here.
TEST(CNameMsgWnd, TheEditTakesNoMoreThanASlotHolds) {
    CNameMsgWnd w(nullptr, QStringLiteral("123456789"));
    auto* edit = qobject_cast<QLineEdit*>(w.control(QStringLiteral("name_edt")));
    EXPECT_EQ(edit->maxLength(), static_cast<int>(kSceneNameUnits));
    EXPECT_EQ(edit->text(), QStringLiteral("12345678"));
    w.show();
    edit->clear();
    QTest::keyClicks(edit, QStringLiteral("ABCDEFGHIJ"));
    EXPECT_EQ(edit->text(), QStringLiteral("ABCDEFGH"));
}

TEST(CNameMsgWnd, TheEditKeepsTheFocus) {
    CNameMsgWnd w(nullptr, QStringLiteral("Bass"));
    w.show();
    QWidget* edit = w.control(QStringLiteral("name_edt"));
    EXPECT_EQ(w.focusWidget(), edit);
    QWidget* confirm = w.control(QStringLiteral("confirm_btn"));
    confirm->setFocus();
    ASSERT_EQ(w.focusWidget(), confirm);
    // A key typed while a button has the focus sends the focus back to the edit, and the window
    // stays open.
    QTest::keyClick(confirm, Qt::Key_A);
    EXPECT_EQ(w.focusWidget(), edit);
    EXPECT_TRUE(w.isVisible());
}

}  // namespace
}  // namespace oberin
