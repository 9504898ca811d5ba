#pragma once

#include <QFrame>
#include <QString>

namespace oberin::ui {

// Base of the application's own drawn controls: they raise named notifications of their own
// ("equalizer_eq", ...), which the notify pump passes on like those of the standard controls.
class SkinControl : public QFrame {
    Q_OBJECT

public:
    explicit SkinControl(QWidget* parent = nullptr);

signals:
    void raised(const QString& type);

protected:
    // Delivered synchronously: receivers run before this returns.
    void raise(const QString& type) { emit raised(type); }
};

}  // namespace oberin::ui
