/*
 * Checks how NotifyPump turns signals from named controls under an attached widget into
 * notifications, each a type string and a sender name. It also checks how RouteTable and
 * Notification act on those notifications. The fixture builds one window with one control of each
 * kind and records every notification as a (type, name) pair. take() hands over and clears that
 * record, so each check sees only what its own actions raised.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>
#include <vector>

#include "ui/arrow_edit.h"
#include "ui/notify_pump.h"
#include "ui/route_table.h"

namespace oberin::ui {
namespace {

// A window of one control of each kind, and every notification it raised.
class NotifyFixture : public ::testing::Test {
protected:
    // Every control is a named child of window, so attaching the pump to window reaches all of
    // them.
    void SetUp() override {
        auto* layout = new QVBoxLayout(&window);
        button = add<QPushButton>(layout, "btn");
        option = add<QCheckBox>(layout, "opt");
        slider = add<QSlider>(layout, "sld");
        combo = add<QComboBox>(layout, "cmb");
        combo->addItems({QStringLiteral("a"), QStringLiteral("b")});
        arrow = add<UIArrowEdit>(layout, "arrow");
        edit = add<QLineEdit>(layout, "edit");
        list = add<QListWidget>(layout, "list");
        list->addItems({QStringLiteral("x"), QStringLiteral("y")});
        add<QPushButton>(layout, "");  // unnamed: raises nothing
        pump.attach(&window);
        pump.attach(&window);  // attaching again connects nothing twice
        // Records the sender's object name, not the widget, so expectations compare plain strings.
        QObject::connect(&pump, &NotifyPump::notified, [this](const Notification& n) {
            seen.emplace_back(n.type, n.senderName());
        });
        // Showing and activating the window lets setFocus give real keyboard focus, which the
        // focus notifications below depend on.
        window.show();
        QApplication::setActiveWindow(&window);
    }

    template <typename W>
    W* add(QVBoxLayout* layout, const char* name) {
        auto* w = new W(&window);
        w->setObjectName(QLatin1String(name));
        layout->addWidget(w);
        return w;
    }

    using Seen = std::vector<std::pair<QString, QString>>;
    Seen take() { return std::exchange(seen, {}); }

    QWidget window;
    NotifyPump pump;
    QPushButton* button = nullptr;
    QCheckBox* option = nullptr;
    QSlider* slider = nullptr;
    QComboBox* combo = nullptr;
    UIArrowEdit* arrow = nullptr;
    QLineEdit* edit = nullptr;
    QListWidget* list = nullptr;
    Seen seen;
};

std::pair<QString, QString> note(const char* type, const char* name) {
    return {QLatin1String(type), QLatin1String(name)};
}

TEST_F(NotifyFixture, ButtonsAndOptions) {
    button->click();
    EXPECT_EQ(take(), (Seen{note("click", "btn")}));
    option->click();
    // A checkbox click reports the changed check state before the click itself.
    EXPECT_EQ(take(), (Seen{note("selectchanged", "opt"), note("click", "opt")}));
}

TEST_F(NotifyFixture, SlidersTellDraggingFromSettling) {
    slider->setSliderDown(true);
    slider->setValue(10);
    slider->setSliderDown(false);  // releasing settles the value
    // While the slider is held a change is movevaluechanged; releasing it reports the settled
    // value as valuechanged.
    EXPECT_EQ(take(), (Seen{note("movevaluechanged", "sld"), note("valuechanged", "sld")}));
    // A step taken while the slider is not held reports only valuechanged.
    slider->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(take(), (Seen{note("valuechanged", "sld")}));
}

TEST_F(NotifyFixture, ComboAndListSelections) {
    combo->setFocus();
    QTest::keyClick(combo, Qt::Key_Down);
    EXPECT_EQ(take(), (Seen{note("itemselect", "cmb")}));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->item(1)).center());
    // A mouse click on a row raises both itemselect and itemclick, so each is looked for instead
    // of a fixed sequence.
    const Seen got = take();
    EXPECT_NE(std::find(got.begin(), got.end(), note("itemselect", "list")), got.end());
    EXPECT_NE(std::find(got.begin(), got.end(), note("itemclick", "list")), got.end());
    emit list->itemActivated(list->item(0));
    EXPECT_EQ(take(), (Seen{note("itemactivate", "list")}));
}

TEST_F(NotifyFixture, EditsReportReturnAndFocus) {
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_Return);
    button->setFocus();
    // Focus in, Return and focus out arrive in that order, all under the edit's name.
    EXPECT_EQ(take(),
              (Seen{note("setfocus", "edit"), note("return", "edit"), note("killfocus", "edit")}));
}

// The arrow edit's keys: Up and Down step; Left and Right move on only at the ends of the text.
TEST_F(NotifyFixture, ArrowEditStepsAndMovesAtTheEnds) {
    arrow->setText(QStringLiteral("1000"));
    arrow->setFocus();
    QLineEdit* line = arrow->lineEdit();
    // Discards the setfocus raised by focusing the arrow edit.
    take();
    const struct {
        int cursor;
        Qt::Key key;
        const char* expected;  // nullptr: no notification
    } cases[] = {
        {2, Qt::Key_Up, "valuechangedup"},       {2, Qt::Key_Down, "valuechangeddown"},
        {0, Qt::Key_Left, "valuechangedleft"},   {2, Qt::Key_Left, nullptr},
        {4, Qt::Key_Right, "valuechangedright"}, {3, Qt::Key_Right, nullptr},
        {2, Qt::Key_Return, "return"},
    };
    // With "1000" (length 4), Left notifies only at cursor 0 and Right only at cursor 4, while at
    // 2 or 3 the cursor just moves. Up, Down and Return notify at cursor 2, and every notification
    // carries the arrow edit's name, not its inner line edit's.
    for (const auto& c : cases) {
        line->setCursorPosition(c.cursor);
        QTest::keyClick(line, c.key);
        const Seen got = take();
        if (c.expected == nullptr) {
            EXPECT_TRUE(got.empty()) << c.key << " at " << c.cursor;
        } else {
            EXPECT_EQ(got, (Seen{note(c.expected, "arrow")})) << c.key << " at " << c.cursor;
        }
    }
    // A selection is edited, not left behind.
    line->selectAll();
    QTest::keyClick(line, Qt::Key_Left);
    EXPECT_TRUE(take().empty());
}

TEST_F(NotifyFixture, ArrowEditButtonsStep) {
    arrow->setFocus();
    take();
    const auto buttons = arrow->findChildren<QAbstractButton*>();
    // The arrow edit has two child buttons; clicking them in findChildren order raises up, then
    // down.
    ASSERT_EQ(buttons.size(), 2);
    for (QAbstractButton* b : buttons) {
        b->click();
    }
    EXPECT_EQ(take(), (Seen{note("valuechangedup", "arrow"), note("valuechangeddown", "arrow")}));
    button->setFocus();
    // Focus leaving the arrow edit is reported under the arrow edit's name.
    EXPECT_EQ(take(), (Seen{note("killfocus", "arrow")}));
}

TEST(RouteTable, FirstMatchingRouteActs) {
    QWidget named;
    std::vector<int> acted;
    RouteTable routes;
    // add returns the table, so routes chain; each route takes notification types, a name rule and
    // name patterns.
    routes
        .add({QStringLiteral("click")}, NameMatch::IsNoCase, {QStringLiteral("btnDpi")},
             [&](const Notification&) { acted.push_back(1); })
        .add({QStringLiteral("click")}, NameMatch::StartsWith, {QStringLiteral("ch_output_btn")},
             [&](const Notification&) { acted.push_back(2); })
        .add({QStringLiteral("click"), QStringLiteral("selectchanged")}, NameMatch::StartsWith,
             {QStringLiteral("ch_"), QStringLiteral("speaker_")},
             [&](const Notification&) { acted.push_back(3); })
        .add({QStringLiteral("click")}, NameMatch::Is, {QStringLiteral("btnConnect")},
             [&](const Notification&) { acted.push_back(4); });
    const struct {
        const char* type;
        const char* name;
        int route;  // 0: none
    } cases[] = {
        {"click", "BTNDPI", 1},      {"click", "ch_output_btn_3", 2},
        {"click", "ch_enable_1", 3}, {"selectchanged", "speaker_4", 3},
        {"click", "btnConnect", 4},  {"click", "btnconnect", 0},
        {"click", "Ch_enable_1", 0}, {"return", "ch_enable_1", 0},
    };
    // Routes are tried in the order added and only the first match acts, so ch_output_btn_3, which
    // also fits route 3, gets only 2. Is and StartsWith are case-sensitive, so btnconnect and
    // Ch_enable_1 match nothing, and return is in no route's types.
    for (const auto& c : cases) {
        acted.clear();
        named.setObjectName(QLatin1String(c.name));
        const bool matched = routes.dispatch(Notification{QLatin1String(c.type), &named});
        EXPECT_EQ(matched, c.route != 0) << c.type << " " << c.name;
        EXPECT_EQ(acted, c.route ? std::vector<int>{c.route} : std::vector<int>{}) << c.name;
    }
}

TEST(Notification, IndexIsTheUserDataNotTheName) {
    QWidget w;
    w.setObjectName(QStringLiteral("eq_freq_7"));
    // index() reads the sender's property when called, so setting userData afterwards changes the
    // result.
    Notification n{QStringLiteral("return"), &w};
    // Without userData the index is -1 although the name ends in 7; a userData that is not a
    // number also gives -1.
    EXPECT_EQ(n.index(), -1);
    w.setProperty("userData", QStringLiteral("3"));
    EXPECT_EQ(n.index(), 3);
    w.setProperty("userData", QStringLiteral("x"));
    EXPECT_EQ(n.index(), -1);
}

}  // namespace
}  // namespace oberin::ui
