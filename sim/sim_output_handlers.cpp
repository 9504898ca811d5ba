// The unit's answers to the group-1 items of the whole unit and of the output channels.
#include <algorithm>

#include "device/value_encoding.h"
#include "sim/sim_handler_support.h"
#include "sim/sim_report_encoding.h"

namespace oberin::sim {
namespace {

// These are the filter selectors of Filter_Ctrl: 1 sets the low pass, 2 the high pass, and any
// other value is refused.
constexpr int kFilterLowPass = 1;
constexpr int kFilterHighPass = 2;

// Saturates instead of wrapping: 200 becomes 127 and -200 becomes -128.
std::int8_t clampToByte(int value) {
    return static_cast<std::int8_t>(std::clamp(value, -128, 127));
}

// The whole-unit items have no scene argument and always work on slot 0.
SimScene& live(SimState& s) {
    return s.settings.scenes[0];
}

// No bounds check; callers keep ch below kOutputChannels through the range helpers or an explicit
// test.
SimOutputChannel& output(SimScene& scene, int ch) {
    return scene.outputs[static_cast<std::size_t>(ch)];
}

const SimOutputChannel& output(const SimScene& scene, int ch) {
    return scene.outputs[static_cast<std::size_t>(ch)];
}

// --- the whole unit (live scene, no scene argument) ---

void sourceConfig(SimState&, const SimFrame& f, SimReplies& out) {
    // One count byte, then the code of each source index from 0, as encodeSourceCode gives it.
    std::vector<std::uint8_t> payload{static_cast<std::uint8_t>(kInputSources)};
    for (int i = 0; i < kInputSources; ++i) {
        payload.push_back(encodeSourceCode(i));
    }
    out.push_back(simReport(f, std::move(payload)));
}

void writeSource(SimState& s, const SimFrame& f, SimReplies& out) {
    const PayloadView p(f.payload);
    // The code must decode to a source. What is stored is the code byte as sent, not its index, so
    // readSource reports it back unchanged.
    if (decodeSourceCode(p[0]) < 0) {
        ackNotReady(f, out);
        return;
    }
    live(s).sourceCode = p[0];
    ackReady(f, out);
}

void readSource(SimState& s, const SimFrame& f, SimReplies& out) {
    out.push_back(simReport(f, {live(s).sourceCode}));
}

// The volume is written as 6 minus the volume in dB and reported in dB.
void writeVolume(SimState& s, const SimFrame& f, SimReplies& out) {
    // A written 10 gives 6 - 10 = -4 dB; clampToByte keeps a large difference from wrapping the
    // signed byte.
    live(s).mainVolumeDb = clampToByte(6 - asSigned(PayloadView(f.payload)[0]));
    ackReady(f, out);
}

void readVolume(SimState& s, const SimFrame& f, SimReplies& out) {
    // Reported in dB as a two's-complement byte, so -4 dB goes out as 0xFC.
    out.push_back(simReport(f, {static_cast<std::uint8_t>(live(s).mainVolumeDb)}));
}

void writeSubwooferVolume(SimState& s, const SimFrame& f, SimReplies& out) {
    // Unlike the main volume, the subwoofer volume is stored and reported as the byte it was sent
    // as.
    live(s).subwooferVolume = static_cast<std::int8_t>(PayloadView(f.payload)[0]);
    ackReady(f, out);
}

void readSubwooferVolume(SimState& s, const SimFrame& f, SimReplies& out) {
    out.push_back(simReport(f, {static_cast<std::uint8_t>(live(s).subwooferVolume)}));
}

void writeMute(SimState& s, const SimFrame& f, SimReplies& out) {
    live(s).mainMute = PayloadView(f.payload)[0];
    ackReady(f, out);
}

void readMute(SimState& s, const SimFrame& f, SimReplies& out) {
    out.push_back(simReport(f, {live(s).mainMute}));
}

// --- per output channel ---

// scene, source, channel, filter, type, frequency (2), slope
void writeFilter(SimState& s, const SimFrame& f, SimReplies& out) {
    const PayloadView p(f.payload);
    SimScene* scene = sceneForWrite(s, p[0]);
    const int filter = p[3];
    // All eight bytes must be there, the channel must exist and the selector must name a filter;
    // otherwise nothing changes.
    if (scene == nullptr || p.size() < 8 || p[2] >= kOutputChannels ||
        (filter != kFilterLowPass && filter != kFilterHighPass)) {
        ackNotReady(f, out);
        return;
    }
    // The selector picks which filter the type, two-byte frequency and slope replace; the other
    // filter keeps its values.
    SimOutputChannel& ch = output(*scene, p[2]);
    (filter == kFilterHighPass ? ch.highPass : ch.lowPass) = {p[4], decodeU16(p[5], p[6]), p[7]};
    ackReady(f, out);
}

void readFilter(SimState& s, const SimFrame& f, SimReplies& out) {
    // Eight bytes per channel: high pass first, then low pass, each as type, two frequency bytes
    // and slope.
    answerRangeRead<8>(s, f, out, kOutputChannels,
                       [](const SimScene& scene, int ch, std::vector<std::uint8_t>& payload) {
                           const SimOutputChannel& c = output(scene, ch);
                           // The frequency goes out in the two-byte form of encodeU16, the
                           // counterpart of the decodeU16 that writeFilter uses.
                           const auto hp = encodeU16(c.highPass.frequency);
                           const auto lp = encodeU16(c.lowPass.frequency);
                           payload.insert(payload.end(),
                                          {c.highPass.type, hp[0], hp[1], c.highPass.slope,
                                           c.lowPass.type, lp[0], lp[1], c.lowPass.slope});
                       });
}

// scene, source, channel, band, then the band entry
void writeEq(SimState& s, const SimFrame& f, SimReplies& out) {
    const PayloadView p(f.payload);
    SimScene* scene = sceneForWrite(s, p[0]);
    // The entry has no value when the six band bytes after the four-byte header did not all
    // arrive, and the write is then refused.
    const auto entry = p.entry<6>(4);
    if (scene == nullptr || !entry || p[2] >= kOutputChannels || p[3] >= kEqBands) {
        ackNotReady(f, out);
        return;
    }
    // Only the one band is changed; unlike the input EQ, this write covers a single band, not a
    // range.
    output(*scene, p[2]).bands[p[3]] = reportedEqBand(*entry);
    ackReady(f, out);
}

void readEq(SimState& s, const SimFrame& f, SimReplies& out) {
    answerBandRead(
        s, f, out, kOutputChannels, kEqBands,
        [](const SimScene& scene, int ch) -> const auto& { return output(scene, ch).bands; });
}

void writeDelay(SimState& s, const SimFrame& f, SimReplies& out) {
    // The three delay bytes are kept as sent, with no conversion.
    applyRangeWrite<3>(s, f, out, kOutputChannels,
                       [](SimScene& scene, int ch, std::span<const std::uint8_t, 3> e) {
                           std::copy(e.begin(), e.end(), output(scene, ch).delay.begin());
                       });
}

void readDelay(SimState& s, const SimFrame& f, SimReplies& out) {
    answerRangeRead<3>(s, f, out, kOutputChannels,
                       [](const SimScene& scene, int ch, std::vector<std::uint8_t>& payload) {
                           const SimDelay& d = output(scene, ch).delay;
                           payload.insert(payload.end(), d.begin(), d.end());
                       });
}

// The trim is written as the attenuation and reported as the channel level.
void writeTrim(SimState& s, const SimFrame& f, SimReplies& out) {
    // Example: a written 3 stores -3 dB, which readTrim reports as 0xFD. The clamp keeps the
    // negation inside a signed byte.
    applyRangeWrite<1>(s, f, out, kOutputChannels,
                       [](SimScene& scene, int ch, std::span<const std::uint8_t, 1> e) {
                           output(scene, ch).gainDb = clampToByte(-asSigned(e[0]));
                       });
}

void readTrim(SimState& s, const SimFrame& f, SimReplies& out) {
    answerRangeRead<1>(s, f, out, kOutputChannels,
                       [](const SimScene& scene, int ch, std::vector<std::uint8_t>& payload) {
                           payload.push_back(static_cast<std::uint8_t>(output(scene, ch).gainDb));
                       });
}

// The one-byte settings of an output channel, by item.
using ByteField = std::uint8_t SimOutputChannel::*;

// There is one instantiation per one-byte output field. The member pointer is a template argument,
// so each handler is a plain function for the table.
template <ByteField Field>
void writeByte(SimState& s, const SimFrame& f, SimReplies& out) {
    applyRangeWrite<1>(s, f, out, kOutputChannels,
                       [](SimScene& scene, int ch, std::span<const std::uint8_t, 1> e) {
                           output(scene, ch).*Field = e[0];
                       });
}

template <ByteField Field>
void readByte(SimState& s, const SimFrame& f, SimReplies& out) {
    answerRangeRead<1>(s, f, out, kOutputChannels,
                       [](const SimScene& scene, int ch, std::vector<std::uint8_t>& payload) {
                           payload.push_back(output(scene, ch).*Field);
                       });
}

// The number of bytes a mix mask over the input channels takes; it sets the entry size of both mix
// handlers.
int maskBytes() {
    return mixMaskBytes(kInputChannels);
}

void writeMix(SimState& s, const SimFrame& f, SimReplies& out) {
    const PayloadView p(f.payload);
    const int source = p[1];
    // The source selects which of the channel's masks is written, so a source past kInputSources
    // is refused before any entry is read.
    if (source >= kInputSources) {
        ackNotReady(f, out);
        return;
    }
    // The span has no fixed extent, so the same lambda serves both the one-byte and the two-byte
    // entry size.
    auto apply = [source](SimScene& scene, int ch, std::span<const std::uint8_t> e) {
        // The decoded mask is stored as 16 bits for that source.
        output(scene, ch).mixMask[static_cast<std::size_t>(source)] =
            static_cast<std::uint16_t>(decodeMixMask(e, kInputChannels));
    };
    if (maskBytes() == 1) {
        applyRangeWrite<1>(s, f, out, kOutputChannels, apply);
    } else {
        applyRangeWrite<2>(s, f, out, kOutputChannels, apply);
    }
}

void readMix(SimState& s, const SimFrame& f, SimReplies& out) {
    // The source is checked before the scene, so a bad source is refused even for a readable
    // scene.
    const int source = PayloadView(f.payload)[1];
    if (source >= kInputSources) {
        ackNotReady(f, out);
        return;
    }
    auto entry = [source](const SimScene& scene, int ch, std::vector<std::uint8_t>& payload) {
        std::array<std::uint8_t, 2> bytes{};
        // encodeMixMask fills n of the two bytes. Only those n are appended, so each entry has the
        // size maskBytes chose.
        const int n = encodeMixMask(output(scene, ch).mixMask[static_cast<std::size_t>(source)],
                                    kInputChannels, bytes);
        payload.insert(payload.end(), bytes.begin(), bytes.begin() + n);
    };
    if (maskBytes() == 1) {
        answerRangeRead<1>(s, f, out, kOutputChannels, entry);
    } else {
        answerRangeRead<2>(s, f, out, kOutputChannels, entry);
    }
}

// The unit routes each output from its own input position; the answer is the identity map.
void readRemap(SimState& s, const SimFrame& f, SimReplies& out) {
    // The scene is not consulted: output ch always reports ch.
    answerRangeRead<1>(s, f, out, kOutputChannels,
                       [](const SimScene&, int ch, std::vector<std::uint8_t>& payload) {
                           payload.push_back(static_cast<std::uint8_t>(ch));
                       });
}

// --- links and lock (scene, no source) ---

using LinkField = SimLink SimScene::*;

// scene, state, pair count, pairs (from, to); the unit keeps as many pairs as the outputs make.
template <LinkField Field>
void writeLink(SimState& s, const SimFrame& f, SimReplies& out) {
    const PayloadView p(f.payload);
    SimScene* scene = sceneForWrite(s, p[0]);
    if (scene == nullptr || p.size() < 3) {
        ackNotReady(f, out);
        return;
    }
    SimLink link;
    link.state = p[1];
    // At most kSimLinkBytes pairs are kept, whatever count the payload claims.
    const int pairs = std::min<int>(p[2], kSimLinkBytes);
    for (int i = 0; i < pairs; ++i) {
        const auto pair = p.entry<2>(3 + 2 * static_cast<std::size_t>(i));
        // A pair cut off at the end of the payload stops the loop; the pairs before it are kept.
        if (!pair) {
            break;
        }
        // Each pair packs into one byte, with from in the high nibble and to in the low one. The
        // pair (3, 5) becomes 0x35, and values above 15 lose their upper bits.
        link.pairs[static_cast<std::size_t>(i)] =
            static_cast<std::uint8_t>(((*pair)[0] & 0x0F) << 4 | ((*pair)[1] & 0x0F));
    }
    // The new link replaces the scene's link as a whole, including its state byte.
    scene->*Field = link;
    ackReady(f, out);
}

template <LinkField Field>
void readLink(SimState& s, const SimFrame& f, SimReplies& out) {
    // The scene number comes from the first payload byte and is echoed as the first answer byte.
    const std::uint8_t sceneNumber = PayloadView(f.payload)[0];
    const SimScene* scene = sceneForRead(s, sceneNumber);
    if (scene == nullptr) {
        ackNotReady(f, out);
        return;
    }
    const SimLink& link = scene->*Field;
    // The answer carries the scene number, the state and every pair byte in packed form, not split
    // back into from and to.
    std::vector<std::uint8_t> payload{sceneNumber, link.state};
    payload.insert(payload.end(), link.pairs.begin(), link.pairs.end());
    out.push_back(simReport(f, std::move(payload)));
}

void writeLock(SimState& s, const SimFrame& f, SimReplies& out) {
    const PayloadView p(f.payload);
    SimScene* scene = sceneForWrite(s, p[0]);
    if (scene == nullptr) {
        ackNotReady(f, out);
        return;
    }
    // Lock has no source byte, so its value sits right after the scene.
    scene->lock = p[1];
    ackReady(f, out);
}

void readLock(SimState& s, const SimFrame& f, SimReplies& out) {
    const std::uint8_t sceneNumber = PayloadView(f.payload)[0];
    const SimScene* scene = sceneForRead(s, sceneNumber);
    if (scene == nullptr) {
        ackNotReady(f, out);
        return;
    }
    out.push_back(simReport(f, {sceneNumber, scene->lock}));
}

// --- bypass and EQ reset ---

// scene, source, bypass: the whole DSP of the scene.
void writeAllBypass(SimState& s, const SimFrame& f, SimReplies& out) {
    const PayloadView p(f.payload);
    SimScene* scene = sceneForWrite(s, p[0]);
    if (scene == nullptr) {
        ackNotReady(f, out);
        return;
    }
    // The source byte p[1] is skipped; one bypass flag covers the whole scene.
    scene->allBypass = p[2];
    ackReady(f, out);
}

void readAllBypass(SimState& s, const SimFrame& f, SimReplies& out) {
    // This is a range read over the output channels, but every channel reports the same scene-wide
    // flag.
    answerRangeRead<1>(s, f, out, kOutputChannels,
                       [](const SimScene& scene, int, std::vector<std::uint8_t>& payload) {
                           payload.push_back(scene.allBypass);
                       });
}

// scene, source, count, channels: those channels' EQs go back to flat.
void writeEqReset(SimState& s, const SimFrame& f, SimReplies& out) {
    const PayloadView p(f.payload);
    SimScene* scene = sceneForWrite(s, p[0]);
    if (scene == nullptr) {
        ackNotReady(f, out);
        return;
    }
    // The count in p[2] is bounded by the bytes that arrived. A channel number past the outputs is
    // skipped rather than refused.
    for (std::size_t i = 0; i < p[2] && 3 + i < p.size(); ++i) {
        const int ch = p[3 + i];
        if (ch < kOutputChannels) {
            for (int b = 0; b < kEqBands; ++b) {
                // flatEqBand(b) gives the flat setting of band b, so each band returns to its own
                // flat form.
                output(*scene, ch).bands[static_cast<std::size_t>(b)] = flatEqBand(b);
            }
        }
    }
    ackReady(f, out);
}

void readEqReset(SimState& s, const SimFrame& f, SimReplies& out) {
    const std::uint8_t sceneNumber = PayloadView(f.payload)[0];
    if (sceneForRead(s, sceneNumber) == nullptr) {
        ackNotReady(f, out);
        return;
    }
    // The reset keeps no state to report; the answer only echoes the scene number once that scene
    // is readable.
    out.push_back(simReport(f, {sceneNumber}));
}

// The link, trim-link and delay-link items share writeLink and readLink, differing only in the
// member of the scene they use.
constexpr SimHandlerEntry kOutputHandlers[] = {
    {command("Get_Source_Config"), sourceConfig},
    {command("Source_Switch_Ctrl"), writeSource},
    {command("Get_Source"), readSource},
    {command("Main_Volume_Ctrl"), writeVolume},
    {command("Get_Main_Volume"), readVolume},
    {command("Subwoofer_Volume_Ctrl"), writeSubwooferVolume},
    {command("Get_Subwoofer_Volume"), readSubwooferVolume},
    {command("Mute_Ctrl"), writeMute},
    {command("Get_Mute"), readMute},
    {command("Filter_Ctrl"), writeFilter},
    {command("Get_Filter"), readFilter},
    {command("EQ_Ctrl"), writeEq},
    {command("Get_EQ"), readEq},
    {command("Delay_Ctrl"), writeDelay},
    {command("Get_Delay"), readDelay},
    {command("Trim_Ctrl"), writeTrim},
    {command("Get_Trim"), readTrim},
    {command("Mute_Ch_Ctrl"), writeByte<&SimOutputChannel::mute>},
    {command("Get_Mute_Ch"), readByte<&SimOutputChannel::mute>},
    {command("Phase_Ctrl"), writeByte<&SimOutputChannel::phase>},
    {command("Get_Phase"), readByte<&SimOutputChannel::phase>},
    {command("Mix_Ch_Ctrl"), writeMix},
    {command("Get_Mix_Ch"), readMix},
    {command("Get_Remap_Ch"), readRemap},
    {command("CH_Type_Ctrl"), writeByte<&SimOutputChannel::speakerType>},
    {command("Get_CH_Type"), readByte<&SimOutputChannel::speakerType>},
    {command("CH_Link_Ctrl"), writeLink<&SimScene::link>},
    {command("Get_CH_Link"), readLink<&SimScene::link>},
    {command("CH_Lock_Ctrl"), writeLock},
    {command("Get_CH_Lock"), readLock},
    {command("DSP_Bypass_Ctrl"), writeAllBypass},
    {command("Get_All_Bypass"), readAllBypass},
    {command("PEQ_Reset_Ctrl"), writeEqReset},
    {command("Get_PEQ_Reset"), readEqReset},
    {command("PEQ_Bypass_Ctrl"), writeByte<&SimOutputChannel::eqBypass>},
    {command("Get_PEQ_Bypass"), readByte<&SimOutputChannel::eqBypass>},
    {command("CH_Trim_Link_Ctrl"), writeLink<&SimScene::trimLink>},
    {command("Get_CH_Trim_Link"), readLink<&SimScene::trimLink>},
    {command("CH_Delay_Link_Ctrl"), writeLink<&SimScene::delayLink>},
    {command("Get_CH_Delay_Link"), readLink<&SimScene::delayLink>},
};

}  // namespace

std::span<const SimHandlerEntry> simOutputHandlers() {
    return kOutputHandlers;
}

}  // namespace oberin::sim
