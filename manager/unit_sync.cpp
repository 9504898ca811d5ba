// The unit's records reflected in the window: one overload per record with the controls it
// touches.
#include "manager/unit_sync.h"

#include <array>
#include <span>
#include <string>
#include <variant>

#include "common/debug_log.h"
#include "device/dsp_device.h"
#include "device/protocol.h"
#include "device/unit_commands.h"
#include "manager/band_controls.h"
#include "manager/band_editor.h"
#include "manager/control_text.h"
#include "manager/crossover_editor.h"
#include "manager/edit_rules.h"
#include "manager/graph_refresh.h"
#include "manager/level_editor.h"
#include "manager/output_editor.h"
#include "manager/routing_editor.h"
#include "manager/user_prompt.h"
#include "transfer/unit_records.h"

namespace oberin {
UnitSync::UnitSync(EditContext& ctx, BandEditor& bands, CrossoverEditor& crossovers,
                   LevelEditor& levels, OutputEditor& outputs, RoutingEditor& routing,
                   GraphRefresh& graph, UserPrompt& prompt,
                   std::function<void(int)> reselectChannel)
    : ctx_(ctx),
      bands_(bands),
      crossovers_(crossovers),
      levels_(levels),
      outputs_(outputs),
      routing_(routing),
      graph_(graph),
      prompt_(prompt),
      reselectChannel_(std::move(reselectChannel)) {}

void UnitSync::onUnitRecord(const UnitRecord& record) {
    const RecordOutcome outcome = applyRecord(ctx_.data, record);
    if (!outcome.applied) {
        return;
    }
    if (outcome.otherModel) {
        const auto* id = std::get_if<IdentityReport>(&record);
        prompt_.tell("${tips}", controlText("${device_not_match} %d", id ? id->model : -1));
        return;
    }
    if (outcome.linkDropped) {
        // The unit must drop the link too, or it keeps mirroring edits the window shows apart.
        // During a readback sending is paused and the command would be lost: it is owed until
        // sending resumes.
        linkOffOwed_ = !sendLinkOff();
    } else if (std::holds_alternative<LinkReport>(record) && outcome.scene == 0) {
        // A link the unit reports after all supersedes the owed link-off.
        linkOffOwed_ = false;
    }
    if (outcome.scene == 0) {
        applyLive(record);
    }
}

bool UnitSync::sendLinkOff() {
    return UnitCommands(ctx_.device).CH_Link_Ctrl(0, 0, 0, {}, Delivery::Queued) !=
           DspResult::Dropped;
}

void UnitSync::sendingResumed() {
    if (linkOffOwed_) {
        linkOffOwed_ = !sendLinkOff();
    }
}

void UnitSync::unitLeft() {
    linkOffOwed_ = false;
}

void UnitSync::applyLive(const UnitRecord& record) {
    std::visit([this](const auto& r) { showLive(r); }, record);
}

void UnitSync::showLive(const SourceReport&) {
    routing_.showSource();
    // The boxes show the masks of the source in use.
    routing_.refresh();
}

void UnitSync::showLive(const MainVolumeReport&) {
    levels_.refreshMain();
}

void UnitSync::showLive(const MainMuteReport&) {
    levels_.refreshMain();
}

void UnitSync::showLive(const FilterReport& r) {
    if (r.channel == ctx_.currentChannel) {
        crossovers_.refresh();
    }
}

void UnitSync::showLive(const EqBandReport& r) {
    if (r.channel == ctx_.currentChannel) {
        bands_.refreshBand(r.band);
    }
}

void UnitSync::showLive(const DelayReport& r) {
    OLOG("update UI ch_delay->ch = %d, Delay %.3f\n", r.channel,
         static_cast<double>(channelOf(ctx_.live(), r.channel).delay));
    levels_.refreshChannel(r.channel);
}

void UnitSync::showLive(const TrimReport& r) {
    OLOG("set channel %d volume to %.1fdB\n", r.channel,
         static_cast<double>(channelOf(ctx_.live(), r.channel).gain));
    levels_.refreshChannel(r.channel);
}

void UnitSync::showLive(const MuteReport& r) {
    levels_.refreshChannel(r.channel);
}

void UnitSync::showLive(const PhaseReport& r) {
    OLOG("channel %d phase seleted %d\n", r.channel, r.value);
    levels_.refreshChannel(r.channel);
}

void UnitSync::showLive(const MixReport& r) {
    if (r.source == ctx_.live().currentSource) {
        OLOG("set mix source = %d, ch = %d, mix_in = 0x%x\n", r.source, r.channel,
             static_cast<unsigned>(r.inputMask));
        routing_.refresh();
    }
}

void UnitSync::showLive(const SpeakerTypeReport&) {
    outputs_.refreshAssignments();
}

void UnitSync::showLive(const LinkReport&) {
    showLinkLock();
}

void UnitSync::showLive(const LockReport&) {
    showLinkLock();
}

void UnitSync::showLinkLock() {
    outputs_.refreshLinkLock();
    reselectChannel_(ctx_.currentChannel);
}

void UnitSync::showLive(const EqBypassReport& r) {
    if (r.channel == ctx_.currentChannel) {
        // The band boxes are dimmed or editable with the flag.
        bands_.refresh();
        bands_.showBypassButton(r.value == 0);
    }
}

void UnitSync::refreshFromProfile() {
    levels_.refresh();
    routing_.showSource();
    routing_.refresh();
    outputs_.refreshAssignments();
    outputs_.refreshPartners();
    // Re-selecting shows the current channel's crossover and bands.
    reselectChannel_(ctx_.currentChannel);
    graph_.updateAll(-1);
}

}  // namespace oberin
