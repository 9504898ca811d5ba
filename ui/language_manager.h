#pragma once

#include <QString>
#include <map>
#include <string>

namespace oberin::ui {

// The language registry and the texts of the current language. The skin registers its
// language files by name ("en", "cn_zh"); selecting one loads its texts. Every text shown by a
// window goes through `resolve`.
class LanguageManager {
public:
    static LanguageManager& instance();

    void registerLanguage(const QString& name, const QString& resourcePath);
    // Loads the texts of a registered language. False (and the texts unchanged) when the name
    // is unknown or its file cannot be read or parsed.
    bool select(const QString& name);
    const QString& current() const { return current_; }

    QString resolve(const QString& text) const;
    // The text of one key, or an empty string when the current language lacks it.
    QString text(const QString& key) const;
    bool has(const QString& key) const;

    // Parses a language file: <Language><Text key="tips">Tips</Text>...</Language>.
    static bool parse(const QByteArray& xml, std::map<std::string, std::string, std::less<>>& out);

private:
    std::map<QString, QString> files_;
    std::map<std::string, std::string, std::less<>> texts_;
    QString current_;
};

}  // namespace oberin::ui
