/*
 * Loads a language's texts from its XML file and resolves the "${key}" markers in shown texts
 * against them. Languages are registered by name first. A later select reads and parses the file
 * for that name, and only a successful parse replaces the current texts. After that, resolve, text
 * and has all read the one shared key-to-text map.
 */
#include "ui/language_manager.h"

#include <QFile>
#include <QXmlStreamReader>

#include "common/debug_log.h"
#include "ui/language_keys.h"

namespace oberin::ui {

LanguageManager& LanguageManager::instance() {
    static LanguageManager manager;
    return manager;
}

void LanguageManager::registerLanguage(const QString& name, const QString& resourcePath) {
    files_[name] = resourcePath;
}

// Entries are built in a local map and moved into `out` only after the whole document reads
// without error, so a malformed file leaves the caller's texts untouched. Text elements with an
// empty key are skipped, and a repeated key keeps its last value.
bool LanguageManager::parse(const QByteArray& xml,
                            std::map<std::string, std::string, std::less<>>& out) {
    QXmlStreamReader reader(xml);
    std::map<std::string, std::string, std::less<>> texts;
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::StartElement && reader.name() == u"Text") {
            const QString key = reader.attributes().value(QLatin1String("key")).toString();
            const QString value = reader.readElementText();
            if (!key.isEmpty()) {
                texts[key.toStdString()] = value.toStdString();
            }
        }
    }
    if (reader.hasError()) {
        return false;
    }
    out = std::move(texts);
    return true;
}

bool LanguageManager::select(const QString& name) {
    auto it = files_.find(name);
    if (it == files_.end()) {
        return false;
    }
    QFile file(it->second);
    if (!file.open(QIODevice::ReadOnly)) {
        OLOG("language file %s cannot be read\n", qPrintable(it->second));
        return false;
    }
    if (!parse(file.readAll(), texts_)) {
        OLOG("language file %s cannot be parsed\n", qPrintable(it->second));
        return false;
    }
    // The name changes only after the texts have loaded, so current() always names the language
    // whose texts are in use.
    current_ = name;
    return true;
}

QString LanguageManager::resolve(const QString& text) const {
    // Texts without a marker are returned as they are, with no conversion. Example: with "tips"
    // mapped to "Tips", "${tips}!" gives "Tips!" and "${nokey}" stays "${nokey}".
    if (!text.contains(QLatin1String("${"))) {
        return text;
    }
    const std::string resolved =
        resolveKeys(text.toStdString(), [this](std::string_view key) -> const std::string* {
            auto it = texts_.find(key);
            return it == texts_.end() ? nullptr : &it->second;
        });
    return QString::fromStdString(resolved);
}

QString LanguageManager::text(const QString& key) const {
    auto it = texts_.find(key.toStdString());
    return it == texts_.end() ? QString() : QString::fromStdString(it->second);
}

bool LanguageManager::has(const QString& key) const {
    return texts_.find(key.toStdString()) != texts_.end();
}

}  // namespace oberin::ui
