#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <vector>

#include "device/dsp_device.h"
#include "device/unit_commands.h"
#include "transfer/transfer_progress.h"

namespace oberin {

// One exchange with the unit: a request or a write, made synchronously.
using UnitRequest = std::function<DspResult(UnitCommands)>;

// A sequence of exchanges written down before any is made, so that a transfer knows its length
// (its progress) before it starts.
class RequestPlan {
public:
    RequestPlan& operator()(UnitRequest request) {
        steps_.push_back(std::move(request));
        return *this;
    }
    std::size_t size() const { return steps_.size(); }
    auto begin() const { return steps_.begin(); }
    auto end() const { return steps_.end(); }

private:
    std::vector<UnitRequest> steps_;
};

// Makes exchanges in order, stopping once the link to the unit failed. Where an exchange the
// unit leaves unanswered or refuses ends the sequence is the caller's choice:
// - Continue (the connect readback): both only cost their time; the next exchange follows.
// - StopWhenUnanswered (a push): a unit that stopped answering would cost a time-out per write,
//   so the push ends there; after a refused write the others still go out.
// - StopAtFailure (a backup): either leaves a gap in what is read, so the reading ends there.
class Requests {
public:
    enum class OnFailure { Continue, StopWhenUnanswered, StopAtFailure };

    explicit Requests(DspDevice& device, OnFailure onFailure = OnFailure::Continue,
                      ProgressCount* progress = nullptr)
        : device_(device), onFailure_(onFailure), progress_(progress) {}

    // Makes the exchange unless the sequence has ended; its result, NotOpen when not made.
    DspResult send(const UnitRequest& request);
    Requests& operator()(const UnitRequest& request) {
        send(request);
        return *this;
    }
    Requests& run(const RequestPlan& plan);
    DspDevice& device() const { return device_; }
    // Ends the sequence before its next exchange once `flag` is set (the user gave up waiting).
    void stopWhen(const std::atomic<bool>* flag) { cancel_ = flag; }
    bool cancelled() const { return cancel_ != nullptr && cancel_->load(); }

    // The sequence ended early, by the link, by the failure rule or by a cancel.
    bool ended() const {
        return lost_ || unanswered_ || cancelled() ||
               (onFailure_ == OnFailure::StopAtFailure && !succeeded(first_));
    }
    // Ok when every exchange made was answered; NotOpen when the link failed; NoAnswer when the
    // sequence stopped for want of an answer; else the first failure.
    DspResult result() const {
        return lost_ ? DspResult::NotOpen : unanswered_ ? DspResult::NoAnswer : first_;
    }

private:
    DspDevice& device_;
    OnFailure onFailure_;
    ProgressCount* progress_;
    const std::atomic<bool>* cancel_ = nullptr;
    bool lost_ = false;
    bool unanswered_ = false;
    DspResult first_ = DspResult::Ok;
};

}  // namespace oberin
