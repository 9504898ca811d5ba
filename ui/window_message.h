#pragma once

#include <QEvent>
#include <QString>
#include <any>
#include <cstdint>
#include <utility>

namespace oberin {

// Messages every window that runs background jobs understands (the shell's own are in
// app/window_message.h, the device's reports carry the numbers of device/device_message.h).
namespace msg {
inline constexpr int kOpenLoading = 1274;
inline constexpr int kCloseLoading = 1275;
}  // namespace msg

// A message posted to a window: its number, the small parameter and an owned payload (the
// decoded record, or the chosen menu item's name), released with the event.
class WindowMessageEvent : public QEvent {
public:
    static QEvent::Type eventType();

    WindowMessageEvent(int message, std::intptr_t wparam, std::any payload = {})
        : QEvent(eventType()), message_(message), wparam_(wparam), payload_(std::move(payload)) {}

    int message() const { return message_; }
    std::intptr_t wparam() const { return wparam_; }
    const std::any& payload() const { return payload_; }

private:
    int message_;
    std::intptr_t wparam_;
    std::any payload_;
};

// Posts a message to `receiver` from any thread.
void postWindowMessage(QObject* receiver, int message, std::intptr_t wparam = 0,
                       std::any payload = {});

}  // namespace oberin
