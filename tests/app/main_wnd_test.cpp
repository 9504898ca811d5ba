#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

#include "app/app_config.h"
#include "app/main_wnd.h"
#include "app/option_menu.h"
#include "app/single_instance.h"
#include "app/upgrade_flow.h"
#include "dialogs/msg_wnd.h"
#include "dialogs/update_fw_wnd.h"
#include "graph/ui_equalizer.h"
#include "manager/equalizer_manager.h"
#include "tests/app/fake_unit_link.h"
#include "tests/support/fake_clock.h"
#include "tests/support/gui_test_setup.h"
#include "tests/support/message_dismisser.h"
#include "ui/arrow_edit.h"
#include "ui/keyed_text.h"
#include "ui/language_manager.h"
#include "ui/skin.h"
#include "ui/skin_menu.h"
#include "ui/window_message.h"

namespace oberin {
namespace {

// The kinds of control the code relies on.
enum class Kind {
    Button,
    Option,
    CheckBox,
    Slider,
    Edit,
    PlainEdit,
    Combo,
    ComboItem,
    Place,
    Label
};

bool hasKind(const QWidget* w, Kind kind) {
    auto* button = qobject_cast<const QAbstractButton*>(w);
    switch (kind) {
        case Kind::Button:
            return qobject_cast<const QPushButton*>(w) != nullptr && !button->isCheckable();
        case Kind::Option:
            return button != nullptr && button->isCheckable() &&
                   qobject_cast<const QCheckBox*>(w) == nullptr;
        case Kind::CheckBox:
            return qobject_cast<const QCheckBox*>(w) != nullptr;
        case Kind::Slider:
            return qobject_cast<const QSlider*>(w) != nullptr;
        case Kind::Edit:
            return qobject_cast<const ui::UIArrowEdit*>(w) != nullptr;
        case Kind::PlainEdit:
            return qobject_cast<const QLineEdit*>(w) != nullptr;
        case Kind::Combo:
            return qobject_cast<const QComboBox*>(w) != nullptr;
        case Kind::Place:
            return w != nullptr;
        case Kind::Label:
            return w->metaObject()->indexOfProperty("text") >= 0;
        case Kind::ComboItem:
            return false;
    }
    return false;
}

struct Expected {
    QString name;
    Kind kind;
    QString userData;  // empty: not checked
};

// Every control of the main window the application drives, with its kind and index.
std::vector<Expected> mainControls() {
    std::vector<Expected> out;
    auto add = [&](QString name, Kind kind, QString user = {}) {
        out.push_back({std::move(name), kind, std::move(user)});
    };
    for (int b = 0; b < 31; ++b) {
        const QString n = QString::number(b);
        add(QStringLiteral("eq_freq_") + n, Kind::Edit, n);
        add(QStringLiteral("eq_q_") + n, Kind::Edit, n);
        add(QStringLiteral("eq_gain_") + n, Kind::Edit, n);
        add(QStringLiteral("eq_slider_") + n, Kind::Slider, n);
        add(QStringLiteral("pt_enable_") + n, Kind::CheckBox, n);
    }
    for (int c = 0; c < 6; ++c) {
        const QString n = QString::number(c);
        add(QStringLiteral("ch_enable_") + n, Kind::Option, n);
        add(QStringLiteral("ch_output_btn_") + n, Kind::Button, n);
        add(QStringLiteral("slider_ch_volume_") + n, Kind::Slider, n);
        add(QStringLiteral("edit_ch_volume_") + n, Kind::Edit, n);
        add(QStringLiteral("slider_ch_delay_") + n, Kind::Slider, n);
        add(QStringLiteral("edit_ch_delay_") + n, Kind::Edit, n);
        add(QStringLiteral("ch_mute_") + n, Kind::CheckBox, n);
        add(QStringLiteral("ch_phase_") + n, Kind::CheckBox, n);
        add(QStringLiteral("ch_show_") + n, Kind::CheckBox, n);
        for (int k = 1; k <= 4; ++k) {
            add(QStringLiteral("option_ch_in%1_%2").arg(k).arg(c), Kind::CheckBox, n);
        }
    }
    for (int s = 1; s <= 24; ++s) {
        add(QStringLiteral("speaker_%1").arg(s), Kind::Option, QString::number(s));
    }
    for (const char* n :
         {"hp_type", "lp_type", "hp_slop", "lp_slop", "comb_ch_unit", "btn_input_source"}) {
        add(QLatin1String(n), Kind::Combo);
    }
    for (const char* n : {"hp_freq", "lp_freq", "edit_main_volume"}) {
        add(QLatin1String(n), Kind::Edit);
    }
    for (const char* n : {"btnConnect", "btn_link_output", "btn_lock_output", "btn_arg_eq"}) {
        add(QLatin1String(n), Kind::Option);
    }
    for (const char* n : {"btn_option", "btn_scene", "btn_advance", "btn_reset_eq", "btn_bypass",
                          "btn_reset_output", "btnDpi"}) {
        add(QLatin1String(n), Kind::Button);
    }
    add(QStringLiteral("slider_main_volume"), Kind::Slider);
    add(QStringLiteral("main_mute"), Kind::CheckBox);
    add(QStringLiteral("edt_dpi"), Kind::PlainEdit);
    add(QStringLiteral("equalizer"), Kind::Place, QStringLiteral("-1"));
    add(QStringLiteral("channel_settings"), Kind::Place);
    return out;
}

using test::MessageDismisser;

class MainWndTest : public ::testing::Test {
protected:
    void SetUp() override {
        ui::LanguageManager::instance().select(QStringLiteral("en"));
        window = std::make_unique<CMainWnd>(
            MainWndOptions{dir.path(), link.isSimulated, &settleClock, &link.sink.events()}, link);
        ASSERT_TRUE(window->loaded());
    }
    void TearDown() override {
        window.reset();
        ui::LanguageManager::instance().select(QStringLiteral("en"));
    }
    QString text(const char* name) { return ui::shownText(window->control(QLatin1String(name))); }
    // Runs the posted messages and the connection's worker to their end.
    void settle(const std::function<bool()>& done) {
        for (int i = 0; i < 400 && !done(); ++i) {
            QTest::qWait(5);
        }
    }

    QTemporaryDir dir;
    // The unit's settling after the readback passes in fake time.
    FakeClock settleClock;
    test::FakeUnitLink link;
    std::unique_ptr<CMainWnd> window;
};

TEST_F(MainWndTest, EveryControlTheApplicationUsesExistsWithItsKind) {
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Oberin Audio DSP"));
    EXPECT_EQ(window->declaredSize(), QSize(1230, 650));
    for (const Expected& e : mainControls()) {
        QWidget* w = window->control(e.name);
        ASSERT_NE(w, nullptr) << e.name.toStdString();
        EXPECT_TRUE(hasKind(w, e.kind)) << e.name.toStdString();
        if (!e.userData.isEmpty()) {
            EXPECT_EQ(ui::userDataOf(w), e.userData) << e.name.toStdString();
        }
    }
    // The seven sources are items of the source combo, by name.
    for (const char* item : {"source_opt", "source_coax", "source_bt", "source_aux", "source_low",
                             "source_hi", "source_dmp"}) {
        EXPECT_TRUE(window->controls().exists(item)) << item;
    }
    // Slider ranges the code reads from the skin.
    EXPECT_EQ(window->controls().minimum("slider_ch_volume_0"), -600);
    EXPECT_EQ(window->controls().maximum("slider_ch_volume_0"), 0);
    // The band gain reaches down to what the unit's EQ encoding carries: -18 dB.
    EXPECT_EQ(window->controls().minimum("eq_slider_0"), -180);
    EXPECT_EQ(window->controls().maximum("slider_ch_delay_0"), 15000);
    EXPECT_EQ(window->controls().minimum("slider_main_volume"), -60);
    EXPECT_FALSE(window->controls().checked("btn_arg_eq"));
}

TEST_F(MainWndTest, GraphShowsTheManagersLiveModelFromTheStart) {
    auto* graph = qobject_cast<UIEqualizer*>(window->control(QStringLiteral("equalizer")));
    ASSERT_NE(graph, nullptr);
    EXPECT_EQ(graph->channelCount(), 6);
    EXPECT_EQ(graph->currentChannel(), 0);
    EXPECT_EQ(graph->bandCount(), 31);
    EXPECT_TRUE(graph->allFlat());
    EXPECT_EQ(graph->band(30).freq, 20000);
    EXPECT_EQ(graph->curveColors().size(), 6u);
    EXPECT_EQ(graph->currentControlIndex(), -1);

    // What the graph shows is the manager's model, not a copy of its own.
    window->manager().data().live.bands[0][17].gain = 6.0f;
    window->manager().data().live.channels[0].bypass = 0;
    window->manager().refreshAll();
    EXPECT_FALSE(graph->allFlat());
    EXPECT_FLOAT_EQ(graph->band(17).gain, 6.0f);
    EXPECT_EQ(text("eq_gain_17"), QStringLiteral("6.0"));
}

TEST_F(MainWndTest, ChoosingAMenuItemReportsItsName) {
    QWidget* anchor = window->control(QStringLiteral("btn_option"));
    window->openMenu(QStringLiteral("xml/option_menu.ui"), anchor);
    ui::SkinMenu* menu = window->currentMenu();
    ASSERT_NE(menu, nullptr);
    QStringList chosen;
    QObject::connect(menu, &ui::SkinMenu::chosen, [&](const QString& n) { chosen << n; });
    qobject_cast<QAbstractButton*>(menu->controls().widget("option_item_firmware_upgrade"))
        ->click();
    EXPECT_EQ(chosen, QStringList{QStringLiteral("option_item_firmware_upgrade")});
    EXPECT_FALSE(menu->isVisible());
    // A new menu replaces the old one.
    window->openMenu(QStringLiteral("xml/scene_menu.ui"), anchor);
    EXPECT_NE(window->currentMenu(), nullptr);
    EXPECT_TRUE(window->currentMenu()->controls().exists("scene_item_load_scene"));
}

TEST_F(MainWndTest, MenusEnableTheirItemsByTheConnection) {
    QWidget* anchor = window->control(QStringLiteral("btn_option"));
    window->openMenu(QStringLiteral("xml/option_menu.ui"), anchor);
    EXPECT_FALSE(window->currentMenu()->controls().enabled("option_item_reset_default"));
    EXPECT_FALSE(window->currentMenu()->controls().visible("option_item_sim_plug"));
    window->openMenu(QStringLiteral("xml/scene_menu.ui"), anchor);
    ui::WidgetControls& scene = window->currentMenu()->controls();
    EXPECT_FALSE(scene.enabled("scene_item_load_scene"));
    EXPECT_FALSE(scene.enabled("scene_item_save_whole"));
    EXPECT_TRUE(scene.enabled("scene_item_load_file"));
    EXPECT_TRUE(scene.enabled("scene_item_save_file"));
    window->openMenu(QStringLiteral("xml/advance_menu.ui"), anchor);
    ui::WidgetControls& advanced = window->currentMenu()->controls();
    EXPECT_TRUE(advanced.enabled("advance_item_autocal"));
    EXPECT_FALSE(advanced.visible("advance_item_mixer"));
    EXPECT_FALSE(advanced.visible("advance_item_ktv"));
    EXPECT_TRUE(advanced.visible("advance_item_noise_threshold"));

    window->connection().connectUnit(false);
    window->openMenu(QStringLiteral("xml/option_menu.ui"), anchor);
    EXPECT_TRUE(window->currentMenu()->controls().enabled("option_item_reset_default"));
    window->openMenu(QStringLiteral("xml/scene_menu.ui"), anchor);
    EXPECT_TRUE(window->currentMenu()->controls().enabled("scene_item_load_scene"));
}

TEST_F(MainWndTest, LanguageItemSwitchesWritesTheSettingAndReResolves) {
    QFile ini(dir.filePath(QStringLiteral("config.ini")));
    EXPECT_EQ(text("btn_scene"), QStringLiteral("Scenes"));
    postWindowMessage(window.get(), msg::kMenuCommand, 0, QStringLiteral("option_item_language"));
    settle([&] { return ui::LanguageManager::instance().current() == u"cn_zh"; });
    EXPECT_EQ(ui::LanguageManager::instance().current(), QStringLiteral("cn_zh"));
    EXPECT_EQ(readLanguageSetting(dir.path()), 1);
    EXPECT_EQ(text("btn_scene"), QStringLiteral("场景"));
    // Channel 0 starts as the front left full-range speaker.
    EXPECT_EQ(text("ch_output_btn_0"), QStringLiteral("前左全频"));
    EXPECT_EQ(window->controls().text("source_hi"), "高电平");
    EXPECT_EQ(text("btnConnect"), QStringLiteral("连接设备"));

    window->optionMenu().switchLanguage();
    EXPECT_EQ(ui::LanguageManager::instance().current(), QStringLiteral("en"));
    EXPECT_EQ(readLanguageSetting(dir.path()), 0);
    EXPECT_EQ(text("btn_scene"), QStringLiteral("Scenes"));
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    EXPECT_TRUE(ini.readAll().contains("lan=0"));
}

TEST(MainWndStart, LanguageComesFromTheConfiguration) {
    QTemporaryDir dir;
    ASSERT_TRUE(writeLanguageSetting(dir.path(), 2));
    test::FakeUnitLink link;
    CMainWnd w(MainWndOptions{dir.path(), false, nullptr, &link.sink.events()}, link);
    EXPECT_EQ(ui::LanguageManager::instance().current(), QStringLiteral("cn_zh"));
    EXPECT_EQ(ui::shownText(w.control(QStringLiteral("btn_option"))), QStringLiteral("选项"));
    ui::LanguageManager::instance().select(QStringLiteral("en"));
}

TEST_F(MainWndTest, ConnectsAtStartAndSaysGoodbyeOnClose) {
    window->connection().connectUnit(false);
    EXPECT_EQ(text("btnConnect"), QStringLiteral("Connecting…"));
    settle([&] { return window->connection().state() == UnitConnection::State::Connected; });
    EXPECT_EQ(window->connection().state(), UnitConnection::State::Connected);
    EXPECT_EQ(link.handshakes.load(), 1);
    EXPECT_EQ(text("btnConnect"), QStringLiteral("Connected"));
    EXPECT_TRUE(window->controls().checked("btnConnect"));

    window->close();
    EXPECT_EQ(link.goodbyes.load(), 1);
    EXPECT_FALSE(link.isOpen());
    EXPECT_EQ(text("btnConnect"), QStringLiteral("Connect"));
}

TEST(MainWndStart, OnlyTheFirstInstanceConnectsASecondSaysSoAndCloses) {
    QTemporaryDir dir;
    const QString lockPath = dir.filePath(QStringLiteral("SONVEX4TO8_KX470.lock"));
    SingleInstance running(lockPath);
    const struct {
        const char* name;
        bool anotherRuns;
    } cases[] = {{"first start", false}, {"second start", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.anotherRuns) {
            ASSERT_TRUE(running.acquire());
        }
        test::FakeUnitLink link;
        CMainWnd w(MainWndOptions{dir.path(), false, nullptr, &link.sink.events()}, link);
        w.show();
        SingleInstance instance(lockPath);
        MessageDismisser dismisser;
        EXPECT_EQ(w.start(instance), !c.anotherRuns);
        for (int i = 0; i < 400 && (c.anotherRuns ? w.isVisible()
                                                  : w.connection().state() !=
                                                        UnitConnection::State::Connected);
             ++i) {
            QTest::qWait(5);
        }
        if (c.anotherRuns) {
            EXPECT_EQ(dismisser.texts,
                      QStringList{QStringLiteral(
                          "Oberin Audio DSP is already running. Use the open window.")});
            EXPECT_FALSE(w.isVisible());
            EXPECT_EQ(link.handshakes.load(), 0);
            EXPECT_FALSE(instance.held());
            EXPECT_TRUE(running.held());
        } else {
            EXPECT_TRUE(dismisser.texts.isEmpty());
            EXPECT_TRUE(w.isVisible());
            EXPECT_EQ(link.handshakes.load(), 1);
            EXPECT_TRUE(instance.held());
        }
        w.close();
        instance.release();
    }
    running.release();
}

TEST_F(MainWndTest, NoUnitAtStartIsSilentButTheButtonReportsIt) {
    link.opens = false;
    window->connection().connectUnit(false);
    QTest::qWait(20);
    EXPECT_EQ(window->connection().state(), UnitConnection::State::Disconnected);
    EXPECT_EQ(link.handshakes.load(), 0);

    // The connect button asks with the error shown: a notice appears.
    MessageDismisser dismisser;
    qobject_cast<QAbstractButton*>(window->control(QStringLiteral("btnConnect")))->click();
    settle([&] { return !dismisser.texts.isEmpty(); });
    EXPECT_EQ(dismisser.texts,
              QStringList{QStringLiteral(
                  "Could not connect to the DSP unit. Check the USB cable and try again.")});
    EXPECT_FALSE(window->controls().checked("btnConnect"));
}

TEST_F(MainWndTest, FirmwareUpgradeItemOpensTheUpgradeWindowAndPlugEventsAreQuietMeanwhile) {
    window->connection().connectUnit(false);
    settle([&] { return window->connection().state() == UnitConnection::State::Connected; });
    ASSERT_EQ(window->connection().state(), UnitConnection::State::Connected);
    bool opened = false;
    bool quietWhileOpen = false;
    QTimer watcher;
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (auto* upgrade = qobject_cast<CUpdateFwWnd*>(top); upgrade && upgrade->isVisible()) {
                opened = true;
                // Pulling the unit out meanwhile brings no notice over the upgrade.
                MessageDismisser dismisser;
                window->unitRemoved(QStringLiteral("/dev/hidraw0"));
                QCoreApplication::processEvents();
                quietWhileOpen =
                    dismisser.texts.isEmpty() &&
                    window->connection().state() == UnitConnection::State::Disconnected;
                upgrade->done(0);
            }
        }
    });
    watcher.start(10);
    postWindowMessage(window.get(), msg::kMenuCommand, 0,
                      QStringLiteral("option_item_firmware_upgrade"));
    settle([&] { return opened; });
    EXPECT_TRUE(opened);
    EXPECT_TRUE(quietWhileOpen);
}

TEST_F(MainWndTest, AboutItemShowsTheUnitsIdentity) {
    QString firmware;
    QTimer watcher;
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (auto* about = qobject_cast<CAboutWnd*>(top); about && about->isVisible()) {
                firmware = ui::shownText(about->control(QStringLiteral("fw_version")));
                about->done(1);
            }
        }
    });
    watcher.start(10);
    postWindowMessage(window.get(), msg::kMenuCommand, 0, QStringLiteral("option_item_about"));
    settle([&] { return !firmware.isEmpty(); });
    EXPECT_EQ(firmware, QStringLiteral("KX470 not connected"));
}

TEST_F(MainWndTest, UnansweredHandshakeIsReportedAndDisconnects) {
    link.accepts = false;
    MessageDismisser dismisser;
    window->connection().connectUnit(false);
    settle([&] { return !dismisser.texts.isEmpty() && !link.isOpen(); });
    EXPECT_EQ(dismisser.texts,
              QStringList{QStringLiteral(
                  "Could not connect to the DSP unit. Check the USB cable and try again.")});
    EXPECT_EQ(window->connection().state(), UnitConnection::State::Disconnected);
}

TEST_F(MainWndTest, RefusedHandshakeKeepsTheUnitOpenForTheUpgradeWindowAlone) {
    link.refuses = true;
    MessageDismisser dismisser;
    window->connection().connectUnit(false);
    // The unit's refusal arrives as its report.
    link.sink.publish(HandshakeRefusedReport{});
    settle([&] { return window->upgrades().upgradeWindow() != nullptr; });
    EXPECT_EQ(dismisser.texts,
              QStringList{QStringLiteral(
                  "The unit reports an abnormal state and did not accept the connection. "
                  "Restart it and try again, or write its firmware anew in the upgrade window "
                  "that opens next.")});
    settle([&] { return window->connection().state() == UnitConnection::State::Refused; });
    // Open for new firmware, but not online: nothing is sent and the button offers to connect.
    EXPECT_TRUE(link.isOpen());
    EXPECT_FALSE(link.device().sendEnabled());
    EXPECT_EQ(text("btnConnect"), QStringLiteral("Connect"));
    // No upgrade wanted: the unit is let go.
    window->upgrades().upgradeWindow()->done(0);
    settle([&] { return !link.isOpen(); });
    EXPECT_EQ(window->connection().state(), UnitConnection::State::Disconnected);
}

TEST_F(MainWndTest, ClosingDuringTheHandshakeNeitherWaitsNorReports) {
    link.silent = true;
    window->connection().connectUnit(false);
    EXPECT_EQ(window->connection().state(), UnitConnection::State::Connecting);
    MessageDismisser dismisser;
    window->close();  // returns once the unit is closed; the handshake is abandoned
    EXPECT_EQ(window->connection().state(), UnitConnection::State::Disconnected);
    EXPECT_EQ(link.goodbyes.load(), 1);
    QTest::qWait(50);
    EXPECT_TRUE(dismisser.texts.isEmpty()) << dismisser.texts.join(u',').toStdString();
}

TEST_F(MainWndTest, LoadingWindowOpensAndClosesByMessage) {
    postWindowMessage(window.get(), msg::kCloseLoading);  // none open: nothing happens
    QTest::qWait(5);
    EXPECT_EQ(window->loadingWindow(), nullptr);
    postWindowMessage(window.get(), msg::kOpenLoading);
    settle([&] { return window->loadingWindow() != nullptr; });
    ASSERT_NE(window->loadingWindow(), nullptr);
    EXPECT_TRUE(window->loadingWindow()->isVisible());
    EXPECT_TRUE(window->loadingWindow()->isModal());
    postWindowMessage(window.get(), msg::kCloseLoading);
    settle([&] { return window->loadingWindow() == nullptr; });
    EXPECT_EQ(window->loadingWindow(), nullptr);
}

TEST_F(MainWndTest, UnpluggingClosesMessageWindowsAndDisconnects) {
    window->connection().connectUnit(false);
    settle([&] { return window->connection().state() == UnitConnection::State::Connected; });
    CMsgWnd open(window.get());
    open.show();
    window->unitRemoved(QStringLiteral("/sys/x/0003:0483:5750.0001/hidraw/hidraw0"));
    EXPECT_FALSE(open.isVisible());
    EXPECT_EQ(window->connection().state(), UnitConnection::State::Disconnected);
    EXPECT_EQ(link.goodbyes.load(), 1);
    // The plug-out notice follows.
    MessageDismisser dismisser;
    settle([&] { return !dismisser.texts.isEmpty(); });
    EXPECT_EQ(dismisser.texts, QStringList{QStringLiteral("The DSP unit has been disconnected.")});

    window->unitArrived(QStringLiteral("/sys/x/0003:0483:5750.0002/hidraw/hidraw0"));
    settle([&] { return window->connection().state() == UnitConnection::State::Connected; });
    EXPECT_EQ(link.handshakes.load(), 2);
}

TEST(MainWndSimulated, TheOptionMenuUnplugsAndPlugsTheSimulatedUnit) {
    QTemporaryDir dir;
    test::FakeUnitLink link;
    link.isSimulated = true;
    CMainWnd w(MainWndOptions{dir.path(), true, nullptr, &link.sink.events()}, link);
    w.connection().connectUnit(false);
    for (int i = 0; i < 400 && w.connection().state() != UnitConnection::State::Connected; ++i) {
        QTest::qWait(5);
    }
    w.openMenu(QStringLiteral("xml/option_menu.ui"), w.control(QStringLiteral("btn_option")));
    EXPECT_TRUE(w.currentMenu()->controls().visible("option_item_sim_plug"));
    EXPECT_EQ(w.currentMenu()->controls().text("option_item_sim_plug"), "Unplug simulated unit");

    MessageDismisser dismisser;
    postWindowMessage(&w, msg::kMenuCommand, 0, QStringLiteral("option_item_sim_plug"));
    for (int i = 0; i < 100 && link.simulatedPresent(); ++i) {
        QTest::qWait(5);
    }
    EXPECT_FALSE(link.simulatedPresent());
    EXPECT_EQ(w.connection().state(), UnitConnection::State::Disconnected);
    w.openMenu(QStringLiteral("xml/option_menu.ui"), w.control(QStringLiteral("btn_option")));
    EXPECT_EQ(w.currentMenu()->controls().text("option_item_sim_plug"), "Plug in simulated unit");

    postWindowMessage(&w, msg::kMenuCommand, 0, QStringLiteral("option_item_sim_plug"));
    for (int i = 0; i < 400 && w.connection().state() != UnitConnection::State::Connected; ++i) {
        QTest::qWait(5);
    }
    EXPECT_TRUE(link.simulatedPresent());
    EXPECT_EQ(w.connection().state(), UnitConnection::State::Connected);
}

}  // namespace
}  // namespace oberin
