#pragma once

#include <vector>

#include "device/dsp_command.h"
#include "device/dsp_device.h"
#include "model/scene_profile.h"
#include "transfer/transfer_progress.h"
#include "transfer/unit_requests.h"

namespace oberin {

// The writes that take a unit whose live setting is `known` to `target`, and no others: the
// frames that carry the target (one per output where a push writes six at once) in the order
// of a whole push, each only where it differs from the frame that carries the known setting.
// The order is the push's, so speaker types and links go before the values they guard. A
// changed link is followed by every write after it, as in a push: a unit may copy values
// between channels it links. A changed input source goes first.
std::vector<DspCommand> differenceWrites(const SceneProfile& known, const SceneProfile& target,
                                         int inputChannels);

// Queues the difference for the unit (a write still waiting for the same target is replaced
// by its newer value). The number of writes queued; 0 while sending is disabled.
int queueDifference(DspDevice& device, const SceneProfile& known, const SceneProfile& target);

// The difference as synchronous exchanges, each waiting for the answer its command's row names,
// for a push that checks every write as a whole push does.
RequestPlan differencePlan(const SceneProfile& known, const SceneProfile& target,
                           int inputChannels);

// Takes the live setting of a unit that holds `known` to `target` with the difference alone.
// Results as for pushLiveProfile: Ok when every write was answered, NotOpen when the link was
// lost, NoAnswer when the unit stopped answering, else the first write it refused.
DspResult pushLiveDifference(DspDevice& device, const SceneProfile& known,
                             const SceneProfile& target, const TransferProgress& progress = {});

}  // namespace oberin
