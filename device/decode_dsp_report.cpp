// The decoders of the answers to group 1 (DSP parameter) commands; the command table names them.
#include <algorithm>

#include "common/debug_log.h"
#include "device/answer_decoders.h"
#include "device/calibration_codes.h"
#include "device/payload_layout.h"
#include "device/payload_view.h"
#include "device/protocol.h"
#include "device/report_decoder.h"
#include "device/value_encoding.h"

namespace oberin {
namespace {

// The range header shared by the per-channel reports: scene, source, first, last.
struct RangeHeader {
    int scene;
    int source;
    int first;
    int last;
};

// Bytes 0 to 3 of the payload, in header order.
RangeHeader readRange(const PayloadView& p) {
    return {p[0], p[1], p[2], p[3]};
}

// The name is printed directly before "OP=", so each caller passes it with its own trailing space.
void logRangeHeader(const char* name, int optype, const RangeHeader& h) {
    OLOG("%sOP=0x%x, scene =%d, source = 0x%x, from ch(%d) to ch_end(%d)\n", name, optype, h.scene,
         h.source, h.first, h.last);
}

// Calls fn(channel, entry) for each channel from first to last whose N-byte entry (at
// `start` + (channel - first) * N) lies within the payload; nothing when last < first.
template <std::size_t N, typename Fn>
void forEachEntry(const PayloadView& p, std::size_t start, int first, int last, Fn fn) {
    // ch - first starts at 0, so the offset never goes below start. The loop ends at the first
    // entry that entry<N> does not return, so a truncated payload yields only its whole entries.
    // Example: start 4, N 3, channels 2..5 read entries at 4, 7, 10 and 13.
    for (int ch = first; ch <= last; ++ch) {
        const auto e = p.entry<N>(start + static_cast<std::size_t>(ch - first) * N);
        if (!e) {
            return;
        }
        fn(ch, *e);
    }
}

// Per-channel one-byte reports with the range header (mute, phase, speaker type, EQ bypass,
// input phase).
template <typename Record>
void decodeChannelValues(DecodeContext& ctx, const PayloadView& p, const char* valueName,
                         bool isSigned) {
    // One record is published per channel, each carrying the header's scene; the source byte is
    // not published.
    const RangeHeader h = readRange(p);
    forEachEntry<1>(p, kRangeHeaderBytes, h.first, h.last,
                    [&](int ch, std::span<const std::uint8_t, 1> e) {
                        // Signed values (the phases) go through asSigned; unsigned ones keep the
                        // raw byte value.
                        const int value = isSigned ? asSigned(e[0]) : e[0];
                        OLOG("ch(%d), %s(%d)\n", ch, valueName, value);
                        ctx.sink.publish(Record{h.scene, ch, value});
                    });
}

// EQ bands after the band range header: scene, source, channel, first band, last band.
template <typename Record>
void decodeEqBands(DecodeContext& ctx, int optype, const PayloadView& p) {
    // This header has five bytes. Byte 1, the source, is only logged and is not put in the
    // records.
    const int scene = p[0];
    const int channel = p[2];
    const int first = p[3];
    const int last = p[4];
    OLOG("DSP_EQ_CH OP=0x%x, scene =%d, source = %d, ch= %d, band=%d, band_end = %d\n", optype,
         scene, p[1], channel, first, last);
    forEachEntry<kEqBandBytes>(
        p, kBandRangeHeaderBytes, first, last,
        [&](int band, std::span<const std::uint8_t, kEqBandBytes> e) {
            const EqBandValue v = decodeEqBand(e);
            OLOG("band(%d), freq(%d), Q(%1.2f), Gain(%.2f)\n", band, v.frequency, v.q, v.gain);
            ctx.sink.publish(Record{scene, channel, band, v.frequency, v.q, v.gain});
        });
}

template <typename Record>
void decodeLink(DecodeContext& ctx, const PayloadView& p, const char* stateName) {
    Record r;
    r.scene = p[0];
    r.linkState = p[1];
    // The number of link bytes is half the output channel count, clamped to 0..kLinkBytes; for
    // example, 8 outputs read 4 bytes. Bytes not read keep the value Record r was built with.
    const int wanted = std::clamp(ctx.identity.outputChannelCount.load() / 2, 0, kLinkBytes);
    // The loop also stops at the payload's end, so a short report fills only what it carries.
    for (int i = 0; i < wanted && kLinkReportHeaderBytes + i < p.size(); ++i) {
        r.linkBytes[i] = p[kLinkReportHeaderBytes + i];
    }
    OLOG("scene(%d), %s(%d)\n", r.scene, stateName, r.linkState);
    ctx.sink.publish(r);
}

// One record for a range of input channels, values indexed by channel number.
template <typename Record>
void decodeInputArray(DecodeContext& ctx, const PayloadView& p, const char* name, int optype) {
    // Unlike decodeChannelValues, this builds a single record for the whole range and publishes it
    // once, even when no entry is read.
    Record r;
    const RangeHeader h = readRange(p);
    r.scene = h.scene;
    r.source = h.source;
    r.firstChannel = h.first;
    r.lastChannel = h.last;
    logRangeHeader(name, optype, h);
    // Capping last at kArrayReportCapacity - 1 keeps values[ch] inside the array. A first channel
    // past the capacity leaves the range empty.
    forEachEntry<1>(p, kRangeHeaderBytes, h.first, std::min(h.last, kArrayReportCapacity - 1),
                    [&](int ch, std::span<const std::uint8_t, 1> e) {
                        OLOG("ch(%d), trim(%d)\n", ch, e[0]);
                        r.values[ch] = e[0];
                    });
    ctx.sink.publish(r);
}

template <typename Record>
void decodeIrcValues(DecodeContext& ctx, const PayloadView& p, const char* header,
                     const char* valueName, bool isSigned) {
    // Calibration reports start with a two-byte first/last header and have no scene or source.
    const int first = p[0];
    const int last = p[1];
    // The caller's header is used as the format string, with first and last as its two arguments.
    OLOG(header, first, last);
    forEachEntry<1>(p, kFirstLastHeaderBytes, first, last,
                    [&](int ch, std::span<const std::uint8_t, 1> e) {
                        const int value = isSigned ? asSigned(e[0]) : e[0];
                        OLOG("ch(%d), %s(%d)\n", ch, valueName, value);
                        ctx.sink.publish(Record{ch, value});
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
// When the status is kFailed and byte 4 is a known failure code, one of these names is logged
// after the status name.
constexpr const char* kIrcFailureLines[] = {
    "IRC_FAIL_NO_VAR\n", "IRC_FAIL_NO_MIC\n", "IRC_FAIL_NO_SPEAKER\n",
    "IRC_FAIL_DELAY\n",  "IRC_FAIL_TRIM\n",   "IRC_FAIL_EQ\n",
};
// The status is byte 0 and the progress is byte 3. A status past the end of kIrcStatusLines is
// dropped without a log line or a report.
void decodeIrcStatus(DecodeContext& ctx, const PayloadView& p) {
    const int status = p[0];
    const int progress = p[3];
    OLOG("DSP_IRC_CTRL Update Status = 0x%x, progress = %d\n", status, progress);
    if (status >= static_cast<int>(std::size(kIrcStatusLines))) {
        return;
    }
    OLOG("%s", kIrcStatusLines[status]);
    // The two ready statuses publish byte 1 instead of the progress. Any status not listed here
    // becomes a CalibrationStepReport carrying both status and progress.
    switch (status) {
        case irc_status::kSpectrumReady:
            ctx.sink.publish(CalibrationSpectrumReadyReport{p[1]});
            return;
        case irc_status::kEqReady:
            ctx.sink.publish(CalibrationEqReadyReport{p[1]});
            return;
        case irc_status::kDataUpdate:
            ctx.sink.publish(CalibrationDataReport{progress});
            return;
        case irc_status::kDone:
            ctx.sink.publish(CalibrationDoneReport{progress});
            return;
        case irc_status::kExit:
            ctx.sink.publish(CalibrationExitReport{progress});
            return;
        case irc_status::kFailed: {
            const int failure = p[4];
            // A failure code past the table's end publishes nothing, although the status line has
            // already been logged.
            if (failure >= static_cast<int>(std::size(kIrcFailureLines))) {
                return;
            }
            OLOG("%s", kIrcFailureLines[failure]);
            ctx.sink.publish(CalibrationFailedReport{failure});
            return;
        }
        default:
            ctx.sink.publish(CalibrationStepReport{status, progress});
            return;
    }
}

using R = const ReportBody&;
using C = DecodeContext&;

}  // namespace

// ---- The answers whose decoding is more than a call of a helper above ----

namespace decoders {

// Only logs, and publishes no record. Byte 0 gives the source count, and up to that many source
// bytes follow; the loop stops early at the payload's end.
void sourceConfig(DecodeContext&, const ReportBody& r) {
    const PayloadView& p = r.payload;
    const int count = p[0];
    OLOG("DSP_SOURCE_CONFIG update total source=%d -->\n", count);
    for (int i = 0; i < count && 1u + i < p.size(); ++i) {
        OLOG("source%d = %d\n", i, p[1u + i]);
    }
}

void filters(DecodeContext& ctx, const ReportBody& r) {
    const PayloadView& p = r.payload;
    const RangeHeader h = readRange(p);
    logRangeHeader("DSP_FILTER_GET ", r.optype, h);
    forEachEntry<kFilterReportEntryBytes>(
        p, kRangeHeaderBytes, h.first, h.last,
        [&](int ch, std::span<const std::uint8_t, kFilterReportEntryBytes> e) {
            // The fields are taken in entry order: high-pass type, a two-byte frequency, and
            // slope, then the same three for low-pass. The frequencies are decoded with decodeU16.
            const FilterReport f{
                h.scene, ch, e[0], decodeU16(e[1], e[2]), e[3], e[4], decodeU16(e[5], e[6]), e[7]};
            OLOG(
                "ch(%d): hp_type = %d, hp_freq = %d, hp_slope = %d, lp_type = %d, lp_freq = "
                "%d, lp_slope = %d\n",
                ch, f.hpType, f.hpFrequency, f.hpSlope, f.lpType, f.lpFrequency, f.lpSlope);
            ctx.sink.publish(f);
        });
}

void delays(DecodeContext& ctx, const ReportBody& r) {
    const PayloadView& p = r.payload;
    const RangeHeader h = readRange(p);
    logRangeHeader("DSP_DELAY_CH ", r.optype, h);
    forEachEntry<kDelayBytes>(p, kRangeHeaderBytes, h.first, h.last,
                              [&](int ch, std::span<const std::uint8_t, kDelayBytes> e) {
                                  // Each kDelayBytes entry is turned into a float by decodeDelay.
                                  const float delay = decodeDelay(e);
                                  OLOG("ch(%d), delay(%.3f)\n", ch, delay);
                                  ctx.sink.publish(DelayReport{h.scene, ch, delay});
                              });
}

void trims(DecodeContext& ctx, const ReportBody& r) {
    const PayloadView& p = r.payload;
    const RangeHeader h = readRange(p);
    logRangeHeader("DSP_TRIM_CH ", r.optype, h);
    forEachEntry<1>(p, kRangeHeaderBytes, h.first, h.last,
                    [&](int ch, std::span<const std::uint8_t, 1> e) {
                        // The trim is a signed byte, converted to float for TrimReport.
                        const auto trim = static_cast<float>(asSigned(e[0]));
                        OLOG("ch(%d), trim(%.2f)\n", ch, trim);
                        ctx.sink.publish(TrimReport{h.scene, ch, trim});
                    });
}

void mix(DecodeContext& ctx, const ReportBody& r) {
    const PayloadView& p = r.payload;
    const RangeHeader h = readRange(p);
    logRangeHeader("DSP_MIX_CH ", r.optype, h);
    // The input channel count is loaded once, so the mask width and every decodeMixMask call in
    // this report use the same value.
    const int inputs = ctx.identity.inputChannelCount.load();
    // The lambda takes a span of dynamic extent, so the same callback serves both entry widths
    // below.
    auto one = [&](int ch, std::span<const std::uint8_t> e) {
        const int mask = decodeMixMask(e, inputs);
        OLOG("source(%d) ch(%d), mix(%d)\n", h.source, ch, mask);
        ctx.sink.publish(MixReport{h.scene, h.source, ch, mask});
    };
    // The mask is as wide as the input channel count asks.
    if (mixMaskBytes(inputs) == 1) {
        // One-byte masks; otherwise each channel's mask takes two bytes.
        forEachEntry<1>(p, kRangeHeaderBytes, h.first, h.last, one);
    } else {
        forEachEntry<2>(p, kRangeHeaderBytes, h.first, h.last, one);
    }
}

void ircDistances(DecodeContext& ctx, const ReportBody& r) {
    const PayloadView& p = r.payload;
    const int first = p[0];
    const int last = p[1];
    OLOG("DSP_IRC_DISTANCE Update from ch(%d) to ch_end(%d) \n", first, last);
    forEachEntry<kIrcDistanceBytes>(
        p, kFirstLastHeaderBytes, first, last,
        [&](int ch, std::span<const std::uint8_t, kIrcDistanceBytes> e) {
            // Each distance is built from the entry's two bytes by decodeIrcDistance.
            const float distance = decodeIrcDistance(e[0], e[1]);
            OLOG("ch(%d), distance(%f)\n", ch, distance);
            ctx.sink.publish(IrcDistanceReport{ch, distance});
        });
}

void ircEq(DecodeContext& ctx, const ReportBody& r) {
    const PayloadView& p = r.payload;
    // The header is channel, first band, last band. Bands take the place of channels in the loop,
    // and every record carries the one channel.
    const int channel = p[0];
    const int first = p[1];
    const int last = p[2];
    OLOG("DSP_IRC_EQ Update from ch(%d) from band(%d) to band_end(%d) \n", channel, first, last);
    forEachEntry<kEqBandBytes>(
        p, kChannelBandsHeaderBytes, first, last,
        [&](int band, std::span<const std::uint8_t, kEqBandBytes> e) {
            const EqBandValue v = decodeEqBand(e);
            OLOG("band(%d), freq(%d), Q(%1.2f), Gain(%.2f)\n", band, v.frequency, v.q, v.gain);
            ctx.sink.publish(IrcEqReport{channel, band, v.frequency, v.q, v.gain});
        });
}

void ircSpectrum(DecodeContext& ctx, const ReportBody& r) {
    const PayloadView& p = r.payload;
    const int channel = p[0];
    const int first = p[1];
    const int last = p[2];
    OLOG("DSP_IRC_SPECTRUM Update from band(%d) to band_end(%d) @ ch(%d) \n", first, last, channel);
    forEachEntry<kSpectrumBytes>(
        p, kChannelBandsHeaderBytes, first, last,
        [&](int band, std::span<const std::uint8_t, kSpectrumBytes> e) {
            // Spectrum entries decode to a frequency and a gain; there is no Q, unlike the EQ
            // bands.
            const SpectrumValue v = decodeSpectrum(e);
            OLOG("band(%d), freq(%f), Gain(%f)\n", band, v.frequency, v.gain);
            ctx.sink.publish(IrcSpectrumReport{channel, band, v.frequency, v.gain});
        });
}

void inputMixTrims(DecodeContext& ctx, const ReportBody& r) {
    const PayloadView& p = r.payload;
    MixTrimReport m;
    m.scene = p[0];
    m.source = p[1];
    m.inputChannel = p[2];
    m.firstOutput = p[3];
    m.lastOutput = p[4];
    OLOG(
        "DSP_INPUT_MIX_CH_TRIM OP=0x%x, scene =%d, source = 0x%x, in_ch(%d) from "
        "out_ch(%d) to out_ch_end(%d)\n",
        r.optype, m.scene, m.source, m.inputChannel, m.firstOutput, m.lastOutput);
    OLOG("in_ch(%d) -> out_ch_x(%d) to out_ch_y(%d), ", m.inputChannel, m.firstOutput,
         m.lastOutput);
    // Trims are indexed by position from firstOutput, not by output number, so capping last at
    // firstOutput + kArrayReportCapacity - 1 keeps positions below the capacity. Example: with a
    // capacity of 16, outputs 4..30 are cut to 4..19, giving positions 0..15.
    const int last = std::min(m.lastOutput, m.firstOutput + kArrayReportCapacity - 1);
    forEachEntry<1>(p, kMixTrimHeaderBytes, m.firstOutput, last,
                    [&](int out, std::span<const std::uint8_t, 1> e) {
                        const int position = out - m.firstOutput;
                        OLOG("trim[%d]=(%d),", position, e[0]);
                        m.trims[position] = e[0];
                    });
    OLOG("\n");
    ctx.sink.publish(m);
}

void inputNoise(DecodeContext& ctx, const ReportBody& r) {
    const PayloadView& p = r.payload;
    NoiseReport n;
    n.firstChannel = p[0];
    n.lastChannel = p[1];
    OLOG("INPUT_NOISE OP=0x%x, ch_x=%d, ch_y = %d\n", r.optype, n.firstChannel, n.lastChannel);
    // Unlike the mix trims, noise values are indexed by channel number, so last is capped at
    // kArrayReportCapacity - 1. A first channel past that leaves the array unfilled.
    forEachEntry<kInputNoiseBytes>(p, kFirstLastHeaderBytes, n.firstChannel,
                                   std::min(n.lastChannel, kArrayReportCapacity - 1),
                                   [&](int ch, std::span<const std::uint8_t, kInputNoiseBytes> e) {
                                       // Each two-byte entry is turned into a noise value by
                                       // decodeInputNoise.
                                       n.noise[ch] = decodeInputNoise(e[0], e[1]);
                                       OLOG("noise[%d]=(%f),", ch, n.noise[ch]);
                                   });
    OLOG("\n");
    ctx.sink.publish(n);
}

void source(C ctx, R r) {
    OLOG("DSP_SOURCE_SWITCH OP=0x%x, source = 0x%x\n", r.optype, r.payload[0]);
    // Single-byte reports publish payload byte 0. Volumes go through asSigned; source and mute do
    // not.
    ctx.sink.publish(SourceReport{r.payload[0]});
}

void volume(C ctx, R r) {
    OLOG("DSP_VOLUME OP=0x%x, MVol = %d\n", r.optype, r.payload[0]);
    ctx.sink.publish(MainVolumeReport{asSigned(r.payload[0])});
}

void subwooferVolume(C ctx, R r) {
    OLOG("DSP_SUBWOOFER_VOLUME OP=0x%x, SUBW Vol = %d\n", r.optype, r.payload[0]);
    ctx.sink.publish(SubwooferVolumeReport{asSigned(r.payload[0])});
}

void mute(C ctx, R r) {
    OLOG("DSP_MUTE OP=0x%x, MUTE = %d\n", r.optype, r.payload[0]);
    ctx.sink.publish(MainMuteReport{r.payload[0]});
}

void eqBands(C ctx, R r) {
    decodeEqBands<EqBandReport>(ctx, r.optype, r.payload);
}

void channelMutes(C ctx, R r) {
    // The header is logged here; decodeChannelValues logs only the per-channel lines.
    logRangeHeader("DSP_MUTE_CH ", r.optype, readRange(r.payload));
    decodeChannelValues<MuteReport>(ctx, r.payload, "mute", false);
}

void phases(C ctx, R r) {
    logRangeHeader("Get DSP_PHASE_CH ", r.optype, readRange(r.payload));
    decodeChannelValues<PhaseReport>(ctx, r.payload, "phase", true);
}

void channelTypes(C ctx, R r) {
    // Unlike the other range reports, no header line is logged for channel types.
    decodeChannelValues<SpeakerTypeReport>(ctx, r.payload, "ch_type", false);
}

void channelTypeAck(C, R) {
    // An acknowledgement that is only logged, with nothing published.
    OLOG("DSP_CH_TYPE OP_ACK\n");
}

void links(C ctx, R r) {
    decodeLink<LinkReport>(ctx, r.payload, "link");
}

void lock(C ctx, R r) {
    // Byte 0 is the scene and byte 1 the lock state.
    OLOG("scene(%d), lock(%d)\n", r.payload[0], r.payload[1]);
    ctx.sink.publish(LockReport{r.payload[0], r.payload[1]});
}

void eqReset(C, R r) {
    // Only logs the scene; no record is published for an EQ reset.
    OLOG("DSP_EQ_RESET OP=0x%x, scene =%d, \n", r.optype, r.payload[0]);
}

void eqBypass(C ctx, R r) {
    logRangeHeader("DSP_EQ_BYPASS ", r.optype, readRange(r.payload));
    decodeChannelValues<EqBypassReport>(ctx, r.payload, "bypass", false);
}

void ircStatus(C ctx, R r) {
    decodeIrcStatus(ctx, r.payload);
}

void ircTrims(C ctx, R r) {
    decodeIrcValues<IrcTrimReport>(
        ctx, r.payload, "IRC_CH_TRIM Update from ch(%d) to ch_end(%d) \n", "trim", false);
}

void ircSpeakerSizes(C ctx, R r) {
    decodeIrcValues<IrcSpeakerSizeReport>(
        ctx, r.payload, "Get DSP_IRC_SPK_SIZE Update from ch(%d) to ch_end(%d)\n", "size", false);
}

void ircSpeakerPhases(C ctx, R r) {
    decodeIrcValues<IrcSpeakerPhaseReport>(
        ctx, r.payload, "Get DSP_IRC_SPK_PHASE Update from ch(%d) to ch_end(%d)\n", "phase", true);
}

void ircSpeakerLevels(C ctx, R r) {
    decodeIrcValues<IrcSpeakerLevelReport>(
        ctx, r.payload, "Get DSP_IRC_SPK_LEVEL Update from ch(%d) to ch_end(%d)\n", "spk_level",
        false);
}

void ircNoiseLevels(C ctx, R r) {
    decodeIrcValues<IrcNoiseLevelReport>(
        ctx, r.payload, "Get DSP_IRC_NOISE_LEVEL Update from ch(%d) to ch_end(%d)\n", "noise level",
        false);
}

void inputTrims(C ctx, R r) {
    decodeInputArray<InputTrimsReport>(ctx, r.payload, "DSP_INPUT_TRIM_CH ", r.optype);
}

void inputMutes(C ctx, R r) {
    decodeInputArray<InputMutesReport>(ctx, r.payload, "DSP_INPUT_CH_MUTE ", r.optype);
}

void inputPhases(C ctx, R r) {
    logRangeHeader("Get INPUT_CH_PHASE ", r.optype, readRange(r.payload));
    decodeChannelValues<InputPhaseReport>(ctx, r.payload, "phase", true);
}

void inputEq(C ctx, R r) {
    // The scene is logged here, and decodeEqBands logs its own band header line as well.
    OLOG("DSP_INPUT_EQ_CH OP=0x%x, scene =%d, \n", r.optype, r.payload[0]);
    decodeEqBands<InputEqBandReport>(ctx, r.optype, r.payload);
}

void inputThreshold(C ctx, R r) {
    // The threshold is a signed byte.
    OLOG("input_threshold = %d\n", asSigned(r.payload[0]));
    ctx.sink.publish(InputThresholdReport{asSigned(r.payload[0])});
}

void trimLinks(C ctx, R r) {
    // Trim and delay links are read the same way as output links, with the same output-count-based
    // byte count.
    decodeLink<TrimLinkReport>(ctx, r.payload, "trim_link");
}

void delayLinks(C ctx, R r) {
    decodeLink<DelayLinkReport>(ctx, r.payload, "delay_link");
}

}  // namespace decoders

}  // namespace oberin
