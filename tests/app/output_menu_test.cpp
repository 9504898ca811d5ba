// The output menu of the real main window against the simulated unit: it opens from a
// channel's output button with the types other channels hold marked and the conflicting ones
// disabled, and choosing an item assigns that type to the channel, on the unit too.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QTemporaryDir>
#include <QTest>

#include "app/device_unit_link.h"
#include "app/main_wnd.h"
#include "app/option_menu.h"
#include "app/qt_unit_sink.h"
#include "manager/equalizer_manager.h"
#include "sim/sim_transport.h"
#include "sim/sim_unit.h"
#include "tests/app/simulated_window.h"
#include "tests/support/gui_events.h"
#include "ui/keyed_text.h"
#include "ui/skin_menu.h"

namespace oberin {
namespace {

using test::waitFor;

// Unlike the tests built on SimulatedWindow, this one wires the simulated unit, link, sink and
// window by hand on the system clock.
TEST(OutputMenuWindow, ShowsFreeAndUsedTypesAndAssignsTheChosenOne) {
    QTemporaryDir dir;
    // The unit is shared by the transport and the link, and the test reads its state later to see
    // what was written to it.
    auto unit = std::make_shared<sim::SimUnit>(systemClock(), sim::SimTiming{{}, {}});
    DeviceUnitLink link(std::make_unique<sim::SimTransport>(unit), unit.get());
    QtUnitSink sink;
    // The window lives in the inner block, so it is destroyed before the sink is detached from the
    // device, and the sink, declared outside the block, outlives both.
    link.device().setEventSink(&sink);
    {
        CMainWnd window(MainWndOptions{dir.path(), true, nullptr, &sink.events()}, link);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        // connectUnit only starts the connection; the test then waits until the state reaches
        // Connected before touching any control.
        window.connection().connectUnit(false);
        ASSERT_TRUE(waitFor(
            [&] { return window.connection().state() == UnitConnection::State::Connected; }));

        // The button with suffix 1 belongs to the channel at index 1, the same index read from
        // outputs[1] below.
        auto* button =
            qobject_cast<QAbstractButton*>(window.control(QStringLiteral("ch_output_btn_1")));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(ui::shownText(button), QStringLiteral("Front right full range"));
        button->click();
        // The menu may not exist right after the click, so the test waits until the window reports
        // it as current.
        ASSERT_TRUE(waitFor([&] { return window.currentMenu() != nullptr; }));
        ui::SkinMenu* menu = window.currentMenu();
        const auto item = [&](const char* name) {
            return qobject_cast<QAbstractButton*>(menu->controls().widget(name));
        };
        // Channel 0 holds the front left full range: every front left type overlaps it.
        EXPECT_FALSE(item("output_menu_front_left_high_freq")->isEnabled());
        EXPECT_FALSE(item("output_menu_front_left_all_freq")->isEnabled());
        // A non-null icon marks a type that a channel holds; here it is combined with a disabled
        // item, meaning the type is used elsewhere and conflicts.
        EXPECT_FALSE(item("output_menu_front_left_all_freq")->icon().isNull());
        // The channel's own type stays choosable; the centre is free and unused.
        EXPECT_TRUE(item("output_menu_front_right_all_freq")->isEnabled());
        EXPECT_FALSE(item("output_menu_front_right_all_freq")->icon().isNull());
        EXPECT_TRUE(item("output_menu_center_all_freq")->isEnabled());
        // Enabled with no icon means the type is free and held by no channel.
        EXPECT_TRUE(item("output_menu_center_all_freq")->icon().isNull());

        // The choice must reach the unit; the wait ends once its scene 0 holds type 21 on output
        // 1, and then the model, the button text and the speaker pictures are checked to follow.
        item("output_menu_center_all_freq")->click();
        ASSERT_TRUE(
            waitFor([&] { return unit->state().settings.scenes[0].outputs[1].speakerType == 21; }));
        EXPECT_EQ(window.manager().data().live.outputs[1], 21);
        EXPECT_EQ(ui::shownText(button), QStringLiteral("Centre full range"));
        EXPECT_TRUE(window.control(QStringLiteral("speaker_21"))->isVisible());
        EXPECT_FALSE(window.control(QStringLiteral("speaker_12"))->isVisible());
        // Choosing from a channel's menu leaves that channel as the current one.
        EXPECT_EQ(window.manager().currentChannel(), 1);
        window.close();
    }
    link.device().setEventSink(nullptr);
}

TEST(ChannelCaptions, TheCrossoverAndEqPanelsNameTheChannelTheyEdit) {
    test::SimulatedWindow w;
    ASSERT_TRUE(w.connect());
    // The crossover and EQ panels must both show the same caption.
    const auto expectCaption = [&](const QString& expected) {
        for (const char* name : {"crossover_channel", "eq_channel"}) {
            EXPECT_EQ(ui::shownText(w.window->control(QLatin1String(name))), expected) << name;
        }
    };
    expectCaption(QStringLiteral("CH1 \u00B7 Front left full range"));
    // The click moves both captions from CH1 to CH2.
    qobject_cast<QAbstractButton*>(w.window->control(QStringLiteral("ch_enable_1")))->click();
    expectCaption(QStringLiteral("CH2 \u00B7 Front right full range"));
    // Setting the type through the output manager, without the menu, still renews the captions.
    w.window->manager().outputs().SetOutputValue(1, "output_menu_front_right_high_freq");
    expectCaption(QStringLiteral("CH2 \u00B7 Front right tweeter"));
    // Switching the language twice shows the caption in the second language and then back in
    // English, so the caption is rebuilt on each switch.
    w.window->optionMenu().switchLanguage();
    expectCaption(QStringLiteral("CH2 \u00B7 \u524D\u53F3\u9AD8\u97F3"));
    w.window->optionMenu().switchLanguage();
    expectCaption(QStringLiteral("CH2 \u00B7 Front right tweeter"));
}

}  // namespace
}  // namespace oberin
