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
#include "manager/unit_records.h"
#include "manager/user_prompt.h"
#include "model/speaker_types.h"

namespace oberin {
namespace {

constexpr const char* kSourceCombo = "btn_input_source";
constexpr const char* kLinkButton = "btn_link_output";
constexpr const char* kLockButton = "btn_lock_output";
// The routing boxes of one channel: input 1 to 4 (inputs 5 and 6 have none).
constexpr int kRoutingBoxes = 4;

// Sources with two inputs only: the boxes of inputs 3 and 4 are hidden for them.
bool hasFourInputs(int source) {
    return source != 2 && source != 3;
}

std::size_t at(int index) {
    return static_cast<std::size_t>(index);
}

template <typename Report>
const Report* recordOf(const DeviceMessage& m) {
    return std::get_if<Report>(&m.payload);
}

}  // namespace

UnitSync::UnitSync(EditContext& ctx, BandEditor& bands, CrossoverEditor& crossovers,
                   LevelEditor& levels, GraphRefresh& graph, UserPrompt& prompt,
                   std::function<void(int)> reselectChannel)
    : ctx_(ctx),
      bands_(bands),
      crossovers_(crossovers),
      levels_(levels),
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
    ControlAccess& c = ctx_.controls;
    const SceneProfile& live = ctx_.live();
    const int current = ctx_.currentChannel;
    switch (m.wparam) {
        case dsp_item::kSourceSwitch:
            c.setSelectedIndex(kSourceCombo, live.currentSource);
            // The boxes show the masks of the source in use.
            refreshRouting();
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
                refreshRouting(r->channel);
            }
            break;
        case dsp_item::kChannelType:
            refreshAssignments();
            break;
        case dsp_item::kLink:
        case dsp_item::kLock:
            refreshLinkLock();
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

void UnitSync::refreshAssignments() {
    ControlAccess& c = ctx_.controls;
    const SceneProfile& live = ctx_.live();
    for (int type = 1; type < kSpeakerTypeCount; ++type) {
        c.setVisible(controlText("speaker_%d", type), false);
    }
    for (int ch = 0; ch < kOutputChannels; ++ch) {
        const int32_t type = live.outputs[at(ch)];
        c.setText(controlText("ch_output_btn_%d", ch), speakerTypeInfo(type).labelText);
        if (type >= 1 && type < kSpeakerTypeCount) {
            c.setVisible(controlText("speaker_%d", type), true);
        }
    }
}

void UnitSync::refreshLinkLock() {
    ControlAccess& c = ctx_.controls;
    const SceneProfile& live = ctx_.live();
    const bool linked = live.linkMode == 1;
    const bool locked = linked || live.lockMode == 1;
    c.setChecked(kLinkButton, linked, false);
    c.setChecked(kLockButton, locked, false);
    for (int ch = 0; ch < kOutputChannels; ++ch) {
        c.setEnabled(controlText("ch_output_btn_%d", ch), !locked);
    }
}

void UnitSync::rebuildPartnersFromTypes() {
    SceneProfile& live = ctx_.live();
    live.linkOutputs.fill(-1);
    for (int ch = 0; ch < kOutputChannels; ++ch) {
        const int32_t type = live.outputs[at(ch)];
        const int32_t mirror = type != 0 ? mirrorType(type) : 0;
        for (int other = 0; mirror != 0 && other < kOutputChannels; ++other) {
            if (other != ch && live.outputs[at(other)] == mirror) {
                live.linkOutputs[at(ch)] = other;
                break;
            }
        }
    }
}

void UnitSync::refreshRouting() {
    const bool four = hasFourInputs(ctx_.live().currentSource);
    for (int ch = 0; ch < kOutputChannels; ++ch) {
        for (int input = 3; input <= kRoutingBoxes; ++input) {
            const std::string box = controlText("option_ch_in%d_%d", input, ch);
            ctx_.controls.setEnabled(box, four);
            ctx_.controls.setVisible(box, four);
        }
        refreshRouting(ch);
    }
}

void UnitSync::refreshRouting(int channel) {
    const SceneProfile& live = ctx_.live();
    if (!isOutputChannel(channel) || live.currentSource < 0 ||
        live.currentSource >= kInputSources) {
        return;
    }
    const int32_t mask = live.inputs[at(live.currentSource)][at(channel)];
    for (int input = 1; input <= kRoutingBoxes; ++input) {
        ctx_.controls.setChecked(controlText("option_ch_in%d_%d", input, channel),
                                 ((mask >> (input - 1)) & 1) != 0, false);
    }
}

void UnitSync::refreshFromProfile() {
    SceneProfile& live = ctx_.live();
    levels_.refresh();
    ctx_.controls.setSelectedIndex(kSourceCombo, live.currentSource);
    refreshAssignments();
    refreshRouting();
    if (live.linkMode == 1) {
        live.lockMode = 1;
        rebuildPartnersFromTypes();
    } else {
        live.linkOutputs.fill(-1);
    }
    refreshLinkLock();
    // Re-selecting shows the current channel's crossover and bands.
    reselectChannel_(ctx_.currentChannel);
    graph_.updateAll(-1);
}

}  // namespace oberin
