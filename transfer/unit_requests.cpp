/*
 * Makes a sequence's exchanges one at a time, recording a lost link, the first failure and an
 * unanswered exchange, which ended() then uses to stop the ones after.
 */
#include "transfer/unit_requests.h"

namespace oberin {

DspResult Requests::send(const UnitRequest& request) {
    if (ended()) {
        return DspResult::NotOpen;
    }
    const DspResult result = request(device_);
    if (result == DspResult::NotOpen) {
        lost_ = true;
    } else if (!succeeded(result) && succeeded(first_)) {
        first_ = result;
    }
    if (result == DspResult::NoAnswer && onFailure_ != OnFailure::Continue) {
        unanswered_ = true;
    }
    // Progress steps for every exchange made, failed or not.
    if (progress_ != nullptr) {
        progress_->step();
    }
    return result;
}

Requests& Requests::run(const RequestPlan& plan) {
    for (const UnitRequest& request : plan) {
        if (ended()) {
            break;
        }
        send(request);
    }
    return *this;
}

}  // namespace oberin
