// The main window without a mouse: every control a user acts on is in the Tab chain, and the
// tuning flow (an output chosen, a band switched, a crossover, a level, a mute, a menu) works
// from the keys alone and reaches the unit.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <functional>

#include "manager/equalizer_manager.h"
#include "tests/app/simulated_window.h"
#include "ui/arrow_edit.h"
#include "ui/skin_menu.h"

namespace oberin {
namespace {

using test::waitFor;

class KeyboardTuning : public ::testing::Test, protected test::SimulatedWindow {
protected:
    KeyboardTuning() : test::SimulatedWindow({.unitOnSystemClock = true}) {}

    void SetUp() override {
        ASSERT_TRUE(connect());
        window->show();
        QApplication::setActiveWindow(window.get());
    }
    QWidget* control(const char* name) { return window->control(QLatin1String(name)); }
    // Brings the keyboard to `name` as Tab does and presses `key` there.
    void press(const char* name, Qt::Key key) {
        QWidget* w = control(name);
        ASSERT_NE(w, nullptr) << name;
        w->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(w->hasFocus()) << name << " does not take the keyboard";
        QTest::keyClick(w, key);
    }
    // Brings the keyboard to the typing field `name`, replaces its text and presses Return.
    void type(const char* name, const char* text) {
        auto* edit = qobject_cast<ui::UIArrowEdit*>(control(name));
        ASSERT_NE(edit, nullptr) << name;
        QLineEdit* line = edit->lineEdit();
        line->setFocus(Qt::TabFocusReason);
        line->selectAll();
        QTest::keyClicks(line, QLatin1String(text));
        QTest::keyClick(line, Qt::Key_Return);
    }
    sim::SimOutputChannel unitOutput(int c) {
        return unit->state().settings.scenes[0].outputs[static_cast<std::size_t>(c)];
    }
};

TEST_F(KeyboardTuning, EveryControlIsInTheTabChain) {
    QStringList unreachable;
    for (QWidget* c : window->findChildren<QWidget*>()) {
        const bool acts = qobject_cast<QAbstractButton*>(c) || qobject_cast<QComboBox*>(c) ||
                          qobject_cast<QAbstractSlider*>(c) || qobject_cast<QLineEdit*>(c);
        // An edit's arrows step its value; Up and Down in the edit do the same.
        const bool arrowOfAnEdit = qobject_cast<ui::UIArrowEdit*>(c->parentWidget()) != nullptr &&
                                   qobject_cast<QLineEdit*>(c) == nullptr;
        if (acts && !arrowOfAnEdit && c->isVisibleTo(window.get()) &&
            (c->focusPolicy() & Qt::TabFocus) == 0) {
            unreachable << c->objectName();
        }
    }
    EXPECT_TRUE(unreachable.isEmpty()) << unreachable.join(QLatin1Char(' ')).toStdString();

    // Walking the chain from the window reaches an output's chip, its mute and a menu button.
    QStringList chain;
    for (QWidget* w = window->nextInFocusChain(); w != window.get(); w = w->nextInFocusChain()) {
        chain << w->objectName();
    }
    for (const char* name : {"ch_enable_3", "ch_mute_3", "btn_scene", "hp_type", "pt_enable_30"}) {
        EXPECT_TRUE(chain.contains(QLatin1String(name))) << name;
    }
}

TEST_F(KeyboardTuning, TheTuningFlowReachesTheUnitFromTheKeys) {
    press("ch_enable_2", Qt::Key_Space);
    EXPECT_EQ(live().currChannel, 2);

    type("eq_gain_4", "-3");
    EXPECT_FLOAT_EQ(live().bandsOf(2)[4].gain, -3.0f);
    // The band's switch takes a band with a gain out and back.
    press("pt_enable_4", Qt::Key_Space);
    EXPECT_EQ(live().bandsOf(2)[4].enable, 0);

    const auto unitFamilyBefore = unitOutput(2).highPass.type;
    press("hp_slop", Qt::Key_Down);
    EXPECT_NE(live().channels[2].crossover.hp.slope, 0);
    const int familyBefore = live().channels[2].crossover.hp.type;
    press("hp_type", Qt::Key_Up);
    EXPECT_NE(live().channels[2].crossover.hp.type, familyBefore);

    press("slider_ch_volume_2", Qt::Key_Left);
    EXPECT_LT(live().channels[2].gain, 0.0f);

    press("ch_mute_2", Qt::Key_Space);
    EXPECT_TRUE(waitFor([&] {
        const sim::SimOutputChannel out = unitOutput(2);
        return out.mute == 1 && out.gainDb < 0 && out.highPass.slope != 0 &&
               out.highPass.type != unitFamilyBefore;
    }));
}

TEST_F(KeyboardTuning, AMenuOpensWalksAndClosesFromTheKeys) {
    press("btn_scene", Qt::Key_Space);
    ui::SkinMenu* menu = window->currentMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(waitFor([&] { return menu->isVisible(); }));
    // The menu's own focus: the one its items get while it is the active window.
    QWidget* first = menu->focusWidget();
    ASSERT_NE(first, nullptr) << "opened from the keyboard, an item has the focus";
    EXPECT_EQ(first->objectName(), QStringLiteral("scene_item_load_scene"));
    QTest::keyClick(menu, Qt::Key_Down);
    EXPECT_EQ(menu->focusWidget()->objectName(), QStringLiteral("scene_item_saveas_scene"));
    QTest::keyClick(menu, Qt::Key_Up);
    QTest::keyClick(menu, Qt::Key_Up);  // round to the last item
    EXPECT_EQ(menu->focusWidget()->objectName(), QStringLiteral("scene_item_snapshots"));
    QTest::keyClick(menu, Qt::Key_Escape);
    EXPECT_TRUE(waitFor([&] { return !menu->isVisible(); }));
    // Return chooses the item that has the focus (the menu is made anew at each opening).
    press("btn_scene", Qt::Key_Space);
    menu = window->currentMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(waitFor([&] { return menu->isVisible(); }));
    QTest::keyClick(menu, Qt::Key_Up);
    bool opened = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (auto* d = qobject_cast<QDialog*>(top); d != nullptr && d->isVisible()) {
                opened = true;
                d->reject();
            }
        }
    });
    poll.start(10);
    QTest::keyClick(menu, Qt::Key_Return);
    EXPECT_TRUE(waitFor([&] { return opened; })) << "Return opened no window";
}

}  // namespace
}  // namespace oberin
