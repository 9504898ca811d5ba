#pragma once

#include <vector>

#include "device/unit_record.h"
#include "model/equalizer_data.h"
#include "model/value_limits.h"

namespace oberin {

// What applying one of the unit's records means beyond the model, for the caller to follow up
// on (control refresh on the GUI thread, a command to the unit, a notice).
struct RecordOutcome {
    bool applied = false;  // the record was one this model keeps and it was taken
    int scene = -1;        // 0 the live scene, 1-10 a stored scene, -1 no scene (unit values)
    int channel = -1;      // the output channel the record concerns, -1 for none or all
    // The unit reported the live scene unlocked while it was linked: the model dropped the
    // link, and the unit has to be told (link off, no pairs) so both agree.
    bool linkDropped = false;
    // The unit identified itself as a model this program does not support.
    bool otherModel = false;
    // The values the record carried outside the unit's limits, each held at the nearest legal
    // value before it entered the model.
    std::vector<ValueWarning> warnings = {};
};

// Applies one record the device object published to the model. Records of scene 0 change the
// live profile, records of scene n (1-10) the stored scene n. Records the model does not keep,
// and out-of-range scenes, channels, bands or sources, change nothing.
//
// Values are held within the unit's limits (model/value_limits.h) before they enter the model,
// as a profile file's are: a value outside is logged, taken at the nearest legal value and named
// in the outcome's warnings, for the caller to tell the user once per readback.
RecordOutcome applyRecord(EqualizerData& data, const UnitRecord& record);

}  // namespace oberin
