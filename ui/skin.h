#pragma once

#include <QMap>
#include <QString>
#include <QStringList>
#include <QUiLoader>
#include <functional>

namespace oberin::ui {

// Creates the application's own controls by the class name a layout gives them (the
// "factory callback"). Names compare without regard to case.
class SkinLoader : public QUiLoader {
public:
    using Factory = std::function<QWidget*(QWidget* parent)>;

    static void registerControl(const QString& className, Factory factory);

    explicit SkinLoader(QObject* parent = nullptr) : QUiLoader(parent) {}
    QWidget* createWidget(const QString& className, QWidget* parent, const QString& name) override;
};

// The skin: its resource index (resource names such as "XML_MAIN" to layout files), its
// layouts, language files and style sheet, all carried in the Qt resources under ":/skin/".
class Skin {
public:
    static Skin& instance();

    // Reads the index ("xml/res.xml"). False when it is missing or malformed; windows then
    // find no layouts.
    bool loadIndex();
    QStringList resourceNames() const { return index_.keys(); }
    // The layout file a resource name maps to, empty for an unknown name.
    QString fileOf(const QString& resourceName) const { return index_.value(resourceName); }

    // Builds the layout of a resource name ("XML_MSG") or of a file inside the skin
    // ("xml/channel_settings.ui") with its keyed texts resolved. Null when it cannot be built.
    QWidget* load(const QString& resourceOrFile, QWidget* parent = nullptr) const;

    // The style sheet of the skin, to be set on the application.
    static QString styleSheet();
    static QString path(const QString& file) { return QStringLiteral(":/skin/") + file; }

private:
    QMap<QString, QString> index_;
};

// Registers the framework's own controls and the languages, reads the index and sets the
// style sheet on the application: everything a window needs before it is built.
void setUpSkin();

}  // namespace oberin::ui
