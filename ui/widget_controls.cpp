/*
 * Implements the control interface over a name index of widgets and combo items built from layout
 * roots. Reads go through read(), which answers only on the GUI thread and gives a fallback
 * elsewhere. Writes go through write() into change(), which runs at once on the GUI thread and
 * otherwise queues in a shared Mailbox that one posted call drains. Widgets are held as QPointer
 * and looked up again when a change runs, so a change whose widget has gone does nothing.
 */
#include "ui/widget_controls.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QComboBox>
#include <QCoreApplication>
#include <QIcon>
#include <QProgressBar>
#include <QSignalBlocker>
#include <QThread>
#include <functional>
#include <mutex>
#include <type_traits>
#include <vector>

#include "ui/combo_items.h"
#include "ui/keyed_text.h"
#include "ui/language_manager.h"
#include "ui/notification.h"
#include "ui/rejected_text.h"
#include "ui/skin.h"

namespace oberin::ui {
namespace {

// A getter's two readers: of a named combo item (its combo box and row) and of a control.
template <typename... Fs>
struct Overloaded : Fs... {
    using Fs::operator()...;
};
// Deduction guide, so that Overloaded{...} takes the lambdas' own types.
template <typename... Fs>
Overloaded(Fs...) -> Overloaded<Fs...>;

}  // namespace

// Each posted drain shares this through a shared_ptr, so the queue outlives the controls; `open`
// tells a late drain whether the controls still exist.
struct WidgetControls::Mailbox {
    std::mutex mutex;
    std::vector<std::function<void()>> changes;  // under `mutex`
    // Cleared on the GUI thread when the controls are destroyed; read there only.
    bool open = true;

    // On the GUI thread: applies what was handed over so far, while the controls live (a
    // change can close the window that owns them).
    static void drain(Mailbox& box) {
        std::vector<std::function<void()>> taken;
        {
            std::lock_guard lock(box.mutex);
            // Swapped out under the lock and run outside it, so a change that writes again does
            // not wait on the mutex. The list is left empty, so the next write from a worker posts
            // a fresh drain.
            taken.swap(box.changes);
        }
        for (auto& c : taken) {
            // Checked before every change, because one change can destroy the window and with it
            // these controls; the rest of the taken list is then dropped.
            if (!box.open) {
                return;
            }
            c();
        }
    }
};

WidgetControls::WidgetControls(QWidget* root)
    : guiThread_(root->thread()), mailbox_(std::make_shared<Mailbox>()) {
    addRoot(root);
}

WidgetControls::~WidgetControls() {
    Q_ASSERT(QThread::currentThread() == guiThread_);
    // Closes the mailbox, so a drain that is already posted skips the queued changes, which
    // capture this destroyed object.
    mailbox_->open = false;
}

void WidgetControls::addRoot(QWidget* root) {
    if (!root->objectName().isEmpty()) {
        // Insert replaces: a later widget of the same name, in this root or a later one, takes the
        // earlier one's place in the index.
        widgets_.insert(root->objectName(), root);
    }
    for (QWidget* w : root->findChildren<QWidget*>()) {
        // Names starting with qt_ belong to Qt's internal child widgets and are left out.
        if (!w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_"))) {
            widgets_.insert(w->objectName(), w);
        }
        if (auto* combo = qobject_cast<QComboBox*>(w)) {
            const QStringList names = comboItemNames(combo);
            for (int row = 0; row < names.size(); ++row) {
                // Each named row is indexed by its name with its combo's name and row, so a later
                // duplicate name replaces the earlier one.
                items_.insert(names[row], Item{combo->objectName(), row});
            }
        }
    }
}

const WidgetControls::Item* WidgetControls::item(const QString& name) const {
    auto it = items_.constFind(name);
    return it == items_.constEnd() ? nullptr : &it.value();
}

QComboBox* WidgetControls::comboOf(const Item& i) const {
    // Null when the combo is gone or its name now points at another kind of widget.
    return qobject_cast<QComboBox*>(widgets_.value(i.combo).data());
}

QWidget* WidgetControls::widget(std::string_view name) const {
    return readable() ? widgets_.value(toQString(name)).data() : nullptr;
}

bool WidgetControls::readable() const {
    const bool onGuiThread = QThread::currentThread() == guiThread_;
    // Waiting for the GUI thread could deadlock against a window that joins its workers, so
    // another thread gets nothing: it must work on model data instead.
    Q_ASSERT_X(onGuiThread, "WidgetControls", "controls are read on the GUI thread only");
    return onGuiThread;
}

template <typename R, typename F>
R WidgetControls::read(std::string_view name, R fallback, F&& f) const {
    if (!readable()) {
        return fallback;
    }
    const QString key = toQString(name);
    // Only getters with a (combo, row) reader look at items first. For the others, an item's name
    // falls through to the widget index and gives the fallback unless a widget has the same name.
    if constexpr (std::is_invocable_v<F, QComboBox*, int>) {
        if (const Item* i = item(key)) {
            QComboBox* combo = comboOf(*i);
            // A listed item whose combo is gone gives the fallback rather than trying the widget
            // index.
            return combo ? f(combo, i->row) : fallback;
        }
    }
    QWidget* w = widgets_.value(key).data();
    return w ? f(w) : fallback;
}

template <typename F>
void WidgetControls::change(F&& apply) {
    // On the GUI thread the change runs synchronously, ahead of any changes still queued in the
    // mailbox.
    if (QThread::currentThread() == guiThread_) {
        apply();
        return;
    }
    QCoreApplication* app = QCoreApplication::instance();
    if (app == nullptr) {
        return;  // no event loop is left to apply it
    }
    bool first = false;
    {
        std::lock_guard lock(mailbox_->mutex);
        // Only the change that finds the list empty posts a drain: three worker writes made before
        // the drain runs post once, and that drain applies all three in order.
        first = mailbox_->changes.empty();
        mailbox_->changes.emplace_back(std::forward<F>(apply));
    }
    // One posted drain takes every change queued until it runs. The application object outlives
    // the windows and their workers, unlike any widget a worker could post to.
    if (first) {
        QMetaObject::invokeMethod(
            app, [box = mailbox_] { Mailbox::drain(*box); }, Qt::QueuedConnection);
    }
}

template <typename F>
void WidgetControls::write(std::string_view name, F&& f) {
    // The name becomes a QString here, on the calling thread; the widget is looked up only when
    // the change runs on the GUI thread.
    change([this, key = toQString(name), f = std::forward<F>(f)] {
        if (QWidget* w = widgets_.value(key).data()) {
            f(w);
        }
    });
}

template <typename OnItem, typename F>
void WidgetControls::write(std::string_view name, OnItem&& onItem, F&& f) {
    change([this, key = toQString(name), onItem = std::forward<OnItem>(onItem),
            f = std::forward<F>(f)] {
        // In these writes an item name takes precedence over a widget of the same name.
        if (const Item* i = item(key)) {
            if (QComboBox* combo = comboOf(*i)) {
                onItem(combo, i->row);
            }
        } else if (QWidget* w = widgets_.value(key).data()) {
            f(w);
        }
    });
}

bool WidgetControls::exists(std::string_view name) const {
    if (!readable()) {
        return false;
    }
    const QString key = toQString(name);
    return widgets_.contains(key) || item(key) != nullptr;
}

std::string WidgetControls::text(std::string_view name) const {
    return read(
        name, std::string(),
        Overloaded{[](QComboBox* combo, int row) { return combo->itemText(row).toStdString(); },
                   [](QWidget* w) {
                       // A combo named by its own name reports its current text; an item name
                       // reports that row's text.
                       if (auto* combo = qobject_cast<QComboBox*>(w)) {
                           return combo->currentText().toStdString();
                       }
                       return shownText(w).toStdString();
                   }});
}

void WidgetControls::setText(std::string_view name, std::string_view text) {
    write(name, [t = toQString(text)](QWidget* w) { setKeyedText(w, t); });
}

std::string WidgetControls::resolve(std::string_view keyText) const {
    if (!readable()) {
        return {};
    }
    return LanguageManager::instance().resolve(toQString(keyText)).toStdString();
}

void WidgetControls::setTextColor(std::string_view name, unsigned argb) {
    write(name, [argb](QWidget* w) {
        const QColor c = QColor::fromRgba(argb);
        // The colour becomes the widget's whole style sheet and replaces any sheet set on it
        // before: 0xFF336699 becomes "color: #ff336699;".
        w->setStyleSheet(QStringLiteral("color: %1;").arg(c.name(QColor::HexArgb)));
    });
}

void WidgetControls::setIcon(std::string_view name, std::string_view imageFile) {
    write(name, [file = toQString(imageFile)](QWidget* w) {
        if (auto* b = qobject_cast<QAbstractButton*>(w)) {
            // An empty file name clears the icon; any other name is looked up under the skin's
            // images folder. Widgets that are not buttons are left untouched.
            b->setIcon(file.isEmpty() ? QIcon()
                                      : QIcon(Skin::path(QStringLiteral("images/") + file)));
            b->setIconSize(QSize(18, 18));
        }
    });
}

void WidgetControls::showRejected(std::string_view name) {
    write(name, [](QWidget* w) { showRejectedText(w); });
}

bool WidgetControls::enabled(std::string_view name) const {
    return read(name, false,
                Overloaded{[](QComboBox* combo, int row) { return comboRowEnabled(combo, row); },
                           [](QWidget* w) { return w->isEnabled(); }});
}

void WidgetControls::setEnabled(std::string_view name, bool on) {
    write(
        name, [on](QComboBox* combo, int row) { setComboRowEnabled(combo, row, on); },
        [on](QWidget* w) { w->setEnabled(on); });
}

bool WidgetControls::visible(std::string_view name) const {
    return read(name, false,
                Overloaded{[](QComboBox* combo, int row) { return !comboRowHidden(combo, row); },
                           // Hidden by its own choice, whatever its window is doing.
                           [](QWidget* w) { return !w->isHidden(); }});
}

void WidgetControls::setVisible(std::string_view name, bool on) {
    write(
        name, [on](QComboBox* combo, int row) { setComboRowHidden(combo, row, !on); },
        [on](QWidget* w) { w->setVisible(on); });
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
            // With notify false the button's signals are blocked while it changes, so nothing
            // reacts to the toggle; with notify true the null blocker lets them through.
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
            // Slider signals are blocked, so a value set from code is not reported as a user
            // change; the progress bar is set without blocking.
            const QSignalBlocker blocker(s);
            s->setValue(value);
        } else if (auto* bar = qobject_cast<QProgressBar*>(w)) {
            bar->setValue(value);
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
    // -1 for a missing name or a widget that is not a combo, the same index QComboBox uses for no
    // selection.
    return read(name, -1, [](QWidget* w) {
        auto* c = qobject_cast<QComboBox*>(w);
        return c ? c->currentIndex() : -1;
    });
}

void WidgetControls::setSelectedIndex(std::string_view name, int index) {
    write(name, [index](QWidget* w) {
        if (auto* c = qobject_cast<QComboBox*>(w)) {
            const QSignalBlocker blocker(c);
            // Blocked, so a selection set from code raises no currentIndexChanged.
            c->setCurrentIndex(index);
        }
    });
}

std::string WidgetControls::userData(std::string_view name) const {
    return read(name, std::string(), [](QWidget* w) { return userDataOf(w).toStdString(); });
}

}  // namespace oberin::ui
