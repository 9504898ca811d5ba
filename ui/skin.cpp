/*
 * Builds windows from the skin's Qt resources. setUpSkin must run first: it registers the arrow
 * edit factory and both language files, reads the resource index and sets the style sheet. load
 * then maps a resource name to its layout file through the index and builds the file with
 * SkinLoader. SkinLoader serves registered class names from the shared factory map and leaves all
 * others to QUiLoader. Each built root then gets its keyed texts recorded and resolved, followed
 * by applyHiddenComboRows.
 */
#include "ui/skin.h"

#include <QApplication>
#include <QFile>
#include <QXmlStreamReader>

#include "common/debug_log.h"
#include "ui/arrow_edit.h"
#include "ui/combo_items.h"
#include "ui/keyed_text.h"
#include "ui/language_manager.h"

namespace oberin::ui {
namespace {

// Shared by every SkinLoader and filled through registerControl. Keys are stored in lower case,
// which makes class-name lookups ignore case.
QMap<QString, SkinLoader::Factory>& factories() {
    static QMap<QString, SkinLoader::Factory> map;
    return map;
}

}  // namespace

void SkinLoader::registerControl(const QString& className, Factory factory) {
    factories()[className.toLower()] = std::move(factory);
}

QWidget* SkinLoader::createWidget(const QString& className, QWidget* parent, const QString& name) {
    auto it = factories().constFind(className.toLower());
    if (it != factories().constEnd()) {
        // A registered factory takes precedence over QUiLoader's built-in classes of the same
        // name.
        QWidget* w = (*it)(parent);
        w->setObjectName(name);
        return w;
    }
    return QUiLoader::createWidget(className, parent, name);
}

Skin& Skin::instance() {
    static Skin skin;
    return skin;
}

bool Skin::loadIndex() {
    QFile file(path(QStringLiteral("xml/res.xml")));
    if (!file.open(QIODevice::ReadOnly)) {
        OLOG("skin index missing\n");
        return false;
    }
    QXmlStreamReader reader(&file);
    QMap<QString, QString> index;
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::StartElement && reader.name() == u"Layout") {
            // A name listed twice keeps the file of its last entry.
            index.insert(reader.attributes().value(QLatin1String("name")).toString(),
                         reader.attributes().value(QLatin1String("file")).toString());
        }
    }
    if (reader.hasError()) {
        OLOG("skin index malformed: %s\n", qPrintable(reader.errorString()));
        return false;
    }
    // The index is replaced only after a read without errors, so a malformed file leaves the
    // previous index in place.
    index_ = index;
    return true;
}

QWidget* Skin::load(const QString& resourceOrFile, QWidget* parent) const {
    // A name missing from the index is used as a file path itself. That is why both "XML_MSG" and
    // "xml/channel_settings.ui" work.
    const QString file = index_.value(resourceOrFile, resourceOrFile);
    QFile ui(path(file));
    if (!ui.open(QIODevice::ReadOnly)) {
        OLOG("layout %s not found\n", qPrintable(resourceOrFile));
        return nullptr;
    }
    SkinLoader loader;
    // Built without a parent, the root keeps the size its layout declares.
    QWidget* root = loader.load(&ui, nullptr);
    if (root == nullptr) {
        OLOG("layout %s: %s\n", qPrintable(file), qPrintable(loader.errorString()));
        return nullptr;
    }
    // The size is saved before reparenting, so the declared size stays available after a parent
    // layout resizes the root.
    root->setProperty("declaredSize", root->geometry().size());
    if (parent != nullptr) {
        root->setParent(parent);
    }
    // Texts are captured and resolved before applyHiddenComboRows runs on the built tree.
    captureKeyedTexts(root);
    applyHiddenComboRows(root);
    return root;
}

QString Skin::styleSheet() {
    QFile file(path(QStringLiteral("style.qss")));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

void setUpSkin() {
    // The arrow edit must be registered before any layout is loaded, or layouts naming it would
    // not get this class.
    SkinLoader::registerControl(QStringLiteral("UIArrowEdit"),
                                [](QWidget* parent) { return new UIArrowEdit(parent); });
    LanguageManager& lang = LanguageManager::instance();
    lang.registerLanguage(QStringLiteral("cn_zh"), Skin::path(QStringLiteral("lan/lan_cn.xml")));
    lang.registerLanguage(QStringLiteral("en"), Skin::path(QStringLiteral("lan/lan_en.xml")));
    Skin::instance().loadIndex();
    // A style sheet can only be set on a QApplication, so a console-only application skips this
    // step.
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance())) {
        app->setStyleSheet(Skin::styleSheet());
    }
}

}  // namespace oberin::ui
