#pragma once

#include <filesystem>

#include "ui/window_message.h"

class QObject;

namespace oberin {

class DspDevice;

// One transfer of the image at `path`, run on an upgrade thread: posts `startedMessage` (unless
// 0) once the unit took the start, then each step's progress. The transfer always runs to its
// end, so the device is never left with a block in flight and its payload held. Returns the
// message that tells the window how it ended, for the caller to post when it is done.
int transferImage(DspDevice& device, const std::filesystem::path& path, QObject* window,
                  int startedMessage = 0);

}  // namespace oberin
