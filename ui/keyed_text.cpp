/*
 * Lets layout texts hold language keys (anything containing "${") and resolves them again when the
 * language changes. captureKeyedTexts walks a widget tree once, stores each keyed text raw in a
 * dynamic property and shows its resolved form. retranslate later resolves the stored raw texts
 * again. setKeyedText and setKeyedWindowTitle set texts from code the same way, and formatKeyed
 * fills the %d/%s places of a resolved text.
 */
#include "ui/keyed_text.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMetaProperty>
#include <QVariant>
#include <QWidget>

#include "ui/language_manager.h"

namespace oberin::ui {
namespace {

constexpr const char* kRawText = "skinText";
// The resolved text last put on the control; retranslate compares it with what the control shows
// to tell whether code has replaced the text since.
constexpr const char* kShownText = "skinShown";
constexpr const char* kRawTitle = "skinWindowTitle";
constexpr const char* kRawItems = "skinItems";
constexpr const char* kRawPlaceholder = "skinPlaceholder";

// Texts of a control besides its visible one that a layout may give as language keys: what the
// mouse shows and what a screen reader says. Each is kept raw so a language switch resolves it
// again.
struct KeyedProperty {
    const char* raw;
    QString (QWidget::*get)() const;
    void (QWidget::*set)(const QString&);
};
const KeyedProperty kKeyedProperties[] = {
    {"skinToolTip", &QWidget::toolTip, &QWidget::setToolTip},
    {"skinAccessibleName", &QWidget::accessibleName, &QWidget::setAccessibleName},
    {"skinAccessibleDescription", &QWidget::accessibleDescription,
     &QWidget::setAccessibleDescription},
};

// The property that carries a control's visible text.
const char* textProperty(const QWidget* w) {
    const QMetaObject* mo = w->metaObject();
    // text is checked before title, so a widget with both is keyed by its text; nullptr means the
    // control has no visible text to key.
    if (mo->indexOfProperty("text") >= 0) {
        return "text";
    }
    if (mo->indexOfProperty("title") >= 0) {
        return "title";
    }
    return nullptr;
}

bool hasKey(const QString& s) {
    // Only the opening marker is checked; a text with "${" and no closing brace still counts as
    // keyed.
    return s.contains(QLatin1String("${"));
}

void applyText(QWidget* w, const QString& raw) {
    const char* prop = textProperty(w);
    if (prop == nullptr) {
        return;
    }
    const QString shown = LanguageManager::instance().resolve(raw);
    w->setProperty(prop, shown);
    w->setProperty(kShownText, shown);
}

void captureOne(QWidget* w) {
    if (const char* prop = textProperty(w)) {
        const QString raw = w->property(prop).toString();
        // Plain texts get no raw property, so retranslate leaves them alone.
        if (hasKey(raw)) {
            w->setProperty(kRawText, raw);
            applyText(w, raw);
        }
    }
    for (const KeyedProperty& k : kKeyedProperties) {
        const QString keyed = (w->*k.get)();
        if (hasKey(keyed)) {
            w->setProperty(k.raw, keyed);
            (w->*k.set)(LanguageManager::instance().resolve(keyed));
        }
    }
    if (w->isWindow() && hasKey(w->windowTitle())) {
        w->setProperty(kRawTitle, w->windowTitle());
        w->setWindowTitle(LanguageManager::instance().resolve(w->windowTitle()));
    }
    if (auto* edit = qobject_cast<QLineEdit*>(w);
        edit != nullptr && hasKey(edit->placeholderText())) {
        edit->setProperty(kRawPlaceholder, edit->placeholderText());
        edit->setPlaceholderText(LanguageManager::instance().resolve(edit->placeholderText()));
    }
    if (auto* combo = qobject_cast<QComboBox*>(w)) {
        QStringList items;
        // Every item's text is stored, keyed or not, so the stored list lines up with the rows by
        // index.
        for (int i = 0; i < combo->count(); ++i) {
            items << combo->itemText(i);
        }
        combo->setProperty(kRawItems, items);
        for (int i = 0; i < combo->count(); ++i) {
            combo->setItemText(i, LanguageManager::instance().resolve(items[i]));
        }
    }
}

void retranslateOne(QWidget* w) {
    const QVariant raw = w->property(kRawText);
    // A visible text that code has changed since the last resolve no longer matches kShownText and
    // is kept as it is.
    if (raw.isValid() && shownText(w) == w->property(kShownText).toString()) {
        applyText(w, raw.toString());
    }
    for (const KeyedProperty& k : kKeyedProperties) {
        const QVariant keyed = w->property(k.raw);
        if (keyed.isValid()) {
            (w->*k.set)(LanguageManager::instance().resolve(keyed.toString()));
        }
    }
    const QVariant title = w->property(kRawTitle);
    if (title.isValid()) {
        w->setWindowTitle(LanguageManager::instance().resolve(title.toString()));
    }
    if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        const QVariant placeholder = edit->property(kRawPlaceholder);
        if (placeholder.isValid()) {
            edit->setPlaceholderText(LanguageManager::instance().resolve(placeholder.toString()));
        }
    }
    if (auto* combo = qobject_cast<QComboBox*>(w)) {
        const QStringList items = combo->property(kRawItems).toStringList();
        // Both bounds matter when the combo's row count has changed since capture: rows past the
        // stored list keep their text.
        for (int i = 0; i < combo->count() && i < items.size(); ++i) {
            combo->setItemText(i, LanguageManager::instance().resolve(items[i]));
        }
    }
}

}  // namespace

QString formatKeyed(const QString& keyedText, const QStringList& args) {
    const QString format = LanguageManager::instance().resolve(keyedText);
    QString out;
    out.reserve(format.size());
    // next indexes args; each %d or %s takes the next one in order, whatever its letter.
    qsizetype next = 0;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format[i];
        // A % at the very end has no conversion after it and is copied as it is.
        const QChar conversion = i + 1 < format.size() ? format[i + 1] : QChar();
        // "%%" becomes one percent sign; ++i skips the second.
        if (c == QLatin1Char('%') && conversion == QLatin1Char('%')) {
            out += c;
            ++i;
        } else if (c == QLatin1Char('%') &&
                   (conversion == QLatin1Char('d') || conversion == QLatin1Char('s')) &&
                   next < args.size()) {
            out += args[next++];
            ++i;
        } else {
            out += c;
        }
    }
    return out;
}

void setKeyedText(QWidget* w, const QString& text) {
    if (w == nullptr) {
        return;
    }
    // A plain text clears the raw property, so a later retranslate does not put an earlier key
    // back over it.
    if (hasKey(text)) {
        w->setProperty(kRawText, text);
    } else {
        w->setProperty(kRawText, QVariant());
    }
    applyText(w, text);
}

void setKeyedWindowTitle(QWidget* window, const QString& title) {
    if (window == nullptr) {
        return;
    }
    window->setProperty(kRawTitle, hasKey(title) ? QVariant(title) : QVariant());
    window->setWindowTitle(LanguageManager::instance().resolve(title));
}

QString shownText(const QWidget* w) {
    const char* prop = textProperty(w);
    return prop == nullptr ? QString() : w->property(prop).toString();
}

void captureKeyedTexts(QWidget* root) {
    // The root is handled on its own because findChildren returns only its descendants.
    captureOne(root);
    for (QWidget* w : root->findChildren<QWidget*>()) {
        captureOne(w);
    }
}

// Only texts captured earlier or set through the keyed setters are resolved again; all others stay
// as they are.
void retranslate(QWidget* root) {
    retranslateOne(root);
    for (QWidget* w : root->findChildren<QWidget*>()) {
        retranslateOne(w);
    }
}

}  // namespace oberin::ui
