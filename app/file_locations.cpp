#include "app/file_locations.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "common/debug_log.h"

namespace oberin {

QString userConfigDir() {
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
}

QString userStateDir() {
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
    // The toolkit names the state folder only from 6.7 on; this is its rule there: the
    // absolute XDG_STATE_HOME, else ~/.local/state, with the application's own folder in it.
    QString base = qEnvironmentVariable("XDG_STATE_HOME");
    if (!QDir::isAbsolutePath(base)) {
        base = QDir::homePath() + QStringLiteral("/.local/state");
    }
    return QDir::cleanPath(base + QLatin1Char('/') + QCoreApplication::applicationName());
#else
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
#endif
}

FileLocations chooseFileLocations(const QString& workingDir) {
    FileLocations places;
    places.configDir = QFileInfo::exists(QDir(workingDir).filePath(QStringLiteral("config.ini")))
                           ? workingDir
                           : userConfigDir();
    if (debug_log::switchFileIn(workingDir.toStdString())) {
        places.logSwitchDir = workingDir;
        places.logDir = workingDir;
    } else {
        places.logSwitchDir = userConfigDir();
        places.logDir = userStateDir();
    }
    return places;
}

}  // namespace oberin
