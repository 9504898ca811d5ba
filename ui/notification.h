#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <string_view>

#include "manager/control_event.h"

namespace oberin::ui {

// A Qt-free name as a QString.
inline QString toQString(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// Notification types the windows route on: the manager's Qt-free names as QStrings.
namespace notify {
inline const QString kClick = toQString(::oberin::notify::kClick);
inline const QString kSelectChanged = toQString(::oberin::notify::kSelectChanged);
inline const QString kValueChanged = toQString(::oberin::notify::kValueChanged);
inline const QString kMoveValueChanged = toQString(::oberin::notify::kMoveValueChanged);
inline const QString kValueChangedUp = toQString(::oberin::notify::kValueChangedUp);
inline const QString kValueChangedDown = toQString(::oberin::notify::kValueChangedDown);
inline const QString kValueChangedLeft = toQString(::oberin::notify::kValueChangedLeft);
inline const QString kValueChangedRight = toQString(::oberin::notify::kValueChangedRight);
inline const QString kReturn = toQString(::oberin::notify::kReturn);
inline const QString kSetFocus = toQString(::oberin::notify::kSetFocus);
inline const QString kKillFocus = toQString(::oberin::notify::kKillFocus);
inline const QString kItemSelect = toQString(::oberin::notify::kItemSelect);
inline const QString kItemClick = toQString(::oberin::notify::kItemClick);
inline const QString kItemActivate = toQString(::oberin::notify::kItemActivate);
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
