#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

namespace oberin::ui {

// Notification types the windows route on.
namespace notify {
inline const QString kClick = QStringLiteral("click");
inline const QString kSelectChanged = QStringLiteral("selectchanged");
inline const QString kValueChanged = QStringLiteral("valuechanged");
inline const QString kMoveValueChanged = QStringLiteral("movevaluechanged");
inline const QString kValueChangedUp = QStringLiteral("valuechangedup");
inline const QString kValueChangedDown = QStringLiteral("valuechangeddown");
inline const QString kValueChangedLeft = QStringLiteral("valuechangedleft");
inline const QString kValueChangedRight = QStringLiteral("valuechangedright");
inline const QString kReturn = QStringLiteral("return");
inline const QString kSetFocus = QStringLiteral("setfocus");
inline const QString kKillFocus = QStringLiteral("killfocus");
inline const QString kItemSelect = QStringLiteral("itemselect");
inline const QString kItemClick = QStringLiteral("itemclick");
inline const QString kItemActivate = QStringLiteral("itemactivate");
}  // namespace notify

// One notification: what happened and which control raised it.
struct Notification {
    QString type;
    QPointer<QWidget> sender;

    QString senderName() const { return sender ? sender->objectName() : QString(); }
    // The control's user data read as a decimal number: the channel, band or input it stands
    // for. -1 when it has none.
    int index() const;
};

// The user-data string of a control (its "userData" property).
QString userDataOf(const QWidget* w);

}  // namespace oberin::ui
