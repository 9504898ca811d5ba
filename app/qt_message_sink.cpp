#include "app/qt_message_sink.h"

#include "app/window_message.h"

namespace oberin {

void QtMessageSink::setReceiver(TargetWindow target, QObject* receiver) {
    const std::lock_guard lock(mutex_);
    receivers_.at(static_cast<std::size_t>(target)) = receiver;
}

void QtMessageSink::post(DeviceMessage message) {
    // Posting under the lock keeps a window from going away between the look-up and the post.
    const std::lock_guard lock(mutex_);
    QObject* receiver = receivers_.at(static_cast<std::size_t>(message.target));
    if (receiver != nullptr) {
        postWindowMessage(receiver, message.message, message.wparam,
                          std::any(std::move(message.payload)));
    }
}

ReceiverScope::ReceiverScope(QtMessageSink* sink, TargetWindow target, QObject* receiver)
    : sink_(sink), target_(target) {
    if (sink_ != nullptr) {
        sink_->setReceiver(target_, receiver);
    }
}

ReceiverScope::~ReceiverScope() {
    if (sink_ != nullptr) {
        sink_->setReceiver(target_, nullptr);
    }
}

}  // namespace oberin
