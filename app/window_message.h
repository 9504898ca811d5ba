#pragma once

#include "ui/window_message.h"

namespace oberin {

// Private window messages of the shell, as threads post them to windows (the device's reports
// carry the numbers of device/device_message.h).
namespace msg {
inline constexpr int kMenuCommand = 1027;
inline constexpr int kDeviceRebooting = 1240;
inline constexpr int kConnectFailed = 1242;
inline constexpr int kConnected = 1243;
inline constexpr int kDisconnect = 1245;
inline constexpr int kForceUpdate = 1248;
// The readback ended at a refused handshake; the unit is kept open for an upgrade. A number of
// the shell's own, outside the range the device and the dialogs use.
inline constexpr int kUnitRefused = 1280;
}  // namespace msg

}  // namespace oberin
