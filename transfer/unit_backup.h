#pragma once

#include <atomic>

#include "device/clock.h"
#include "device/dsp_device.h"
#include "transfer/transfer_progress.h"
#include "transfer/unit_readback.h"

namespace oberin {

// Reads the whole unit for a backup: each stored scene 1-10 (with the fixed wait each needs),
// then makes the live setting current again (ReadScene 0 to 0) and reads it with the names as
// the connect readback does. The records go through the device's event sink, as for the
// readback. Unlike the connect readback, a request the unit leaves unanswered or refuses ends
// the reading (Lost), since a backup that misses values is no backup; `failure`, when given,
// then says what happened (NotOpen: the link was lost; NoAnswer: the unit stopped answering;
// UnitRefused: it refused a request). Once `cancel` is set the reading ends before its next
// exchange (Lost), and the unit is left with its live setting current, as a finished backup
// leaves it.
ReadbackResult readWholeUnit(DspDevice& device, Clock& clock, const TransferProgress& progress = {},
                             DspResult* failure = nullptr,
                             const std::atomic<bool>* cancel = nullptr);

// The exchanges it makes when every one is answered.
int wholeUnitReadExchanges();

}  // namespace oberin
