/*
 * A line edit with up and down buttons stacked at its right edge, all children of one widget that
 * hands its focus to the edit. The buttons and the Up/Down keys only emit stepUp/stepDown, and the
 * owner changes the value. An event filter on the edit turns arrow keys into signals and reports
 * focus changes. Hover, focus, enable and resize changes all pass through updateArrows, which
 * decides whether the buttons show and how much right margin the text keeps.
 */
#include "ui/arrow_edit.h"

#include <QEnterEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>

#include "ui/language_manager.h"

namespace oberin::ui {

UIArrowEdit::UIArrowEdit(QWidget* parent)
    : QWidget(parent),
      edit_(new QLineEdit(this)),
      up_(new QToolButton(this)),
      down_(new QToolButton(this)) {
    edit_->setProperty("arrowEdit", true);
    edit_->setAlignment(Qt::AlignCenter);
    // The filter sees the edit's key and focus events before the edit does, so arrow keys can be
    // taken from it.
    edit_->installEventFilter(this);
    setFocusProxy(edit_);
    setFocusPolicy(Qt::StrongFocus);
    for (QToolButton* b : {up_, down_}) {
        b->setProperty("arrowButton", true);
        // Clicking an arrow leaves the keyboard focus in the edit.
        b->setFocusPolicy(Qt::NoFocus);
        // Holding a button repeats clicked, first after 400 ms, then every 80 ms.
        b->setAutoRepeat(true);
        b->setAutoRepeatDelay(400);
        b->setAutoRepeatInterval(80);
    }
    up_->setArrowType(Qt::UpArrow);
    down_->setArrowType(Qt::DownArrow);
    connect(up_, &QToolButton::clicked, this, &UIArrowEdit::stepUp);
    connect(down_, &QToolButton::clicked, this, &UIArrowEdit::stepDown);
    connect(edit_, &QLineEdit::returnPressed, this, &UIArrowEdit::returnPressed);
    updateArrows();
}

QString UIArrowEdit::text() const {
    return edit_->text();
}

void UIArrowEdit::setText(const QString& text) {
    edit_->setText(text);
    // Cursor at 0 shows the start of a text too long for the field rather than its end.
    edit_->setCursorPosition(0);
}

void UIArrowEdit::setArrowsOnHover(bool on) {
    arrowsOnHover_ = on;
    updateArrows();
}

Qt::Alignment UIArrowEdit::alignment() const {
    return edit_->alignment();
}
void UIArrowEdit::setAlignment(Qt::Alignment a) {
    edit_->setAlignment(a);
}

int UIArrowEdit::arrowWidth() const {
    // Two fifths of the height, at least 9 px: a 30 px tall edit gets 12 px arrows, a 20 px one 9
    // (8 raised to the minimum).
    return qMax(9, height() * 2 / 5);
}

void UIArrowEdit::layoutArrows() {
    edit_->setGeometry(rect());
    const int w = arrowWidth();
    const int top = 1;
    // The buttons share the height less one pixel at top and bottom; down takes the remainder so
    // an odd split loses no pixel: height 25 gives up 11 and down 12.
    const int h = (height() - 2) / 2;
    up_->setGeometry(width() - w - 1, top, w, h);
    down_->setGeometry(width() - w - 1, top + h, w, height() - 2 - h);
}

void UIArrowEdit::updateArrows() {
    // Disabled always hides the arrows; otherwise they always show, or with hover-only set, while
    // the pointer is over the widget or the edit has focus.
    const bool show = isEnabled() && (!arrowsOnHover_ || hovered_ || edit_->hasFocus());
    up_->setVisible(show);
    down_->setVisible(show);
    // While the arrows are up the text keeps clear of them.
    edit_->setTextMargins(0, 0, show || !arrowsOnHover_ ? arrowWidth() : 0, 0);
}

void UIArrowEdit::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutArrows();
    // The arrow width follows the height, so the text margin is set again after the new layout.
    updateArrows();
}

void UIArrowEdit::enterEvent(QEnterEvent* event) {
    hovered_ = true;
    updateArrows();
    QWidget::enterEvent(event);
}

void UIArrowEdit::leaveEvent(QEvent* event) {
    hovered_ = false;
    updateArrows();
    QWidget::leaveEvent(event);
}

void UIArrowEdit::changeEvent(QEvent* event) {
    if (event->type() == QEvent::EnabledChange) {
        updateArrows();
    }
    QWidget::changeEvent(event);
}

bool UIArrowEdit::eventFilter(QObject* watched, QEvent* event) {
    // Only the edit's events are handled here; any other watched object goes straight to the base
    // filter.
    if (watched != edit_) {
        return QWidget::eventFilter(watched, event);
    }
    switch (event->type()) {
        case QEvent::KeyPress: {
            auto* key = static_cast<QKeyEvent*>(event);
            const bool noSelection = !edit_->hasSelectedText();
            if (key->key() == Qt::Key_Up) {
                emit stepUp();
                // Returning true keeps the key from reaching the edit.
                return true;
            }
            if (key->key() == Qt::Key_Down) {
                emit stepDown();
                return true;
            }
            // Left leaves the field only when the cursor is already at the start and nothing is
            // selected; otherwise the edit moves the cursor or drops the selection as usual.
            if (key->key() == Qt::Key_Left && noSelection && edit_->cursorPosition() == 0) {
                emit leftAtStart();
                return true;
            }
            if (key->key() == Qt::Key_Right && noSelection &&
                edit_->cursorPosition() == edit_->text().size()) {
                emit rightAtEnd();
                return true;
            }
            break;
        }
        case QEvent::FocusIn:
            updateArrows();
            emit focusEntered();
            break;
        case QEvent::FocusOut:
            updateArrows();
            emit focusLeft();
            break;
        default:
            break;
    }
    // Focus events and unhandled keys fall through here, so the edit still processes them.
    return QWidget::eventFilter(watched, event);
}

void UIArrowEdit::setAccessibleTexts(const QString& name, const QString& description) {
    // The step words are resolved when this is called, so the arrows' names follow a language
    // switch only if it is called again.
    const QString up = LanguageManager::instance().resolve(QStringLiteral("${acc_step_up}"));
    const QString down = LanguageManager::instance().resolve(QStringLiteral("${acc_step_down}"));
    setAccessibleName(name);
    setAccessibleDescription(description);
    edit_->setAccessibleName(name);
    edit_->setAccessibleDescription(description);
    up_->setAccessibleName(name + QStringLiteral(", ") + up);
    down_->setAccessibleName(name + QStringLiteral(", ") + down);
}

}  // namespace oberin::ui
