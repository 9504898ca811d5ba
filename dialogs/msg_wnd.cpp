#include "dialogs/msg_wnd.h"

#include <QCheckBox>
#include <QPushButton>

#include "ui/keyed_text.h"

namespace oberin {

CMsgWnd::CMsgWnd(QWidget* owner)
    : SkinDialog(QStringLiteral("XML_MSG"), QStringLiteral("msgwnd"), owner) {
    closeOnClick(QStringLiteral("confirm_btn"), 1);
    closeOnClick(QStringLiteral("cancel_btn"), 0);
    closeOnClick(QStringLiteral("third_btn"), 2);
    // The keyboard answers as the mouse does: the focus starts on the first button, Tab moves
    // it along the buttons, Space or Return presses the focused one and Escape is the close
    // button.
    if (auto* confirm = qobject_cast<QPushButton*>(control(QStringLiteral("confirm_btn")))) {
        confirm->setDefault(true);
        confirm->setFocus(Qt::OtherFocusReason);
    }
}

void CMsgWnd::prepare(const QString& title, const QString& text) {
    if (!title.isEmpty()) {
        ui::setKeyedText(control(QStringLiteral("MessageTitle")), title);
        ui::setKeyedWindowTitle(this, title);
    }
    if (!text.isEmpty()) {
        ui::setKeyedText(control(QStringLiteral("MessageText")), text);
    }
}

void CMsgWnd::prepare(const QString& title, const QString& text, const QStringList& captions) {
    prepare(title, text);
    QWidget* confirm = control(QStringLiteral("confirm_btn"));
    QWidget* cancel = control(QStringLiteral("cancel_btn"));
    QWidget* third = control(QStringLiteral("third_btn"));
    if (!captions.isEmpty() && confirm != nullptr) {
        ui::setKeyedText(confirm, captions[0]);
    }
    if (cancel != nullptr) {
        cancel->setVisible(captions.size() >= 2);
        if (captions.size() >= 2) {
            ui::setKeyedText(cancel, captions[1]);
        }
    }
    if (captions.size() >= 3 && third != nullptr) {
        ui::setKeyedText(third, captions[2]);
        third->setVisible(true);
        thirdShown_ = true;
    }
}

void CMsgWnd::preferCancel() {
    auto* confirm = qobject_cast<QPushButton*>(control(QStringLiteral("confirm_btn")));
    auto* cancel = qobject_cast<QPushButton*>(control(QStringLiteral("cancel_btn")));
    if (confirm != nullptr && cancel != nullptr) {
        confirm->setDefault(false);
        cancel->setDefault(true);
        cancel->setFocus(Qt::OtherFocusReason);
    }
}

void CMsgWnd::offerOption(const QString& text, bool ticked) {
    if (auto* box = qobject_cast<QCheckBox*>(control(QStringLiteral("option_check")))) {
        ui::setKeyedText(box, text);
        box->setChecked(ticked);
        box->setVisible(true);
    }
}

bool CMsgWnd::optionChecked() const {
    const auto* box = qobject_cast<QCheckBox*>(control(QStringLiteral("option_check")));
    return box != nullptr && !box->isHidden() && box->isChecked();
}

int CMsgWnd::ask(QWidget* owner, const QString& title, const QString& text) {
    CMsgWnd w(owner);
    w.prepare(title, text);
    return w.exec();
}

int CMsgWnd::ask(QWidget* owner, const QString& title, const QString& text,
                 const QStringList& captions) {
    CMsgWnd w(owner);
    w.prepare(title, text, captions);
    return w.exec();
}

int CMsgWnd::notice(QWidget* owner, const QString& text) {
    return ask(owner, QStringLiteral("${tips}"), text, {QStringLiteral("${confirm}")});
}

}  // namespace oberin
