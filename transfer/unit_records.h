#pragma once

#include "device/unit_record.h"
#include "model/equalizer_data.h"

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
};

// Applies one record the device object published to the model. Records of scene 0 change the
// live profile, records of scene n (1-10) the stored scene n. Records the model does not keep,
// and out-of-range scenes, channels, bands or sources, change nothing.
//
// Values are checked with the editors' rules before they enter the model: an EQ band whose
// frequency or Q the editors would not accept is dropped whole (the band keeps what it had), a
// crossover corner outside 20-20000 Hz leaves that corner as it was while the record's other
// fields are taken.
RecordOutcome applyRecord(EqualizerData& data, const UnitRecord& record);

}  // namespace oberin
