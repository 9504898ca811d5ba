/*
 * Manages which speaker type each output channel plays, the link and lock between channel pairs,
 * and the EQ bypass and reset buttons of the current channel. addRoutes ties the speaker
 * indicators and buttons to handlers. Each handler changes ctx_.live(), refreshes indicators,
 * captions and buttons from it, and queues UnitCommands writes. Work is shared with the editors it
 * is given: crossovers_ and bands_ send filters and bands, levels_ shows and sends levels, graph_
 * redraws curves and selectChannel_ moves the current channel; prompt_ and chooser_ ask the user
 * before resets, links and locks.
 */
#include "manager/output_editor.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>

#include "common/debug_log.h"
#include "common/index_cast.h"
#include "device/dsp_device.h"
#include "device/unit_commands.h"
#include "manager/band_controls.h"
#include "manager/band_editor.h"
#include "manager/control_text.h"
#include "manager/crossover_editor.h"
#include "manager/edit_rules.h"
#include "manager/graph_refresh.h"
#include "manager/level_editor.h"
#include "manager/link_chooser.h"
#include "manager/user_prompt.h"
#include "model/speaker_protection.h"
#include "model/speaker_types.h"
#include "model/value_rules.h"

namespace oberin {
namespace bc = band_controls;

namespace {

// Skin names of the link and lock buttons, and the prefix of the speaker indicators, whose click
// route passes the event index to SetSpeakerFocus as a speaker type.
constexpr std::string_view kLinkButton = "btn_link_output";
constexpr std::string_view kLockButton = "btn_lock_output";
constexpr std::string_view kSpeakerPrefix = "speaker_";
// The lock and link writes always name the live scene.
constexpr std::uint8_t kLiveScene = 0;
// The images the output menu marks a type with while some channel holds it.
constexpr std::string_view kUsedIcon = "right.png";

// The button of a channel shows its assigned type's label and is disabled while the outputs are
// locked.
std::string outputButton(int channel) {
    return controlText("ch_output_btn_%d", channel);
}
// The captions of the panels that edit the current channel.
constexpr std::array<std::string_view, 2> kChannelCaptions = {"crossover_channel", "eq_channel"};

std::string indicator(int type) {
    return controlText("speaker_%d", type);
}
// Indicators exist for types 1 up to kSpeakerTypeCount-1; type 0 has none, so it is never shown or
// focused.
bool hasIndicator(int32_t type) {
    return type >= 1 && type < kSpeakerTypeCount;
}

}  // namespace

OutputEditor::OutputEditor(EditContext& ctx, GraphRefresh& graph, BandEditor& bands,
                           CrossoverEditor& crossovers, LevelEditor& levels, UserPrompt& prompt,
                           LinkChooser& chooser, SelectChannel selectChannel)
    : ctx_(ctx),
      graph_(graph),
      bands_(bands),
      crossovers_(crossovers),
      levels_(levels),
      prompt_(prompt),
      chooser_(chooser),
      selectChannel_(std::move(selectChannel)) {}

void OutputEditor::addRoutes(ManagerRoutes& routes) {
    using notify::kClick;
    routes
        .add({kClick}, RouteMatch::StartsWith, {kSpeakerPrefix},
             [this](const ControlEvent& e) { SetSpeakerFocus(e.index); })
        .add({kClick}, RouteMatch::Is, {kLinkButton},
             [this](const ControlEvent&) { SetOutputLink(); })
        .add({kClick}, RouteMatch::Is, {kLockButton},
             [this](const ControlEvent&) { SetOutpuLock(); })
        .add({kClick}, RouteMatch::Is, {bc::kBypassButton},
             [this](const ControlEvent&) { SetOutputBypass(); })
        .add({kClick}, RouteMatch::Is, {"btn_reset_eq"},
             [this](const ControlEvent&) { SetOutputEqRest(); })
        .add({kClick}, RouteMatch::Is, {"btn_reset_output"},
             [this](const ControlEvent&) { SetOutputReset(); });
}

// Scene argument for channel writes, from the live profile; lock and link writes use kLiveScene
// instead.
std::uint8_t OutputEditor::scene() const {
    return sceneArgument(ctx_.data.live);
}

// ---- indicators and the output menu

void OutputEditor::showSelection() {
    const SceneProfile& live = ctx_.live();
    const int32_t current = live.outputs[at(ctx_.currentChannel)];
    const int partner = linkPartner(live, ctx_.currentChannel);
    const int32_t partnerType = partner >= 0 ? live.outputs[at(partner)] : 0;
    // Checks the indicators of the current channel's type and of its link partner's type, and
    // unchecks the others. Without a partner partnerType is 0, which matches no indicator.
    for (int type = 1; type < kSpeakerTypeCount; ++type) {
        ctx_.controls.setChecked(indicator(type), type == current || type == partnerType, false);
    }
    // The crossover and EQ panels say whose settings they show: "CH2 · Front right tweeter".
    const std::string caption = channelCaption(ctx_.currentChannel, current);
    for (std::string_view name : kChannelCaptions) {
        ctx_.controls.setText(name, caption);
    }
}

void OutputEditor::refreshAssignments() {
    ControlAccess& controls = ctx_.controls;
    // Hides every indicator first, then shows only the types some channel holds, so a type no
    // longer assigned disappears.
    for (int type = 1; type < kSpeakerTypeCount; ++type) {
        controls.setVisible(indicator(type), false);
    }
    const SceneProfile& live = ctx_.live();
    for (int c = 0; c < kOutputChannels; ++c) {
        const int32_t type = live.outputs[at(c)];
        controls.setText(outputButton(c), speakerTypeInfo(type).labelText);
        if (hasIndicator(type)) {
            controls.setVisible(indicator(type), true);
        }
    }
    showSelection();
}

// Marks each type some channel holds with kUsedIcon and enables a type only where isTypeFree
// allows it for `channel`; the profile is only read.
void OutputEditor::setMenuStates(int channel, ControlAccess& menuItems) const {
    const auto& outputs = ctx_.data.live.outputs;
    for (int type = 1; type < kSpeakerTypeCount; ++type) {
        OLOG("on %s\n", "EqualizerManager::SetSubMenu");
        const std::string_view item = kSpeakerTypes[at(type)].menuItemId;
        menuItems.setIcon(item, isTypeUsed(outputs, type) ? kUsedIcon : std::string_view());
        menuItems.setEnabled(item, isTypeFree(outputs, type, channel));
    }
}

void OutputEditor::SetSpeakerFocus(int type) {
    OLOG("on %s index %d\n", "EqualizerManager::SetSpeakerFocus", type);
    if (!hasIndicator(type)) {
        return;
    }
    ctx_.controls.setChecked(indicator(type), true, false);
    const auto& outputs = ctx_.live().outputs;
    // selectChannel_ is called for each channel holding the type, in channel order; with no such
    // channel only the indicator is checked.
    for (int c = 0; c < kOutputChannels; ++c) {
        if (outputs[at(c)] == type) {
            selectChannel_(c);
        }
    }
}

// ---- assignment

void OutputEditor::SetOutputValue(int channel, std::string_view itemId) {
    OLOG("SetOutputValue channel %d selected value %.*s\n", channel,
         static_cast<int>(itemId.size()), itemId.data());
    const std::optional<int32_t> type = speakerTypeOfMenuItem(itemId);
    // Unknown menu items and out-of-range channels are ignored.
    if (!type || !isOutputChannel(channel)) {
        return;
    }
    assign(channel, *type);
}

void OutputEditor::assign(int channel, int32_t type) {
    SceneProfile& live = ctx_.live();
    ChannelSettings& assigned = channelOf(live, channel);
    live.outputs[at(channel)] = type;
    // The channel's crossover is replaced by the type's default; the crossover panel is reloaded
    // only when it shows this channel.
    assigned.crossover = crossoverForSpeakerType(type);
    if (channel == ctx_.currentChannel) {
        crossovers_.SetFreqDivider(channel);
    }
    refreshAssignments();
    // Selecting the channel recomputes its curve with the new crossover.
    selectChannel_(channel);

    // The type code goes to the unit as one byte for this channel, followed by its new filters.
    const std::array<std::uint8_t, 1> code{static_cast<std::uint8_t>(type)};
    const auto ch = static_cast<std::uint8_t>(channel);
    UnitCommands(ctx_.device).CH_Type_Ctrl(scene(), 0, ch, ch, code, Delivery::Queued);
    crossovers_.sendFilters(channel);

    // A left or right subwoofer plays at the level of the other side's.
    const int32_t other = otherSubwoofer(type);
    // Followers are gathered first so the assigned channel's level is sent before theirs; the
    // channel itself is skipped, so the array cannot fill up.
    std::array<int, kOutputChannels> followers{};
    int count = 0;
    // Each channel holding the counterpart subwoofer type takes the assigned channel's gain and is
    // redrawn; an `other` of 0 skips the loop.
    for (int c = 0; other != 0 && c < kOutputChannels; ++c) {
        if (c != channel && live.outputs[at(c)] == other) {
            channelOf(live, c).gain = assigned.gain;
            levels_.showLevel(c);
            followers[at(count++)] = c;
        }
    }
    levels_.sendLevel(channel);
    for (int i = 0; i < count; ++i) {
        levels_.sendLevel(followers[at(i)]);
    }
}

void OutputEditor::SetOutputReset() {
    OLOG("on %s\n", "EqualizerManager::SetOutputReset");
    constexpr std::array<std::string_view, 3> kCaptions = {"${default}", "${cancel}", "${emptied}"};
    const int choice = prompt_.choose("${tips}", "${empty_output_tips}", kCaptions);
    // Choice 1 assigns kDefaultOutputs and choice 2 assigns type 0 to every channel; any other
    // answer changes nothing.
    if (choice != 1 && choice != 2) {
        return;
    }
    SceneProfile& live = ctx_.live();
    for (int c = 0; c < kOutputChannels; ++c) {
        const int32_t type = choice == 1 ? kDefaultOutputs[at(c)] : 0;
        // Each channel goes through SetOutputValue as a menu choice would, so its type, filters
        // and level are sent one by one.
        SetOutputValue(c, speakerTypeInfo(type).menuItemId);
    }
    // Lock and link are cleared in the profile, on the unit and on the buttons.
    live.lockMode = 0;
    sendLock(false);
    unlink();
    sendLink({});
    refreshLinkLock();

    // The right subwoofers take the level of the first left one.
    constexpr int32_t kLeftSubwoofer = 22;
    // Only the first channel holding kLeftSubwoofer gives its gain; every channel of the
    // counterpart type takes it and is redrawn.
    const auto left = std::find(live.outputs.begin(), live.outputs.end(), kLeftSubwoofer);
    if (left != live.outputs.end()) {
        const float gain = live.channels[at(static_cast<int>(left - live.outputs.begin()))].gain;
        for (int c = 0; c < kOutputChannels; ++c) {
            if (live.outputs[at(c)] == otherSubwoofer(kLeftSubwoofer)) {
                channelOf(live, c).gain = gain;
                levels_.showLevel(c);
            }
        }
    }
    // All levels then go in one Trim_Ctrl over channels 0 to kOutputChannels-1, each as its
    // negated gain.
    std::array<float, kOutputChannels> attenuations{};
    for (int c = 0; c < kOutputChannels; ++c) {
        attenuations[at(c)] = -channelOf(live, c).gain;
    }
    UnitCommands(ctx_.device)
        .Trim_Ctrl(scene(), 0, 0, kOutputChannels - 1, attenuations, Delivery::Queued);
    // Channel 0 becomes the current channel after the reset.
    selectChannel_(0);
}

// ---- link and lock

void OutputEditor::refreshLinkLock() {
    // Buttons only: the link and lock checks follow the profile, and output buttons are disabled
    // while lockMode is 1.
    const SceneProfile& live = ctx_.live();
    ControlAccess& controls = ctx_.controls;
    controls.setChecked(kLinkButton, live.linkMode == 1, false);
    controls.setChecked(kLockButton, live.lockMode == 1, false);
    for (int c = 0; c < kOutputChannels; ++c) {
        controls.setEnabled(outputButton(c), live.lockMode != 1);
    }
}

void OutputEditor::refreshPartners() {
    SceneProfile& live = ctx_.live();
    // An active link forces the lock on.
    if (live.linkMode == 1) {
        live.lockMode = 1;
        // The pairs the user chose stay as they are: two channels of mirror types that were
        // left unlinked must not become linked.
        live.linkOutputs = mutualPartners(live.linkOutputs);
        // When no mutual pair is left, partners are derived from mirror types in the outputs.
        if (std::all_of(live.linkOutputs.begin(), live.linkOutputs.end(),
                        [](int32_t p) { return p < 0; })) {
            live.linkOutputs = mirrorPartners(live.outputs);
        }
    } else {
        // Without a link every channel's partner is -1.
        live.linkOutputs.fill(-1);
    }
    refreshLinkLock();
}

void OutputEditor::unlink() {
    SceneProfile& live = ctx_.live();
    live.linkMode = 0;
    live.linkOutputs.fill(-1);
}

// `pairs` holds flat (target, source) bytes. Example: {3, 2} gives a count of 1 with the on flag;
// an empty list gives count 0 and flag 0.
void OutputEditor::sendLink(const std::vector<std::uint8_t>& pairs) {
    const auto count = static_cast<std::uint8_t>(pairs.size() / 2);
    UnitCommands(ctx_.device)
        .CH_Link_Ctrl(kLiveScene, count > 0 ? 1 : 0, count, pairs, Delivery::Queued);
}

void OutputEditor::sendLock(bool on) {
    UnitCommands(ctx_.device).CH_Lock_Ctrl(kLiveScene, on ? 1 : 0, Delivery::Queued);
}

// Copies the EQ bands, as many as the target's eqSize clamped to 0..kEqBands, and the crossover
// fields; gain, delay, mute, phase and bypass stay the target's.
void OutputEditor::copyChannel(int from, int to) {
    OLOG("copy out config from %d to %d\n", from, to);
    SceneProfile& live = ctx_.live();
    const ChannelSettings& source = channelOf(live, from);
    ChannelSettings& target = channelOf(live, to);
    const auto sourceBands = live.bandsOf(from);
    auto targetBands = live.bandsOf(to);
    for (int b = 0; b < std::clamp(target.eqSize, 0, kEqBands); ++b) {
        targetBands[at(b)] = sourceBands[at(b)];
    }
    const CrossoverSettings& x = source.crossover;
    CrossoverSettings& y = target.crossover;
    // Types, frequencies and slopes go through the setters; bpType is assigned directly.
    y.setHpType(x.hpType());
    y.setLpType(x.lpType());
    y.setHpFreq(x.hpFreq());
    y.setLpFreq(x.lpFreq());
    y.setHpSlope(x.hpSlope());
    y.setLpSlope(x.lpSlope());
    y.bpType = x.bpType;
}

void OutputEditor::SetOutputLink() {
    OLOG("on %s\n", "EqualizerManager::SetOutputLink");
    SceneProfile& live = ctx_.live();
    // Without any mirror pair of types nothing can link: any link is cleared in the profile, on
    // the buttons and on the unit, and the user is told.
    if (!hasMirrorPair(live.outputs)) {
        unlink();
        refreshLinkLock();
        sendLink({});
        prompt_.tell("${tips}", "${not_linkable_tips}");
        return;
    }
    const std::optional<LinkChooser::Pairs> chosen = chooser_.choose(live);
    if (!chosen) {
        // The click toggled the button; it shows the state kept.
        refreshLinkLock();
        return;
    }
    std::vector<std::uint8_t> pairs;
    // Old partners are cleared before the chosen ones are written, so a pair not chosen again ends
    // up unlinked.
    live.linkOutputs.fill(-1);
    for (const auto& [from, to] : *chosen) {
        // Out-of-range channels and a channel paired with itself are skipped silently.
        if (!isOutputChannel(from) || !isOutputChannel(to) || from == to) {
            continue;
        }
        copyChannel(from, to);
        // The unit is told what the target now holds, so that it plays (and reads back) what
        // the window shows.
        crossovers_.sendFilters(to);
        bands_.sendBands(to);
        live.linkOutputs[at(from)] = to;
        live.linkOutputs[at(to)] = from;
        // The unit gets each pair as target then source.
        pairs.push_back(static_cast<std::uint8_t>(to));
        pairs.push_back(static_cast<std::uint8_t>(from));
    }
    if (!pairs.empty()) {
        live.linkMode = 1;
        live.lockMode = 1;
        refreshLinkLock();
        sendLink(pairs);
        sendLock(true);
    } else {
        unlink();
        live.lockMode = 0;
        refreshLinkLock();
        sendLock(false);
        sendLink({});
    }
    // A copied channel need not be the current one or its partner: every curve is redrawn.
    graph_.updateAll(-1);
    selectChannel_(ctx_.currentChannel);
}

void OutputEditor::SetOutpuLock() {
    OLOG("on %s\n", "EqualizerManager::SetOutpuLock");
    SceneProfile& live = ctx_.live();
    // When locked, a yes to the unlock question unlocks; otherwise a yes locks. A no keeps the
    // current state.
    const bool locked = live.lockMode == 1 ? !prompt_.ask("${tips}", "${unlock_output_tips}")
                                           : prompt_.ask("${tips}", "${lock_output_tips}");
    live.lockMode = locked ? 1 : 0;
    // Unlocking also ends an active link: the profile is unlinked before the buttons are
    // refreshed, and the unit is told of the link's end before the lock write.
    const bool linkEnds = !locked && live.linkMode == 1;
    if (linkEnds) {
        unlink();
    }
    refreshLinkLock();
    if (linkEnds) {
        sendLink({});
        selectChannel_(ctx_.currentChannel);
    }
    sendLock(locked);
}

// ---- the current channel's EQ

void OutputEditor::sendBypass(int channel) {
    // One byte, the channel's stored bypass flag, written for this channel alone.
    const auto ch = static_cast<std::uint8_t>(channel);
    const std::array<std::uint8_t, 1> flag{channelOf(ctx_.live(), channel).bypass};
    UnitCommands(ctx_.device).PEQ_Bypass_Ctrl(scene(), 0, ch, ch, flag, Delivery::Queued);
}

void OutputEditor::SetOutputBypass() {
    OLOG("on %s\n", "EqualizerManager::SetOutputBypass");
    const int channel = ctx_.currentChannel;
    ChannelSettings& ch = ctx_.channel();
    const int count = std::clamp(ch.eqSize, 0, kEqBands);
    // Asked of the model, not of the sliders: a bypassed channel's sliders show the kept gains.
    const bool stored = !isEqFlat(ctx_.live().bandsOf(channel).first(at(count)));
    // If the band editor reports the EQ as sounding, a confirmed bypass sets the flag and the
    // button offers restore; otherwise stored non-flat gains under bypass are restored on
    // confirmation and the flag is cleared.
    if (bands_.eqSounds()) {
        if (!prompt_.ask("${tips}", "${bypass_all_eq_tips}")) {
            return;
        }
        ctx_.controls.setText(bc::kBypassButton, bc::kRestoreText);
        ch.bypass = 1;
    } else if (stored) {
        if (!prompt_.ask("${tips}", "${restore_all_eq_tips}")) {
            return;
        }
        ctx_.controls.setText(bc::kBypassButton, bc::kBypassText);
        ch.bypass = 0;
    } else if (ch.bypass == 1) {
        // A flat EQ that already counts as bypassed: there is nothing to tell the unit.
        return;
    } else {
        // A flat EQ counts as bypassed (the band editor's rule); the unit is told so once.
        ch.bypass = 1;
    }
    // The link partner takes the same flag and is sent too.
    sendBypass(channel);
    if (const int partner = linkPartner(ctx_.live(), channel); partner >= 0) {
        channelOf(ctx_.live(), partner).bypass = ch.bypass;
        sendBypass(partner);
    }
    // The band controls and every curve are redrawn from the new flag.
    bands_.refresh();
    graph_.UpdateEqualizer(-1);
}

void OutputEditor::SetOutputEqRest() {
    OLOG("on %s\n", "EqualizerManager::SetOutputEqRest");
    if (!prompt_.ask("${tips}", "${reset_all_eq_tips}")) {
        return;
    }
    const int channel = ctx_.currentChannel;
    // The list holds the current channel and its link partner, if any. Both get default bands in
    // the profile, and one PEQ_Reset_Ctrl names them, with the count before the list.
    std::vector<std::uint8_t> channels{static_cast<std::uint8_t>(channel)};
    fillDefaultBands(ctx_.live().bandsOf(channel));
    if (const int partner = linkPartner(ctx_.live(), channel); partner >= 0) {
        fillDefaultBands(ctx_.live().bandsOf(partner));
        channels.push_back(static_cast<std::uint8_t>(partner));
    }
    // The button follows the now flat EQ, as everywhere the bands are shown.
    bands_.refresh();
    graph_.UpdateEqualizer(-1);
    UnitCommands(ctx_.device)
        .PEQ_Reset_Ctrl(scene(), 0, static_cast<std::uint8_t>(channels.size()), channels,
                        Delivery::Queued);
}

}  // namespace oberin
