#include "manager/equalizer_manager.h"

#include <cstdio>

#include "common/debug_log.h"
#include "device/dsp_device.h"
#include "manager/control_text.h"
#include "manager/edit_rules.h"
#include "model/input_sources.h"
#include "response/tune_loudness.h"
#include "transfer/difference_push.h"

namespace oberin {
namespace {

// The channel selectors; channel c's carries c as its user data.
constexpr std::string_view kChannelSelectorPrefix = "ch_enable_";

std::string channelSelector(int channel) {
    char name[24];
    std::snprintf(name, sizeof name, "ch_enable_%d", channel);
    return name;
}

}  // namespace

EqualizerManager::EqualizerManager(DspDevice& device, ControlAccess& controls, EqualizerView& view,
                                   UserPrompt& prompt, LinkChooser& linkChooser)
    : data_(std::make_unique<EqualizerData>()),
      ctx_{*data_, device, controls, view, data_->live.currChannel, {}},
      graph_(ctx_),
      bands_(ctx_, graph_, prompt),
      crossovers_(ctx_),
      levels_(ctx_),
      outputs_(ctx_, graph_, bands_, crossovers_, levels_, prompt, linkChooser,
               [this](int channel) { selectChannel(channel); }),
      routing_(ctx_),
      sync_(ctx_, bands_, crossovers_, levels_, outputs_, routing_, graph_, prompt,
            [this](int channel) { selectChannel(channel); }) {
    ctx_.updateEqualizer = [this] { graph_.UpdateEqualizer(-1); };
    addRoutes();
    startUp();
}

EqualizerManager::~EqualizerManager() = default;

void EqualizerManager::addRoutes() {
    bands_.addRoutes(routes_);
    crossovers_.addRoutes(routes_);
    levels_.addRoutes(routes_);
    outputs_.addRoutes(routes_);
    routing_.addRoutes(routes_);
    routes_.add({notify::kClick}, RouteMatch::StartsWith, {kChannelSelectorPrefix},
                [this](const ControlEvent& e) { selectChannel(e.index); });
}

bool EqualizerManager::handle(const ControlEvent& e) {
    // A button that changes many values at once (Reset EQ, a link) names its step by its caption
    // as it was clicked.
    const std::string caption = e.type == notify::kClick && ctx_.controls.exists(e.sender)
                                    ? ctx_.controls.text(e.sender)
                                    : std::string();
    const bool taken = routes_.dispatch(e);
    if (taken) {
        history_.record(ctx_.live(), {}, caption);
    }
    return taken;
}

void EqualizerManager::endGesture() {
    history_.record(ctx_.live());
    history_.endGesture();
}

bool EqualizerManager::undo() {
    const auto known = std::make_unique<SceneProfile>(ctx_.live());
    const auto step = history_.undo(ctx_.live());
    if (!step) {
        return false;
    }
    OLOG("undo: %s (%zu values)\n", step->label.c_str(), step->changes.size());
    showHistoryMove(*known);
    return true;
}

void EqualizerManager::onUnitRecord(const UnitRecord& record) {
    sync_.onUnitRecord(record);
    if (ctx_.device.sendEnabled() && !history_.inGesture()) {
        history_.record(ctx_.live(), "${tune_step_unit_report}");
    }
}

bool EqualizerManager::redo() {
    const auto known = std::make_unique<SceneProfile>(ctx_.live());
    const auto step = history_.redo(ctx_.live());
    if (!step) {
        return false;
    }
    OLOG("redo: %s (%zu values)\n", step->label.c_str(), step->changes.size());
    showHistoryMove(*known);
    return true;
}

std::optional<AbSwitch> EqualizerManager::playSnapshot(TuneSnapshots::Slot slot,
                                                       bool matchLoudness) {
    using Slot = TuneSnapshots::Slot;
    const TuneSnapshots::Snapshot* chosen = snapshots_.in(slot);
    if (chosen == nullptr) {
        return std::nullopt;
    }
    auto target = std::make_unique<SceneProfile>(*chosen->tune);
    AbSwitch played{slot, target->mainVolume, 0};
    const TuneSnapshots::Snapshot* a = snapshots_.in(Slot::A);
    if (matchLoudness && slot == Slot::B && a != nullptr) {
        played.mainVolume = matchedMainVolume(*a->tune, *target);
        played.offsetDb = played.mainVolume - target->mainVolume;
        target->mainVolume = played.mainVolume;
    }
    OLOG("play snapshot %s: %s, main volume %d (%+d dB)\n", slot == Slot::A ? "A" : "B",
         chosen->name.c_str(), played.mainVolume, played.offsetDb);
    takeTune(*target, std::string(slot == Slot::A ? "A: " : "B: ") + chosen->name);
    return played;
}

bool EqualizerManager::takeTune(const SceneProfile& target, const std::string& label) {
    history_.record(ctx_.live());
    const auto changes = tuneDifference(ctx_.live(), target);
    if (changes.empty()) {
        return false;
    }
    const auto known = std::make_unique<SceneProfile>(ctx_.live());
    // Only the tune's values: the unit's identity and the panel's selection stay.
    applyTuneChanges(ctx_.live(), changes, TuneSide::After);
    showHistoryMove(*known);
    history_.record(ctx_.live(), label);
    return true;
}

void EqualizerManager::showHistoryMove(const SceneProfile& known) {
    // What the unit holds is what the window held: every edit was sent as it was made.
    queueDifference(ctx_.device, known, ctx_.live());
    refreshAll();
}

void EqualizerManager::refreshControls() {
    const int partner = linkPartner(ctx_.live(), ctx_.currentChannel);
    for (int c = 0; c < kOutputChannels; ++c) {
        ctx_.controls.setChecked(channelSelector(c), c == ctx_.currentChannel || c == partner,
                                 false);
    }
    outputs_.showSelection();
    bands_.refresh();
    crossovers_.refresh();
    levels_.refresh();
}

void EqualizerManager::startUp() {
    ControlAccess& controls = ctx_.controls;
    for (int c = 0; c < kOutputChannels; ++c) {
        const std::string level = controlText("slider_ch_volume_%d", c);
        controls.setRange(level, kChannelLevelMin, kChannelLevelMax);
        controls.setStep(level, kChannelLevelStep);
    }
    // The combo opens on the high-level input, and the routing shown is that source's.
    ctx_.live().currentSource = kInitialSourceItem;
    routing_.showOfferedSources();
    bands_.showMode();
    ctx_.currentChannel = 0;
    ctx_.live().currChannel = 0;
    refreshAll();
    history_.restart(ctx_.live());
}

void EqualizerManager::selectChannel(int channel) {
    OLOG("on SetCurChannelChange channel index %d\n", channel);
    if (channel < 0 || channel >= kOutputChannels) {
        return;
    }
    ctx_.currentChannel = channel;
    ctx_.live().currChannel = channel;
    refreshControls();
    graph_.UpdateEqualizer(-1);
}

void EqualizerManager::refreshAll() {
    outputs_.refreshAssignments();
    outputs_.refreshLinkLock();
    routing_.refresh();
    routing_.showSource();
    refreshControls();
    graph_.updateAll(-1);
}

void EqualizerManager::unitConnected() {
    ctx_.device.EnableSend();
    sendingResumed();
}

void EqualizerManager::unitDisconnected() {
    ctx_.device.DisableSend();
    sync_.unitLeft();
}

}  // namespace oberin
