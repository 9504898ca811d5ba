#include "app/app_config.h"

#include <QDir>
#include <QSettings>

namespace oberin {
QString configFilePath(const QString& dir) {
    return QDir(dir).filePath(QStringLiteral("config.ini"));
}

int readLanguageSetting(const QString& dir) {
    const QSettings ini(configFilePath(dir), QSettings::IniFormat);
    bool ok = false;
    const int value = ini.value(QStringLiteral("config/lan")).toString().trimmed().toInt(&ok);
    return ok ? value : 0;
}

bool writeLanguageSetting(const QString& dir, int value) {
    QSettings ini(configFilePath(dir), QSettings::IniFormat);
    ini.setValue(QStringLiteral("config/lan"), QString::number(value));
    ini.sync();
    return ini.status() == QSettings::NoError;
}

QString languageForSetting(int value) {
    return QLatin1String(value != 0 ? kLanguageChinese : kLanguageEnglish);
}

}  // namespace oberin
