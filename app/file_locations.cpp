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

namespace {

// The home folder is where a program started from a desktop menu runs, and where other programs
// leave files of the same names: files there are never taken for the tuner's own.
bool isHomeFolder(const QString& dir) {
    const QFileInfo here(dir);
    const QFileInfo home(QDir::homePath());
    return here.exists() && here.canonicalFilePath() == home.canonicalFilePath();
}

}  // namespace

FileLocations chooseFileLocations(const QString& workingDir) {
    FileLocations places;
    const bool carried = !isHomeFolder(workingDir);
    places.configDir =
        carried && QFileInfo::exists(QDir(workingDir).filePath(QStringLiteral("config.ini")))
            ? workingDir
            : userConfigDir();
    if (carried && debug_log::switchFileIn(workingDir.toStdString())) {
        places.logSwitchDir = workingDir;
        places.logDir = workingDir;
    } else {
        places.logSwitchDir = userConfigDir();
        places.logDir = userStateDir();
    }
    return places;
}

}  // namespace oberin
