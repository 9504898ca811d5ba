// Focus movement between the typing fields: the order as a table, then the real main window
// moving the focus on Left, Right and Return, offscreen.
#include "app/focus_order.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <set>
#include <string>

#include "app/main_wnd.h"
#include "tests/app/fake_unit_link.h"
#include "ui/arrow_edit.h"
#include "ui/language_manager.h"

namespace oberin {
namespace {

struct FocusCase {
    const char* from;
    FocusMove move;
    const char* to;  // "" for no move
};

// Every field can take the focus unless it is in `off`.
std::string target(const FocusCase& c, const std::set<std::string, std::less<>>& off = {}) {
    return focusTarget(c.from, c.move, [&](std::string_view name) { return !off.contains(name); });
}

constexpr FocusMove kLeft = FocusMove::Previous;
constexpr FocusMove kRight = FocusMove::Next;
constexpr FocusMove kReturn = FocusMove::Return;

TEST(FocusOrder, LeftRightAndReturnWithEveryFieldOpen) {
    const FocusCase cases[] = {
        {"eq_freq_3", kRight, "eq_freq_4"},
        {"eq_freq_3", kLeft, "eq_freq_2"},
        {"eq_q_10", kRight, "eq_q_11"},
        // Column ends: to the next column's first band, the previous column's last band.
        {"eq_freq_30", kRight, "eq_q_0"},
        {"eq_q_0", kLeft, "eq_freq_30"},
        {"eq_gain_0", kLeft, "eq_q_30"},
        {"eq_q_30", kRight, "eq_gain_0"},
        // The fixed neighbours.
        {"eq_freq_0", kLeft, "edit_main_volume"},
        {"edit_main_volume", kRight, "eq_freq_0"},
        {"eq_gain_30", kRight, "hp_freq"},
        {"hp_freq", kLeft, "eq_gain_30"},
        {"hp_freq", kRight, "lp_freq"},
        {"lp_freq", kLeft, "hp_freq"},
        {"lp_freq", kRight, "edit_ch_volume_0"},
        {"edit_ch_volume_0", kLeft, "lp_freq"},
        // The channel strips, channel by channel, levels then delays, back to the main volume.
        {"edit_ch_volume_2", kRight, "edit_ch_volume_3"},
        {"edit_ch_volume_2", kLeft, "edit_ch_volume_1"},
        {"edit_ch_volume_5", kRight, "edit_ch_delay_0"},
        {"edit_ch_delay_0", kLeft, "edit_ch_volume_5"},
        {"edit_ch_delay_4", kRight, "edit_ch_delay_5"},
        {"edit_ch_delay_5", kRight, "edit_main_volume"},
        {"edit_main_volume", kLeft, "edit_ch_delay_5"},
        // Return runs along the band's row, then to the next band; after the last, the first.
        {"eq_freq_3", kReturn, "eq_q_3"},
        {"eq_q_3", kReturn, "eq_gain_3"},
        {"eq_gain_3", kReturn, "eq_freq_4"},
        {"eq_gain_30", kReturn, "eq_freq_0"},
        // Return outside the EQ fields, and fields that are no typing fields, move nothing.
        {"hp_freq", kReturn, ""},
        {"edit_ch_delay_2", kReturn, ""},
        {"spk_delay_0", kRight, ""},
        {"eq_slider_3", kLeft, ""},
        {"eq_freq_31", kRight, ""},
    };
    for (const FocusCase& c : cases) {
        EXPECT_EQ(target(c), c.to) << c.from << " " << static_cast<int>(c.move);
    }
}

TEST(FocusOrder, FieldsThatCannotTakeTheFocusArePassedOver) {
    // Graphic mode: the frequency and Q fields are disabled.
    std::set<std::string, std::less<>> graphic;
    for (int b = 0; b < 31; ++b) {
        graphic.insert("eq_freq_" + std::to_string(b));
        graphic.insert("eq_q_" + std::to_string(b));
    }
    const FocusCase graphicCases[] = {
        {"edit_main_volume", kRight, "eq_gain_0"},  // the first gain field
        {"eq_gain_0", kLeft, "edit_main_volume"},   // no Q field to go to
        {"eq_gain_3", kReturn, "eq_gain_4"},
        {"eq_gain_30", kReturn, "eq_gain_0"},
    };
    for (const FocusCase& c : graphicCases) {
        EXPECT_EQ(target(c, graphic), c.to) << c.from;
    }

    // A channel of 20 bands: the fields of bands 20-30 are disabled.
    std::set<std::string, std::less<>> twenty;
    for (int b = 20; b < 31; ++b) {
        for (const char* column : {"eq_freq_", "eq_q_", "eq_gain_"}) {
            twenty.insert(column + std::to_string(b));
        }
    }
    const FocusCase shortCases[] = {
        {"eq_freq_19", kRight, "eq_q_0"},     {"eq_q_0", kLeft, "eq_freq_19"},
        {"eq_gain_19", kRight, "hp_freq"},    {"hp_freq", kLeft, "eq_gain_19"},
        {"eq_gain_19", kReturn, "eq_freq_0"},
    };
    for (const FocusCase& c : shortCases) {
        EXPECT_EQ(target(c, twenty), c.to) << c.from;
    }

    EXPECT_EQ(focusTarget("eq_freq_3", kRight, [](std::string_view) { return false; }), "");
}

// ---- the main window

class FocusInMainWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ui::LanguageManager::instance().select(QStringLiteral("en"));
        window = std::make_unique<CMainWnd>(MainWndOptions{dir.path(), false}, link);
        ASSERT_TRUE(window->loaded());
        window->show();
        QApplication::setActiveWindow(window.get());
        // The window starts in graphic mode, whose frequency and Q fields take no focus; these
        // tests walk every column, as parametric mode offers them.
        for (int b = 0; b < 31; ++b) {
            window->controls().setEnabled("eq_freq_" + std::to_string(b), true);
            window->controls().setEnabled("eq_q_" + std::to_string(b), true);
        }
    }

    QLineEdit* edit(const char* name) {
        auto* arrow = qobject_cast<ui::UIArrowEdit*>(window->control(QLatin1String(name)));
        return arrow != nullptr ? arrow->lineEdit() : nullptr;
    }
    // Puts the cursor into `name` at `position` (-1: the end) and presses `key` there.
    void press(const char* name, Qt::Key key, int position) {
        QLineEdit* e = edit(name);
        ASSERT_NE(e, nullptr) << name;
        e->setFocus();
        e->setText(QStringLiteral("100"));
        e->setCursorPosition(position < 0 ? static_cast<int>(e->text().size()) : position);
        QTest::keyClick(e, key);
    }
    std::string focused() {
        QWidget* f = QApplication::focusWidget();
        auto* arrow = f != nullptr ? qobject_cast<ui::UIArrowEdit*>(f->parentWidget()) : nullptr;
        return arrow != nullptr ? arrow->objectName().toStdString() : std::string();
    }

    QTemporaryDir dir;
    test::FakeUnitLink link;
    std::unique_ptr<CMainWnd> window;
};

TEST_F(FocusInMainWindowTest, ArrowsAtTheEndsOfTheTextAndReturnMoveTheFocus) {
    press("eq_freq_3", Qt::Key_Right, -1);
    EXPECT_EQ(focused(), "eq_freq_4");
    EXPECT_EQ(edit("eq_freq_4")->cursorPosition(), 0);  // arriving from the left

    press("eq_freq_0", Qt::Key_Left, 0);
    EXPECT_EQ(focused(), "edit_main_volume");

    press("edit_ch_delay_5", Qt::Key_Right, -1);
    EXPECT_EQ(focused(), "edit_main_volume");

    press("eq_gain_5", Qt::Key_Return, 1);
    EXPECT_EQ(focused(), "eq_freq_6");
    EXPECT_TRUE(edit("eq_freq_6")->hasSelectedText());  // ready to be typed over

    // Inside the text the arrows move the cursor, not the focus.
    press("lp_freq", Qt::Key_Left, 2);
    EXPECT_EQ(focused(), "lp_freq");
    EXPECT_EQ(edit("lp_freq")->cursorPosition(), 1);
}

TEST_F(FocusInMainWindowTest, DisabledFieldsArePassedOver) {
    for (int b = 0; b < 31; ++b) {
        window->controls().setEnabled("eq_q_" + std::to_string(b), false);
    }
    press("eq_gain_0", Qt::Key_Left, 0);
    EXPECT_EQ(focused(), "eq_freq_30");
    press("eq_freq_7", Qt::Key_Return, 0);
    EXPECT_EQ(focused(), "eq_gain_7");
}

}  // namespace
}  // namespace oberin
