#pragma once

#include <chrono>
#include <vector>

#include "device/clock.h"
#include "device/dsp_device.h"
#include "model/equalizer_data.h"
#include "transfer/transfer_progress.h"

namespace oberin {

// How long the unit is left alone after a whole push before it is used again: it stores the
// ten scenes meanwhile. The caller waits (pushWholeUnit does not).
inline constexpr auto kWholePushSettleTime = std::chrono::milliseconds(20000);

// Pushes one scene profile into the unit's live setting, every write synchronous: main volume
// and mute, then per scene item (links, filters, bands, speaker types, levels, mute, phase,
// delay, EQ bypass, routing masks, input mix levels, lock) and the input threshold. A routed
// input whose level is below 1 is sent at 100, as the routing boxes do, so it plays.
// Ok when every write was answered; NotOpen when the link was lost part-way; NoAnswer when the
// unit stopped answering (nothing more is sent in either case); else the first write the unit
// refused (the writes after it are still made).
DspResult pushLiveProfile(DspDevice& device, const SceneProfile& live,
                          const TransferProgress& progress = {});

// Pushes a whole unit: each stored scene with its name, kept by the unit as written, then the
// live setting as pushLiveProfile does, then a short fixed wait through `clock`. Results as for
// pushLiveProfile. With `knownLive`, the live setting the unit holds (the stored scenes' values
// are never read back, so they are always written), the live setting gets only the writes that
// differ from it.
DspResult pushWholeUnit(DspDevice& device, Clock& clock, const EqualizerData& data,
                        const TransferProgress& progress = {},
                        const SceneProfile* knownLive = nullptr);

// The frames that carry `live` in the order of pushLiveProfile, laid out without a unit, with
// one write per output where the push writes all six at once, so that two tunes' writes
// differ only where their values do (`inputChannels`: the unit's input channel count, which
// sets the routing masks' width).
std::vector<DspCommand> liveProfileWrites(const SceneProfile& live, int inputChannels);

// The writes a whole push makes.
int wholeUnitExchanges();

}  // namespace oberin
