#include "app/main_wnd.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>

#include "app/accessible_names.h"
#include "app/advance_menu.h"
#include "app/alignment_menu.h"
#include "app/analysis_menu.h"
#include "app/automatic_backup.h"
#include "app/file_locations.h"
#include "app/focus_order.h"
#include "app/hid_plug_monitor.h"
#include "app/interchange_menu.h"
#include "app/option_menu.h"
#include "app/scene_menu.h"
#include "app/single_instance.h"
#include "app/snapshot_menu.h"
#include "app/tune_compare.h"
#include "app/upgrade_flow.h"
#include "app/whole_unit_reading.h"
#include "common/debug_log.h"
#include "device/device_identity.h"
#include "device/dsp_device.h"
#include "device/protocol.h"
#include "dialogs/link_sel_chooser.h"
#include "dialogs/loading_wnd.h"
#include "dialogs/msg_prompt.h"
#include "dialogs/msg_wnd.h"
#include "graph/ui_equalizer.h"
#include "graph/ui_equalizer_view.h"
#include "manager/equalizer_manager.h"
#include "model/tune_values.h"
#include "ui/arrow_edit.h"
#include "ui/keyed_text.h"
#include "ui/language_manager.h"
#include "ui/skin.h"
#include "ui/skin_menu.h"
#include "ui/window_message.h"

namespace oberin {

using ui::NameMatch;
using ui::Notification;

namespace {

const QString kOutputMenu = QStringLiteral("xml/output_menu.ui");
const QString kOptionMenu = QStringLiteral("xml/option_menu.ui");
const QString kSceneMenu = QStringLiteral("xml/scene_menu.ui");
const QString kAdvanceMenu = QStringLiteral("xml/advance_menu.ui");

// Scene items that need an open unit; the file items work without one.
const QStringList kUnitSceneItems = {
    QStringLiteral("scene_item_load_scene"), QStringLiteral("scene_item_saveas_scene"),
    QStringLiteral("scene_item_delete_scene"), QStringLiteral("scene_item_load_whole"),
    QStringLiteral("scene_item_save_whole")};

constexpr unsigned kConnectedTextColor = 0xFFFFFFFF;
constexpr unsigned kDisconnectedTextColor = 0xFFFF0000;

// The clock of the window's fixed waits.
Clock& waitClock(const MainWndOptions& options) {
    return options.clock != nullptr ? *options.clock : systemClock();
}

// The skin's buttons take no focus, so after a click on one the focus would stay in a typing
// field, or, once a menu or a dialog closes, the window would hand it to its first typing field
// (the main volume). Clicks on them leave it with the window instead; the step arrows of a
// typing field belong to that field and leave it where it is.
bool leavesFocusOnWindow(const QWidget* sender) {
    return qobject_cast<const QAbstractButton*>(sender) != nullptr &&
           qobject_cast<const ui::UIArrowEdit*>(sender->parentWidget()) == nullptr;
}

QString menuItemOf(const WindowMessageEvent& m) {
    const auto* name = std::any_cast<QString>(&m.payload());
    return name ? *name : QString();
}

}  // namespace

CMainWnd::CMainWnd(const MainWndOptions& options, UnitLink& link)
    : QWidget(nullptr), options_(options), connection_(link, this, waitClock(options)) {
    setObjectName(QStringLiteral("MainWnd"));
    setWindowTitle(QLatin1String(kTitle));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    content_ = ui::Skin::instance().load(QStringLiteral("XML_MAIN"), this);
    if (content_ != nullptr) {
        declaredSize_ = content_->property("declaredSize").toSize();
        layout->addWidget(content_);
        // The channel settings panel is a layout of its own, placed in its container.
        if (QWidget* holder = content_->findChild<QWidget*>(QStringLiteral("channel_settings"))) {
            if (QWidget* panel =
                    ui::Skin::instance().load(QStringLiteral("XML_CHANNEL_SETTINGS"), holder)) {
                holder->layout()->addWidget(panel);
            }
        }
        // Speaker indicators come and go with the assignment; the others keep their places.
        for (QWidget* w : content_->findChildren<QWidget*>()) {
            if (w->objectName().startsWith(QLatin1String("speaker_"))) {
                QSizePolicy p = w->sizePolicy();
                p.setRetainSizeWhenHidden(true);
                w->setSizePolicy(p);
            }
        }
        pump_.attach(content_);
    } else {
        declaredSize_ = QSize(1230, 650);
    }
    controls_ = std::make_unique<ui::WidgetControls>(this);
    dpiEdit_ = control(QStringLiteral("edt_dpi"));
    graphView_ = std::make_unique<UIEqualizerView>(
        content_ ? content_->findChild<UIEqualizer*>(QStringLiteral("equalizer")) : nullptr);
    prompt_ = std::make_unique<MsgWndPrompt>(this);
    linkChooser_ = std::make_unique<LinkSelChooser>(this);
    manager_ = std::make_unique<EqualizerManager>(link.device(), *controls_, *graphView_, *prompt_,
                                                  *linkChooser_);
    history_ = std::make_unique<HistoryControls>(this, *manager_, *controls_);
    ab_ =
        std::make_unique<AbControls>(this, *manager_, *controls_, [this] { history_->refresh(); });
    const auto connected = [this] {
        return connection_.state() == UnitConnection::State::Connected;
    };
    reading_ = std::make_unique<WholeUnitReading>(
        this, link.device(), jobs_, waitClock(options),
        WholeUnitReading::Hooks{[this] { manager_->refreshFromProfile(); }, connected});
    backups_ = std::make_unique<AutomaticBackup>(this, *reading_, manager_->data(),
                                                 options.backupDir.isEmpty()
                                                     ? userStateDir() + QStringLiteral("/backups")
                                                     : options.backupDir);
    sceneMenu_ = std::make_unique<SceneMenu>(SceneMenu::Setup{
        this, manager_.get(), &link.device(), &jobs_, prompt_.get(), &waitClock(options),
        options.events, connected, options.fileChooser, reading_.get(), backups_.get()});
    tuneCompare_ = std::make_unique<TuneCompare>(
        TuneCompare::Setup{this, manager_.get(), &link.device(), &jobs_, prompt_.get(),
                           options.fileChooser, connected, [this] { history_->refresh(); }});
    snapshotMenu_ = std::make_unique<SnapshotMenu>(
        SnapshotMenu::Setup{this, manager_.get(), &link.device(), &jobs_, &waitClock(options),
                            prompt_.get(), options.fileChooser, connected, [this] {
                                ab_->refresh();
                                history_->refresh();
                            }});
    interchangeMenu_ = std::make_unique<InterchangeMenu>(
        InterchangeMenu::Setup{this, manager_.get(), prompt_.get(), options.fileChooser,
                               [this] { history_->refresh(); }, options.configDir});
    analysisMenu_ = std::make_unique<AnalysisMenu>(this, *manager_);
    alignmentMenu_ = std::make_unique<AlignmentMenu>(AlignmentMenu::Setup{
        this, manager_.get(), options.configDir, [this] { history_->refresh(); }});
    advanceMenu_ = std::make_unique<AdvanceMenu>(AdvanceMenu::Setup{
        this, manager_.get(), &link.device(), options.events, connected, &waitClock(options),
        [this] {
            connection_.disconnectUnit();
            connection_.connectUnit(false);
        },
        &jobs_});
    upgrades_ = std::make_unique<UpgradeFlow>(this, connection_, manager_->data().live, *backups_);
    optionMenu_ = std::make_unique<OptionMenu>(OptionMenu::Setup{
        this, manager_.get(), &connection_, &jobs_, prompt_.get(), upgrades_.get(), &identity_,
        options.configDir, [this](const QString& path, bool present) {
            if (present) {
                unitArrived(path);
            } else {
                unitRemoved(path);
            }
        }});
    if (options.events != nullptr) {
        listenTo(*options.events);
    }
    connect(&pump_, &ui::NotifyPump::notified, this, &CMainWnd::onNotify);
    connect(&connection_, &UnitConnection::stateChanged, this, &CMainWnd::showConnectionState);
    buildRoutes();

    // The window has a fixed size: the declared one, scaled by the application's scale.
    setFixedSize(declaredSize_);

    optionMenu_->selectSavedLanguage();
    interchangeMenu_->restoreFiles();
    ui::retranslate(this);
    nameControls();
    showConnectionState(UnitConnection::State::Disconnected);
    // The window opens with the focus on itself, not on the first typing field (the main
    // volume), where the first arrow key would change the unit.
    parkFocus();
}

CMainWnd::~CMainWnd() {
    menu_.reset();
    connection_.disconnectUnit();
    jobs_.join();
    optionMenu_.reset();
    upgrades_.reset();
    sceneMenu_.reset();
    tuneCompare_.reset();
    snapshotMenu_.reset();
    interchangeMenu_.reset();
    analysisMenu_.reset();
    alignmentMenu_.reset();
    advanceMenu_.reset();
    manager_.reset();
}

QWidget* CMainWnd::control(const QString& name) const {
    return controls_->widget(name.toStdString());
}

bool CMainWnd::start(SingleInstance& instance) {
    if (!instance.acquire()) {
        CMsgWnd::ask(this, QStringLiteral("${tips}"), QStringLiteral("${mutex_tips}"),
                     {QStringLiteral("${confirm}")});
        QTimer::singleShot(0, this, &QWidget::close);
        return false;
    }
    connection_.connectUnit(false);
    plugMonitor_ = std::make_unique<HidPlugMonitor>();
    if (plugMonitor_->start()) {
        connect(plugMonitor_.get(), &HidPlugMonitor::unitArrived, this, &CMainWnd::unitArrived);
        connect(plugMonitor_.get(), &HidPlugMonitor::unitRemoved, this, &CMainWnd::unitRemoved);
    } else {
        OLOG("RegisterDeviceNotification\n");
    }
    // A changed display configuration is measured anew by a fresh start.
    connect(qApp, &QGuiApplication::screenAdded, this, &CMainWnd::requestRestart);
    connect(qApp, &QGuiApplication::screenRemoved, this, &CMainWnd::requestRestart);
    return true;
}

void CMainWnd::requestRestart() {
    restart_ = true;
    close();
}

void CMainWnd::buildRoutes() {
    routes_
        .add({ui::notify::kClick}, NameMatch::IsNoCase, {QStringLiteral("btnDpi")},
             [this](const Notification&) {
                 auto* edit = qobject_cast<QLineEdit*>(dpiEdit_.data());
                 bool ok = false;
                 const int dpi = edit ? edit->text().toInt(&ok) : 0;
                 if (ok && dpi > 0) {
                     OLOG("set dpi %d\n", dpi);
                     qputenv("OBERIN_DPI", QByteArray::number(dpi));
                     requestRestart();
                 }
             })
        .add({ui::notify::kClick}, NameMatch::StartsWith, {QStringLiteral("ch_output_btn")},
             [this](const Notification& n) {
                 outputMenuChannel_ = n.index();
                 openMenu(kOutputMenu, n.sender);
             })
        .add({ui::notify::kClick}, NameMatch::Is, {QStringLiteral("btnConnect")},
             [this](const Notification&) {
                 // Connects, or disconnects (a connection still being made is cancelled).
                 connection_.connectUnit(true);
                 // The button shows the connection, not its own toggling.
                 showConnectionState(connection_.state());
             })
        .add({ui::notify::kClick}, NameMatch::Is, {QStringLiteral("btn_option")},
             [this](const Notification& n) { openMenu(kOptionMenu, n.sender); })
        .add({ui::notify::kClick}, NameMatch::Is, {QStringLiteral("btn_scene")},
             [this](const Notification& n) { openMenu(kSceneMenu, n.sender); })
        .add({ui::notify::kClick}, NameMatch::Is, {QStringLiteral("btn_advance")},
             [this](const Notification& n) { openMenu(kAdvanceMenu, n.sender); });
    history_->addRoutes(routes_);
    ab_->addRoutes(routes_);

    sceneMenu_->addRoutes(menuRoutes_);
    tuneCompare_->addRoutes(menuRoutes_);
    snapshotMenu_->addRoutes(menuRoutes_);
    interchangeMenu_->addRoutes(menuRoutes_);
    analysisMenu_->addRoutes(menuRoutes_);
    alignmentMenu_->addRoutes(menuRoutes_);
    advanceMenu_->addRoutes(menuRoutes_);
    optionMenu_->addRoutes(menuRoutes_);
    menuRoutes_.add({ui::notify::kClick}, NameMatch::StartsWith,
                    {QStringLiteral("output_menu"), QStringLiteral("output_item")},
                    [this](const Notification& n) {
                        manager_->outputs().SetOutputValue(outputMenuChannel_,
                                                           n.senderName().toStdString());
                    });
}

void CMainWnd::parkFocus() {
    setFocus(Qt::OtherFocusReason);
}

void CMainWnd::onNotify(const Notification& n) {
    OLOG("Notify %s\n", qPrintable(n.type));
    if (n.type == ui::notify::kClick && leavesFocusOnWindow(n.sender) && !n.sender->hasFocus()) {
        // A typing field that held the focus applies its text first (its "killfocus"). A button
        // pressed from the keyboard holds the focus itself and keeps it, so the next Tab goes on
        // from there.
        parkFocus();
    }
    if (!routes_.dispatch(n)) {
        manager_->handle(
            ControlEvent{n.type.toStdString(), n.senderName().toStdString(), n.index()});
    }
    history_->refresh();
    moveTypingFocus(n, *controls_);
    nameControls();
}

void CMainWnd::openMenu(const QString& layoutFile, QWidget* anchor) {
    menu_.reset();
    menu_ = std::make_unique<ui::SkinMenu>(layoutFile, this);
    if (!menu_->loaded()) {
        menu_.reset();
        return;
    }
    setMenuStates(layoutFile);
    connect(menu_.get(), &ui::SkinMenu::chosen, this,
            [this](const QString& item) { postWindowMessage(this, msg::kMenuCommand, 0, item); });
    if (anchor != nullptr) {
        menu_->popupAt(anchor);
    }
}

void CMainWnd::setMenuStates(const QString& layoutFile) {
    ui::WidgetControls& items = menu_->controls();
    const bool open = connection_.link().isOpen();
    if (layoutFile == kOptionMenu) {
        optionMenu_->setStates(items);
    } else if (layoutFile == kSceneMenu) {
        for (const QString& item : kUnitSceneItems) {
            items.setEnabled(item.toStdString(), open);
        }
        sceneMenu_->markCurrentScene(items);
    } else if (layoutFile == kOutputMenu) {
        manager_->outputs().setMenuStates(outputMenuChannel_, items);
    } else if (layoutFile == kAdvanceMenu) {
        items.setEnabled("advance_item_autocal", true);
        items.setVisible("advance_item_mixer", false);
        items.setVisible("advance_item_poweroff_delay", false);
        items.setVisible("advance_item_ktv", false);
    }
}

void CMainWnd::onMenuCommand(const QString& item) {
    OLOG("on menu click %s\n", qPrintable(item));
    parkFocus();
    // Menu commands are routed like clicks on the item of that name.
    QWidget* sender = menu_ ? menu_->controls().widget(item.toStdString()) : nullptr;
    Notification n{ui::notify::kClick, sender};
    const ui::Route* route = menuRoutes_.find(ui::notify::kClick, item);
    if (route != nullptr && route->action) {
        route->action(n);
    }
    nameControls();  // the language may have changed
}

void CMainWnd::nameControls() {
    const int channel = manager_->currentChannel();
    const QString& language = ui::LanguageManager::instance().current();
    if (channel == namedChannel_ && language == namedLanguage_) {
        return;
    }
    nameMainWindowControls(*controls_, channel);
    namedChannel_ = channel;
    namedLanguage_ = language;
}

void CMainWnd::showConnectionState(UnitConnection::State s) {
    // Edits reach the unit only once it is connected; until then they change the model and
    // the controls alone.
    if (s == UnitConnection::State::Connected) {
        manager_->unitConnected();
    } else {
        manager_->unitDisconnected();
    }
    ui::WidgetControls& c = *controls_;
    switch (s) {
        case UnitConnection::State::Refused:  // open for an upgrade only, not online
        case UnitConnection::State::Disconnected:
            c.setText("btnConnect", "${btn_disconnected}");
            c.setChecked("btnConnect", false, false);
            c.setTextColor("btnConnect", kDisconnectedTextColor);
            // No unit is identified any more, and nothing is being read for it.
            manager_->data().live.modelCode = -1;
            identity_ = AboutIdentity{};
            closeLoading();
            break;
        case UnitConnection::State::Connecting:
            c.setText("btnConnect", "${btn_connecting}");
            c.setChecked("btnConnect", false, false);
            break;
        case UnitConnection::State::Connected:
            c.setText("btnConnect", "${btn_connected}");
            c.setChecked("btnConnect", true, false);
            c.setTextColor("btnConnect", kConnectedTextColor);
            break;
    }
}

bool CMainWnd::busy() const {
    return jobs_.running() || loading_ != nullptr || (reading_ && reading_->window() != nullptr);
}

void CMainWnd::closeLoading() {
    if (loading_) {
        loading_->done(1);
        loading_->deleteLater();
        loading_ = nullptr;
    }
}

void CMainWnd::onMessage(const WindowMessageEvent& m) {
    switch (m.message()) {
        case msg::kMenuCommand:
            onMenuCommand(menuItemOf(m));
            break;
        case msg::kUnitRefused:
            connection_.onRefused();
            break;
        case msg::kDeviceRebooting: {
            closeLoading();
            // Everything the window shows is gone from the unit: it is let go at once, shows a
            // fresh profile, and is read again once it is back from its restart.
            connection_.disconnectUnit();
            manager_->data().live.reset();
            manager_->refreshAll();
            manager_->restartHistory();
            CMsgWnd::notice(this, QStringLiteral("${device_reboot}"));
            upgrades_->reconnectUntilBack();
            break;
        }
        case msg::kConnectFailed:
            CMsgWnd::notice(this, QStringLiteral("${device_connect_fail}"));
            break;
        case msg::kConnected:
            onUnitConnected();
            break;
        case msg::kDisconnect:
            onUnitDisconnected(m.wparam() == UnitConnection::kUnitLost);
            break;
        case msg::kForceUpdate:
            upgrades_->offerFirmwareUpdate();
            break;
        case msg::kOpenLoading:
            closeLoading();
            loading_ = new CLoadingWnd(this);
            if (connection_.state() == UnitConnection::State::Connecting) {
                // The window is modal while the unit is read back: its own cancel button is the
                // way to give up a connection that takes too long.
                loading_->controls().setVisible("cancel_btn", true);
                connect(loading_, &QDialog::finished, this, [this](int result) {
                    if (result == 0 && connection_.state() == UnitConnection::State::Connecting) {
                        connection_.disconnectUnit();
                    }
                });
            }
            loading_->open();
            break;
        case msg::kCloseLoading:
            closeLoading();
            break;
        default:
            break;
    }
    // Whatever the message ended (a load, a calibration, a readback) may have made a step.
    history_->refresh();
}

void CMainWnd::onUnitConnected() {
    if (!connection_.onConnected(manager_->data().live.modelCode)) {
        return;
    }
    // The readback changed the whole model: every curve anew, the current channel everywhere.
    manager_->refreshAll();
    // A unit found different from what the user tuned is a step the user can undo (the window's
    // tune goes back to the unit); before any tuning, the unit's tune is where history starts.
    if (!manager_->history().canUndo()) {
        manager_->restartHistory();
    } else if (manager_->recordStep("${tune_step_unit_read}")) {
        tuneCompare_->askAboutUnitRead();
    }
    manager_->sync().tellHeldValues();
    upgrades_->unitConnected();
}

void CMainWnd::onUnitDisconnected(bool lost) {
    const bool wasConnected = connection_.state() != UnitConnection::State::Disconnected;
    connection_.disconnectUnit();
    // A unit restarting after an upgrade may leave while it is read; it is awaited, not lost.
    if (lost && wasConnected && !upgrades_->awaitingRestart()) {
        CMsgWnd::notice(this, QStringLiteral("${device_plugout}"));
    }
}

void CMainWnd::listenTo(UnitEvents& events) {
    unitRecords_.push_back(
        events.subscribe<IdentityReport>([this](const IdentityReport& r) { rememberIdentity(r); }));
    unitRecords_.push_back(events.subscribe<HandshakeRefusedReport>(
        [this](const HandshakeRefusedReport&) { onHandshakeRefused(); }));
    // The model takes what it keeps and ignores the rest.
    unitRecords_.push_back(
        events.subscribeAll([this](const UnitRecord& r) { manager_->onUnitRecord(r); }));
}

void CMainWnd::rememberIdentity(const IdentityReport& id) {
    identity_ = AboutIdentity{id.model, id.masterVersion, id.slaveVersion};
}

void CMainWnd::onHandshakeRefused() {
    // A unit in an abnormal state: new firmware is the cure, so the upgrade window follows the
    // notice (the readback keeps the unit open for it).
    CMsgWnd::notice(this, QStringLiteral("${device_status_unnormal}"));
    upgrades_->openFirmwareUpgrade();
}

bool CMainWnd::event(QEvent* e) {
    if (e->type() == WindowMessageEvent::eventType()) {
        onMessage(static_cast<const WindowMessageEvent&>(*e));
        return true;
    }
    return QWidget::event(e);
}

void CMainWnd::closeMessageWindows() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* dialog = qobject_cast<QDialog*>(w);
        if (dialog != nullptr && dialog->isVisible() &&
            dialog->objectName() == QLatin1String("msgwnd")) {
            dialog->done(0);
        }
    }
}

void CMainWnd::unitArrived(const QString& path) {
    OLOG("unit arrived %s\n", qPrintable(path));
    if (connection_.upgradeBusy()) {
        return;
    }
    closeMessageWindows();
    // A unit already open stays as it is: a second arrival does not toggle it off.
    if (connection_.state() == UnitConnection::State::Disconnected) {
        connection_.connectUnit(false);
    }
}

void CMainWnd::unitRemoved(const QString& path) {
    OLOG("unit removed %s\n", qPrintable(path));
    if (connection_.upgradeBusy()) {
        return;
    }
    closeMessageWindows();
    if (connection_.state() == UnitConnection::State::Disconnected) {
        return;
    }
    connection_.disconnectUnit();
    if (upgrades_->upgradeWindowActive()) {
        return;
    }
    // Told after the event is handled, so the notice never runs inside the plug handler.
    QTimer::singleShot(0, this,
                       [this] { CMsgWnd::notice(this, QStringLiteral("${device_plugout}")); });
}

void CMainWnd::closeEvent(QCloseEvent* e) {
    connection_.disconnectUnit();
    closeMessageWindows();
    menu_.reset();
    e->accept();
}

}  // namespace oberin
