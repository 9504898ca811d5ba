#include "app/upgrade_flow.h"

#include <QDir>
#include <QTimer>

#include "app/automatic_backup.h"
#include "app/carried_firmware.h"
#include "app/unit_connection.h"
#include "common/debug_log.h"
#include "device/device_identity.h"
#include "dialogs/msg_wnd.h"
#include "model/scene_profile.h"
#include "ui/keyed_text.h"
#include "ui/window_message.h"
#include "upgrade/forced_update_files.h"

namespace oberin {
namespace {

// A restarting unit is back within seconds; it is looked for this long before giving up.
constexpr int kReconnectTries = 60;
constexpr int kReconnectIntervalMs = 500;

std::filesystem::path temporaryRoot() {
    const QString tmp = qEnvironmentVariable("TMP");
    return (tmp.isEmpty() ? QDir::tempPath() : tmp).toStdU16String();
}

}  // namespace

UpgradeFlow::UpgradeFlow(QWidget* window, UnitConnection& connection, const SceneProfile& live,
                         AutomaticBackup& backups)
    : window_(window), connection_(connection), live_(live), backups_(backups) {}

UpgradeFlow::~UpgradeFlow() = default;

void UpgradeFlow::openFirmwareUpgrade() {
    OLOG("CUpdateFwWnd\n");
    // At most one: a second request brings the open one forward.
    if (upgradeWnd_) {
        upgradeWnd_->raise();
        return;
    }
    auto* window = new CUpdateFwWnd(window_, connection_.link().device());
    window->setAttribute(Qt::WA_DeleteOnClose);
    upgradeWnd_ = window;
    setUpgradeWindowActive(true);
    connect(window, &CUpdateFwWnd::transferEnded, this, &UpgradeFlow::reconnectAfterRestart);
    window->setTransferCheck([this](std::function<void()> begin) {
        // A unit that refused the connection cannot be read: it is upgraded without a backup.
        if (connection_.state() != UnitConnection::State::Connected) {
            begin();
            return;
        }
        backups_.askThenRun(QStringLiteral("${upgrade_backup_ask}"), std::move(begin));
    });
    connect(window, &QDialog::finished, this, [this] {
        setUpgradeWindowActive(false);
        // A unit kept open only for an upgrade is let go when none is wanted.
        if (connection_.state() == UnitConnection::State::Refused) {
            connection_.disconnectUnit();
        }
    });
    window->open();
}

void UpgradeFlow::offerFirmwareUpdate() {
    if (forceWnd_) {
        return;
    }
    const QStringList versions{
        QString::number(live_.masterVersion), QString::number(live_.slaveVersion),
        QString::number(kCarriedMasterVersion), QString::number(kCarriedSlaveVersion)};
    if (!CarriedFirmware::forUnit(connection_.link().simulated()).present()) {
        // Nothing to bring: the user learns which version the unit needs and where it comes
        // from, and gets the upgrade window for the files of that release.
        CMsgWnd::notice(window_,
                        ui::formatKeyed(QStringLiteral("${firmware_update_needed}"), versions));
        openFirmwareUpgrade();
        return;
    }
    backups_.askThenRun(ui::formatKeyed(QStringLiteral("${update_tips}"), versions),
                        [this] { openForceUpdate(); });
}

void UpgradeFlow::openForceUpdate() {
    OLOG("Start force update!\n");
    // Asked again now: the unit may have gone while the question was open.
    const CarriedFirmware firmware = CarriedFirmware::forUnit(connection_.link().simulated());
    auto files = std::make_unique<ForcedUpdateFiles>(
        ForcedUpdateFiles::prepare(temporaryRoot(), firmware.images()));
    if (files->error() != FilePrepareError::None) {
        CMsgWnd::ask(window_, QStringLiteral("${tips}"),
                     QStringLiteral("File prepare error. error code %1")
                         .arg(static_cast<int>(files->error())),
                     {QStringLiteral("${confirm}")});
        return;
    }
    auto* window = new CForceUpdateWnd(window_, connection_.link().device(),
                                       QString::fromStdU16String(files->flashPath().u16string()),
                                       QString::fromStdU16String(files->mcuPath().u16string()));
    forcedFiles_ = std::move(files);
    window->setAttribute(Qt::WA_DeleteOnClose);
    forceWnd_ = window;
    setUpgradeWindowActive(true);
    connect(window, &CForceUpdateWnd::transferEnded, this, &UpgradeFlow::reconnectAfterRestart);
    connect(window, &QDialog::finished, this, [this](int result) {
        setUpgradeWindowActive(false);
        forcedFiles_.reset();
        if (result == 1 && connection_.state() == UnitConnection::State::Connected) {
            // The whole sequence came to its end: everything the window shows is read anew.
            connection_.disconnectUnit();
            connection_.connectUnit(false);
        }
    });
    window->open();
}

void UpgradeFlow::reconnectAfterRestart() {
    connection_.disconnectUnit();
    reconnectUntilBack();
}

void UpgradeFlow::reconnectUntilBack() {
    reconnectTriesLeft_ = kReconnectTries;
    tryReconnect();
}

void UpgradeFlow::tryReconnect() {
    // Until it is connected: a unit still away fails to open, and one caught early in its
    // restart may fail its readback; both are tried again.
    if (connection_.state() == UnitConnection::State::Connected || reconnectTriesLeft_ <= 0) {
        return;
    }
    --reconnectTriesLeft_;
    if (connection_.state() == UnitConnection::State::Disconnected) {
        connection_.connectUnit(false);
    }
    QTimer::singleShot(kReconnectIntervalMs, this, [this] { tryReconnect(); });
}

void UpgradeFlow::unitConnected() {
    reconnectTriesLeft_ = 0;
    if (upgradeWnd_ && !upgradeWnd_->transferRunning() && !upgradeWnd_->lastTransferFailed()) {
        // The unit is back: the manual upgrade is done with. After a failure the window stays
        // and keeps saying so.
        upgradeWnd_->done(1);
    }
    if (forceWnd_) {
        // Back from a restart of the forced update: it takes its next phase (and is not
        // offered again meanwhile).
        forceWnd_->Continue();
        return;
    }
    const IdentityReport id{0, live_.modelCode, live_.masterVersion, live_.slaveVersion};
    if (judgeIdentity(id) == IdentityVerdict::NeedsUpgrade) {
        postWindowMessage(window_, msg::kForceUpdate);
    }
}

}  // namespace oberin
