#pragma once

#include <QString>

namespace oberin {

// "config.ini" in the working directory: section "config", key "lan" (0 English, any other
// number Chinese). A missing file or key, or a value that is not a number, means English.
inline constexpr const char* kLanguageEnglish = "en";
inline constexpr const char* kLanguageChinese = "cn_zh";

// The settings file "config.ini" in `dir`.
QString configFilePath(const QString& dir);

int readLanguageSetting(const QString& dir);
bool writeLanguageSetting(const QString& dir, int value);
// The language name a setting selects.
QString languageForSetting(int value);

}  // namespace oberin
