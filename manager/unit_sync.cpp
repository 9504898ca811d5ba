// The unit's records reflected in the window: one row per item with the controls it touches.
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
namespace {

template <typename Report>
const Report* recordOf(const DeviceMessage& m) {
    return std::get_if<Report>(&m.payload);
}

// The record when it concerns `channel`, else null.
template <typename Report>
const Report* ofChannel(const DeviceMessage& m, int channel) {
    const Report* r = recordOf<Report>(m);
    return r != nullptr && r->channel == channel ? r : nullptr;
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
        UnitCommands(ctx_.device).CH_Link_Ctrl(0, 0, 0, {}, Delivery::Queued);
    }
    if (outcome.scene == 0 && (m.message == kMsgDspReport)) {
        applyLive(m);
    }
}

// The controls each live record touches, one row per item; items without a row touch none.
// Values are shown as the model now holds them, so a record the model refused part of shows
// what was kept.
void UnitSync::applyLive(const DeviceMessage& m) {
    using Show = void (*)(UnitSync&, const DeviceMessage&);
    struct Row {
        int item;
        Show show;
    };
    static constexpr Row kRows[] = {
        {dsp_item::kSourceSwitch,
         [](UnitSync& s, const DeviceMessage&) {
             s.routing_.showSource();
             // The boxes show the masks of the source in use.
             s.routing_.refresh();
         }},
        {dsp_item::kVolume, [](UnitSync& s, const DeviceMessage&) { s.levels_.refreshMain(); }},
        {dsp_item::kMute, [](UnitSync& s, const DeviceMessage&) { s.levels_.refreshMain(); }},
        {dsp_item::kFilter,
         [](UnitSync& s, const DeviceMessage& r) {
             if (ofChannel<FilterReport>(r, s.ctx_.currentChannel)) {
                 s.crossovers_.refresh();
             }
         }},
        {dsp_item::kEq,
         [](UnitSync& s, const DeviceMessage& r) {
             if (const auto* e = ofChannel<EqBandReport>(r, s.ctx_.currentChannel)) {
                 s.bands_.refreshBand(e->band);
             }
         }},
        {dsp_item::kDelay,
         [](UnitSync& s, const DeviceMessage& r) {
             if (const auto* d = recordOf<DelayReport>(r)) {
                 OLOG("update UI ch_delay->ch = %d, Delay %.3f\n", d->channel,
                      static_cast<double>(channelOf(s.ctx_.live(), d->channel).delay));
                 s.levels_.refreshChannel(d->channel);
             }
         }},
        {dsp_item::kTrim,
         [](UnitSync& s, const DeviceMessage& r) {
             if (const auto* t = recordOf<TrimReport>(r)) {
                 OLOG("set channel %d volume to %.1fdB\n", t->channel,
                      static_cast<double>(channelOf(s.ctx_.live(), t->channel).gain));
                 s.levels_.refreshChannel(t->channel);
             }
         }},
        {dsp_item::kMuteChannel,
         [](UnitSync& s, const DeviceMessage& r) {
             if (const auto* v = recordOf<ChannelValueReport>(r)) {
                 s.levels_.refreshChannel(v->channel);
             }
         }},
        {dsp_item::kPhase,
         [](UnitSync& s, const DeviceMessage& r) {
             if (const auto* v = recordOf<ChannelValueReport>(r)) {
                 OLOG("channel %d phase seleted %d\n", v->channel, v->value);
                 s.levels_.refreshChannel(v->channel);
             }
         }},
        {dsp_item::kMix,
         [](UnitSync& s, const DeviceMessage& r) {
             const auto* x = recordOf<MixReport>(r);
             if (x != nullptr && x->source == s.ctx_.live().currentSource) {
                 OLOG("set mix source = %d, ch = %d, mix_in = 0x%x\n", x->source, x->channel,
                      static_cast<unsigned>(x->inputMask));
                 s.routing_.refresh();
             }
         }},
        {dsp_item::kChannelType,
         [](UnitSync& s, const DeviceMessage&) { s.outputs_.refreshAssignments(); }},
        {dsp_item::kLink,
         [](UnitSync& s, const DeviceMessage&) {
             s.outputs_.refreshLinkLock();
             s.reselectChannel_(s.ctx_.currentChannel);
         }},
        {dsp_item::kLock,
         [](UnitSync& s, const DeviceMessage&) {
             s.outputs_.refreshLinkLock();
             s.reselectChannel_(s.ctx_.currentChannel);
         }},
        {dsp_item::kEqBypass,
         [](UnitSync& s, const DeviceMessage& r) {
             if (const auto* v = ofChannel<ChannelValueReport>(r, s.ctx_.currentChannel)) {
                 // The band boxes are dimmed or editable with the flag.
                 s.bands_.refresh();
                 s.bands_.showBypassButton(v->value == 0);
             }
         }},
    };
    for (const Row& row : kRows) {
        if (row.item == m.wparam) {
            row.show(*this, m);
            return;
        }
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
