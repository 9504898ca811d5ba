/*
 * Turns the signals of named widgets into Notification values and sends them out through one
 * `notified` signal. attach walks a root and all its descendants. attachOne marks each widget with
 * a property, so a repeated attach connects nothing twice. It then picks a single connection set
 * by the widget's class, and plain line edits also get this object as an event filter. The filter
 * reports their focus changes. Every path ends in raise, which wraps the type and sender.
 */
#include "ui/notify_pump.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QListWidget>

#include "ui/arrow_edit.h"
#include "ui/skin_control.h"

namespace oberin::ui {

int Notification::index() const {
    bool ok = false;
    // Example: user data "3" gives 3, while "" or "abc" fails to convert and gives -1.
    const int n = userDataOf(sender).toInt(&ok, 10);
    return ok ? n : -1;
}

QString userDataOf(const QWidget* w) {
    return w == nullptr ? QString() : w->property("userData").toString();
}

void NotifyPump::attach(QWidget* root) {
    attachOne(root);
    // findChildren searches recursively, so nested controls are included, and the root is handled
    // first.
    for (QWidget* w : root->findChildren<QWidget*>()) {
        attachOne(w);
    }
}

void NotifyPump::raise(const QString& type, QWidget* sender) {
    // The sender is held through a QPointer, so a receiver sees a null sender if the control was
    // destroyed in the meantime.
    emit notified(Notification{type, sender});
}

void NotifyPump::attachOne(QWidget* w) {
    // Unnamed widgets cannot be matched by name in a route, and names starting with "qt_" belong
    // to Qt's internal child widgets, so both are skipped. The property test makes a repeated
    // attach harmless.
    if (w->objectName().isEmpty() || w->objectName().startsWith(QLatin1String("qt_")) ||
        w->property("notifyPumpAttached").toBool()) {
        return;
    }
    w->setProperty("notifyPumpAttached", true);
    using namespace notify;
    // Only the first branch whose cast succeeds is used, so the order of these tests decides which
    // signals a widget that matches several classes gets.
    if (auto* button = qobject_cast<QAbstractButton*>(w)) {
        connect(button, &QAbstractButton::clicked, this, [this, button] { raise(kClick, button); });
        connect(button, &QAbstractButton::toggled, this,
                [this, button] { raise(kSelectChanged, button); });
    } else if (auto* slider = qobject_cast<QAbstractSlider*>(w)) {
        // During a drag every step raises a move notification, and the release then raises one
        // final valueChanged. Keyboard or programmatic changes raise valueChanged at once.
        connect(slider, &QAbstractSlider::valueChanged, this, [this, slider] {
            raise(slider->isSliderDown() ? kMoveValueChanged : kValueChanged, slider);
        });
        connect(slider, &QAbstractSlider::sliderReleased, this,
                [this, slider] { raise(kValueChanged, slider); });
    } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
        connect(combo, &QComboBox::activated, this, [this, combo] { raise(kItemSelect, combo); });
    } else if (auto* arrow = qobject_cast<UIArrowEdit*>(w)) {
        connect(arrow, &UIArrowEdit::stepUp, this,
                [this, arrow] { raise(kValueChangedUp, arrow); });
        connect(arrow, &UIArrowEdit::stepDown, this,
                [this, arrow] { raise(kValueChangedDown, arrow); });
        connect(arrow, &UIArrowEdit::leftAtStart, this,
                [this, arrow] { raise(kValueChangedLeft, arrow); });
        connect(arrow, &UIArrowEdit::rightAtEnd, this,
                [this, arrow] { raise(kValueChangedRight, arrow); });
        connect(arrow, &UIArrowEdit::returnPressed, this, [this, arrow] { raise(kReturn, arrow); });
        connect(arrow, &UIArrowEdit::focusEntered, this,
                [this, arrow] { raise(kSetFocus, arrow); });
        connect(arrow, &UIArrowEdit::focusLeft, this, [this, arrow] { raise(kKillFocus, arrow); });
    } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        connect(edit, &QLineEdit::returnPressed, this, [this, edit] { raise(kReturn, edit); });
        // A line edit has no focus signals, so its FocusIn and FocusOut events are caught in
        // eventFilter.
        edit->installEventFilter(this);
    } else if (auto* control = qobject_cast<SkinControl*>(w)) {
        connect(control, &SkinControl::raised, this,
                [this, control](const QString& type) { raise(type, control); });
    } else if (auto* list = qobject_cast<QListWidget*>(w)) {
        connect(list, &QListWidget::itemSelectionChanged, this,
                [this, list] { raise(kItemSelect, list); });
        connect(list, &QListWidget::itemClicked, this, [this, list] { raise(kItemClick, list); });
        connect(list, &QListWidget::itemActivated, this,
                [this, list] { raise(kItemActivate, list); });
    }
}

bool NotifyPump::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
        raise(event->type() == QEvent::FocusIn ? notify::kSetFocus : notify::kKillFocus,
              static_cast<QWidget*>(watched));
    }
    // The base result is returned, so focus events still reach the edit.
    return QObject::eventFilter(watched, event);
}

}  // namespace oberin::ui
