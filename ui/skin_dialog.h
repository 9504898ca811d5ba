#pragma once

#include <QDialog>
#include <QPoint>
#include <memory>

#include "ui/notification.h"
#include "ui/notify_pump.h"
#include "ui/route_table.h"
#include "ui/widget_controls.h"

namespace oberin {
class WindowMessageEvent;
}

namespace oberin::ui {

// A modal popup built from a skin layout. The value passed to done() is the result of exec().
// Its "closebtn" closes it with 0; Escape is a click on that button. Subclasses add their routes to
// `routes()`; notifications without a route are ignored.
class SkinDialog : public QDialog {
    Q_OBJECT

public:
    // `windowName` is the name the window is found by ("msgwnd", "loadingwnd").
    SkinDialog(const QString& resourceName, const QString& windowName, QWidget* owner);
    ~SkinDialog() override;

    bool loaded() const { return content_ != nullptr; }
    WidgetControls& controls() { return *controls_; }
    QWidget* control(const QString& name) const;
    RouteTable& routes() { return routes_; }
    // A click on the button `name` closes the window with `result`.
    void closeOnClick(const QString& name, int result);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    virtual void onNotify(const Notification& n);
    // A message posted to this window by a worker (postWindowMessage); none is handled here.
    virtual void onMessage(const WindowMessageEvent& m);
    bool event(QEvent* e) override;

private:
    QWidget* content_ = nullptr;
    std::unique_ptr<WidgetControls> controls_;
    NotifyPump pump_;
    RouteTable routes_;
    QPoint dragOffset_;
};

}  // namespace oberin::ui
