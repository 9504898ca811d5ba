// The order in which the whole unit is read for a backup.
#include "manager/unit_backup.h"

#include "common/debug_log.h"
#include "manager/unit_requests.h"
#include "model/audio_constants.h"

namespace oberin {

ReadbackResult readWholeUnit(DspDevice& device, Clock& clock, const TransferProgress& progress,
                             DspResult* failure) {
    OLOG("SaveWholeSceneThread start!\n");
    ProgressCount count(progress, wholeUnitReadExchanges());
    Requests req(device, Requests::OnFailure::StopWhenUnanswered, &count);
    ReadbackResult result = ReadbackResult::Read;
    for (int n = 1; n <= kStoredScenes && result == ReadbackResult::Read; ++n) {
        result = readStoredScene(req, clock, n);
    }
    if (result == ReadbackResult::Read) {
        req([](DspDevice& d) { return d.ReadScene(0, 0); });
        result = req.ended() ? ReadbackResult::Lost : readUnitStatus(req);
    }
    if (failure != nullptr) {
        *failure = req.result();
    }
    OLOG("SaveWholeSceneThread end!\n");
    return result;
}

int wholeUnitReadExchanges() {
    return kStoredScenes * storedSceneExchanges() + 1 + unitStatusExchanges();
}

}  // namespace oberin
