// The unit's records reflected in the window: one row per item with the controls it touches.
#include "manager/unit_sync.h"

#include <array>
#include <span>
#include <string>
#include <variant>

#include "common/debug_log.h"
#include "device/dsp_device.h"
#include "device/protocol.h"
#include "manager/band_controls.h"
#include "manager/band_editor.h"
#include "manager/control_text.h"
#include "manager/crossover_editor.h"
#include "manager/edit_rules.h"
#include "manager/graph_refresh.h"
#include "manager/level_editor.h"
#include "manager/output_editor.h"
#include "manager/routing_editor.h"
#include "manager/unit_records.h"
#include "manager/user_prompt.h"

namespace oberin {
namespace {

template <typename Report>
const Report* recordOf(const DeviceMessage& m) {
    return std::get_if<Report>(&m.payload);
}

}  // namespace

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

void UnitSync::onDeviceMessage(const DeviceMessage& m) {
    const RecordOutcome outcome = applyRecord(ctx_.data, m);
    if (!outcome.applied) {
        return;
    }
    if (outcome.otherModel) {
        const auto* id = recordOf<IdentityReport>(m);
        prompt_.tell("${tips}", controlText("${device_not_match} %d", id ? id->model : -1));
        return;
    }
    if (outcome.linkDropped) {
        // The unit must drop the link too, or it keeps mirroring edits the window shows apart.
        ctx_.device.CH_Link_Ctrl(0, 0, 0, {}, Delivery::Queued);
    }
    if (outcome.scene == 0 && (m.message == kMsgDspReport)) {
        applyLive(m);
    }
}

// The controls each live record touches. Values are shown as the model now holds them, so a
// record the model refused part of shows what was kept.
void UnitSync::applyLive(const DeviceMessage& m) {
    const SceneProfile& live = ctx_.live();
    const int current = ctx_.currentChannel;
    switch (m.wparam) {
        case dsp_item::kSourceSwitch:
            routing_.showSource();
            // The boxes show the masks of the source in use.
            routing_.refresh();
            break;
        case dsp_item::kVolume:
        case dsp_item::kMute:
            levels_.refreshMain();
            break;
        case dsp_item::kFilter:
            if (const auto* r = recordOf<FilterReport>(m); r && r->channel == current) {
                crossovers_.refresh();
            }
            break;
        case dsp_item::kEq:
            if (const auto* r = recordOf<EqBandReport>(m); r && r->channel == current) {
                bands_.refreshBand(r->band);
            }
            break;
        case dsp_item::kDelay:
            if (const auto* r = recordOf<DelayReport>(m)) {
                OLOG("update UI ch_delay->ch = %d, Delay %.3f\n", r->channel,
                     static_cast<double>(channelOf(live, r->channel).delay));
                levels_.refreshChannel(r->channel);
            }
            break;
        case dsp_item::kTrim:
            if (const auto* r = recordOf<TrimReport>(m)) {
                OLOG("set channel %d volume to %.1fdB\n", r->channel,
                     static_cast<double>(channelOf(live, r->channel).gain));
                levels_.refreshChannel(r->channel);
            }
            break;
        case dsp_item::kMuteChannel:
            if (const auto* r = recordOf<ChannelValueReport>(m)) {
                levels_.refreshChannel(r->channel);
            }
            break;
        case dsp_item::kPhase:
            if (const auto* r = recordOf<ChannelValueReport>(m)) {
                OLOG("channel %d phase seleted %d\n", r->channel, r->value);
                levels_.refreshChannel(r->channel);
            }
            break;
        case dsp_item::kMix:
            if (const auto* r = recordOf<MixReport>(m); r && r->source == live.currentSource) {
                OLOG("set mix source = %d, ch = %d, mix_in = 0x%x\n", r->source, r->channel,
                     static_cast<unsigned>(r->inputMask));
                routing_.refresh();
            }
            break;
        case dsp_item::kChannelType:
            outputs_.refreshAssignments();
            break;
        case dsp_item::kLink:
        case dsp_item::kLock:
            outputs_.refreshLinkLock();
            reselectChannel_(current);
            break;
        case dsp_item::kEqBypass:
            if (const auto* r = recordOf<ChannelValueReport>(m); r && r->channel == current) {
                bands_.showBypassButton(r->value == 0);
            }
            break;
        default:
            break;
    }
}

void UnitSync::refreshFromProfile() {
    levels_.refresh();
    routing_.showSource();
    routing_.refresh();
    outputs_.refreshAssignments();
    outputs_.rebuildPartnersFromTypes();
    // Re-selecting shows the current channel's crossover and bands.
    reselectChannel_(ctx_.currentChannel);
    graph_.updateAll(-1);
}

}  // namespace oberin
