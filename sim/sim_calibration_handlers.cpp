// The unit's answers to the calibration (IRC) items of group 1.
#include "device/value_encoding.h"
#include "sim/sim_handler_support.h"
#include "sim/sim_report_encoding.h"

namespace oberin::sim {
namespace {

// Every calibration item works on the one run kept in the settings, so a start, the status polls
// and the result reads all see the same state.
SimCalibration& run(SimState& s) {
    return s.settings.calibration;
}

// on, channels (2), EQ mode
void control(SimState& s, const SimFrame& f, SimReplies& out) {
    // The payload is the control code, the channel mask as two bytes and the EQ mode. Slot 0, the
    // live scene, is the one an apply changes.
    const PayloadView p(f.payload);
    calibrationControl(run(s), s.settings.scenes[0], p[0], decodeU16(p[1], p[2]), p[3],
                       s.calibrationOptions, s.now);
    // The write is acknowledged as carried out whatever the code, since calibrationControl reports
    // nothing back.
    ackReady(f, out);
}

void status(SimState& s, const SimFrame& f, SimReplies& out) {
    // Each status request also steps the per-request part of the run, so two polls at the same
    // time can still answer differently.
    const auto report = calibrationStatus(run(s), s.calibrationOptions, s.now);
    out.push_back(simReport(f, {report.begin(), report.end()}));
}

// Answers first, last with N bytes per channel that entry(result, bytes) fills.
template <std::size_t N, typename Fn>
void answerChannels(const SimState& s, const SimFrame& f, SimReplies& out, Fn entry) {
    const PayloadView p(f.payload);
    const int first = p[0];
    // The requested last is clipped to the output channels and to what fits after the two header
    // bytes. The echoed last tells the poller how far this answer went.
    const int last = reportLast(first, p[1], kOutputChannels, 2, N);
    std::vector<std::uint8_t> payload{p[0], static_cast<std::uint8_t>(last)};
    for (int ch = first; ch <= last; ++ch) {
        const std::array<std::uint8_t, N> bytes =
            entry(ircChannelResult(s.settings.calibration, ch));
        payload.insert(payload.end(), bytes.begin(), bytes.end());
    }
    out.push_back(simReport(f, std::move(payload)));
}

void distance(SimState& s, const SimFrame& f, SimReplies& out) {
    // The distance takes two bytes per channel, so N is 2 to match what unitIrcDistance returns.
    answerChannels<2>(s, f, out,
                      [](const IrcChannelResult& r) { return unitIrcDistance(r.distance); });
}

using ResultByte = std::uint8_t (*)(const IrcChannelResult&);

// Each one-byte item gets its own instantiation. Its lambda captures nothing because Byte is a
// template argument, so the handler fits the plain function pointer of the table.
template <ResultByte Byte>
void channelByte(SimState& s, const SimFrame& f, SimReplies& out) {
    answerChannels<1>(
        s, f, out, [](const IrcChannelResult& r) { return std::array<std::uint8_t, 1>{Byte(r)}; });
}

std::uint8_t trimOf(const IrcChannelResult& r) {
    return r.trim;
}
std::uint8_t sizeOf(const IrcChannelResult& r) {
    return r.speakerSize;
}
std::uint8_t phaseOf(const IrcChannelResult& r) {
    // The signed phase is sent as its two's-complement byte, so -1 goes out as 0xFF.
    return static_cast<std::uint8_t>(r.phase);
}
std::uint8_t levelOf(const IrcChannelResult& r) {
    return r.level;
}
std::uint8_t noiseOf(const IrcChannelResult& r) {
    return r.noiseLevel;
}

// channel, first, last: N bytes per band or point that entry(channel, index) gives.
template <std::size_t N, typename Fn>
void answerPoints(const SimFrame& f, SimReplies& out, int count, Fn entry) {
    const PayloadView p(f.payload);
    const int channel = p[0];
    const int first = p[1];
    // The three header bytes are channel, first and last; last is clipped to count entries and to
    // one frame.
    const int last = reportLast(first, p[2], count, 3, N);
    std::vector<std::uint8_t> payload{p[0], p[1], static_cast<std::uint8_t>(last)};
    for (int i = first; i <= last; ++i) {
        // The channel is passed on as requested; only the index range is clipped.
        const std::array<std::uint8_t, N> bytes = entry(channel, i);
        payload.insert(payload.end(), bytes.begin(), bytes.end());
    }
    out.push_back(simReport(f, std::move(payload)));
}

void correctionEq(SimState& s, const SimFrame& f, SimReplies& out) {
    answerPoints<6>(f, out, kEqBands, [&s](int ch, int band) {
        // Each correction band goes out as its six report bytes, the same form the EQ reads use.
        return ircCorrectionBand(s.settings.calibration, ch, band);
    });
}

void spectrum(SimState& s, const SimFrame& f, SimReplies& out) {
    answerPoints<5>(f, out, kIrcSpectrumPoints, [&s](int ch, int point) {
        const IrcSpectrumPoint pt = ircSpectrumPoint(s.settings.calibration, ch, point);
        // The 121 points take five bytes each, so a poller may need several ranged requests for a
        // whole spectrum.
        return unitSpectrum(pt.frequency, pt.gainDb);
    });
}

void testMic(SimState& s, const SimFrame& f, SimReplies& out) {
    run(s).testMic = PayloadView(f.payload)[0];
    ackReady(f, out);
}

void testModule(SimState& s, const SimFrame& f, SimReplies& out) {
    // Replaces the whole module set, which defaults to EQ, delay and phase together.
    run(s).module = PayloadView(f.payload)[0];
    ackReady(f, out);
}

// The analyser view is not modelled; the unit answers that it is ready.
void rta(SimState&, const SimFrame& f, SimReplies& out) {
    ackReady(f, out);
}

// Rows are keyed by the command table's entries for these names; the getters of one-byte results
// share channelByte.
constexpr SimHandlerEntry kCalibrationHandlers[] = {
    {command("IRC_Ctrl"), control},
    {command("IRC_Get"), status},
    {command("IRC_Get_Distance"), distance},
    {command("IRC_Get_Trim"), channelByte<trimOf>},
    {command("IRC_Get_EQ"), correctionEq},
    {command("IRC_Get_Spk_Size"), channelByte<sizeOf>},
    {command("IRC_Get_Spk_Phase"), channelByte<phaseOf>},
    {command("IRC_Get_Spk_Level"), channelByte<levelOf>},
    {command("IRC_Get_Spectrum"), spectrum},
    {command("IRC_Get_Noise_Level"), channelByte<noiseOf>},
    {command("IRC_Get_RTA"), rta},
    {command("IRC_Set_Test_Mic"), testMic},
    {command("IRC_Sel_Test_Module"), testModule},
};

}  // namespace

std::span<const SimHandlerEntry> simCalibrationHandlers() {
    return kCalibrationHandlers;
}

}  // namespace oberin::sim
