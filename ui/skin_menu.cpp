#include "ui/skin_menu.h"

#include <QAbstractButton>
#include <QScreen>
#include <QVBoxLayout>

#include "ui/skin.h"

namespace oberin::ui {

SkinMenu::SkinMenu(const QString& layoutFile, QWidget* owner) : QFrame(owner, Qt::Popup) {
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
            connect(b, &QAbstractButton::clicked, this, [this, b] {
                const QString name = b->objectName();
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
    show();
}

}  // namespace oberin::ui
