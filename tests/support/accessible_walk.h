#pragma once

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QComboBox>
#include <QLineEdit>
#include <QStringList>
#include <QWidget>

namespace oberin::test {

inline QString spokenText(QWidget* w, QAccessible::Text kind) {
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
    return a != nullptr ? a->text(kind).trimmed() : QString();
}

inline QString spokenName(QWidget* w) {
    return spokenText(w, QAccessible::Name);
}

inline QString spokenDescription(QWidget* w) {
    return spokenText(w, QAccessible::Description);
}

// What a screen reader misses in `root`: each visible control a user can act on without a name
// (a single letter or sign, as a button shows it, names nothing), and each one taking a value
// (typed or slid) without a description of its range or unit.
inline QStringList unspokenControls(QWidget& root) {
    QStringList missing;
    for (QWidget* c : root.findChildren<QWidget*>()) {
        if (!c->isVisibleTo(&root)) {
            continue;
        }
        const bool value = qobject_cast<QLineEdit*>(c) || qobject_cast<QAbstractSlider*>(c) ||
                           qobject_cast<QAbstractSpinBox*>(c);
        const bool acts = value || qobject_cast<QAbstractButton*>(c) ||
                          qobject_cast<QComboBox*>(c) || c->focusPolicy() != Qt::NoFocus;
        const char* lacks = nullptr;
        if (acts && spokenName(c).size() < 2) {
            lacks = "name";
        } else if (value && spokenDescription(c).isEmpty()) {
            lacks = "description";
        }
        if (lacks != nullptr) {
            missing << QStringLiteral("%1 '%2' in '%3': no %4")
                           .arg(QLatin1String(c->metaObject()->className()), c->objectName(),
                                c->parentWidget() ? c->parentWidget()->objectName() : QString(),
                                QLatin1String(lacks));
        }
    }
    return missing;
}

}  // namespace oberin::test
