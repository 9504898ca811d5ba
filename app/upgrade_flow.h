#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <memory>

#include "dialogs/force_update_wnd.h"
#include "dialogs/update_fw_wnd.h"

namespace oberin {

class AutomaticBackup;
class ForcedUpdateFiles;
class UnitConnection;
struct SceneProfile;

// The main window's part in firmware upgrades: the manual upgrade window, the forced update's
// question, files and window for a unit whose firmware is too old, and the unit opened and read
// again after each restart. At most one window of each kind is up at a time.
class UpgradeFlow : public QObject {
public:
    // `window` owns the upgrade windows; `live` is the unit's setting as read back, with its
    // identity. Before a transfer to a connected unit the user is asked, with a backup of the
    // whole unit offered through `backups`.
    UpgradeFlow(QWidget* window, UnitConnection& connection, const SceneProfile& live,
                AutomaticBackup& backups);
    ~UpgradeFlow() override;

    // The option menu's firmware upgrade: the upgrade window over the unit's device (window
    // modal; plug notices are held back while it is up).
    void openFirmwareUpgrade();
    CUpdateFwWnd* upgradeWindow() const { return upgradeWnd_.data(); }
    // A unit with firmware older than the version the application needs: with firmware to
    // bring, the question and the forced update window; without, a notice of where the update
    // comes from and the upgrade window.
    void offerFirmwareUpdate();
    CForceUpdateWnd* forceUpdateWindow() const { return forceWnd_.data(); }

    // While an upgrade window is up, pulling the unit out shows no notice.
    void setUpgradeWindowActive(bool on) { upgradeWindowActive_ = on; }
    bool upgradeWindowActive() const { return upgradeWindowActive_; }

    // After a transfer the unit restarts as a new device: it is closed, and opened and read
    // again as soon as it is back.
    void reconnectAfterRestart();
    // Opens and reads the unit again as soon as it is back, trying for a while.
    void reconnectUntilBack();
    // A unit that leaves while it is awaited is restarting, not lost.
    bool awaitingRestart() const { return reconnectTriesLeft_ > 0; }
    // The unit was opened and read: a finished manual upgrade's window closes, the forced update
    // takes its next phase, and firmware too old is offered an update (message 1248).
    void unitConnected();

private:
    void openForceUpdate();
    void tryReconnect();

    QWidget* window_;
    UnitConnection& connection_;
    const SceneProfile& live_;
    AutomaticBackup& backups_;
    bool upgradeWindowActive_ = false;
    QPointer<CUpdateFwWnd> upgradeWnd_;
    QPointer<CForceUpdateWnd> forceWnd_;
    // The forced update's files, removed when its window closes.
    std::unique_ptr<ForcedUpdateFiles> forcedFiles_;
    int reconnectTriesLeft_ = 0;
};

}  // namespace oberin
