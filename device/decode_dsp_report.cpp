// The decoder of group 1 (DSP parameter) reports.
#include <algorithm>

#include "common/debug_log.h"
#include "device/payload_view.h"
#include "device/protocol.h"
#include "device/report_decoder.h"
#include "device/report_post.h"
#include "device/value_encoding.h"

namespace oberin {
namespace {

namespace item = dsp_item;

// The range header shared by the per-channel reports: scene, source, first, last.
struct RangeHeader {
    int scene;
    int source;
    int first;
    int last;
};

RangeHeader readRange(const PayloadView& p) {
    return {p[0], p[1], p[2], p[3]};
}

void logRangeHeader(const char* name, int optype, const RangeHeader& h) {
    OLOG("%sOP=0x%x, scene =%d, source = 0x%x, from ch(%d) to ch_end(%d)\n", name, optype, h.scene,
         h.source, h.first, h.last);
}

// Calls fn(channel, entry) for each channel from first to last whose N-byte entry (at
// `start` + (channel - first) * N) lies within the payload; nothing when last < first.
template <std::size_t N, typename Fn>
void forEachEntry(const PayloadView& p, std::size_t start, int first, int last, Fn fn) {
    for (int ch = first; ch <= last; ++ch) {
        const auto e = p.entry<N>(start + static_cast<std::size_t>(ch - first) * N);
        if (!e) {
            return;
        }
        fn(ch, *e);
    }
}

void postDsp(DecodeContext& ctx, int item, ReportPayload payload) {
    postReport(ctx, TargetWindow::Main, kMsgDspReport, item, std::move(payload));
}

void postIrc(DecodeContext& ctx, int wparam, ReportPayload payload) {
    postReport(ctx, TargetWindow::Calibration, kMsgCalibrationReport, wparam, std::move(payload));
}

// Per-channel one-byte reports with the range header (mute, phase, speaker type, EQ bypass,
// input phase).
void decodeChannelValues(DecodeContext& ctx, int item, const PayloadView& p, const char* valueName,
                         bool isSigned) {
    const RangeHeader h = readRange(p);
    forEachEntry<1>(p, 4, h.first, h.last, [&](int ch, std::span<const std::uint8_t, 1> e) {
        const int value = isSigned ? asSigned(e[0]) : e[0];
        OLOG("ch(%d), %s(%d)\n", ch, valueName, value);
        postDsp(ctx, item, ChannelValueReport{h.scene, ch, value});
    });
}

// EQ bands after a five-byte header: scene, source, channel, first band, last band.
void decodeEqBands(DecodeContext& ctx, int item, int optype, const PayloadView& p) {
    const int scene = p[0];
    const int channel = p[2];
    const int first = p[3];
    const int last = p[4];
    OLOG("DSP_EQ_CH OP=0x%x, scene =%d, source = %d, ch= %d, band=%d, band_end = %d\n", optype,
         scene, p[1], channel, first, last);
    forEachEntry<6>(p, 5, first, last, [&](int band, std::span<const std::uint8_t, 6> e) {
        const EqBandValue v = decodeEqBand(e);
        OLOG("band(%d), freq(%d), Q(%1.2f), Gain(%.2f)\n", band, v.frequency, v.q, v.gain);
        postDsp(ctx, item, EqBandReport{scene, channel, band, v.frequency, v.q, v.gain});
    });
}

void decodeLink(DecodeContext& ctx, int item, const PayloadView& p, const char* stateName) {
    LinkReport r;
    r.scene = p[0];
    r.linkState = p[1];
    const int wanted = std::clamp(ctx.identity.outputChannelCount.load() / 2, 0, kLinkBytes);
    for (int i = 0; i < wanted && 2u + i < p.size(); ++i) {
        r.linkBytes[i] = p[2u + i];
    }
    OLOG("scene(%d), %s(%d)\n", r.scene, stateName, r.linkState);
    postDsp(ctx, item, r);
}

// One record for a range of input channels, values indexed by channel number.
void decodeInputArray(DecodeContext& ctx, int item, const PayloadView& p, const char* name,
                      int optype) {
    InputArrayReport r;
    const RangeHeader h = readRange(p);
    r.scene = h.scene;
    r.source = h.source;
    r.firstChannel = h.first;
    r.lastChannel = h.last;
    logRangeHeader(name, optype, h);
    forEachEntry<1>(p, 4, h.first, std::min(h.last, kArrayReportCapacity - 1),
                    [&](int ch, std::span<const std::uint8_t, 1> e) {
                        OLOG("ch(%d), trim(%d)\n", ch, e[0]);
                        r.values[ch] = e[0];
                    });
    postDsp(ctx, item, r);
}

void decodeIrcValues(DecodeContext& ctx, int item, const PayloadView& p, const char* header,
                     const char* valueName, bool isSigned) {
    const int first = p[0];
    const int last = p[1];
    OLOG(header, first, last);
    forEachEntry<1>(p, 2, first, last, [&](int ch, std::span<const std::uint8_t, 1> e) {
        const int value = isSigned ? asSigned(e[0]) : e[0];
        OLOG("ch(%d), %s(%d)\n", ch, valueName, value);
        postIrc(ctx, item, IrcValueReport{ch, value});
    });
}

// The log names of the calibration status codes 0 to 12 and failure codes 0 to 5.
constexpr const char* kIrcStatusLines[] = {
    "IRC_RET_START_TEST\n",       "IRC_RET_SPK_STATUS_TEST\n",    "IRC_RET_LEVEL_TEST\n",
    "IRC_RET_DELAY_TEST\n",       "IRC_RET_TRIM_TEST\n",          "IRC_RET_EQ_TEST\n",
    "IRC_RET_SPEAKER_RTA_TEST\n", "IRC_RET_SPEAKER_RTA_UPDATE\n", "IRC_RET_EQ_DATA_UPDATE\n",
    "IRC_RET_TEST_DATA_UPDATE\n", "IRC_RET_TEST_DONE\n",          "IRC_RET_TEST_FAIL->",
    "IRC_RET_TEST_EXIT\n",
};
constexpr const char* kIrcFailureLines[] = {
    "IRC_FAIL_NO_VAR\n", "IRC_FAIL_NO_MIC\n", "IRC_FAIL_NO_SPEAKER\n",
    "IRC_FAIL_DELAY\n",  "IRC_FAIL_TRIM\n",   "IRC_FAIL_EQ\n",
};
constexpr int kIrcStatusFail = 11;

void decodeIrcStatus(DecodeContext& ctx, const PayloadView& p) {
    const int status = p[0];
    const int progress = p[3];
    OLOG("DSP_IRC_CTRL Update Status = 0x%x, progress = %d\n", status, progress);
    if (status >= static_cast<int>(std::size(kIrcStatusLines))) {
        return;
    }
    OLOG("%s", kIrcStatusLines[status]);
    int value = progress;
    if (status == 7 || status == 8) {
        value = p[1];
    } else if (status == kIrcStatusFail) {
        const int failure = p[4];
        if (failure >= static_cast<int>(std::size(kIrcFailureLines))) {
            return;
        }
        OLOG("%s", kIrcFailureLines[failure]);
        value = failure;
    }
    postIrc(ctx, status, value);
}

}  // namespace

void DecodeDspReport(DecodeContext& ctx, const ReportBody& report) {
    // Copies, since the lambdas below take them.
    const int subcmd = report.subcmd;
    const int optype = report.optype;
    const PayloadView& p = report.payload;
    if (subcmd == item::kChannelType && optype == kOpAck) {
        OLOG("DSP_CH_TYPE OP_ACK\n");
        return;
    }
    if (optype != kOpReport) {
        return;
    }
    switch (subcmd) {
        case item::kSourceConfig: {
            const int count = p[0];
            OLOG("DSP_SOURCE_CONFIG update total source=%d -->\n", count);
            for (int i = 0; i < count && 1u + i < p.size(); ++i) {
                OLOG("source%d = %d\n", i, p[1u + i]);
            }
            break;
        }
        case item::kSourceSwitch:
            OLOG("DSP_SOURCE_SWITCH OP=0x%x, source = 0x%x\n", optype, p[0]);
            postDsp(ctx, subcmd, int{p[0]});
            break;
        case item::kVolume:
            OLOG("DSP_VOLUME OP=0x%x, MVol = %d\n", optype, p[0]);
            postDsp(ctx, subcmd, asSigned(p[0]));
            break;
        case item::kSubwooferVolume:
            OLOG("DSP_SUBWOOFER_VOLUME OP=0x%x, SUBW Vol = %d\n", optype, p[0]);
            postDsp(ctx, subcmd, asSigned(p[0]));
            break;
        case item::kMute:
            OLOG("DSP_MUTE OP=0x%x, MUTE = %d\n", optype, p[0]);
            postDsp(ctx, subcmd, int{p[0]});
            break;
        case item::kFilter: {
            const RangeHeader h = readRange(p);
            logRangeHeader("DSP_FILTER_GET ", optype, h);
            forEachEntry<8>(p, 4, h.first, h.last, [&](int ch, std::span<const std::uint8_t, 8> e) {
                const FilterReport r{
                    h.scene, ch, e[0], decodeU16(e[1], e[2]), e[3], e[4], decodeU16(e[5], e[6]),
                    e[7]};
                OLOG(
                    "ch(%d): hp_type = %d, hp_freq = %d, hp_slope = %d, lp_type = %d, lp_freq = "
                    "%d, lp_slope = %d\n",
                    ch, r.hpType, r.hpFrequency, r.hpSlope, r.lpType, r.lpFrequency, r.lpSlope);
                postDsp(ctx, subcmd, r);
            });
            break;
        }
        case item::kEq:
            decodeEqBands(ctx, subcmd, optype, p);
            break;
        case item::kDelay: {
            const RangeHeader h = readRange(p);
            logRangeHeader("DSP_DELAY_CH ", optype, h);
            forEachEntry<3>(p, 4, h.first, h.last, [&](int ch, std::span<const std::uint8_t, 3> e) {
                const float delay = decodeDelay(e);
                OLOG("ch(%d), delay(%.3f)\n", ch, delay);
                postDsp(ctx, subcmd, DelayReport{h.scene, ch, delay});
            });
            break;
        }
        case item::kTrim: {
            const RangeHeader h = readRange(p);
            logRangeHeader("DSP_TRIM_CH ", optype, h);
            forEachEntry<1>(p, 4, h.first, h.last, [&](int ch, std::span<const std::uint8_t, 1> e) {
                const auto trim = static_cast<float>(asSigned(e[0]));
                OLOG("ch(%d), trim(%.2f)\n", ch, trim);
                postDsp(ctx, subcmd, TrimReport{h.scene, ch, trim});
            });
            break;
        }
        case item::kMuteChannel:
            logRangeHeader("DSP_MUTE_CH ", optype, readRange(p));
            decodeChannelValues(ctx, subcmd, p, "mute", false);
            break;
        case item::kPhase:
            logRangeHeader("Get DSP_PHASE_CH ", optype, readRange(p));
            decodeChannelValues(ctx, subcmd, p, "phase", true);
            break;
        case item::kMix: {
            const RangeHeader h = readRange(p);
            logRangeHeader("DSP_MIX_CH ", optype, h);
            const int inputs = ctx.identity.inputChannelCount.load();
            auto one = [&](int ch, std::span<const std::uint8_t> e) {
                const int mask = decodeMixMask(e, inputs);
                OLOG("source(%d) ch(%d), mix(%d)\n", h.source, ch, mask);
                postDsp(ctx, subcmd, MixReport{h.scene, h.source, ch, mask});
            };
            if (mixMaskBytes(inputs) == 1) {
                forEachEntry<1>(p, 4, h.first, h.last, one);
            } else {
                forEachEntry<2>(p, 4, h.first, h.last, one);
            }
            break;
        }
        case item::kChannelType:
            decodeChannelValues(ctx, subcmd, p, "ch_type", false);
            break;
        case item::kLink:
            decodeLink(ctx, subcmd, p, "link");
            break;
        case item::kLock:
            OLOG("scene(%d), lock(%d)\n", p[0], p[1]);
            postDsp(ctx, subcmd, LockReport{p[0], p[1]});
            break;
        case item::kEqReset:
            OLOG("DSP_EQ_RESET OP=0x%x, scene =%d, \n", optype, p[0]);
            break;
        case item::kEqBypass:
            logRangeHeader("DSP_EQ_BYPASS ", optype, readRange(p));
            decodeChannelValues(ctx, subcmd, p, "bypass", false);
            break;
        case item::kIrcControl:
            decodeIrcStatus(ctx, p);
            break;
        case item::kIrcDistance: {
            const int first = p[0];
            const int last = p[1];
            OLOG("DSP_IRC_DISTANCE Update from ch(%d) to ch_end(%d) \n", first, last);
            forEachEntry<2>(p, 2, first, last, [&](int ch, std::span<const std::uint8_t, 2> e) {
                const float distance = decodeIrcDistance(e[0], e[1]);
                OLOG("ch(%d), distance(%f)\n", ch, distance);
                postIrc(ctx, subcmd, IrcDistanceReport{ch, distance});
            });
            break;
        }
        case item::kIrcTrim:
            decodeIrcValues(ctx, subcmd, p, "IRC_CH_TRIM Update from ch(%d) to ch_end(%d) \n",
                            "trim", false);
            break;
        case item::kIrcEq: {
            const int channel = p[0];
            const int first = p[1];
            const int last = p[2];
            OLOG("DSP_IRC_EQ Update from ch(%d) from band(%d) to band_end(%d) \n", channel, first,
                 last);
            forEachEntry<6>(p, 3, first, last, [&](int band, std::span<const std::uint8_t, 6> e) {
                const EqBandValue v = decodeEqBand(e);
                OLOG("band(%d), freq(%d), Q(%1.2f), Gain(%.2f)\n", band, v.frequency, v.q, v.gain);
                postIrc(ctx, subcmd, IrcEqReport{channel, band, v.frequency, v.q, v.gain});
            });
            break;
        }
        case item::kIrcSpeakerSize:
            decodeIrcValues(ctx, subcmd, p,
                            "Get DSP_IRC_SPK_SIZE Update from ch(%d) to ch_end(%d)\n", "size",
                            false);
            break;
        case item::kIrcSpeakerPhase:
            decodeIrcValues(ctx, subcmd, p,
                            "Get DSP_IRC_SPK_PHASE Update from ch(%d) to ch_end(%d)\n", "phase",
                            true);
            break;
        case item::kIrcSpeakerLevel:
            decodeIrcValues(ctx, subcmd, p,
                            "Get DSP_IRC_SPK_LEVEL Update from ch(%d) to ch_end(%d)\n", "spk_level",
                            false);
            break;
        case item::kIrcSpectrum: {
            const int channel = p[0];
            const int first = p[1];
            const int last = p[2];
            OLOG("DSP_IRC_SPECTRUM Update from band(%d) to band_end(%d) @ ch(%d) \n", first, last,
                 channel);
            forEachEntry<5>(p, 3, first, last, [&](int band, std::span<const std::uint8_t, 5> e) {
                const SpectrumValue v = decodeSpectrum(e);
                OLOG("band(%d), freq(%f), Gain(%f)\n", band, v.frequency, v.gain);
                postIrc(ctx, subcmd, IrcSpectrumReport{channel, band, v.frequency, v.gain});
            });
            break;
        }
        case item::kIrcNoiseLevel:
            decodeIrcValues(ctx, subcmd, p,
                            "Get DSP_IRC_NOISE_LEVEL Update from ch(%d) to ch_end(%d)\n",
                            "noise level", false);
            break;
        case item::kInputTrim:
            decodeInputArray(ctx, subcmd, p, "DSP_INPUT_TRIM_CH ", optype);
            break;
        case item::kInputMute:
            decodeInputArray(ctx, subcmd, p, "DSP_INPUT_CH_MUTE ", optype);
            break;
        case item::kInputPhase:
            logRangeHeader("Get INPUT_CH_PHASE ", optype, readRange(p));
            decodeChannelValues(ctx, subcmd, p, "phase", true);
            break;
        case item::kInputEq:
            OLOG("DSP_INPUT_EQ_CH OP=0x%x, scene =%d, \n", optype, p[0]);
            decodeEqBands(ctx, subcmd, optype, p);
            break;
        case item::kInputMixTrim: {
            MixTrimReport r;
            r.scene = p[0];
            r.source = p[1];
            r.inputChannel = p[2];
            r.firstOutput = p[3];
            r.lastOutput = p[4];
            OLOG(
                "DSP_INPUT_MIX_CH_TRIM OP=0x%x, scene =%d, source = 0x%x, in_ch(%d) from "
                "out_ch(%d) to out_ch_end(%d)\n",
                optype, r.scene, r.source, r.inputChannel, r.firstOutput, r.lastOutput);
            OLOG("in_ch(%d) -> out_ch_x(%d) to out_ch_y(%d), ", r.inputChannel, r.firstOutput,
                 r.lastOutput);
            const int last = std::min(r.lastOutput, r.firstOutput + kArrayReportCapacity - 1);
            forEachEntry<1>(p, 5, r.firstOutput, last,
                            [&](int out, std::span<const std::uint8_t, 1> e) {
                                const int position = out - r.firstOutput;
                                OLOG("trim[%d]=(%d),", position, e[0]);
                                r.trims[position] = e[0];
                            });
            OLOG("\n");
            postDsp(ctx, subcmd, r);
            break;
        }
        case item::kInputThreshold:
            OLOG("input_threshold = %d\n", asSigned(p[0]));
            postDsp(ctx, subcmd, asSigned(p[0]));
            break;
        case item::kInputNoise: {
            NoiseReport r;
            r.firstChannel = p[0];
            r.lastChannel = p[1];
            OLOG("INPUT_NOISE OP=0x%x, ch_x=%d, ch_y = %d\n", optype, r.firstChannel,
                 r.lastChannel);
            forEachEntry<2>(p, 2, r.firstChannel, std::min(r.lastChannel, kArrayReportCapacity - 1),
                            [&](int ch, std::span<const std::uint8_t, 2> e) {
                                r.noise[ch] = decodeInputNoise(e[0], e[1]);
                                OLOG("noise[%d]=(%f),", ch, r.noise[ch]);
                            });
            OLOG("\n");
            postReport(ctx, TargetWindow::Auxiliary, kMsgDspReport, subcmd, r);
            break;
        }
        case item::kTrimLink:
            decodeLink(ctx, subcmd, p, "trim_link");
            break;
        case item::kDelayLink:
            decodeLink(ctx, subcmd, p, "delay_link");
            break;
        default:
            break;
    }
}

}  // namespace oberin
