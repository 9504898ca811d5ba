#include "ui/skin_dialog.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/debug_log.h"
#include "ui/keyed_text.h"
#include "ui/skin.h"
#include "ui/window_message.h"

namespace oberin::ui {

SkinDialog::SkinDialog(const QString& resourceName, const QString& windowName, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint) {
    setObjectName(windowName);
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    content_ = Skin::instance().load(resourceName, this);
    if (content_ != nullptr) {
        layout->addWidget(content_);
        // The layout is loaded as a child, so its title still holds its keys; the window's own
        // title bar resolves them and follows a language switch.
        setKeyedWindowTitle(this, content_->windowTitle());
        pump_.attach(content_);
        // A button Tab reaches but a click does not focus is no default: Return in a typing field
        // applies what was typed and leaves the window open. Return on the button itself still
        // presses it (keyPressEvent). A window that wants a default button sets one.
        for (QPushButton* b : content_->findChildren<QPushButton*>()) {
            if (b->focusPolicy() == Qt::TabFocus) {
                b->setAutoDefault(false);
            }
        }
    }
    controls_ = std::make_unique<WidgetControls>(this);
    connect(&pump_, &NotifyPump::notified, this, &SkinDialog::onNotify);
    closeOnClick(QStringLiteral("closebtn"), 0);
}

void SkinDialog::closeOnClick(const QString& name, int result) {
    routes_.add({notify::kClick}, NameMatch::Is, {name},
                [this, result](const Notification&) { done(result); });
}

SkinDialog::~SkinDialog() = default;

QWidget* SkinDialog::control(const QString& name) const {
    return controls_->widget(name.toStdString());
}

void SkinDialog::onNotify(const Notification& n) {
    routes_.dispatch(n);
}

void SkinDialog::onMessage(const WindowMessageEvent&) {}

bool SkinDialog::event(QEvent* e) {
    if (e->type() == WindowMessageEvent::eventType()) {
        onMessage(static_cast<const WindowMessageEvent&>(*e));
        return true;
    }
    return QDialog::event(e);
}

void SkinDialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        // Escape takes the close button's path, so a window that asks before its work is lost
        // asks here too; while that button is hidden or disabled (a transfer, a run, the
        // loading window) the window stays.
        QWidget* close = control(QStringLiteral("closebtn"));
        if (close != nullptr && close->isVisibleTo(this) && close->isEnabled()) {
            onNotify(Notification{notify::kClick, close});
        }
        return;
    }
    if (auto* focused = qobject_cast<QPushButton*>(focusWidget());
        focused != nullptr && !focused->autoDefault() &&
        (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        event->accept();
        focused->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

// The windows have no system frame; they are moved by dragging their background.
void SkinDialog::mousePressEvent(QMouseEvent* event) {
    dragOffset_ = event->globalPosition().toPoint() - frameGeometry().topLeft();
    QDialog::mousePressEvent(event);
}

void SkinDialog::mouseMoveEvent(QMouseEvent* event) {
    if (event->buttons() & Qt::LeftButton) {
        move(event->globalPosition().toPoint() - dragOffset_);
    }
    QDialog::mouseMoveEvent(event);
}

}  // namespace oberin::ui
