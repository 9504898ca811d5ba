#include "dialogs/name_msg_wnd.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace oberin {

using ui::NameMatch;
using ui::Notification;

CNameMsgWnd::CNameMsgWnd(QWidget* owner, const QString& name)
    : SkinDialog(QStringLiteral("XML_MSG_NAME"), QStringLiteral("namemsgwnd"), owner),
      edit_(qobject_cast<QLineEdit*>(control(QStringLiteral("name_edt")))),
      name_(name) {
    closeOnClick(QStringLiteral("cancel_btn"), 0);
    closeOnClick(QStringLiteral("third_btn"), 2);
    routes()
        .add({ui::notify::kClick}, NameMatch::Is, {QStringLiteral("confirm_btn")},
             [this](const Notification&) { confirm(); })
        .add({ui::notify::kReturn}, NameMatch::Is, {QStringLiteral("name_edt")},
             [this](const Notification&) { confirm(); });
    if (edit_ != nullptr) {
        edit_->setText(name);
        edit_->setFocus();
    }
}

int CNameMsgWnd::ask(QWidget* owner, QString& name) {
    CNameMsgWnd w(owner, name);
    const int result = w.exec();
    if (result == 1) {
        name = w.name();
    }
    return result;
}

void CNameMsgWnd::confirm() {
    if (edit_ != nullptr) {
        name_ = edit_->text();
    }
    done(1);
}

void CNameMsgWnd::showEvent(QShowEvent* event) {
    SkinDialog::showEvent(event);
    if (edit_ != nullptr) {
        edit_->setFocus();
    }
}

// A key that reaches the window itself means the edit has lost the focus: it takes it back.
void CNameMsgWnd::keyPressEvent(QKeyEvent* event) {
    if (edit_ != nullptr) {
        edit_->setFocus();
    }
    SkinDialog::keyPressEvent(event);
}

}  // namespace oberin
