#pragma once

#include <QColor>
#include <QDynamicPropertyChangeEvent>
#include <QObject>
#include <QString>
#include <QVariant>
#include <optional>
#include <utility>

#include "response/curve_colors.h"

namespace oberin {

// The skin's attributes of a control arrive as dynamic properties set by the layout: the name
// and value of the one `e` announces, nothing for any other event.
inline std::optional<std::pair<QString, QString>> dynamicAttribute(const QObject& control,
                                                                   const QEvent& e) {
    if (e.type() != QEvent::DynamicPropertyChange) {
        return std::nullopt;
    }
    const QByteArray name = static_cast<const QDynamicPropertyChangeEvent&>(e).propertyName();
    return std::pair{QString::fromLatin1(name), control.property(name.constData()).toString()};
}

// A colour attribute of the skin ("#AARRGGBB").
inline QColor skinColor(const QString& value) {
    return QColor::fromRgba(parseArgb(value.toStdString()));
}

}  // namespace oberin
