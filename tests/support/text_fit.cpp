/*
 * Checks a widget tree for visible text that does not fit the room its style leaves, for named
 * sibling controls that overlap or stick out of their parent, and for unresolved "${" keys in what
 * the tree shows. Both entry points walk the root and its descendants, skip any widget hidden
 * itself or under a hidden ancestor below the root, and add one line per problem to a list. Each
 * size check builds a style option from the widget, asks the style for its content rectangle,
 * measures the text with the widget's font, and compares the two. Polishing before measuring lets
 * style sheets set fonts and margins first.
 */
#include "tests/support/text_fit.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOption>
#include <vector>

#include "ui/arrow_edit.h"

namespace oberin::test {
namespace {

// Shared message shape for the size checks: object name and text, then pixels needed against
// pixels available.
QString describe(const QWidget* w, const QString& text, int need, int room) {
    return QStringLiteral("%1 \"%2\": needs %3 px, has %4 px")
        .arg(w->objectName(), text)
        .arg(need)
        .arg(room);
}

// Text widths are measured on what is drawn; mnemonics ("&") are not drawn.
int advance(const QFontMetrics& fm, const QString& text) {
    QString shown = text;
    shown.remove(QLatin1Char('&'));
    return fm.horizontalAdvance(shown);
}

// Labels that are empty or show a pixmap are skipped. The room is the contents rectangle shrunk by
// the margin on every side. A word-wrapped label is judged by height alone, as heightForWidth at
// its current width against its real height. Otherwise width and height are both checked, and
// height allows 2 px of slack: a 16 px font passes a 14 px room but fails a 13 px one.
void checkLabel(QLabel* l, QStringList& out) {
    if (l->text().isEmpty() || !l->pixmap().isNull()) {
        return;
    }
    const QRect room =
        l->contentsRect().adjusted(l->margin(), l->margin(), -l->margin(), -l->margin());
    const QFontMetrics fm(l->font());
    if (l->wordWrap()) {
        const int need = l->heightForWidth(l->width());
        if (need > l->height()) {
            out << describe(l, l->text(), need, l->height()) + QStringLiteral(" (height)");
        }
        return;
    }
    const int need = advance(fm, l->text());
    if (need > room.width()) {
        out << describe(l, l->text(), need, room.width());
    }
    if (fm.height() > room.height() + 2) {
        out << describe(l, l->text(), fm.height(), room.height()) + QStringLiteral(" (height)");
    }
}

// The room is the style's contents rectangle for push buttons, check boxes and radio buttons; any
// other button kind is not measured. A push button with an icon loses the icon width plus 4 px, so
// 100 px of contents with a 16 px icon leaves 80.
void checkButton(QAbstractButton* b, QStringList& out) {
    if (b->text().isEmpty()) {
        return;
    }
    const QFontMetrics fm(b->font());
    QRect room;
    if (auto* push = qobject_cast<QPushButton*>(b)) {
        QStyleOptionButton opt;
        opt.initFrom(push);
        opt.text = push->text();
        opt.icon = push->icon();
        opt.iconSize = push->iconSize();
        opt.features = push->isFlat() ? QStyleOptionButton::Flat : QStyleOptionButton::None;
        room = push->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, push);
        if (!push->icon().isNull()) {
            room.setWidth(room.width() - push->iconSize().width() - 4);
        }
    } else if (auto* check = qobject_cast<QCheckBox*>(b)) {
        QStyleOptionButton opt;
        opt.initFrom(check);
        opt.text = check->text();
        room = check->style()->subElementRect(QStyle::SE_CheckBoxContents, &opt, check);
    } else if (auto* radio = qobject_cast<QRadioButton*>(b)) {
        QStyleOptionButton opt;
        opt.initFrom(radio);
        opt.text = radio->text();
        room = radio->style()->subElementRect(QStyle::SE_RadioButtonContents, &opt, radio);
    } else {
        return;
    }
    const int need = advance(fm, b->text());
    if (need > room.width()) {
        out << describe(b, b->text(), need, room.width());
    }
    if (fm.height() > room.height() + 2) {
        out << describe(b, b->text(), fm.height(), room.height()) + QStringLiteral(" (height)");
    }
}

// Every item is measured against the closed combo's edit field, since any item can become the
// current one. Rows hidden in a list view are skipped. With the 6 px clearance, a 94 px text just
// fits a 100 px field and a 95 px text fails.
void checkCombo(QComboBox* c, QStringList& out) {
    QStyleOptionComboBox opt;
    opt.initFrom(c);
    opt.editable = c->isEditable();
    const QRect room =
        c->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, c);
    const QFontMetrics fm(c->font());
    auto* view = qobject_cast<QListView*>(c->view());
    for (int i = 0; i < c->count(); ++i) {
        if (view != nullptr && view->isRowHidden(i)) {
            continue;
        }
        // A text that reaches the drop-down arrow reads as cut off.
        constexpr int kArrowClearance = 6;
        const int need = advance(fm, c->itemText(i)) + kArrowClearance;
        if (need > room.width()) {
            out << describe(c, c->itemText(i), need, room.width());
        }
    }
}

// The message names `named`, so an edit inside a compound control is reported under the outer
// control's name. Ampersands are not stripped because a line edit draws them as text.
void checkEdit(QLineEdit* e, int room, const QWidget* named, QStringList& out) {
    const QFontMetrics fm(e->font());
    const int need = fm.horizontalAdvance(e->text());
    if (need > room) {
        out << describe(named, e->text(), need, room);
    }
}

// The frame width is counted only for a framed edit, and text margins come off both sides.
int lineEditRoom(QLineEdit* e) {
    QStyleOptionFrame opt;
    opt.initFrom(e);
    opt.lineWidth = e->hasFrame() ? e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) : 0;
    const QRect r = e->style()->subElementRect(QStyle::SE_LineEditContents, &opt, e);
    const QMargins m = e->textMargins();
    // QLineEdit keeps two pixels clear on either side of its text.
    return r.width() - m.left() - m.right() - 4;
}

// The walk stops before `root`, so a root that has never been shown still counts its children as
// shown. A widget outside root's tree is checked up to its top and then counts as shown.
bool shown(const QWidget* w, const QWidget* root) {
    for (const QWidget* p = w; p != nullptr && p != root; p = p->parentWidget()) {
        if (p->isHidden()) {
            return false;
        }
    }
    return true;
}

// Named controls that share a parent must not cover each other.
void checkOverlaps(QWidget* parent, const QWidget* root, QStringList& out) {
    std::vector<QWidget*> kids;
    for (QObject* o : parent->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (w != nullptr && !w->isWindow() && shown(w, root) && !w->objectName().isEmpty()) {
            kids.push_back(w);
        }
    }
    for (std::size_t i = 0; i < kids.size(); ++i) {
        for (std::size_t j = i + 1; j < kids.size(); ++j) {
            if (kids[i]->geometry().intersects(kids[j]->geometry())) {
                out << QStringLiteral("%1 overlaps %2")
                           .arg(kids[i]->objectName(), kids[j]->objectName());
            }
        }
    }
}

void checkRawKey(const QWidget* w, const char* what, const QString& text, QStringList& out) {
    if (text.contains(QLatin1String("${"))) {
        out << QStringLiteral("%1 %2 \"%3\"").arg(w->objectName(), QLatin1String(what), text);
    }
}

}  // namespace

// The root is prepended so that its own texts are checked too. Tool tips are checked for every
// shown widget, whatever its kind.
QStringList rawKeyProblems(QWidget* root) {
    QStringList out;
    checkRawKey(root, "window title", root->windowTitle(), out);
    QList<QWidget*> widgets = root->findChildren<QWidget*>();
    widgets.prepend(root);
    for (QWidget* w : widgets) {
        if (!shown(w, root)) {
            continue;
        }
        if (auto* label = qobject_cast<QLabel*>(w)) {
            checkRawKey(w, "text", label->text(), out);
        } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            checkRawKey(w, "text", button->text(), out);
        } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
            for (int i = 0; i < combo->count(); ++i) {
                checkRawKey(w, "item", combo->itemText(i), out);
            }
        } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
            checkRawKey(w, "text", edit->text(), out);
            checkRawKey(w, "placeholder", edit->placeholderText(), out);
        }
        checkRawKey(w, "tool tip", w->toolTip(), out);
    }
    return out;
}

// Overlaps are checked among the root's children and then inside every shown widget.
QStringList textFitProblems(QWidget* root) {
    QStringList out;
    root->ensurePolished();
    checkOverlaps(root, root, out);
    for (QWidget* w : root->findChildren<QWidget*>()) {
        if (!shown(w, root)) {
            continue;
        }
        w->ensurePolished();
        // The children inside a UIArrowEdit are not compared with each other.
        if (qobject_cast<ui::UIArrowEdit*>(w) == nullptr) {
            checkOverlaps(w, root, out);
        }
        // The geometry is in the parent's coordinates, so it must lie within the parent's own
        // rect.
        if (QWidget* parent = w->parentWidget();
            parent != nullptr && !w->isWindow() && !parent->rect().contains(w->geometry())) {
            out << QStringLiteral("%1 sticks out of %2").arg(w->objectName(), parent->objectName());
        }
        if (auto* label = qobject_cast<QLabel*>(w)) {
            checkLabel(label, out);
        } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            checkButton(button, out);
        } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
            checkCombo(combo, out);
        } else if (auto* arrow = qobject_cast<ui::UIArrowEdit*>(w)) {
            // The arrow edit's inner line edit is measured here, under the arrow edit's name. The
            // next branch skips that same edit so it is not reported twice.
            checkEdit(arrow->lineEdit(), lineEditRoom(arrow->lineEdit()), arrow, out);
        } else if (auto* edit = qobject_cast<QLineEdit*>(w);
                   edit != nullptr &&
                   qobject_cast<ui::UIArrowEdit*>(w->parentWidget()) == nullptr) {
            checkEdit(edit, lineEditRoom(edit), edit, out);
        }
    }
    return out;
}

}  // namespace oberin::test
