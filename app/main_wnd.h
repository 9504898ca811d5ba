#pragma once

#include <QPointer>
#include <QSize>
#include <QString>
#include <QWidget>
#include <memory>
#include <vector>

#include "app/ab_controls.h"
#include "app/history_controls.h"
#include "app/job_thread.h"
#include "app/unit_connection.h"
#include "device/clock.h"
#include "device/unit_events.h"
#include "dialogs/about_wnd.h"
#include "dialogs/loading_wnd.h"
#include "ui/notify_pump.h"
#include "ui/route_table.h"
#include "ui/widget_controls.h"

namespace oberin {

class AdvanceMenu;
class AutomaticBackup;
class EqualizerManager;
class HidPlugMonitor;
class LinkSelChooser;
class MsgWndPrompt;
class OptionMenu;
class SingleInstance;
class ProfileFileChooser;
class SceneMenu;
class TuneCompare;
class SnapshotMenu;
class InterchangeMenu;
class AnalysisMenu;
class AlignmentMenu;
class UIEqualizerView;
class UpgradeFlow;
class WholeUnitReading;
class WindowMessageEvent;
namespace ui {
class SkinMenu;
}

// What the main window is started with.
struct MainWndOptions {
    QString configDir;       // where "config.ini" lives
    bool simulated = false;  // the option menu can unplug and plug the simulated unit
    // The clock of the window's fixed waits (the unit's settling after the readback); the
    // system clock when none is given.
    Clock* clock = nullptr;
    // The unit's records on the GUI thread: the window and its dialogs subscribe to theirs
    // while they are open. None: the window hears nothing from the unit.
    UnitEvents* events = nullptr;
    // Answers the profile file dialogs in tests; the file dialogs when none is given.
    ProfileFileChooser* fileChooser = nullptr;
    // Where the automatic backups go; "backups" in the user's state folder when empty.
    QString backupDir{};
};

// The application's only top-level window: the main layout with its channel settings panel,
// the menus, the private messages and the unit's plug and unplug events. It routes user
// actions by control name; what it does not route itself goes to the equalizer manager, which
// owns the live model and every editing operation.
class CMainWnd : public QWidget {
    Q_OBJECT

public:
    static constexpr const char* kTitle = "Oberin Audio DSP";
    static constexpr const char* kModel = "KX470";

    CMainWnd(const MainWndOptions& options, UnitLink& link);
    ~CMainWnd() override;

    // Start-up after the window is shown: the single-instance rule, then the first connection
    // attempt and the plug notifications. False when another instance runs (this window then
    // closes itself once the notice is dismissed).
    bool start(SingleInstance& instance);

    bool loaded() const { return content_ != nullptr; }
    QSize declaredSize() const { return declaredSize_; }
    ui::WidgetControls& controls() { return *controls_; }
    QWidget* control(const QString& name) const;
    UnitConnection& connection() { return connection_; }
    const AboutIdentity& identity() const { return identity_; }
    ui::SkinMenu* currentMenu() const { return menu_.get(); }
    CLoadingWnd* loadingWindow() const { return loading_; }
    // A background job of the window runs, or its loading window is still up.
    bool busy() const;
    // The routing of control notifications and of menu commands (by item name); the editing
    // routes of the equalizer manager are added here.
    ui::RouteTable& routes() { return routes_; }
    ui::RouteTable& menuRoutes() { return menuRoutes_; }
    EqualizerManager& manager() { return *manager_; }
    // Advanced > Phase and sum…, and its window while open.
    AnalysisMenu& analysisMenu() { return *analysisMenu_; }
    AbControls& abControls() { return *ab_; }
    AdvanceMenu& advanceMenu() { return *advanceMenu_; }
    OptionMenu& optionMenu() { return *optionMenu_; }
    UpgradeFlow& upgrades() { return *upgrades_; }

    // The menus of the main window, opened at `anchor`.
    void openMenu(const QString& layoutFile, QWidget* anchor);
    // The unit was plugged in or pulled out (the device path matched the unit).
    void unitArrived(const QString& path);
    void unitRemoved(const QString& path);
    // Closes the window so that the entry routine starts the program again (a new scale).
    void requestRestart();
    bool restartRequested() const { return restart_; }

protected:
    bool event(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void buildRoutes();
    void onNotify(const ui::Notification& n);
    void onMessage(const WindowMessageEvent& m);
    void onMenuCommand(const QString& item);
    // Gives the keyboard focus to the window itself, where no key changes the unit.
    void parkFocus();
    // The controls' names for screen readers, again when the current output or the language
    // changed.
    void nameControls();
    int namedChannel_ = -1;
    QString namedLanguage_;
    // The unit's records the window takes: all go to the manager, the identity is kept for the
    // about window, a refused handshake offers new firmware.
    void listenTo(UnitEvents& events);
    void rememberIdentity(const IdentityReport& id);
    void onHandshakeRefused();
    void setMenuStates(const QString& layoutFile);
    void showConnectionState(UnitConnection::State s);
    void closeMessageWindows();
    void closeLoading();
    void onUnitConnected();
    void onUnitDisconnected(bool lost);

    MainWndOptions options_;
    QWidget* content_ = nullptr;
    QSize declaredSize_;
    std::unique_ptr<ui::WidgetControls> controls_;
    std::unique_ptr<UIEqualizerView> graphView_;
    std::unique_ptr<MsgWndPrompt> prompt_;
    std::unique_ptr<LinkSelChooser> linkChooser_;
    std::unique_ptr<EqualizerManager> manager_;
    ui::NotifyPump pump_;
    ui::RouteTable routes_;
    ui::RouteTable menuRoutes_;
    std::unique_ptr<HistoryControls> history_;
    std::unique_ptr<AbControls> ab_;
    UnitConnection connection_;
    std::unique_ptr<HidPlugMonitor> plugMonitor_;
    std::unique_ptr<ui::SkinMenu> menu_;
    QPointer<CLoadingWnd> loading_;
    QPointer<QWidget> dpiEdit_;
    AboutIdentity identity_;
    // Background jobs of the window other than the connection's readback (factory default).
    JobThread jobs_;
    // Read the whole unit on the job thread, for the scene menu and the upgrades.
    std::unique_ptr<WholeUnitReading> reading_;
    std::unique_ptr<AutomaticBackup> backups_;
    // Uses the job thread; goes first.
    std::unique_ptr<SceneMenu> sceneMenu_;
    std::unique_ptr<TuneCompare> tuneCompare_;
    std::unique_ptr<SnapshotMenu> snapshotMenu_;
    std::unique_ptr<InterchangeMenu> interchangeMenu_;
    std::unique_ptr<AnalysisMenu> analysisMenu_;
    std::unique_ptr<AlignmentMenu> alignmentMenu_;
    std::unique_ptr<AdvanceMenu> advanceMenu_;
    std::unique_ptr<UpgradeFlow> upgrades_;
    std::unique_ptr<OptionMenu> optionMenu_;
    int outputMenuChannel_ = -1;
    bool restart_ = false;
    // Goes first, so no record reaches a window being taken apart.
    std::vector<Subscription> unitRecords_;
};

}  // namespace oberin
