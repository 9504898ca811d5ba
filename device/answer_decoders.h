#pragma once

#include <cstdint>

namespace oberin {

struct DecodeContext;
struct ReportBody;

// One report decoder, given the body of one frame (subcmd, optype, payload). Decoders log what
// they receive, turn wire encodings into numbers and publish records. Every copy is bounded by
// the frame's length and by the record's capacity: a report that claims more channels or bands
// than it carries, or than a record holds, is cut.
using ReportDecoderFn = void (*)(DecodeContext& ctx, const ReportBody& report);

// The operation of a decoder that takes the frames of its item whatever their operation.
inline constexpr std::uint8_t kAnyOperation = 0;

// How the unit answers a command: the operation of its answer frames (same group and item as
// the command) and their decoder.
struct Answer {
    std::uint8_t optype;
    ReportDecoderFn decode;
};

// The decoders of the answers to the commands of the table, which names them in its rows
// (decode_*_report.cpp).
namespace decoders {
// Group 1, DSP parameters.
void sourceConfig(DecodeContext& ctx, const ReportBody& r);
void source(DecodeContext& ctx, const ReportBody& r);
void volume(DecodeContext& ctx, const ReportBody& r);
void subwooferVolume(DecodeContext& ctx, const ReportBody& r);
void mute(DecodeContext& ctx, const ReportBody& r);
void filters(DecodeContext& ctx, const ReportBody& r);
void eqBands(DecodeContext& ctx, const ReportBody& r);
void delays(DecodeContext& ctx, const ReportBody& r);
void trims(DecodeContext& ctx, const ReportBody& r);
void channelMutes(DecodeContext& ctx, const ReportBody& r);
void phases(DecodeContext& ctx, const ReportBody& r);
void mix(DecodeContext& ctx, const ReportBody& r);
void channelTypes(DecodeContext& ctx, const ReportBody& r);
void channelTypeAck(DecodeContext& ctx, const ReportBody& r);
void links(DecodeContext& ctx, const ReportBody& r);
void lock(DecodeContext& ctx, const ReportBody& r);
void eqReset(DecodeContext& ctx, const ReportBody& r);
void eqBypass(DecodeContext& ctx, const ReportBody& r);
void inputTrims(DecodeContext& ctx, const ReportBody& r);
void inputMutes(DecodeContext& ctx, const ReportBody& r);
void inputPhases(DecodeContext& ctx, const ReportBody& r);
void inputEq(DecodeContext& ctx, const ReportBody& r);
void inputMixTrims(DecodeContext& ctx, const ReportBody& r);
void inputThreshold(DecodeContext& ctx, const ReportBody& r);
void inputNoise(DecodeContext& ctx, const ReportBody& r);
void trimLinks(DecodeContext& ctx, const ReportBody& r);
void delayLinks(DecodeContext& ctx, const ReportBody& r);
// Group 1, calibration.
void ircStatus(DecodeContext& ctx, const ReportBody& r);
void ircDistances(DecodeContext& ctx, const ReportBody& r);
void ircTrims(DecodeContext& ctx, const ReportBody& r);
void ircEq(DecodeContext& ctx, const ReportBody& r);
void ircSpeakerSizes(DecodeContext& ctx, const ReportBody& r);
void ircSpeakerPhases(DecodeContext& ctx, const ReportBody& r);
void ircSpeakerLevels(DecodeContext& ctx, const ReportBody& r);
void ircSpectrum(DecodeContext& ctx, const ReportBody& r);
void ircNoiseLevels(DecodeContext& ctx, const ReportBody& r);
// Group 2, scenes.
void sceneSaved(DecodeContext& ctx, const ReportBody& r);
void sceneDeleted(DecodeContext& ctx, const ReportBody& r);
void sceneName(DecodeContext& ctx, const ReportBody& r);
void currentScene(DecodeContext& ctx, const ReportBody& r);
// Group 3, system.
void handshake(DecodeContext& ctx, const ReportBody& r);
void flashVersion(DecodeContext& ctx, const ReportBody& r);
void bootloaderVersion(DecodeContext& ctx, const ReportBody& r);
void password(DecodeContext& ctx, const ReportBody& r);
void powerOffDelay(DecodeContext& ctx, const ReportBody& r);
// Group 7, KTV effects.
void ktvByteValue(DecodeContext& ctx, const ReportBody& r);
void ktvEchoDelay(DecodeContext& ctx, const ReportBody& r);
void ktvBassGain(DecodeContext& ctx, const ReportBody& r);
void ktvTrebleGain(DecodeContext& ctx, const ReportBody& r);
}  // namespace decoders

}  // namespace oberin
