#include "ui/rejected_text.h"

#include <QLineEdit>
#include <QStyle>
#include <QTimer>

namespace oberin::ui {
namespace {

constexpr char kProperty[] = "rejected";
// The edit's own timer that takes the mark away; made the first time the edit is marked.
constexpr char kTimerName[] = "rejectedTextTimer";

// The edit itself, or the line edit inside a control such as the arrow edit.
template <typename Edit, typename Control>
Edit* lineEditOf(Control* control) {
    if (auto* edit = qobject_cast<Edit*>(control)) {
        return edit;
    }
    return control != nullptr ? control->template findChild<Edit*>() : nullptr;
}

void setMark(QLineEdit* edit, bool on) {
    if (edit->property(kProperty).toBool() == on) {
        return;
    }
    edit->setProperty(kProperty, on);
    // A dynamic property reaches the style sheet only when the widget is polished again.
    edit->style()->unpolish(edit);
    edit->style()->polish(edit);
    edit->update();
}

}  // namespace

void showRejectedText(QWidget* control) {
    QLineEdit* edit = lineEditOf<QLineEdit>(control);
    if (edit == nullptr) {
        return;
    }
    auto* timer = edit->findChild<QTimer*>(QLatin1String(kTimerName), Qt::FindDirectChildrenOnly);
    if (timer == nullptr) {
        timer = new QTimer(edit);  // owned by the edit
        timer->setObjectName(QLatin1String(kTimerName));
        timer->setSingleShot(true);
        timer->setInterval(kRejectedShownMs);
        const auto clear = [edit, timer] {
            timer->stop();
            setMark(edit, false);
        };
        QObject::connect(timer, &QTimer::timeout, edit, clear);
        QObject::connect(edit, &QLineEdit::textChanged, timer, clear);
    }
    setMark(edit, true);
    timer->start();
}

bool showsRejectedText(const QWidget* control) {
    const QLineEdit* edit = lineEditOf<const QLineEdit>(control);
    return edit != nullptr && edit->property(kProperty).toBool();
}

}  // namespace oberin::ui
