#include "manager/routing_editor.h"

#include <array>
#include <cstdint>
#include <string>

#include "common/debug_log.h"
#include "common/index_cast.h"
#include "device/dsp_device.h"
#include "device/unit_commands.h"
#include "manager/control_text.h"
#include "manager/edit_rules.h"
#include "model/input_sources.h"

namespace oberin {
namespace {

constexpr const char* kSourceCombo = "btn_input_source";
// Checked while a unit is connected; the source switch is sent only then.
constexpr const char* kConnectButton = "btnConnect";
// Boxes per channel: bits 0-5 of the mask. The channel strips carry the first four.
constexpr int kRouteBoxes = 6;
constexpr std::array<std::string_view, kRouteBoxes> kBoxPrefixes = {
    "option_ch_in1_", "option_ch_in2_", "option_ch_in3_",
    "option_ch_in4_", "option_ch_in5_", "option_ch_in6_"};
// The boxes of inputs 3 and 4, which only a four-input source has.
constexpr int kFirstFourInputBox = 3;
constexpr int kLastFourInputBox = 4;

std::string box(int k, int channel) {
    return controlText("option_ch_in%d_%d", k, channel);
}

}  // namespace

RoutingEditor::RoutingEditor(EditContext& ctx) : ctx_(ctx) {}

void RoutingEditor::addRoutes(ManagerRoutes& routes) {
    routes.add({notify::kItemSelect}, RouteMatch::Is, {kSourceCombo},
               [this](const ControlEvent&) { SetInputSource(); });
    for (int k = 1; k <= kRouteBoxes; ++k) {
        routes.add({notify::kSelectChanged}, RouteMatch::StartsWith, {kBoxPrefixes[at(k - 1)]},
                   [this, k](const ControlEvent& e) { setRoute(k, e.index); });
    }
}

void RoutingEditor::refresh() {
    ControlAccess& controls = ctx_.controls;
    const SceneProfile& live = ctx_.live();
    const int source = live.currentSource;
    if (source < 0 || source >= kInputSources) {
        return;
    }
    const bool fourInputs = sourceInputCount(source) == 4;
    for (int c = 0; c < kOutputChannels; ++c) {
        const int32_t mask = live.inputs[at(source)][at(c)];
        for (int k = 1; k <= kRouteBoxes; ++k) {
            controls.setChecked(box(k, c), ((mask >> (k - 1)) & 1) != 0, false);
        }
        for (int k = kFirstFourInputBox; k <= kLastFourInputBox; ++k) {
            controls.setEnabled(box(k, c), fourInputs);
            controls.setVisible(box(k, c), fourInputs);
        }
    }
}

void RoutingEditor::showSource() {
    ctx_.controls.setSelectedIndex(kSourceCombo, ctx_.live().currentSource);
}

void RoutingEditor::showOfferedSources() {
    for (const InputSourceInfo& s : kInputSourceTable) {
        ctx_.controls.setVisible(s.control, s.visible);
    }
}

void RoutingEditor::SetInputSource() {
    const int source = ctx_.controls.selectedIndex(kSourceCombo);
    OLOG("on %s index %d\n", "EqualizerManager::SetInputSource", source);
    if (source < 0 || source >= kInputSources) {
        return;
    }
    ctx_.live().currentSource = source;
    refresh();
    if (ctx_.controls.checked(kConnectButton)) {
        const auto code = static_cast<std::uint8_t>(kInputSourceTable[at(source)].deviceCode);
        UnitCommands(ctx_.device).Source_Switch_Ctrl(code, Delivery::Queued);
    }
}

void RoutingEditor::setRoute(int k, int channel) {
    OLOG("set channel %d input %d\n", channel, k);
    if (k < 1 || k > kRouteBoxes || !isOutputChannel(channel)) {
        return;
    }
    SceneProfile& live = ctx_.live();
    const int source = live.currentSource;
    if (source < 0 || source >= kInputSources) {
        return;
    }
    const bool routed = ctx_.controls.checked(box(k, channel));
    int32_t& mask = live.inputs[at(source)][at(channel)];
    const int32_t bit = 1 << (k - 1);
    mask = routed ? (mask | bit) : (mask & ~bit);
    OLOG("set channel %d input = 0x%x\n", channel, static_cast<unsigned>(mask));
    const auto src = static_cast<std::uint8_t>(source);
    const auto ch = static_cast<std::uint8_t>(channel);
    const std::array<std::uint32_t, 1> masks{static_cast<std::uint32_t>(mask)};
    UnitCommands(ctx_.device)
        .Mix_Ch_Ctrl(sceneArgument(live), src, ch, ch, masks, Delivery::Queued);
    // A routed input never stays silent: a level of 0 becomes full level.
    int32_t& level = live.mixLevel[at(source)][at(k - 1)][at(channel)];
    if (routed && level == 0) {
        level = kDefaultMixLevel;
        const std::array<std::uint8_t, 1> trim{static_cast<std::uint8_t>(kDefaultMixLevel)};
        UnitCommands(ctx_.device)
            .Input_Mix_Trim_Ctrl(0, src, static_cast<std::uint8_t>(k - 1), ch, ch, trim,
                                 Delivery::Queued);
    }
}

}  // namespace oberin
