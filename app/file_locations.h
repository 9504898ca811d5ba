#pragma once

#include <QString>
#include <filesystem>

namespace oberin {

// Where the application keeps "config.ini" and the debug log. A "config.ini" or "savelog.ini"
// in the working directory wins, so a folder carried around with the program keeps its own
// setting and log; otherwise the setting lives in the user's configuration folder, and the
// log, switched on by a "savelog.ini" there, in the user's state folder. A program started
// from a desktop menu has the home folder or "/" as its working directory, neither a place
// for its files: in the home folder the working directory's files do not count.
struct FileLocations {
    QString configDir;     // holds "config.ini"
    QString logSwitchDir;  // a "savelog.ini" here switches the log on
    QString logDir;        // where "save.log" is then written
};

// Needs the application name set (QCoreApplication::setApplicationName), not the application.
FileLocations chooseFileLocations(const QString& workingDir);

// A path the user chose in a dialog as the standard library takes it, whatever its characters.
inline std::filesystem::path toPath(const QString& s) {
    return std::filesystem::path(s.toStdU16String());
}

// The user's folders for this application (created by whoever first writes into them).
QString userConfigDir();
QString userStateDir();

}  // namespace oberin
