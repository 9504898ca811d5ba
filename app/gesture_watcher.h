#pragma once

#include <QObject>
#include <QPointer>
#include <functional>

class QWidget;

namespace oberin {

// Tells when a gesture that edits the tune begins and ends, so that the history keeps it as
// one step: a press on the graph or a slider until the mouse is released, and a key from its
// press (with its repeats while held) until it is let go. Watches every event of the
// application while it lives.
class GestureWatcher final : public QObject {
public:
    GestureWatcher(QWidget* window, std::function<void()> begin, std::function<void()> end);
    ~GestureWatcher() override;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void start();
    void stop();

    QPointer<QWidget> window_;
    std::function<void()> begin_;
    std::function<void()> end_;
    bool active_ = false;
};

}  // namespace oberin
