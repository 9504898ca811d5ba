#include "manager/band_editor.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "common/debug_log.h"
#include "device/dsp_device.h"
#include "device/unit_commands.h"
#include "manager/band_controls.h"
#include "manager/control_text.h"
#include "manager/edit_rules.h"
#include "manager/graph_refresh.h"
#include "manager/user_prompt.h"
#include "model/unit_steps.h"
#include "model/value_rules.h"

namespace oberin {
namespace bc = band_controls;

namespace {

// The source argument of every band write.
constexpr std::uint8_t kSource = 0;
// Gains and Q closer than this count as equal; a gain within it of 0 counts as 0.
constexpr float kSameValue = 0.01f;
constexpr float kZeroGain = 0.001f;
// The Q every band takes when the mode changes, and the band of Q values taken as it.
constexpr float kModeQLow = 5.79f;
constexpr float kModeQHigh = 5.81f;

bool isBand(int band) {
    return band >= 0 && band < kEqBands;
}

int tenths(float gain) {
    return static_cast<int>(std::lround(gain * 10.0f));
}

bool isUp(const ControlEvent& e) {
    return e.type == notify::kValueChangedUp;
}

std::string qText(float q) {
    return controlText("%.2f", static_cast<double>(q));
}

std::string gainText(float gain) {
    return controlText("%.1f", static_cast<double>(gain));
}

// A typed Q on the unit's step; held in double first, as a typed 1e300 has no float.
float typedQOnStep(double typed) {
    return qOnUnitStep(static_cast<float>(std::clamp(typed, double{kMinQ}, double{kMaxQ})));
}

}  // namespace

BandEditor::BandEditor(EditContext& context, GraphRefresh& graph, UserPrompt& prompt)
    : ctx_(context), graph_(graph), prompt_(prompt) {}

void BandEditor::addRoutes(ManagerRoutes& routes) {
    using namespace notify;
    routes
        .add({kReturn, kKillFocus, kValueChangedLeft, kValueChangedRight}, RouteMatch::StartsWith,
             {bc::kFreqPrefix, bc::kQPrefix, bc::kGainPrefix},
             [this](const ControlEvent& e) { SetChEqEdit(e.index); })
        .add({kValueChanged, kMoveValueChanged}, RouteMatch::StartsWith, {bc::kSliderPrefix},
             [this](const ControlEvent& e) {
                 OLOG("value %d\n", ctx_.controls.value(e.sender));
                 SetEqSliderValue(e.index);
             })
        .add({kValueChangedUp, kValueChangedDown}, RouteMatch::StartsWith, {bc::kFreqPrefix},
             [this](const ControlEvent& e) { SetEqFreqUp(e.index, isUp(e)); })
        .add({kValueChangedUp, kValueChangedDown}, RouteMatch::StartsWith, {bc::kQPrefix},
             [this](const ControlEvent& e) { SetEqQUp(e.index, isUp(e)); })
        .add({kValueChangedUp, kValueChangedDown}, RouteMatch::StartsWith, {bc::kGainPrefix},
             [this](const ControlEvent& e) { SetEqGainUp(e.index, isUp(e)); })
        .add({kSetFocus}, RouteMatch::StartsWith, {bc::kFreqPrefix, bc::kQPrefix, bc::kGainPrefix},
             [this](const ControlEvent& e) {
                 // Entering a band's box marks the band in the graph.
                 graph_.UpdateEqualizer(isBand(e.index) && inUse(e.index) ? e.index : -1);
             })
        .add({kClick}, RouteMatch::StartsWith, {bc::kEnablePrefix},
             [this](const ControlEvent& e) { OnEqEnable(e.index); })
        .add({kClick}, RouteMatch::Is, {bc::kModeButton},
             [this](const ControlEvent&) { SwitchEqMode(); })
        .add({kEqualizerEq}, RouteMatch::Is, {bc::kGraph}, [this](const ControlEvent& e) {
            if (e.index < 0) {
                return;
            }
            OLOG("on DUI_MSGTYPE_EQUALIZERCHANGED index %d\n", e.index);
            EqualizerCallback(e.index);
        });
}

int BandEditor::partner() const {
    return linkPartner(ctx_.data.live, ctx_.currentChannel);
}

bool BandEditor::inUse(int band) {
    return band < ctx_.channel().eqSize;
}

std::pair<float, float> BandEditor::gainLimits(int band) const {
    const std::string slider = bc::slider(band);
    const float low =
        std::max(static_cast<float>(ctx_.controls.minimum(slider)) / 10.0f, kMinEqGainDb);
    return {low, std::max(low, static_cast<float>(ctx_.controls.maximum(slider)) / 10.0f)};
}

std::uint8_t BandEditor::scene() const {
    return sceneArgument(ctx_.data.live);
}

void BandEditor::sendBand(int channel, int band, float gain) {
    const EqBand& b = bandsOf(channel)[band];
    UnitCommands(ctx_.device)
        .EQ_Ctrl(scene(), kSource, static_cast<std::uint8_t>(channel),
                 static_cast<std::uint8_t>(band), static_cast<std::uint16_t>(b.freq), b.q, gain,
                 Delivery::Queued);
}

void BandEditor::sendBands(int channel) {
    const auto bands = bandsOf(channel);
    for (int b = 0; b < std::clamp(ctx_.live().channels[channel].eqSize, 0, kEqBands); ++b) {
        sendBand(channel, b, playedGain(bands[b]));
    }
}

void BandEditor::setBypassFlag(int channel, std::uint8_t flag) {
    ChannelSettings& ch = ctx_.live().channels[channel];
    if (ch.bypass == flag) {
        return;
    }
    ch.bypass = flag;
    const auto c = static_cast<std::uint8_t>(channel);
    const std::uint8_t value[] = {flag};
    UnitCommands(ctx_.device).PEQ_Bypass_Ctrl(scene(), kSource, c, c, value, Delivery::Queued);
}

// Dragging a band of a bypassed channel in the graph (which draws it flat) starts from a flat
// EQ: the gains it kept are dropped, on the unit too, so the edit is the only band that sounds
// once the bypass is lifted.
bool BandEditor::releaseBypass(int channel) {
    const ChannelSettings& ch = ctx_.live().channels[channel];
    if (ch.bypass != 1) {
        return false;
    }
    bool released = false;
    auto bands = bandsOf(channel);
    for (int b = 0; b < std::clamp(ch.eqSize, 0, kEqBands); ++b) {
        if (std::fabs(bands[b].gain) > kZeroGain) {
            bands[b].gain = 0.0f;
            bands[b].enable = 1;
            sendBand(channel, b, 0.0f);
            released = true;
        }
    }
    return released;
}

bool BandEditor::releaseBypass() {
    bool released = releaseBypass(ctx_.currentChannel);
    if (const int p = partner(); p >= 0) {
        released = releaseBypass(p) || released;
    }
    return released;
}

bool BandEditor::unchanged(const EqBand& stored, const Values& v) {
    return stored.freq == v.freq && std::fabs(stored.q - v.q) < kSameValue &&
           std::fabs(stored.gain - v.gain) < kSameValue && stored.enable == 1;
}

void BandEditor::store(int band, const Values& v) {
    const EqBand edited{v.gain, v.q, v.freq, 1};
    bandsOf(ctx_.currentChannel)[band] = edited;
    ctx_.controls.setChecked(bc::enable(band), true, false);
    if (const int p = partner(); p >= 0) {
        bandsOf(p)[band] = edited;
    }
}

// The channel's EQ counts as bypassed exactly while it is flat; the unit is told when that
// changes.
void BandEditor::updateFlatFlag(int band, float gain) {
    std::uint8_t flag = 0;
    if (std::fabs(gain) > kZeroGain) {
        ctx_.controls.setChecked(bc::enable(band), true, false);
    } else {
        ctx_.controls.setChecked(bc::enable(band), false, false);
        flag = isEqFlat(bandsOf(ctx_.currentChannel)) ? 1 : 0;
    }
    showBypassButton(flag == 0);
    setBypassFlag(ctx_.currentChannel, flag);
    if (const int p = partner(); p >= 0) {
        setBypassFlag(p, flag);
    }
}

void BandEditor::sendEdit(int band) {
    const float gain = bandsOf(ctx_.currentChannel)[band].gain;
    sendBand(ctx_.currentChannel, band, gain);
    if (const int p = partner(); p >= 0) {
        sendBand(p, band, gain);
    }
}

void BandEditor::showBypassButton(bool active) {
    ctx_.controls.setText(bc::kBypassButton, active ? bc::kBypassText : bc::kRestoreText);
}

// A channel bypassed with gains shows the gains it keeps, dimmed: the unit keeps them too and
// plays them again once the EQ is restored. Its boxes take no edit until then.
void BandEditor::showBand(int band, bool editable) {
    ControlAccess& c = ctx_.controls;
    const EqBand& b = bandsOf(ctx_.currentChannel)[band];
    c.setEnabled(bc::freq(band), parametric_ && editable);
    c.setEnabled(bc::q(band), parametric_ && editable);
    c.setEnabled(bc::gain(band), editable);
    c.setEnabled(bc::slider(band), editable);
    c.setEnabled(bc::enable(band), editable);
    c.setText(bc::freq(band), std::to_string(b.freq));
    c.setText(bc::q(band), qText(b.q));
    const float gain = playedGain(b);
    c.setText(bc::gain(band), gainText(gain));
    c.setValue(bc::slider(band), tenths(gain));
    c.setChecked(bc::enable(band), std::fabs(gain) > kZeroGain, false);
}

bool BandEditor::anyBandPlays() const {
    const auto bands = ctx_.live().bandsOf(ctx_.currentChannel);
    const int count = std::clamp(ctx_.channel().eqSize, 0, kEqBands);
    return std::any_of(bands.begin(), bands.begin() + count,
                       [](const EqBand& b) { return std::fabs(playedGain(b)) > kZeroGain; });
}

bool BandEditor::bypassed() const {
    return ctx_.channel().bypass == 1 && anyBandPlays();
}

bool BandEditor::eqSounds() const {
    return ctx_.channel().bypass != 1 && anyBandPlays();
}

void BandEditor::refresh() {
    ControlAccess& c = ctx_.controls;
    const int count = std::clamp(ctx_.channel().eqSize, 0, kEqBands);
    const bool editable = !bypassed();
    for (int b = 0; b < count; ++b) {
        showBand(b, editable);
    }
    for (int b = count; b < kEqBands; ++b) {
        for (const std::string& name :
             {bc::freq(b), bc::q(b), bc::gain(b), bc::slider(b), bc::enable(b)}) {
            c.setEnabled(name, false);
        }
        c.setChecked(bc::enable(b), false, false);
        c.setText(bc::freq(b), "0");
        c.setText(bc::q(b), "0");
        c.setText(bc::gain(b), "0.0");
        c.setValue(bc::slider(b), 0);
    }
    showBypassButton(eqSounds());
}

void BandEditor::refreshBand(int band) {
    if (band >= 0 && band < std::clamp(ctx_.channel().eqSize, 0, kEqBands)) {
        showBand(band, !bypassed());
    }
}

void BandEditor::showMode() {
    ctx_.controls.setChecked(bc::kModeButton, parametric_, false);
    ctx_.controls.setText(bc::kModeButton, parametric_ ? bc::kParametricText : bc::kGraphicText);
    ctx_.view.setDragAllDirection(parametric_);
}

void BandEditor::SetChEqEdit(int band) {
    if (!isBand(band)) {
        return;
    }
    OLOG("SetChEqEdit band=%d\n", band);
    if (bypassed()) {
        // Only a box losing the focus as the channel was bypassed gets here; it shows the kept
        // band again.
        refreshBand(band);
        return;
    }
    ControlAccess& c = ctx_.controls;
    const EqBand& stored = bandsOf(ctx_.currentChannel)[band];
    const std::optional<int32_t> typedFreq = readFrequencyText(c.text(bc::freq(band)));
    const std::optional<double> typedQ = readRealText(c.text(bc::q(band)));
    const std::optional<double> typedGain = readRealText(c.text(bc::gain(band)));
    if (!typedFreq || !typedQ || !typedGain) {
        rejectText(band, !typedFreq, !typedQ, !typedGain);
        return;
    }

    int32_t freq = *typedFreq;
    if (!isValidFrequency(freq)) {
        freq = stored.freq;
    }
    c.setText(bc::freq(band), std::to_string(freq));
    const float q = typedQOnStep(*typedQ);
    c.setText(bc::q(band), qText(q));
    const auto [low, high] = gainLimits(band);
    // Held in double first: a typed 1e300 has no float.
    const float gain =
        gainOnUnitStep(static_cast<float>(std::clamp(*typedGain, double{low}, double{high})));
    c.setText(bc::gain(band), gainText(gain));
    c.setValue(bc::slider(band), tenths(gain));
    OLOG("freqValue(%d) ,qValue(%f) ,gainValue(%.1f)\n", freq, static_cast<double>(q),
         static_cast<double>(gain));
    if (!inUse(band)) {
        return;
    }
    const Values v{freq, q, gain};
    if (unchanged(stored, v)) {
        return;
    }
    store(band, v);
    updateFlatFlag(band, gain);
    graph_.UpdateEqualizer(band);
    sendEdit(band);
}

void BandEditor::rejectText(int band, bool freq, bool q, bool gain) {
    ControlAccess& c = ctx_.controls;
    const EqBand& stored = bandsOf(ctx_.currentChannel)[band];
    if (freq) {
        c.setText(bc::freq(band), std::to_string(stored.freq));
        c.showRejected(bc::freq(band));
    }
    if (q) {
        c.setText(bc::q(band), qText(stored.q));
        c.showRejected(bc::q(band));
    }
    if (gain) {
        c.setText(bc::gain(band), gainText(playedGain(stored)));
        c.showRejected(bc::gain(band));
    }
}

void BandEditor::SetEqSliderValue(int band) {
    if (!isBand(band) || bypassed()) {
        return;
    }
    ControlAccess& c = ctx_.controls;
    const EqBand& stored = bandsOf(ctx_.currentChannel)[band];
    const int value = c.value(bc::slider(band));
    const auto [low, high] = gainLimits(band);
    const float gain = std::clamp(static_cast<float>(value) / 10.0f, low, high);
    if (tenths(gain) != value) {
        c.setValue(bc::slider(band), tenths(gain));
    }
    // The boxes may hold text the user has not committed yet; nothing outside the limits is
    // sent, and a box that holds no number stands for the band's stored value.
    int32_t freq = readFrequencyText(c.text(bc::freq(band))).value_or(stored.freq);
    if (!isValidFrequency(freq)) {
        freq = stored.freq;
    }
    const std::optional<double> typedQ = readRealText(c.text(bc::q(band)));
    const float q = typedQ ? typedQOnStep(*typedQ) : qOnUnitStep(stored.q);
    c.setText(bc::gain(band), gainText(gain));
    OLOG("sliderValue (%.1f) ,freqValue(%d) ,qValue(%f) @band(%d) @ channel(%d)\n",
         static_cast<double>(gain), freq, static_cast<double>(q), band, ctx_.currentChannel);
    if (!inUse(band)) {
        return;
    }
    store(band, Values{freq, q, gain});
    updateFlatFlag(band, gain);
    graph_.UpdateEqualizer(band);
    sendEdit(band);
}

void BandEditor::SetEqFreqUp(int band, bool up) {
    if (!isBand(band) || bypassed()) {
        return;
    }
    OLOG("SetEqFreqUp index(%d) up(%d)\n", band, up ? 1 : 0);
    const int32_t f = bandsOf(ctx_.currentChannel)[band].freq;
    if ((up && f >= kMaxFrequency) || (!up && f <= kMinFrequency)) {
        return;
    }
    ctx_.controls.setText(bc::freq(band), std::to_string(logFrequencyStep(f, up)));
    SetChEqEdit(band);
}

void BandEditor::SetEqQUp(int band, bool up) {
    if (!isBand(band) || bypassed()) {
        return;
    }
    OLOG("SetEqQUp index(%d) up(%d)\n", band, up ? 1 : 0);
    // One step of the unit's tenths from the step the band is on.
    const float q = qOnUnitStep(bandsOf(ctx_.currentChannel)[band].q);
    if ((up && std::fabs(q - kMaxQ) < kSameValue) || (!up && std::fabs(q - kMinQ) < kSameValue)) {
        return;
    }
    ctx_.controls.setText(bc::q(band), qText(qOnUnitStep(up ? q + kQStep : q - kQStep)));
    SetChEqEdit(band);
}

void BandEditor::SetEqGainUp(int band, bool up) {
    if (!isBand(band) || bypassed()) {
        return;
    }
    OLOG("SetEqGainUp index(%d) up(%d)\n", band, up ? 1 : 0);
    // Steps go from the gain the box shows: 0.0 for a disabled band or a bypassed channel.
    const float gain =
        GraphRefresh::shownBand(ctx_.channel(), bandsOf(ctx_.currentChannel)[band]).gain;
    const auto [low, high] = gainLimits(band);
    if ((up && gain > high - kSameValue) || (!up && gain < low + kSameValue)) {
        return;
    }
    const float next =
        gainOnUnitStep(std::clamp(up ? gain + kGainStep : gain - kGainStep, low, high));
    ctx_.controls.setText(bc::gain(band), gainText(next));
    SetChEqEdit(band);
}

void BandEditor::OnEqEnable(int band) {
    if (!isBand(band) || bypassed()) {
        return;
    }
    OLOG("OnEqEnable mEqIndex %d\n", band);
    if (!inUse(band)) {
        return;
    }
    ControlAccess& c = ctx_.controls;
    EqBand& b = bandsOf(ctx_.currentChannel)[band];
    const float shown = static_cast<float>(c.value(bc::slider(band))) / 10.0f;
    bool changed = false;
    if (b.enable == 1 && std::fabs(shown) > kZeroGain) {
        b.enable = 0;
        c.setValue(bc::slider(band), 0);
        c.setText(bc::gain(band), "0.0");
        sendBand(ctx_.currentChannel, band, 0.0f);
        changed = true;
    } else if (b.enable == 0 && std::fabs(b.gain - shown) > kZeroGain) {
        b.enable = 1;
        c.setValue(bc::slider(band), tenths(b.gain));
        c.setText(bc::gain(band), gainText(b.gain));
        sendBand(ctx_.currentChannel, band, b.gain);
        changed = true;
    }
    if (changed) {
        if (const int p = partner(); p >= 0) {
            EqBand& pb = bandsOf(p)[band];
            pb.enable = b.enable;
            sendBand(p, band, playedGain(pb));
        }
        graph_.UpdateEqualizer(-1);
    }
    // The box says whether the band sounds, whatever the click made of it.
    c.setChecked(bc::enable(band), c.value(bc::slider(band)) != 0, false);
    bool anyActive = false;
    for (int i = 0; i < std::clamp(ctx_.channel().eqSize, 0, kEqBands) && !anyActive; ++i) {
        anyActive = c.checked(bc::enable(i));
    }
    showBypassButton(anyActive);
}

void BandEditor::EqualizerCallback(int band) {
    OLOG("%s cmd %d index %d\n", "EqualizerCallback", 0, band);
    if (!isBand(band) || !inUse(band)) {
        return;
    }
    const EqBand& stored = bandsOf(ctx_.currentChannel)[band];
    const EqBand dragged = ctx_.view.band(band);
    const auto [low, high] = gainLimits(band);
    const Values v{isValidFrequency(dragged.freq) ? dragged.freq : stored.freq,
                   qOnUnitStep(dragged.q), gainOnUnitStep(std::clamp(dragged.gain, low, high))};
    // A pure hover leaves the graph's copy as it was given. That copy shows a disabled band or
    // a bypassed channel at 0 dB, so it is compared with what was shown: hovering such a band
    // must not enable it or lift the bypass. A move within the unit's step sends nothing.
    const EqBand shown = GraphRefresh::shownBand(ctx_.channel(), stored);
    if (v.freq == shown.freq && std::fabs(v.q - shown.q) < kSameValue &&
        std::fabs(v.gain - shown.gain) < kSameValue) {
        return;
    }
    const bool released = releaseBypass();
    store(band, v);
    updateFlatFlag(band, v.gain);
    sendEdit(band);
    if (released) {
        refresh();
    } else {
        showBand(band, !bypassed());
    }
    graph_.UpdateEqualizer(band);
}

void BandEditor::SwitchEqMode() {
    const bool toParametric = !parametric_;
    OLOG("SwitchEqMode parametric(%d)\n", toParametric ? 1 : 0);
    if (!prompt_.ask("${tips}", toParametric ? "${peq_mode_tips}" : "${geq_mode_tips}")) {
        // The click has toggled the button already; it goes back to the mode kept.
        showMode();
        return;
    }
    parametric_ = toParametric;
    SceneProfile& live = ctx_.live();
    for (int ch = 0; ch < kOutputChannels; ++ch) {
        auto bands = bandsOf(ch);
        for (int b = 0; b < std::clamp(live.channels[ch].eqSize, 0, kEqBands); ++b) {
            if (bands[b].q < kModeQLow || bands[b].q > kModeQHigh) {
                bands[b].q = kDefaultQ;
                sendBand(ch, b, playedGain(bands[b]));
            }
        }
    }
    showMode();
    refresh();
    // Every channel's Q may have changed, so every curve is drawn anew.
    graph_.updateAll(-1);
}

}  // namespace oberin
