#pragma once

#include <functional>

#include "device/dsp_device.h"

namespace oberin {

// After a bulk exchange with queued sends paused: edits reach the unit again only while it is
// still connected, so a unit that went away part-way is not written to.
inline void resumeSendingWhenConnected(DspDevice& device, const std::function<bool()>& connected) {
    if (connected && connected()) {
        device.EnableSend();
    }
}

}  // namespace oberin
