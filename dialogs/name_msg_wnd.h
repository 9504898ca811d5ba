#pragma once

#include <QString>

#include "ui/skin_dialog.h"

class QLineEdit;

namespace oberin {

// The small window in which the user types a scene name into "name_edt", which keeps the
// focus. Results: 1 when confirmed ("confirm_btn" or Return in the edit), 0 for "cancel_btn" or
// "closebtn", 2 for "third_btn".
class CNameMsgWnd : public ui::SkinDialog {
    Q_OBJECT

public:
    // Opens with `name` in the edit.
    CNameMsgWnd(QWidget* owner, const QString& name);

    // The typed name, once confirmed.
    const QString& name() const { return name_; }

    // Shows the window modally; when it returns 1, `name` holds the typed name.
    static int ask(QWidget* owner, QString& name);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void confirm();

    QLineEdit* edit_ = nullptr;
    QString name_;
};

}  // namespace oberin
