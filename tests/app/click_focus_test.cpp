// Where the keyboard focus goes after the mouse: a click on a button, a menu item or a channel
// button never leaves it in a typing field, so the next arrow key changes nothing on the unit.
// The real main window against the simulated unit, offscreen.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include "device/protocol.h"
#include "manager/equalizer_manager.h"
#include "tests/app/simulated_window.h"
#include "tests/support/message_dismisser.h"
#include "ui/skin_menu.h"

namespace oberin {
namespace {

using test::waitFor;

class ClickFocusTest : public ::testing::Test {
protected:
    void SetUp() override {
        w.window->show();
        QApplication::setActiveWindow(w.window.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.window.get()));
        ASSERT_TRUE(w.connect());
        // The loading window of the readback had the activation; it comes back to the window.
        reactivate();
        ASSERT_EQ(QApplication::activeWindow(), w.window.get());
        volumeBefore = w.live().mainVolume;
        volumeText = edit("edit_main_volume")->text();
    }

    // The window manager hands the activation back to the window after a menu or a dialog
    // has closed; the window then gives the focus to its focus widget, or to its first field
    // when it has none.
    void reactivate() {
        QApplication::setActiveWindow(nullptr);
        QApplication::setActiveWindow(w.window.get());
        QCoreApplication::processEvents();
    }
    QLineEdit* edit(const char* name) {
        return w.window->control(QLatin1String(name))->findChild<QLineEdit*>();
    }
    QAbstractButton* button(const char* name) {
        return qobject_cast<QAbstractButton*>(w.window->control(QLatin1String(name)));
    }
    void click(QAbstractButton* b) {
        ASSERT_NE(b, nullptr);
        QTest::mouseClick(b, Qt::LeftButton);
        QCoreApplication::processEvents();
    }
    // The arrow keys where the user's keys go: the focused control, or the window.
    void pressArrows() {
        for (Qt::Key key : {Qt::Key_Up, Qt::Key_Up, Qt::Key_Down, Qt::Key_Up}) {
            QWidget* target = QApplication::focusWidget();
            QTest::keyClick(target != nullptr ? target : w.window.get(), key);
        }
        QCoreApplication::processEvents();
    }
    int volumeWrites() const {
        int n = 0;
        for (const auto& f : w.unit->receivedFrames()) {
            n += f.frame.mcmd == kGroupDsp && f.frame.subcmd == dsp_item::kVolume &&
                 f.frame.optype == kOpWrite;
        }
        return n;
    }
    // Nothing that edits the unit holds the focus, and the arrows changed nothing.
    void expectArrowsHarmless(const char* after) {
        reactivate();
        const int writes = volumeWrites();
        QWidget* f = QApplication::focusWidget();
        EXPECT_EQ(qobject_cast<QLineEdit*>(f), nullptr)
            << after << ": focus in " << (f ? f->parentWidget()->objectName().toStdString() : "");
        pressArrows();
        EXPECT_EQ(w.live().mainVolume, volumeBefore) << after;
        EXPECT_EQ(edit("edit_main_volume")->text(), volumeText) << after;
        EXPECT_EQ(volumeWrites(), writes) << after;
    }

    test::SimulatedWindow w;
    int volumeBefore = 0;
    QString volumeText;
};

TEST_F(ClickFocusTest, ChoosingASpeakerTypeLeavesNoFieldFocused) {
    click(button("ch_output_btn_1"));
    ASSERT_TRUE(waitFor([&] { return w.window->currentMenu() != nullptr; }));
    ui::SkinMenu* menu = w.window->currentMenu();
    click(qobject_cast<QAbstractButton*>(menu->controls().widget("output_menu_center_all_freq")));
    ASSERT_TRUE(
        waitFor([&] { return w.unit->state().settings.scenes[0].outputs[1].speakerType == 21; }));
    QCoreApplication::processEvents();
    expectArrowsHarmless("speaker type");
}

TEST_F(ClickFocusTest, ClicksOnButtonsTakeTheFocusOutOfATypingField) {
    // A question a click raises is answered no.
    test::MessageDismisser dismisser;
    dismisser.answers.assign(10, 0);
    // Each click follows a visit to the main volume field, as a user tabbing about would leave.
    for (const char* name :
         {"ch_enable_2", "ch_enable_0", "main_mute", "main_mute", "speaker_6", "btn_bypass"}) {
        edit("edit_main_volume")->setFocus();
        click(button(name));
        expectArrowsHarmless(name);
    }
}

TEST_F(ClickFocusTest, TheWindowOpensWithoutAFocusedField) {
    expectArrowsHarmless("start");
}

}  // namespace
}  // namespace oberin
