#include "app/overlay_files.h"
#include "app/app_config.h"

#include <QSettings>

namespace oberin {
namespace {

QString key(const char* kind, int channel) {
    return QStringLiteral("overlays/%1%2").arg(QLatin1String(kind)).arg(channel + 1);
}

}  // namespace

OverlayFiles readOverlayFiles(const QString& configDir) {
    const QSettings ini(configFilePath(configDir), QSettings::IniFormat);
    OverlayFiles files;
    for (int c = 0; c < kOutputChannels; ++c) {
        const auto i = static_cast<std::size_t>(c);
        files.measurement[i] = ini.value(key("measurement", c)).toString();
        files.target[i] = ini.value(key("target", c)).toString();
    }
    return files;
}

bool writeOverlayFiles(const QString& configDir, const OverlayFiles& files) {
    QSettings ini(configFilePath(configDir), QSettings::IniFormat);
    for (int c = 0; c < kOutputChannels; ++c) {
        const auto i = static_cast<std::size_t>(c);
        const auto put = [&](const QString& k, const QString& path) {
            if (path.isEmpty()) {
                ini.remove(k);
            } else {
                ini.setValue(k, path);
            }
        };
        put(key("measurement", c), files.measurement[i]);
        put(key("target", c), files.target[i]);
    }
    ini.sync();
    return ini.status() == QSettings::NoError;
}

}  // namespace oberin
