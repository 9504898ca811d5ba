#pragma once

#include <QObject>

#include "ui/notification.h"

namespace oberin::ui {

// Turns the signals of every named control under a root into notifications:
// buttons "click" (checkable ones also "selectchanged"), sliders "movevaluechanged" while
// dragged and "valuechanged" otherwise, combo boxes "itemselect", edits "return", "setfocus"
// and "killfocus", arrow edits also the four "valuechanged..." steps, lists "itemselect",
// "itemclick" and "itemactivate"; the application's own controls their own notifications.
class NotifyPump : public QObject {
    Q_OBJECT

public:
    explicit NotifyPump(QObject* parent = nullptr) : QObject(parent) {}
    // Connects the named controls under `root` (the root included). Controls added later can be
    // attached with another call; a control is never connected twice.
    void attach(QWidget* root);

signals:
    void notified(const oberin::ui::Notification& n);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void attachOne(QWidget* w);
    void raise(const QString& type, QWidget* sender);
};

}  // namespace oberin::ui
