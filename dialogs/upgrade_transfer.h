#pragma once

#include <filesystem>

class QObject;

namespace oberin {

class DspDevice;

// The messages of an upgrade thread to its window.
namespace msg {
inline constexpr int kUpgradeProgress = 1255;  // wparam: 0 to 100
inline constexpr int kUpgradeFinished = 1256;
inline constexpr int kUpgradeFailed = 1257;
inline constexpr int kUpgradeLoadFailed = 1258;  // UpgradeStart gave no Ready
inline constexpr int kMcuTransferStarted = 1259;
inline constexpr int kFlashTransferStarted = 1260;
inline constexpr int kFactoryResetSent = 1240;
}  // namespace msg

// One transfer of the image at `path`, run on an upgrade thread: posts `startedMessage` (unless
// 0) once the unit took the start, then each step's progress. The transfer always runs to its
// end, so the device is never left with a block in flight and its payload held. Returns the
// message that tells the window how it ended, for the caller to post when it is done.
int transferImage(DspDevice& device, const std::filesystem::path& path, QObject* window,
                  int startedMessage = 0);

}  // namespace oberin
