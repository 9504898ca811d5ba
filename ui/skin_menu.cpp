/*
 * Builds a popup menu from a skin layout and collects its named buttons as items, in the order
 * findChildren returns them. A click on an item hides the popup and then signals the item's name.
 * popupAt places and shows the menu. When the anchor had the focus, it also focuses the first
 * item. After that, keyPressEvent and focusItem walk and press the items.
 */
#include "ui/skin_menu.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QScreen>
#include <QVBoxLayout>

#include "ui/skin.h"

namespace oberin::ui {

SkinMenu::SkinMenu(const QString& layoutFile, QWidget* owner) : QFrame(owner, Qt::Popup) {
    // The menu is only hidden when it closes, so the same object can be popped up again.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setObjectName(QStringLiteral("skin_menu"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    content_ = Skin::instance().load(layoutFile, this);
    if (content_ != nullptr) {
        layout->addWidget(content_);
        for (QAbstractButton* b : content_->findChildren<QAbstractButton*>()) {
            if (b->objectName().isEmpty()) {
                continue;
            }
            items_.push_back(b);
            connect(b, &QAbstractButton::clicked, this, [this, b] {
                const QString name = b->objectName();
                // Hidden before the signal goes out, so a receiver that opens another window finds
                // the menu already closed.
                hide();
                emit chosen(name);
            });
        }
    }
    controls_ = std::make_unique<WidgetControls>(this);
}

SkinMenu::~SkinMenu() = default;

void SkinMenu::popupAt(QWidget* anchor) {
    adjustSize();
    QPoint pos = anchor->mapToGlobal(QPoint(0, anchor->height()));
    if (const QScreen* screen = anchor->screen()) {
        const QRect avail = screen->availableGeometry();
        if (pos.y() + height() > avail.bottom()) {
            pos.setY(anchor->mapToGlobal(QPoint(0, 0)).y() - height());
        }
        if (pos.x() + width() > avail.right()) {
            pos.setX(avail.right() - width());
        }
    }
    move(pos);
    // Taken before show(), because showing the popup can move the focus away from the anchor.
    const bool fromKeyboard = anchor->hasFocus();
    show();
    if (fromKeyboard) {
        focusItem(1);
    }
}

void SkinMenu::focusItem(int step) {
    const auto n = static_cast<int>(items_.size());
    int at = -1;
    for (int i = 0; i < n; ++i) {
        if (items_[static_cast<std::size_t>(i)] == focusWidget()) {
            at = i;
        }
    }
    if (at < 0) {
        // With no item focused, the walk starts just outside the list: at -1, so step 1 lands on
        // index 0, or at n, so step -1 lands on n-1.
        at = step > 0 ? -1 : n;
    }
    for (int k = 1; k <= n; ++k) {
        // Wraps both ways: with n 4, at 0 and step -1, ((0-1)%4+4)%4 gives 3. Each item is tried
        // once, and with no items the loop never runs.
        QAbstractButton* b = items_[static_cast<std::size_t>(((at + step * k) % n + n) % n)];
        if (b->isVisibleTo(this) && b->isEnabled()) {
            b->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

void SkinMenu::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Down:
            focusItem(1);
            return;
        case Qt::Key_Up:
            focusItem(-1);
            return;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (auto* b = qobject_cast<QAbstractButton*>(focusWidget()); b != nullptr) {
                b->click();
            }
            return;
        default:
            QFrame::keyPressEvent(event);
    }
}

}  // namespace oberin::ui
