#pragma once

#include "device/dsp_device.h"
#include "device/dsp_result.h"
#include "model/equalizer_data.h"
#include "transfer/unit_readback.h"

namespace oberin {

// The unit's stored scenes (1-10) as the scene dialog works on them. Each runs on a worker
// thread with synchronous exchanges; what the unit reports back reaches the model as records
// through the device's event sink.

// Makes stored scene `scene` the unit's live scene, then reads the live scene back as after
// connecting; Unanswered when the unit did not take the scene.
ReadbackResult loadStoredScene(DspDevice& device, int scene);

// Names stored scene `scene` and stores the unit's live settings under it. The unit
// acknowledges the save to the scene window.
DspResult saveStoredScene(DspDevice& device, int scene, const SceneName& name);

// Erases stored scene `scene`; the unit acknowledges it to the scene window.
DspResult deleteStoredScene(DspDevice& device, int scene);

}  // namespace oberin
