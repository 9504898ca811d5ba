/*
 * Simulates the unit's USB side. A written report waits one frame period and is parsed into a
 * frame. That frame goes to the handlers, which change state_ and produce replies; the replies are
 * queued in pending_, sorted by the time they become readable, and reads take the front one once
 * due. Answers can be spoiled, by faults taken in order from a queue or planned for a numbered
 * frame. Leaving and returning to the bus are stored as times and carried out lazily by updateBus
 * at each entry, which bumps the generation so older handles go stale. State is read and changed
 * under mutex_, except frameCount_, which is atomic.
 */
#include "sim/sim_unit.h"

#include <algorithm>

#include "device/command_table.h"
#include "device/protocol.h"
#include "sim/sim_handlers.h"

namespace oberin::sim {
namespace {

// What hidapi's hidraw backend reports once the device node is gone.
constexpr const char* kUnpluggedError = "No such device";

// A read of an item other than the one `answer` is about: the main volume, or the mute when
// the answer is the main volume's.
SimFrame queryOfAnotherItem(const SimFrame& answer) {
    constexpr const CommandDef& volume = command("Get_Main_Volume");
    constexpr const CommandDef& mute = command("Get_Mute");
    // Mute is picked only when the answer is the main volume's, so the substitute never names the
    // answered item.
    const CommandDef& other =
        answer.mcmd == volume.group && answer.subcmd == volume.item ? mute : volume;
    return {other.group, other.item, other.optype, {}};
}

}  // namespace

SimUnit::SimUnit(Clock& clock, SimTiming timing) : clock_(clock), timing_(timing) {}

void SimUnit::setIdentity(const SimIdentity& identity) {
    std::lock_guard lock(mutex_);
    state_.identity = identity;
}

SimIdentity SimUnit::identity() const {
    std::lock_guard lock(mutex_);
    return state_.identity;
}

void SimUnit::setCalibrationOptions(const SimCalibrationOptions& options) {
    std::lock_guard lock(mutex_);
    state_.calibrationOptions = options;
}

void SimUnit::setUpgradeOptions(const SimUpgradeOptions& options) {
    std::lock_guard lock(mutex_);
    state_.upgradeOptions = options;
}

void SimUnit::updateState(const std::function<void(SimState&)>& change) {
    std::lock_guard lock(mutex_);
    change(state_);
}

void SimUnit::injectAnswerFault(AnswerFault fault) {
    std::lock_guard lock(mutex_);
    faults_.push_back(fault);
}

void SimUnit::injectFaultAt(int k, AnswerFault fault) {
    std::lock_guard lock(mutex_);
    if (k < 1) {
        return;
    }
    // k = 1 targets frameCount_ + 1, the number receiveOutputReport looks up before counting its
    // frame. Example: after 10 frames, k = 3 plans frame 13. A k below 1 plans nothing, which is
    // how unplugAtFrame(0) only cancels.
    const std::uint64_t frame = frameCount_.load() + static_cast<std::uint64_t>(k);
    std::erase_if(planned_, [&](const auto& p) { return p.first == frame; });
    planned_.emplace_back(frame, fault);
}

void SimUnit::unplugAtFrame(int n) {
    {
        // The lock is released before injectFaultAt, which locks the non-recursive mutex_ itself.
        // Erasing earlier unplugs leaves only the newest.
        std::lock_guard lock(mutex_);
        std::erase_if(planned_, [](const auto& p) { return p.second == AnswerFault::Unplugged; });
    }
    injectFaultAt(n, AnswerFault::Unplugged);
}

void SimUnit::unplug() {
    std::lock_guard lock(mutex_);
    pullOut();
}

void SimUnit::pullOut() {
    present_ = false;
    pending_.clear();
    lastError_ = kUnpluggedError;
}

std::optional<AnswerFault> SimUnit::nextFault() {
    if (faults_.empty()) {
        return std::nullopt;
    }
    const AnswerFault fault = faults_.front();
    faults_.pop_front();
    return fault;
}

std::optional<AnswerFault> SimUnit::plannedFault(std::uint64_t frame) {
    const auto at = std::find_if(planned_.begin(), planned_.end(),
                                 [&](const auto& p) { return p.first == frame; });
    if (at == planned_.end()) {
        return std::nullopt;
    }
    const AnswerFault fault = at->second;
    // Erased when taken, so a planned fault hits once.
    planned_.erase(at);
    return fault;
}

void SimUnit::plug() {
    std::lock_guard lock(mutex_);
    // generation_ is not bumped, so a handle from before the unplug works again. Faults in faults_
    // stay queued.
    present_ = true;
    away_ = false;
    leaveAt_.reset();
    backAt_.reset();
    planned_.clear();
    pending_.clear();
}

bool SimUnit::present() const {
    std::lock_guard lock(mutex_);
    // Being const, it does not run updateBus but anticipates it: a passed leaveAt_ counts as away,
    // and a passed backAt_ counts as back.
    const auto now = clock_.now();
    const bool left = away_ || (leaveAt_ && now >= *leaveAt_);
    const bool back = backAt_ && now >= *backAt_;
    return present_ && (!left || back);
}

std::optional<std::uint64_t> SimUnit::attach() {
    std::lock_guard lock(mutex_);
    // Applying due bus changes first means no handle is issued to a generation that has already
    // left. generation_ starts at 1 and only grows, so a handle never equals kAnyHandle.
    updateBus(clock_.now());
    if (!present_ || away_) {
        return std::nullopt;
    }
    return generation_;
}

void SimUnit::updateBus(Clock::time_point now) {
    // Answers not yet sent by then are lost; those the host had received stay with the handle
    // they were sent to.
    if (leaveAt_ && now >= *leaveAt_) {
        // Keeps only answers of the leaving generation, replacing any from an earlier leave.
        // pending_ is sorted, so they stay in order. Example: leaveAt_ at 10 ms with reports due
        // at 9 ms and 12 ms keeps the first and drops the second.
        delivered_.clear();
        for (const PendingReport& r : pending_) {
            if (r.readyAt <= *leaveAt_) {
                delivered_.push_back(r);
            }
        }
        deliveredGeneration_ = generation_;
        leaveAt_.reset();
        away_ = true;
        // Every handle issued before this point is now stale.
        ++generation_;
        pending_.clear();
    }
    // Without backAt_, the unit stays away until plug.
    if (away_ && backAt_ && now >= *backAt_) {
        away_ = false;
        backAt_.reset();
    }
}

void SimUnit::detach(std::uint64_t handle) {
    std::lock_guard lock(mutex_);
    updateBus(clock_.now());
    // Closing the old handle discards the answers still buffered for it.
    if (handle == deliveredGeneration_) {
        delivered_.clear();
    }
    if (handle == SimUnit::kAnyHandle || handle == generation_) {
        // The answers to what was asked through it; the unit's later reports (a run's
        // progress, its restart notice) are sent when their time comes, to whoever listens.
        const auto answered = clock_.now() + timing_.framePeriod;
        // Example: with a 1 ms period at 100 ms, reports due by 101 ms are dropped, while one due
        // at 150 ms stays.
        std::erase_if(pending_, [&](const PendingReport& r) { return r.readyAt <= answered; });
    }
}

bool SimUnit::reachable(std::uint64_t handle) const {
    return present_ && !away_ && (handle == kAnyHandle || handle == generation_);
}

void SimUnit::applyBusRequests(Clock::time_point now) {
    // Moved out and reset, so each request is acted on once.
    SimBusRequests requests = std::move(state_.bus);
    state_.bus = {};
    for (const SimLaterReply& r : requests.later) {
        // Each later reply is due one period plus its own delay after now, and takes the next
        // queued fault.
        queueAnswer(r.frame, now + timing_.framePeriod + r.after, nextFault());
    }
    if (requests.leave) {
        // Once its answers are out: one frame after the last of them.
        const Clock::duration frame =
            std::max<Clock::duration>(timing_.framePeriod, std::chrono::milliseconds(1));
        const Clock::time_point lastAnswer =
            pending_.empty() ? now : std::max(now, pending_.back().readyAt);
        leaveAt_ = lastAnswer + frame;
        // leave is set when a leave is asked for. Its inner value is the time away, and an empty
        // inner value means the unit never returns.
        if (*requests.leave) {
            backAt_ = *leaveAt_ + **requests.leave;
        } else {
            backAt_.reset();
        }
    }
}

void SimUnit::sendUnsolicited(const SimFrame& report) {
    std::lock_guard lock(mutex_);
    // While unplugged, the report is dropped rather than queued.
    if (present_) {
        queueAnswer(report, clock_.now() + timing_.framePeriod, nextFault());
    }
}

int SimUnit::receiveOutputReport(std::span<const std::uint8_t> report, std::uint64_t handle) {
    Clock::duration period;
    {
        std::lock_guard lock(mutex_);
        // Only the period is read under the lock. The sleep runs unlocked, so other threads keep
        // reading and configuring.
        period = timing_.framePeriod;
    }
    // The report waits for the next frame of the bus.
    if (period > Clock::duration::zero()) {
        clock_.sleepFor(period);
    }
    std::lock_guard lock(mutex_);
    updateBus(clock_.now());
    if (!reachable(handle)) {
        lastError_ = kUnpluggedError;
        return -1;
    }
    // Looked up before frameCount_ grows, so it matches the number this frame is about to get. It
    // is consumed even if the report then fails to parse.
    const std::optional<AnswerFault> planned = plannedFault(frameCount_.load() + 1);
    if (planned == AnswerFault::Unplugged) {
        // The frame is not counted, so frameCount_ leaves out the write that pulled the unit out.
        pullOut();
        return -1;
    }
    const auto now = clock_.now();
    frameCount_.fetch_add(1, std::memory_order_release);
    const auto frame = parseOutputReport(report);
    if (!frame) {
        // Counted and reported as written, but it gets no reply and no history entry.
        return static_cast<int>(report.size());
    }
    if (received_.size() == kReceivedHistory) {
        received_.pop_front();
    }
    received_.push_back({*frame, now});
    SimReplies replies;
    // Handlers read the frame's arrival time from state_.now.
    state_.now = now;
    dispatchSimFrame(state_, *frame, replies);
    // A handler can ask to be pulled out. Its replies are then never sent and the write fails.
    if (state_.bus.pullOut) {
        state_.bus = {};
        pullOut();
        return -1;
    }
    // When a planned fault takes the first answer, faults_ is left untouched for it. With no
    // replies, the planned fault is spent without effect.
    for (std::size_t i = 0; i < replies.size(); ++i) {
        // A fault planned for this frame spoils its first answer.
        queueAnswer(replies[i], now + timing_.framePeriod,
                    i == 0 && planned ? planned : nextFault());
    }
    // Runs after queueing, so a requested leave is timed after this frame's answers.
    applyBusRequests(now);
    return static_cast<int>(report.size());
}

void SimUnit::queueAnswer(const SimFrame& answer, Clock::time_point readyAt,
                          std::optional<AnswerFault> fault) {
    // Each fault turns the answer into zero, one or two reports, which are then inserted in
    // readyAt order.
    InputReport bytes = buildInputReport(answer);
    std::vector<PendingReport> reports;
    if (!fault) {
        reports.push_back({bytes, readyAt});
    } else {
        switch (*fault) {
            case AnswerFault::Lost:
                break;
            case AnswerFault::Late:
                // Due lateAnswerDelay after the write instead of one period: with the defaults, 11
                // s rather than 1 ms.
                reports.push_back({bytes, readyAt - timing_.framePeriod + timing_.lateAnswerDelay});
                break;
            case AnswerFault::WrongChecksum: {
                // A frame is 4 + bytes[2] bytes long, so its last byte sits at 3 + bytes[2];
                // bytes[2] = 2 puts it at index 5. The increment wraps 255 to 0, so the byte
                // always changes.
                const std::size_t chkAt = 3u + bytes[2];
                bytes[chkAt] = static_cast<std::uint8_t>(bytes[chkAt] + 1);
                reports.push_back({bytes, readyAt});
                break;
            }
            case AnswerFault::NotReady:
                // Only an acknowledgement has a status to spoil; a report goes out unchanged.
                if (answer.optype == kOpAck && !answer.payload.empty()) {
                    SimFrame spoiled = answer;
                    spoiled.payload[0] = kStatusNotReady;
                    bytes = buildInputReport(spoiled);
                }
                reports.push_back({bytes, readyAt});
                break;
            case AnswerFault::Split:
            case AnswerFault::Cut: {
                // The frame starts in the last bytes of one report and ends in the next, which
                // a cut answer never sends (as when the unit resets in the middle of a frame).
                const std::size_t frameLength = 4u + bytes[2];
                // Example: bytes[2] = 6 gives a 10-byte frame. Its first 5 bytes fill the last 5
                // of the first report, and the other 5 start the second, one period later.
                const std::size_t firstPart = frameLength / 2;
                InputReport first{};
                InputReport second{};
                std::copy_n(bytes.begin(), firstPart, first.end() - static_cast<long>(firstPart));
                std::copy(bytes.begin() + static_cast<long>(firstPart),
                          bytes.begin() + static_cast<long>(frameLength), second.begin());
                reports.push_back({first, readyAt});
                if (*fault == AnswerFault::Split) {
                    reports.push_back({second, readyAt + timing_.framePeriod});
                }
                break;
            }
            case AnswerFault::InitFirst:
                // The notice a unit sends when it has (re)started; nothing asked for it.
                reports.push_back(
                    {buildInputReport({kGroupSystem, system_item::kMcuInit, kOpReport, {}}),
                     readyAt});
                // One period after the notice, so a reader sees the notice first.
                reports.push_back({bytes, readyAt + timing_.framePeriod});
                break;
            case AnswerFault::OtherItem: {
                // What the unit says of another item, whole and well-formed, in its place.
                SimReplies other;
                // Built by the handlers from the current state_, so it carries real values. The
                // original answer is not sent.
                dispatchSimFrame(state_, queryOfAnotherItem(answer), other);
                for (const SimFrame& reply : other) {
                    reports.push_back({buildInputReport(reply), readyAt});
                }
                break;
            }
            case AnswerFault::Unplugged:
                // Pulled out as the answer was about to go.
                pullOut();
                // Returns before inserting anything; pullOut has emptied pending_ anyway.
                return;
        }
    }
    for (const PendingReport& r : reports) {
        // upper_bound places a report after those with the same readyAt, so equal times leave in
        // the order they were queued.
        const auto at = std::upper_bound(
            pending_.begin(), pending_.end(), r.readyAt,
            [](Clock::time_point t, const PendingReport& p) { return t < p.readyAt; });
        pending_.insert(at, r);
    }
}

int SimUnit::readInputReport(std::span<std::uint8_t> buffer, int timeoutMs, std::uint64_t handle) {
    // A negative timeout counts as 0, a single check.
    const auto deadline = clock_.now() + std::chrono::milliseconds(std::max(timeoutMs, 0));
    for (;;) {
        Clock::duration wait;
        {
            std::lock_guard lock(mutex_);
            const auto now = clock_.now();
            updateBus(now);
            std::deque<PendingReport>& source =
                handle == deliveredGeneration_ && !delivered_.empty() ? delivered_ : pending_;
            if (&source == &pending_ && !reachable(handle)) {
                lastError_ = kUnpluggedError;
                return -1;
            }
            if (!source.empty() && source.front().readyAt <= now) {
                const std::size_t n = std::min(buffer.size(), kInputReportSize);
                std::copy_n(source.front().bytes.begin(), n, buffer.begin());
                source.pop_front();
                return static_cast<int>(n);
            }
            wait = deadline - now;
            // The sleep ends at whichever comes first: the deadline, the next report's time or a
            // due leave. Each is then handled by updateBus on the next pass.
            if (!pending_.empty()) {
                wait = std::min(wait, pending_.front().readyAt - now);
            }
            if (leaveAt_) {
                wait = std::min(wait, *leaveAt_ - now);
            }
        }
        // Nothing due by the deadline: 0 reports a time-out.
        if (wait <= Clock::duration::zero()) {
            return 0;
        }
        clock_.sleepFor(wait);
    }
}

std::string SimUnit::lastError() const {
    std::lock_guard lock(mutex_);
    return lastError_;
}

std::vector<SimUnit::ReceivedFrame> SimUnit::receivedFrames() const {
    std::lock_guard lock(mutex_);
    return {received_.begin(), received_.end()};
}

SimState SimUnit::state() const {
    std::lock_guard lock(mutex_);
    return state_;
}

}  // namespace oberin::sim
