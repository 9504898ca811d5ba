#include "ui/widget_controls.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QComboBox>
#include <QCoreApplication>
#include <QIcon>
#include <QSignalBlocker>
#include <QThread>

#include "ui/combo_items.h"
#include "ui/keyed_text.h"
#include "ui/language_manager.h"
#include "ui/notification.h"
#include "ui/skin.h"

namespace oberin::ui {
WidgetControls::WidgetControls(QWidget* root) : context_(root) {
    addRoot(root);
}

void WidgetControls::addRoot(QWidget* root) {
    if (!root->objectName().isEmpty()) {
        widgets_.insert(root->objectName(), root);
    }
    for (QWidget* w : root->findChildren<QWidget*>()) {
        if (!w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_"))) {
            widgets_.insert(w->objectName(), w);
        }
        if (auto* combo = qobject_cast<QComboBox*>(w)) {
            const QStringList names = comboItemNames(combo);
            for (int row = 0; row < names.size(); ++row) {
                items_.insert(names[row], Item{combo->objectName(), row});
            }
        }
    }
}

const WidgetControls::Item* WidgetControls::item(std::string_view name) const {
    auto it = items_.constFind(toQString(name));
    return it == items_.constEnd() ? nullptr : &it.value();
}

QWidget* WidgetControls::widget(std::string_view name) const {
    return widgets_.value(toQString(name)).data();
}

template <typename R, typename F>
R WidgetControls::read(std::string_view name, R fallback, F&& f) const {
    const QString key = toQString(name);
    auto get = [&]() -> R {
        QWidget* w = widgets_.value(key).data();
        return w ? f(w) : fallback;
    };
    if (context_ == nullptr || QThread::currentThread() == context_->thread()) {
        return get();
    }
    R result = fallback;
    QMetaObject::invokeMethod(
        context_.data(), [&] { result = get(); }, Qt::BlockingQueuedConnection);
    return result;
}

template <typename F>
void WidgetControls::write(std::string_view name, F&& f) {
    QPointer<QWidget> target = widgets_.value(toQString(name));
    if (target == nullptr) {
        return;
    }
    if (QThread::currentThread() == target->thread()) {
        f(target.data());
        return;
    }
    QMetaObject::invokeMethod(
        target.data(),
        [target, f = std::forward<F>(f)]() mutable {
            if (target) {
                f(target.data());
            }
        },
        Qt::QueuedConnection);
}

bool WidgetControls::exists(std::string_view name) const {
    return widgets_.contains(toQString(name)) || item(name) != nullptr;
}

std::string WidgetControls::text(std::string_view name) const {
    if (const Item* i = item(name)) {
        return read(i->combo.toStdString(), std::string(), [row = i->row](QWidget* w) {
            return static_cast<QComboBox*>(w)->itemText(row).toStdString();
        });
    }
    return read(name, std::string(), [](QWidget* w) {
        if (auto* combo = qobject_cast<QComboBox*>(w)) {
            return combo->currentText().toStdString();
        }
        return shownText(w).toStdString();
    });
}

void WidgetControls::setText(std::string_view name, std::string_view text) {
    write(name, [t = toQString(text)](QWidget* w) { setKeyedText(w, t); });
}

std::string WidgetControls::resolve(std::string_view keyText) const {
    return LanguageManager::instance().resolve(toQString(keyText)).toStdString();
}

void WidgetControls::setTextColor(std::string_view name, unsigned argb) {
    write(name, [argb](QWidget* w) {
        const QColor c = QColor::fromRgba(argb);
        w->setStyleSheet(QStringLiteral("color: %1;").arg(c.name(QColor::HexArgb)));
    });
}

void WidgetControls::setIcon(std::string_view name, std::string_view imageFile) {
    write(name, [file = toQString(imageFile)](QWidget* w) {
        if (auto* b = qobject_cast<QAbstractButton*>(w)) {
            b->setIcon(file.isEmpty() ? QIcon()
                                      : QIcon(Skin::path(QStringLiteral("images/") + file)));
            b->setIconSize(QSize(18, 18));
        }
    });
}

bool WidgetControls::enabled(std::string_view name) const {
    if (const Item* i = item(name)) {
        return read(i->combo.toStdString(), false, [row = i->row](QWidget* w) {
            return comboRowEnabled(static_cast<QComboBox*>(w), row);
        });
    }
    return read(name, false, [](QWidget* w) { return w->isEnabled(); });
}

void WidgetControls::setEnabled(std::string_view name, bool on) {
    if (const Item* i = item(name)) {
        write(i->combo.toStdString(), [row = i->row, on](QWidget* w) {
            setComboRowEnabled(static_cast<QComboBox*>(w), row, on);
        });
        return;
    }
    write(name, [on](QWidget* w) { w->setEnabled(on); });
}

bool WidgetControls::visible(std::string_view name) const {
    if (const Item* i = item(name)) {
        return read(i->combo.toStdString(), false, [row = i->row](QWidget* w) {
            return !comboRowHidden(static_cast<QComboBox*>(w), row);
        });
    }
    // Hidden by its own choice, whatever its window is doing.
    return read(name, false, [](QWidget* w) { return !w->isHidden(); });
}

void WidgetControls::setVisible(std::string_view name, bool on) {
    if (const Item* i = item(name)) {
        write(i->combo.toStdString(), [row = i->row, on](QWidget* w) {
            setComboRowHidden(static_cast<QComboBox*>(w), row, !on);
        });
        return;
    }
    write(name, [on](QWidget* w) { w->setVisible(on); });
}

bool WidgetControls::checked(std::string_view name) const {
    return read(name, false, [](QWidget* w) {
        auto* b = qobject_cast<QAbstractButton*>(w);
        return b != nullptr && b->isChecked();
    });
}

void WidgetControls::setChecked(std::string_view name, bool on, bool notify) {
    write(name, [on, notify](QWidget* w) {
        if (auto* b = qobject_cast<QAbstractButton*>(w)) {
            const QSignalBlocker blocker(notify ? nullptr : b);
            b->setChecked(on);
        }
    });
}

int WidgetControls::value(std::string_view name) const {
    return read(name, 0, [](QWidget* w) {
        auto* s = qobject_cast<QAbstractSlider*>(w);
        return s ? s->value() : 0;
    });
}

void WidgetControls::setValue(std::string_view name, int value) {
    write(name, [value](QWidget* w) {
        if (auto* s = qobject_cast<QAbstractSlider*>(w)) {
            const QSignalBlocker blocker(s);
            s->setValue(value);
        }
    });
}

int WidgetControls::minimum(std::string_view name) const {
    return read(name, 0, [](QWidget* w) {
        auto* s = qobject_cast<QAbstractSlider*>(w);
        return s ? s->minimum() : 0;
    });
}

int WidgetControls::maximum(std::string_view name) const {
    return read(name, 0, [](QWidget* w) {
        auto* s = qobject_cast<QAbstractSlider*>(w);
        return s ? s->maximum() : 0;
    });
}

void WidgetControls::setRange(std::string_view name, int minimum, int maximum) {
    write(name, [minimum, maximum](QWidget* w) {
        if (auto* s = qobject_cast<QAbstractSlider*>(w)) {
            const QSignalBlocker blocker(s);
            s->setRange(minimum, maximum);
        }
    });
}

void WidgetControls::setStep(std::string_view name, int step) {
    write(name, [step](QWidget* w) {
        if (auto* s = qobject_cast<QAbstractSlider*>(w)) {
            s->setSingleStep(step);
            s->setPageStep(step);
        }
    });
}

int WidgetControls::selectedIndex(std::string_view name) const {
    return read(name, -1, [](QWidget* w) {
        auto* c = qobject_cast<QComboBox*>(w);
        return c ? c->currentIndex() : -1;
    });
}

void WidgetControls::setSelectedIndex(std::string_view name, int index) {
    write(name, [index](QWidget* w) {
        if (auto* c = qobject_cast<QComboBox*>(w)) {
            const QSignalBlocker blocker(c);
            c->setCurrentIndex(index);
        }
    });
}

std::string WidgetControls::userData(std::string_view name) const {
    return read(name, std::string(), [](QWidget* w) { return userDataOf(w).toStdString(); });
}

}  // namespace oberin::ui
