#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPalette>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <future>
#include <memory>
#include <string>
#include <thread>

#include "tests/support/fake_controls.h"
#include "tests/support/gui_test_setup.h"
#include "ui/keyed_text.h"
#include "ui/notify_pump.h"
#include "ui/rejected_text.h"
#include "ui/skin.h"
#include "ui/widget_controls.h"

namespace oberin::ui {
namespace {

// The channel settings panel: options, sliders, arrow edits, a combo.
class WidgetControlsTest : public ::testing::Test {
protected:
    void SetUp() override {
        panel.reset(Skin::instance().load(QStringLiteral("xml/channel_settings.ui")));
        ASSERT_NE(panel, nullptr);
        controls = std::make_unique<WidgetControls>(panel.get());
        pump.attach(panel.get());
        QObject::connect(&pump, &NotifyPump::notified,
                         [this](const Notification& n) { seen << n.type + u' ' + n.senderName(); });
    }

    std::unique_ptr<QWidget> panel;
    std::unique_ptr<WidgetControls> controls;
    NotifyPump pump;
    QStringList seen;
};

TEST_F(WidgetControlsTest, TextsResolveKeysAndFollowTheLanguage) {
    controls->setText("edit_ch_volume_2", "${off}");
    EXPECT_EQ(controls->text("edit_ch_volume_2"), "Off");
    EXPECT_EQ(controls->resolve("${reverse phase}"), "Reversed");
    controls->setText("ch_phase_2", "${reverse phase}");
    test::LanguageScope chinese(QStringLiteral("cn_zh"));
    retranslate(panel.get());
    EXPECT_EQ(controls->text("ch_phase_2"), "反相");
    EXPECT_EQ(controls->text("edit_ch_volume_2"), "关闭");
}

// A text that was not taken is marked on the edit for a moment: the style sheet's error look,
// gone when its time is up or as soon as the text changes. Every arrow edit shares it.
TEST_F(WidgetControlsTest, ARejectedTextIsMarkedUntilItsTimeIsUpOrTheTextChanges) {
    QWidget* edit = controls->widget("edit_ch_delay_3");
    ASSERT_NE(edit, nullptr);
    auto* line = edit->findChild<QLineEdit*>();
    ASSERT_NE(line, nullptr);
    EXPECT_FALSE(showsRejectedText(edit));
    const QColor errorBackground(0x2a, 0x12, 0x14);

    controls->showRejected("edit_ch_delay_3");
    EXPECT_TRUE(showsRejectedText(edit));
    // The style sheet draws it in its error colours.
    EXPECT_EQ(line->palette().color(QPalette::Base), errorBackground);
    auto* timer = line->findChild<QTimer*>();
    ASSERT_NE(timer, nullptr);
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), kRejectedShownMs);
    QMetaObject::invokeMethod(timer, "timeout");
    EXPECT_FALSE(showsRejectedText(edit));
    EXPECT_NE(line->palette().color(QPalette::Base), errorBackground);

    // Marked again (the same timer serves), then the user types on.
    controls->showRejected("edit_ch_delay_3");
    EXPECT_TRUE(showsRejectedText(edit));
    QTest::keyClicks(line, QStringLiteral("1"));
    EXPECT_FALSE(showsRejectedText(edit));
    EXPECT_FALSE(timer->isActive());
    EXPECT_EQ(line->findChildren<QTimer*>().size(), 1);
}

TEST_F(WidgetControlsTest, StatesOfOptionsSlidersAndCombos) {
    EXPECT_TRUE(controls->exists("slider_ch_delay_5"));
    EXPECT_FALSE(controls->exists("slider_ch_delay_6"));
    EXPECT_EQ(controls->userData("slider_ch_delay_5"), "5");
    EXPECT_EQ(controls->minimum("slider_ch_volume_0"), -600);
    EXPECT_EQ(controls->maximum("slider_ch_volume_0"), 0);

    controls->setValue("slider_ch_volume_0", -125);
    EXPECT_EQ(controls->value("slider_ch_volume_0"), -125);
    controls->setRange("slider_ch_delay_0", 0, 100);
    controls->setValue("slider_ch_delay_0", 500);
    EXPECT_EQ(controls->value("slider_ch_delay_0"), 100);

    controls->setChecked("ch_mute_1", true, false);
    EXPECT_TRUE(controls->checked("ch_mute_1"));
    EXPECT_TRUE(seen.isEmpty()) << seen.join(u',').toStdString();
    controls->setChecked("ch_mute_1", false);
    EXPECT_EQ(seen, QStringList{QStringLiteral("selectchanged ch_mute_1")});

    controls->setSelectedIndex("comb_ch_unit", 2);
    EXPECT_EQ(controls->selectedIndex("comb_ch_unit"), 2);
    EXPECT_EQ(controls->text("comb_ch_unit"), "inch");

    controls->setEnabled("ch_output_btn_3", false);
    controls->setVisible("option_ch_in4_3", false);
    EXPECT_FALSE(controls->enabled("ch_output_btn_3"));
    EXPECT_FALSE(controls->visible("option_ch_in4_3"));
    EXPECT_TRUE(controls->visible("option_ch_in3_3"));
    // Values and selections set by code raise no notification.
    EXPECT_EQ(seen.size(), 1);

    controls->setIcon("ch_output_btn_3", "right.png");
    auto* output = qobject_cast<QAbstractButton*>(controls->widget("ch_output_btn_3"));
    ASSERT_NE(output, nullptr);
    EXPECT_FALSE(output->icon().pixmap(QSize(18, 18)).isNull());  // the image is in the skin
    EXPECT_EQ(output->iconSize(), QSize(18, 18));
    controls->setIcon("ch_output_btn_3", "");
    EXPECT_TRUE(output->icon().isNull());

    // Unknown names are ignored by setters and read as empty.
    controls->setText("no_such_control", "x");
    EXPECT_EQ(controls->text("no_such_control"), "");
    EXPECT_EQ(controls->selectedIndex("no_such_control"), -1);
}

TEST_F(WidgetControlsTest, WritesFromAWorkerThreadReachTheGuiThreadInOrder) {
    const std::string before = controls->text("edit_ch_delay_4");
    std::thread worker([&] {
        controls->setText("edit_ch_delay_4", "0.500");
        controls->setValue("slider_ch_delay_4", 500);
        controls->setText("edit_ch_delay_4", "1.250");
        controls->setValue("slider_ch_delay_4", 1250);
    });
    // The worker hands its writes over and ends although the GUI thread serves no events.
    worker.join();
    EXPECT_EQ(controls->text("edit_ch_delay_4"), before);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(controls->text("edit_ch_delay_4"), "1.250");
    EXPECT_EQ(controls->value("slider_ch_delay_4"), 1250);
}

TEST_F(WidgetControlsTest, ReadsOffTheGuiThreadGiveTheEmptyValueAtOnce) {
#if !defined(QT_NO_DEBUG) || defined(QT_FORCE_ASSERTS)
    GTEST_SKIP() << "a read off the GUI thread asserts in debug builds";
#else
    controls->setText("edit_ch_delay_4", "1.250");
    struct Answers {
        std::string text;
        int minimum = 1;
        bool exists = true;
    };
    std::promise<Answers> promise;
    std::future<Answers> answers = promise.get_future();
    std::thread worker([&] {
        promise.set_value({controls->text("edit_ch_delay_4"),
                           controls->minimum("slider_ch_volume_0"),
                           controls->exists("slider_ch_delay_4")});
    });
    // The GUI thread serves no events meanwhile, as when it joins its workers on closing.
    const bool answered = answers.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
    EXPECT_TRUE(answered) << "a read waited for the GUI thread";
    while (answers.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready) {
        QCoreApplication::processEvents();  // lets a waiting read end, so the test does
    }
    worker.join();
    const Answers got = answers.get();
    EXPECT_EQ(got.text, "");
    EXPECT_EQ(got.minimum, 0);
    EXPECT_FALSE(got.exists);
#endif
}

// Writes of every kind to every channel, all changing something, as a worker might make them.
void writeChannels(ControlAccess& controls, int round) {
    for (int ch = 0; ch < 6; ++ch) {
        const std::string n = std::to_string(ch);
        controls.setText("edit_ch_delay_" + n, std::to_string(round));
        controls.setValue("slider_ch_delay_" + n, round);
        controls.setChecked("ch_mute_" + n, round % 2 == 0);
        controls.setVisible("option_ch_in4_" + n, round % 2 == 0);
        controls.setEnabled("ch_output_btn_" + n, round % 2 == 0);
    }
    controls.setSelectedIndex("comb_ch_unit", round % 3);
}

TEST(WidgetControlsClosing, AWorkerWritingWhileTheWindowClosesNeverWaitsNorTouchesItsWidgets) {
    std::unique_ptr<QWidget> window(
        Skin::instance().load(QStringLiteral("xml/channel_settings.ui")));
    ASSERT_NE(window, nullptr);
    auto controls = std::make_unique<WidgetControls>(window.get());

    std::promise<void> firstRounds;
    std::promise<void> closing;
    std::promise<void> lastRounds;
    std::future<void> firstDone = firstRounds.get_future();
    std::future<void> lastDone = lastRounds.get_future();
    std::thread worker([&, closingNow = closing.get_future()] {
        for (int round = 1; round <= 50; ++round) {
            writeChannels(*controls, round);
        }
        firstRounds.set_value();
        closingNow.wait();
        for (int round = 51; round <= 100; ++round) {
            writeChannels(*controls, round);
        }
        lastRounds.set_value();
    });

    firstDone.wait();
    QCoreApplication::sendPostedEvents();  // the window is open: the writes land
    EXPECT_EQ(controls->text("edit_ch_delay_5"), "50");
    EXPECT_EQ(controls->value("slider_ch_delay_5"), 50);
    EXPECT_EQ(controls->selectedIndex("comb_ch_unit"), 2);

    // The window closes while the worker writes, and joins it serving no events.
    closing.set_value();
    window.reset();
    const bool ended = lastDone.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
    EXPECT_TRUE(ended) << "the worker waited for the GUI thread";
    while (lastDone.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready) {
        QCoreApplication::processEvents();  // lets a waiting worker end, so the test does
    }
    worker.join();

    // The writes queued for the destroyed widgets come due and are dropped.
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(controls->widget("edit_ch_delay_5"), nullptr);
    EXPECT_EQ(controls->text("edit_ch_delay_5"), "");
    controls.reset();
    QCoreApplication::sendPostedEvents();
}

// Writes still queued when the controls are destroyed are dropped, also when one of them
// closes the window that owns the controls; the widgets themselves live on here, so a write
// applied too late would show.
TEST(WidgetControlsClosing, WritesQueuedPastTheControlsAreDropped) {
    std::unique_ptr<QWidget> window(
        Skin::instance().load(QStringLiteral("xml/channel_settings.ui")));
    ASSERT_NE(window, nullptr);
    auto controls = std::make_unique<WidgetControls>(window.get());
    NotifyPump pump;
    pump.attach(window.get());
    // Muting channel 0 closes the window's controls, as a close button would.
    QObject::connect(&pump, &NotifyPump::notified, [&](const Notification& n) {
        if (n.senderName() == QStringLiteral("ch_mute_0")) {
            controls.reset();
        }
    });
    controls->setText("edit_ch_delay_1", "before");
    controls->setChecked("ch_mute_0", false, false);

    std::thread worker([&] {
        controls->setText("edit_ch_delay_1", "applied");
        controls->setChecked("ch_mute_0", true);
        controls->setText("edit_ch_delay_1", "after the close");
        controls->setValue("slider_ch_delay_1", 7);
    });
    worker.join();
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(controls == nullptr);
    auto* mute = window->findChild<QAbstractButton*>(QStringLiteral("ch_mute_0"));
    ASSERT_NE(mute, nullptr);
    EXPECT_TRUE(mute->isChecked());
    EXPECT_EQ(
        shownText(window->findChild<QWidget*>(QStringLiteral("edit_ch_delay_1"))).toStdString(),
        "applied");
    auto* slider = window->findChild<QAbstractSlider*>(QStringLiteral("slider_ch_delay_1"));
    ASSERT_NE(slider, nullptr);
    EXPECT_NE(slider->value(), 7);

    // Controls destroyed before the GUI thread gets to their queued writes.
    controls = std::make_unique<WidgetControls>(window.get());
    std::thread late([&] {
        controls->setText("edit_ch_delay_1", "too late");
        controls->setValue("slider_ch_delay_1", 7);
    });
    late.join();
    controls.reset();
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(
        shownText(window->findChild<QWidget*>(QStringLiteral("edit_ch_delay_1"))).toStdString(),
        "applied");
    EXPECT_NE(slider->value(), 7);
}

TEST(WidgetControlsItems, NamedComboItemsShowAndHide) {
    std::unique_ptr<QWidget> main(Skin::instance().load(QStringLiteral("XML_MAIN")));
    ASSERT_NE(main, nullptr);
    WidgetControls controls(main.get());
    // The source combo shows only Bluetooth and high level, and starts on high level.
    const char* names[] = {"source_opt", "source_coax", "source_bt", "source_aux",
                           "source_low", "source_hi",   "source_dmp"};
    const bool shown[] = {false, false, true, false, false, true, false};
    for (int i = 0; i < 7; ++i) {
        EXPECT_TRUE(controls.exists(names[i])) << names[i];
        EXPECT_EQ(controls.visible(names[i]), shown[i]) << names[i];
    }
    EXPECT_EQ(controls.selectedIndex("btn_input_source"), 5);
    EXPECT_EQ(controls.text("source_bt"), "Bluetooth");
    controls.setVisible("source_aux", true);
    EXPECT_TRUE(controls.visible("source_aux"));
    controls.setVisible("source_bt", false);
    EXPECT_FALSE(controls.visible("source_bt"));
    EXPECT_FALSE(controls.enabled("source_bt"));
}

TEST(FakeControls, BehaveLikeTheWidgets) {
    FakeControls fake;
    fake.add("slider_main_volume").minimum = -60;
    fake.find("slider_main_volume")->maximum = 6;
    fake.add("edit_main_volume");
    fake.add("ch_mute_0", "0");
    fake.addText("off", "Off");

    fake.setValue("slider_main_volume", 20);
    EXPECT_EQ(fake.value("slider_main_volume"), 6);
    fake.setText("edit_main_volume", "${off}");
    EXPECT_EQ(fake.text("edit_main_volume"), "Off");
    fake.setChecked("ch_mute_0", true, false);
    EXPECT_TRUE(fake.checked("ch_mute_0"));
    EXPECT_EQ(fake.find("ch_mute_0")->notifiedChecks, 0);
    EXPECT_EQ(fake.userData("ch_mute_0"), "0");
    EXPECT_FALSE(fake.exists("ch_mute_1"));
    fake.setText("ch_mute_1", "x");  // ignored like an unknown control
    EXPECT_EQ(fake.text("ch_mute_1"), "");
}

}  // namespace
}  // namespace oberin::ui
