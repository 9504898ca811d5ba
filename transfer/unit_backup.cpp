// The order in which the whole unit is read for a backup.
#include "transfer/unit_backup.h"
#include "device/unit_commands.h"

#include "model/audio_constants.h"
#include "transfer/unit_requests.h"

namespace oberin {

ReadbackResult readWholeUnit(DspDevice& device, Clock& clock, const TransferProgress& progress,
                             DspResult* failure, const std::atomic<bool>* cancel) {
    ProgressCount count(progress, wholeUnitReadExchanges());
    Requests req(device, Requests::OnFailure::StopAtFailure, &count);
    req.stopWhen(cancel);
    ReadbackResult result = ReadbackResult::Read;
    for (int n = 1; n <= kStoredScenes && !req.ended(); ++n) {
        result = readStoredScene(req, clock, n);
    }
    if (!req.ended()) {
        req([](UnitCommands d) { return d.ReadScene(0, 0); });
    } else if (req.cancelled()) {
        // A stored scene may be open for reading: the live setting is made current again.
        UnitCommands(device).ReadScene(0, 0);
    }
    if (!req.ended()) {
        result = readUnitStatus(req);
    }
    if (req.ended() && (result == ReadbackResult::Read || result == ReadbackResult::Unanswered)) {
        result = ReadbackResult::Lost;
    }
    if (failure != nullptr) {
        *failure = req.result();
    }
    return result;
}

int wholeUnitReadExchanges() {
    return kStoredScenes * storedSceneExchanges() + 1 + unitStatusExchanges();
}

}  // namespace oberin
