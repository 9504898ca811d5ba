/*
 * Registers one custom event type for window messages and posts those messages to a receiver's
 * queue from any thread.
 */
#include "ui/window_message.h"

#include <QCoreApplication>

namespace oberin {

QEvent::Type WindowMessageEvent::eventType() {
    // Registered once, on first use; a function-local static is initialised thread-safely.
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

void postWindowMessage(QObject* receiver, int message, std::intptr_t wparam, std::any payload) {
    if (receiver != nullptr) {
        QCoreApplication::postEvent(receiver,
                                    new WindowMessageEvent(message, wparam, std::move(payload)));
    }
}

}  // namespace oberin
