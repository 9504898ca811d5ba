// The unit's answers to the group-1 items of the input channels: trim, mute, phase, EQ, mix
// levels, the noise threshold and the measured noise.
#include <algorithm>
#include <chrono>
#include <cmath>

#include "device/value_encoding.h"
#include "sim/sim_handler_support.h"
#include "sim/sim_report_encoding.h"

namespace oberin::sim {
namespace {

// The index is not checked here; the handlers first bound it by kInputChannels, through the range
// helpers or an explicit test.
SimInputChannel& input(SimScene& scene, int ch) {
    return scene.inputs[static_cast<std::size_t>(ch)];
}

const SimInputChannel& input(const SimScene& scene, int ch) {
    return scene.inputs[static_cast<std::size_t>(ch)];
}

using InputByteField = std::uint8_t SimInputChannel::*;

// There is one instantiation per byte field of the input channel. The member pointer is a template
// argument, so the lambdas capture nothing and each handler is a plain function.
template <InputByteField Field>
void writeInputByte(SimState& s, const SimFrame& f, SimReplies& out) {
    applyRangeWrite<1>(s, f, out, kInputChannels,
                       [](SimScene& scene, int ch, std::span<const std::uint8_t, 1> e) {
                           // The byte is stored as sent, with no check on its value.
                           input(scene, ch).*Field = e[0];
                       });
}

template <InputByteField Field>
void readInputByte(SimState& s, const SimFrame& f, SimReplies& out) {
    answerRangeRead<1>(s, f, out, kInputChannels,
                       [](const SimScene& scene, int ch, std::vector<std::uint8_t>& payload) {
                           payload.push_back(input(scene, ch).*Field);
                       });
}

// scene, source, channel, first band, last band, then one entry per band
void writeInputEq(SimState& s, const SimFrame& f, SimReplies& out) {
    const PayloadView p(f.payload);
    SimScene* scene = sceneForWrite(s, p[0]);
    // The five header bytes must be present and the channel must exist, else the whole write is
    // refused.
    if (scene == nullptr || p.size() < 5 || p[2] >= kInputChannels) {
        ackNotReady(f, out);
        return;
    }
    SimInputChannel& in = input(*scene, p[2]);
    // Bands run from p[3] to p[4], with entries from byte 5 on. A band past kInputEqBands is
    // skipped and a cut-off entry ends the write, yet the write is still acknowledged.
    forEachWritten<6>(p, 5, p[3], p[4], kInputEqBands,
                      [&](int band, std::span<const std::uint8_t, 6> e) {
                          // The band is stored in the form the EQ reads send back.
                          in.bands[static_cast<std::size_t>(band)] = reportedEqBand(e);
                      });
    ackReady(f, out);
}

void readInputEq(SimState& s, const SimFrame& f, SimReplies& out) {
    answerBandRead(
        s, f, out, kInputChannels, kInputEqBands,
        [](const SimScene& scene, int ch) -> const auto& { return input(scene, ch).bands; });
}

// scene, source, input channel, first output, last output, then one level per output
void writeMixTrim(SimState& s, const SimFrame& f, SimReplies& out) {
    const PayloadView p(f.payload);
    SimScene* scene = sceneForWrite(s, p[0]);
    // The source picks one of the channel's mix-trim rows, so both the source and the channel are
    // checked before any level is written.
    if (scene == nullptr || p.size() < 5 || p[1] >= kInputSources || p[2] >= kInputChannels) {
        ackNotReady(f, out);
        return;
    }
    // A row holds one level per output channel, written from byte 5 on.
    auto& levels = input(*scene, p[2]).mixTrim[p[1]];
    forEachWritten<1>(p, 5, p[3], p[4], kOutputChannels,
                      [&](int o, std::span<const std::uint8_t, 1> e) {
                          levels[static_cast<std::size_t>(o)] = e[0];
                      });
    ackReady(f, out);
}

void readMixTrim(SimState& s, const SimFrame& f, SimReplies& out) {
    const PayloadView p(f.payload);
    const SimScene* scene = sceneForRead(s, p[0]);
    if (scene == nullptr || p[1] >= kInputSources || p[2] >= kInputChannels) {
        ackNotReady(f, out);
        return;
    }
    const auto& levels = input(*scene, p[2]).mixTrim[p[1]];
    const int first = p[3];
    // The answer echoes five header bytes, then gives one byte per output.
    const int last = reportLast(first, p[4], kOutputChannels, 5, 1);
    std::vector<std::uint8_t> payload{p[0], p[1], p[2], p[3], static_cast<std::uint8_t>(last)};
    for (int o = first; o <= last; ++o) {
        payload.push_back(levels[static_cast<std::size_t>(o)]);
    }
    out.push_back(simReport(f, std::move(payload)));
}

// The threshold is written without a scene, so it goes to the live scene.
void writeThreshold(SimState& s, const SimFrame& f, SimReplies& out) {
    // The threshold is stored as a signed byte and reported back as the same byte.
    s.settings.scenes[0].inputThreshold = static_cast<std::int8_t>(PayloadView(f.payload)[0]);
    ackReady(f, out);
}

void readThreshold(SimState& s, const SimFrame& f, SimReplies& out) {
    // The read does take a scene, so a readable stored scene answers with its own threshold, which
    // the write never changes.
    const SimScene* scene = sceneForRead(s, PayloadView(f.payload)[0]);
    if (scene == nullptr) {
        ackNotReady(f, out);
        return;
    }
    out.push_back(simReport(f, {static_cast<std::uint8_t>(scene->inputThreshold)}));
}

// The noise floor of input channel ch at time t: a level that drifts by a few dB over tens of
// seconds, with a faster flutter on top, different for each channel.
float inputNoiseDb(int ch, Clock::time_point t) {
    // Example: channel 0 at time zero gives -66 dB, and channel 2 centres on -63 dB. The two sines
    // add at most 5.2 dB either way.
    const float seconds = std::chrono::duration<float>(t.time_since_epoch()).count();
    const auto c = static_cast<float>(ch);
    constexpr float kTwoPi = 6.2831853f;
    return -66.0f + 1.5f * c + 4.0f * std::sin(kTwoPi * seconds / 23.0f + 1.3f * c) +
           1.2f * std::sin(kTwoPi * seconds / 3.7f + 0.7f * c);
}

// first, last: the answer carries two bytes per input channel.
void readNoise(SimState& s, const SimFrame& f, SimReplies& out) {
    const PayloadView p(f.payload);
    const int first = p[0];
    // There is no scene argument: two header bytes, then two bytes per input channel.
    const int last = reportLast(first, p[1], kInputChannels, 2, 2);
    std::vector<std::uint8_t> payload{p[0], static_cast<std::uint8_t>(last)};
    for (int ch = first; ch <= last; ++ch) {
        // The level depends on s.now, so reads at different times answer differently;
        // unitInputNoise turns the level into the two report bytes.
        const auto bytes = unitInputNoise(inputNoiseDb(ch, s.now));
        payload.insert(payload.end(), bytes.begin(), bytes.end());
    }
    out.push_back(simReport(f, std::move(payload)));
}

// Trim, mute and phase share the two byte-field templates.
constexpr SimHandlerEntry kInputHandlers[] = {
    {command("Input_Trim_Ctrl"), writeInputByte<&SimInputChannel::trim>},
    {command("Get_Input_Trim"), readInputByte<&SimInputChannel::trim>},
    {command("Mute_Input_Ch_Ctrl"), writeInputByte<&SimInputChannel::mute>},
    {command("Get_Mute_Input_Ch"), readInputByte<&SimInputChannel::mute>},
    {command("Input_Phase_Ctrl"), writeInputByte<&SimInputChannel::phase>},
    {command("Get_Input_Phase"), readInputByte<&SimInputChannel::phase>},
    {command("Input_EQ_Ctrl"), writeInputEq},
    {command("Get_Input_EQ"), readInputEq},
    {command("Input_Mix_Trim_Ctrl"), writeMixTrim},
    {command("Get_Input_Mix_CH_Trim"), readMixTrim},
    {command("Input_Ch_Threshold_Ctrl"), writeThreshold},
    {command("Get_Input_Threshold"), readThreshold},
    {command("Get_Input_Noise"), readNoise},
};

}  // namespace

std::span<const SimHandlerEntry> simInputHandlers() {
    return kInputHandlers;
}

}  // namespace oberin::sim
