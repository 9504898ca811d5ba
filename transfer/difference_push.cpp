#include "transfer/difference_push.h"

#include <algorithm>

#include "device/command_table.h"
#include "device/command_target.h"
#include "common/debug_log.h"
#include "device/unit_commands.h"
#include "model/input_sources.h"
#include "transfer/unit_push.h"

namespace oberin {
namespace {

bool sameItem(const DspCommand& a, const DspCommand& b) {
    return a.mcmd == b.mcmd && a.subcmd == b.subcmd && a.optype == b.optype;
}

// The known write that sets what `write` sets: a write with a target rule by its target, one
// without (links, speaker types, the lock) by its item. `hint` is where it sits when both lists
// have the same layout, which they have unless a band count or the links differ.
const DspCommand* counterpart(const std::vector<DspCommand>& known, std::size_t hint,
                              const DspCommand& write) {
    const bool ruled = targetRuleOf(write).has_value();
    const auto matches = [&](const DspCommand& k) {
        return ruled ? sameTarget(k, write) : sameItem(k, write);
    };
    if (hint < known.size() && matches(known[hint])) {
        return &known[hint];
    }
    const auto found = std::find_if(known.begin(), known.end(), matches);
    return found == known.end() ? nullptr : &*found;
}

bool samePayload(const DspCommand& a, const DspCommand& b) {
    return std::equal(a.payload().begin(), a.payload().end(), b.payload().begin(),
                      b.payload().end());
}

bool isLink(const DspCommand& write) {
    const CommandDef& link = command("CH_Link_Ctrl");
    return write.mcmd == link.group && write.subcmd == link.item;
}

}  // namespace

std::vector<DspCommand> differenceWrites(const SceneProfile& known, const SceneProfile& target,
                                         int inputChannels) {
    CommandRecording out{inputChannels, {}};
    if (known.currentSource != target.currentSource && target.currentSource >= 0 &&
        target.currentSource < kInputSources) {
        const auto code = kInputSourceTable[static_cast<std::size_t>(target.currentSource)];
        UnitCommands(out).Source_Switch_Ctrl(static_cast<std::uint8_t>(code.deviceCode),
                                             Delivery::Queued);
    }
    const std::vector<DspCommand> before = liveProfileWrites(known, inputChannels);
    const std::vector<DspCommand> after = liveProfileWrites(target, inputChannels);
    bool relinked = false;
    for (std::size_t i = 0; i < after.size(); ++i) {
        const DspCommand& write = after[i];
        const DspCommand* was = counterpart(before, i, write);
        const bool differs = was == nullptr || !samePayload(*was, write);
        if (relinked || differs) {
            out.commands.push_back(write);
            relinked = relinked || (differs && isLink(write));
        }
    }
    return std::move(out.commands);
}

int queueDifference(DspDevice& device, const SceneProfile& known, const SceneProfile& target) {
    int queued = 0;
    for (const DspCommand& write : differenceWrites(known, target, device.inputChannelCount())) {
        queued += device.deliver(write.mcmd, write.subcmd, write.optype, write.payload(),
                                 Delivery::Queued) == DspResult::Queued;
    }
    return queued;
}

RequestPlan differencePlan(const SceneProfile& known, const SceneProfile& target,
                           int inputChannels) {
    RequestPlan plan;
    for (const DspCommand& write : differenceWrites(known, target, inputChannels)) {
        plan([write](UnitCommands d) {
            const CommandDef* row = findCommand(write.mcmd, write.subcmd, write.optype);
            if (row == nullptr) {
                return DspResult::Refused;
            }
            OLOG("%.*s (difference)\n", static_cast<int>(row->name.size()), row->name.data());
            const auto answerOp = row->answer.decode != nullptr
                                      ? std::optional<std::uint8_t>(row->answer.optype)
                                      : std::nullopt;
            return d.link().exchange(write, row->timeoutMs, answerOp);
        });
    }
    return plan;
}

DspResult pushLiveDifference(DspDevice& device, const SceneProfile& known,
                             const SceneProfile& target, const TransferProgress& progress) {
    const RequestPlan plan = differencePlan(known, target, device.inputChannelCount());
    OLOG("push of the live setting by its difference: %zu writes\n", plan.size());
    ProgressCount count(progress, static_cast<int>(plan.size()));
    Requests req(device, Requests::OnFailure::StopWhenUnanswered, &count);
    req.run(plan);
    return req.result();
}

}  // namespace oberin
