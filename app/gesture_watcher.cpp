#include "app/gesture_watcher.h"

#include <QAbstractSlider>
#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include "graph/ui_equalizer.h"

namespace oberin {
namespace {

// A widget whose press starts a drag that edits the tune: the graph, a slider.
bool dragsTheTune(QObject* watched) {
    for (auto* w = qobject_cast<QWidget*>(watched); w != nullptr; w = w->parentWidget()) {
        if (qobject_cast<UIEqualizer*>(w) != nullptr ||
            qobject_cast<QAbstractSlider*>(w) != nullptr) {
            return true;
        }
    }
    return false;
}

}  // namespace

GestureWatcher::GestureWatcher(QWidget* window, std::function<void()> begin,
                               std::function<void()> end)
    : QObject(window), window_(window), begin_(std::move(begin)), end_(std::move(end)) {
    qApp->installEventFilter(this);
}

GestureWatcher::~GestureWatcher() {
    qApp->removeEventFilter(this);
}

void GestureWatcher::start() {
    if (!active_) {
        active_ = true;
        begin_();
    }
}

void GestureWatcher::stop() {
    if (active_) {
        active_ = false;
        end_();
    }
}

bool GestureWatcher::eventFilter(QObject* watched, QEvent* e) {
    switch (e->type()) {
        case QEvent::MouseButtonPress:
            if (window_ && watched->isWidgetType() &&
                static_cast<QWidget*>(watched)->window() == window_ && dragsTheTune(watched)) {
                start();
            }
            break;
        case QEvent::MouseButtonRelease:
            stop();
            break;
        case QEvent::KeyPress:
            // From the first press: the steps of a held arrow key all belong to it.
            if (!static_cast<QKeyEvent*>(e)->isAutoRepeat()) {
                start();
            }
            break;
        case QEvent::KeyRelease:
            if (!static_cast<QKeyEvent*>(e)->isAutoRepeat()) {
                stop();
            }
            break;
        case QEvent::ApplicationDeactivate:
            stop();  // a release the application never sees
            break;
        default:
            break;
    }
    return false;
}

}  // namespace oberin
