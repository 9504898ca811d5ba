#pragma once

#include <QEvent>
#include <QString>
#include <any>
#include <cstdint>
#include <utility>

namespace oberin {

// Every number of a message a thread posts to a window, in one list so that no two share one.
// The unit's reports are no messages: they reach the windows as typed records (UnitEvents).
namespace msg {
// The shell's main window.
inline constexpr int kMenuCommand = 1027;  // payload: the chosen menu item's name
inline constexpr int kDeviceRebooting = 1240;
inline constexpr int kConnectFailed = 1242;
inline constexpr int kConnected = 1243;
inline constexpr int kDisconnect = 1245;
inline constexpr int kForceUpdate = 1248;
// The readback ended at a refused handshake; the unit is kept open for an upgrade.
inline constexpr int kUnitRefused = 1280;
// An upgrade thread to its window.
inline constexpr int kUpgradeProgress = 1255;  // wparam: 0 to 100
inline constexpr int kUpgradeFinished = 1256;
inline constexpr int kUpgradeFailed = 1257;
inline constexpr int kUpgradeLoadFailed = 1258;  // UpgradeStart gave no Ready
inline constexpr int kMcuTransferStarted = 1259;
inline constexpr int kFlashTransferStarted = 1260;
inline constexpr int kFactoryResetSent = 1261;
// The calibration's poller to its window: its progress, the end of its run.
inline constexpr int kCalibrationProgress = 1268;  // wparam: percent
inline constexpr int kCalibrationRunEnded = 1269;  // wparam: how the run ended
// Every window that runs background jobs.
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
