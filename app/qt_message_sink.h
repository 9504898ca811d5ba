#pragma once

#include <QObject>
#include <array>
#include <mutex>

#include "device/device_message.h"

namespace oberin {

// The GUI's MessageSink: each decoded report becomes a WindowMessageEvent posted to the
// window registered for its target (the payload travels inside the event and is released with
// it). Reports for a target without a window are dropped. Called on the device's threads.
class QtMessageSink final : public MessageSink {
public:
    // A window registers itself while it exists and unregisters (nullptr) before it goes.
    void setReceiver(TargetWindow target, QObject* receiver);
    void post(DeviceMessage message) override;

private:
    std::mutex mutex_;
    std::array<QObject*, 4> receivers_{};
};

// A dialog as the receiver of a target for as long as this lives: set at construction,
// cleared before the dialog goes (declare it after the dialog). No sink, no receiver.
class ReceiverScope {
public:
    ReceiverScope(QtMessageSink* sink, TargetWindow target, QObject* receiver);
    ~ReceiverScope();
    ReceiverScope(const ReceiverScope&) = delete;
    ReceiverScope& operator=(const ReceiverScope&) = delete;

private:
    QtMessageSink* sink_;
    TargetWindow target_;
};

}  // namespace oberin
