#pragma once

#include <cstdint>

#include "device/clock.h"
#include "device/dsp_device.h"
#include "transfer/unit_requests.h"

namespace oberin {

enum class ReadbackResult : std::uint8_t {
    Read,             // every request was sent; requests the unit left unanswered were skipped
    HandshakeFailed,  // no handshake answer, or the unit refused it: nothing was read
    OtherModel,       // a unit of another model answered: nothing was read
    Lost,             // the unit went away part-way: the model holds a partial state
    Unanswered,       // the unit left a request unanswered or refused it: the model holds a
                      // partial state
};

// Announces the PC and shakes hands: Read when the supported model accepted, else why not.
// The identity record goes through the device's event sink.
ReadbackResult shakeHands(DspDevice& device);

// The connect readback: announces the PC, shakes hands and, with the supported model, reads the
// live scene and the stored scenes' names, one synchronous request after another. The answers
// reach the model as records through the device's event sink (applyRecord). A request the
// unit leaves unanswered (one time-out) or refuses ends the readback (Unanswered), as does a
// closed link (Lost, at once): a window must not show a unit it has read only in part.
ReadbackResult readUnitStatus(DspDevice& device);

// Reads the live setting of a unit already connected, without a new handshake, to compare it
// with the window: a request left unanswered or refused ends it (Unanswered), a closed link at
// once (Lost).
ReadbackResult readLiveSetting(DspDevice& device);

// Reads stored scene `scene` (1-10) into its records: makes it readable under its own number,
// lets the unit load it (a fixed wait through `clock`), then reads every item of that scene,
// the input mix trims of the sources that have them, and the names.
ReadbackResult readStoredScene(DspDevice& device, Clock& clock, int scene);

// The same on a caller's sequence of requests (its failure rule and progress). A sequence
// that ended early gives Lost when the link failed or it was cancelled, else Unanswered.
ReadbackResult shakeHands(Requests& requests);
ReadbackResult readUnitStatus(Requests& requests);
ReadbackResult readStoredScene(Requests& requests, Clock& clock, int scene);
// The exchanges each makes when every one is answered.
int unitStatusExchanges();
int storedSceneExchanges();

}  // namespace oberin
