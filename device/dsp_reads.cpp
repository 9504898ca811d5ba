// The read requests of group 1. The unit answers each with a report of the same item, which the
// decoders turn into records.
#include <array>

#include "common/debug_log.h"
#include "device/dsp_device.h"

namespace oberin {

// Read requests always run synchronously with the read-request operation. The initializer_list's
// backing array outlives this call, and a synchronous deliver sends before it returns, so the span
// stays valid. No answer operation is passed, so the first report read ends the wait. Ok therefore
// means some report arrived, possibly about another item, and its decoded record has gone to the
// sink on this thread.
DspResult DspDevice::request(std::uint8_t mcmd, std::uint8_t subcmd,
                             std::initializer_list<std::uint8_t> payload, int timeoutMs) {
    return deliver(mcmd, subcmd, kOpReadRequest, std::span(payload.begin(), payload.size()),
                   Delivery::Synchronous, timeoutMs);
}

// Lays out the common four-byte range request as scene, source, first, last. For example,
// Get_Filter(0, 1, 2, 5) sends the bytes 0, 1, 2, 5.
DspResult DspDevice::requestRange(std::uint8_t item, std::uint8_t scene, std::uint8_t source,
                                  std::uint8_t first, std::uint8_t last) {
    return request(kGroupDsp, item, {scene, source, first, last});
}

DspResult DspDevice::Get_Source_Config() {
    OLOG("Get_Source_Config\n");
    // Unlike the other requests here, this one waits only kShortReadTimeoutMs for its report, so a
    // silent unit yields NoAnswer sooner.
    return request(kGroupDsp, dsp_item::kSourceConfig, {}, kShortReadTimeoutMs);
}

DspResult DspDevice::Get_Source() {
    OLOG("Get_Source\n");
    // Whole-unit items such as the source, the volumes and mute carry an empty payload.
    return request(kGroupDsp, dsp_item::kSourceSwitch, {});
}

DspResult DspDevice::Get_Main_Volume() {
    OLOG("Get_Main_Volume\n");
    return request(kGroupDsp, dsp_item::kVolume, {});
}

DspResult DspDevice::Get_Subwoofer_Volume() {
    OLOG("Get_Subwoofer_Volume\n");
    return request(kGroupDsp, dsp_item::kSubwooferVolume, {});
}

DspResult DspDevice::Get_Mute() {
    OLOG("Get_Mute\n");
    return request(kGroupDsp, dsp_item::kMute, {});
}

DspResult DspDevice::Get_Filter(std::uint8_t scene, std::uint8_t source, std::uint8_t first,
                                std::uint8_t last) {
    OLOG("Get_Filter: channel(%d) to channel(%d) @source(%d), scene(%d)\n", first, last, source,
         scene);
    return requestRange(dsp_item::kFilter, scene, source, first, last);
}

DspResult DspDevice::Get_EQ(std::uint8_t scene, std::uint8_t source, std::uint8_t channel,
                            std::uint8_t firstBand, std::uint8_t lastBand) {
    // The log names the bands first, but the payload puts scene and source first, then the channel
    // and the band range: five bytes in all.
    OLOG("Get_EQ: band(%d) band_end(%d) @channel(%d) @source(%d), scene(%d)\n", firstBand, lastBand,
         channel, source, scene);
    return request(kGroupDsp, dsp_item::kEq, {scene, source, channel, firstBand, lastBand});
}

DspResult DspDevice::Get_Delay(std::uint8_t scene, std::uint8_t source, std::uint8_t first,
                               std::uint8_t last) {
    // The log line shows only the first channel; the payload still carries the full range from
    // first to last.
    OLOG("Get_Delay: scene(%d), channel(%d)\n", scene, first);
    return requestRange(dsp_item::kDelay, scene, source, first, last);
}

DspResult DspDevice::Get_Trim(std::uint8_t scene, std::uint8_t source, std::uint8_t first,
                              std::uint8_t last) {
    OLOG("Get_Trim: scene(%d), channel(%d)\n", scene, first);
    return requestRange(dsp_item::kTrim, scene, source, first, last);
}

DspResult DspDevice::Get_Mute_Ch(std::uint8_t scene, std::uint8_t source, std::uint8_t first,
                                 std::uint8_t last) {
    OLOG("Get_Mute_Ch: scene(%d), channel(%d)\n", scene, first);
    return requestRange(dsp_item::kMuteChannel, scene, source, first, last);
}

DspResult DspDevice::Get_Phase(std::uint8_t scene, std::uint8_t source, std::uint8_t first,
                               std::uint8_t last) {
    OLOG("Get_Phase: scene(%d), channel(%d)\n", scene, first);
    return requestRange(dsp_item::kPhase, scene, source, first, last);
}

DspResult DspDevice::Get_Mix_Ch(std::uint8_t scene, std::uint8_t source, std::uint8_t first,
                                std::uint8_t last) {
    OLOG("Get_Mix_Ch: scene(%d), output_channel(%d)\n", scene, first);
    return requestRange(dsp_item::kMix, scene, source, first, last);
}

DspResult DspDevice::Get_Remap_Ch(std::uint8_t scene, std::uint8_t source, std::uint8_t first,
                                  std::uint8_t last) {
    OLOG("Get_Remap_Ch: scene(%d), output_channel(%d)\n", scene, first);
    return requestRange(dsp_item::kRemap, scene, source, first, last);
}

DspResult DspDevice::Get_CH_Type(std::uint8_t scene, std::uint8_t source, std::uint8_t first,
                                 std::uint8_t last) {
    OLOG("Get_CH_Type: scene(%d), channel(%d), channel_end(%d)\n", scene, first, last);
    return requestRange(dsp_item::kChannelType, scene, source, first, last);
}

DspResult DspDevice::Get_CH_Link(std::uint8_t scene) {
    OLOG("Get_CH_Link: scene(%d)\n", scene);
    // Link and lock are asked per scene only, with a one-byte payload.
    return request(kGroupDsp, dsp_item::kLink, {scene});
}

DspResult DspDevice::Get_CH_Lock(std::uint8_t scene) {
    OLOG("Get_CH_Lock: scene(%d)\n", scene);
    return request(kGroupDsp, dsp_item::kLock, {scene});
}

DspResult DspDevice::Get_All_Bypass(std::uint8_t scene, std::uint8_t source, std::uint8_t first,
                                    std::uint8_t last) {
    OLOG("Get_All_Bypass: scene(%d), channel(%d)\n", scene, first);
    // All-bypass, EQ reset and EQ bypass share the range layout, so each asks about a span of
    // channels in one frame.
    return requestRange(dsp_item::kAllBypass, scene, source, first, last);
}

DspResult DspDevice::Get_PEQ_Reset(std::uint8_t scene, std::uint8_t source, std::uint8_t first,
                                   std::uint8_t last) {
    OLOG("Get_PEQ_Reset: scene(%d), channel(%d)\n", scene, first);
    return requestRange(dsp_item::kEqReset, scene, source, first, last);
}

DspResult DspDevice::Get_PEQ_Bypass(std::uint8_t scene, std::uint8_t source, std::uint8_t first,
                                    std::uint8_t last) {
    OLOG("Get_PEQ_Bypass: scene(%d), channel(%d)\n", scene, first);
    return requestRange(dsp_item::kEqBypass, scene, source, first, last);
}

DspResult DspDevice::Get_Input_Trim(std::uint8_t scene, std::uint8_t source, std::uint8_t first,
                                    std::uint8_t last) {
    OLOG("Get_Input_Trim: scene(%d), channel(%d) to channel(%d)\n", scene, first, last);
    // Input trim reuses the same four-byte range layout; only the item differs.
    return requestRange(dsp_item::kInputTrim, scene, source, first, last);
}

DspResult DspDevice::Get_Mute_Input_Ch(std::uint8_t scene, std::uint8_t source, std::uint8_t first,
                                       std::uint8_t last) {
    OLOG("Get_Mute_Input_Ch: scene(%d), channel(%d)\n", scene, first);
    return requestRange(dsp_item::kInputMute, scene, source, first, last);
}

DspResult DspDevice::Get_Input_Phase(std::uint8_t scene, std::uint8_t source, std::uint8_t first,
                                     std::uint8_t last) {
    // Sent like the other range requests, but without a log line.
    return requestRange(dsp_item::kInputPhase, scene, source, first, last);
}

DspResult DspDevice::Get_Input_EQ(std::uint8_t scene, std::uint8_t source, std::uint8_t channel,
                                  std::uint8_t firstBand, std::uint8_t lastBand) {
    // Uses the same five-byte layout as Get_EQ on the input item. The log omits the band range.
    OLOG("Get_Input_EQ: @ channel(%d) @scene(%d)\n", channel, scene);
    return request(kGroupDsp, dsp_item::kInputEq, {scene, source, channel, firstBand, lastBand});
}

DspResult DspDevice::Get_Input_Mix_CH_Trim(std::uint8_t scene, std::uint8_t source,
                                           std::uint8_t inputChannel, std::uint8_t firstOutput,
                                           std::uint8_t lastOutput) {
    // Here the range runs over outputs for one input channel: scene, source, input, first output,
    // last output.
    OLOG("Get_Input_Mix_CH_Trim: scene(%d), in_channel(%d), out_ch_x(%d) to out_ch_y(%d)\n", scene,
         inputChannel, firstOutput, lastOutput);
    return request(kGroupDsp, dsp_item::kInputMixTrim,
                   {scene, source, inputChannel, firstOutput, lastOutput});
}

// Unlike the requests above, threshold and noise take the caller's delivery. When queued, the
// result is Queued or Dropped at once and says nothing of the answer. When synchronous, it is the
// exchange's result with the default time-out.
DspResult DspDevice::Get_Input_Threshold(std::uint8_t scene, std::uint8_t source,
                                         Delivery delivery) {
    OLOG("Get_Input_Threshold: scene(%d), source(%d)\n", scene, source);
    // The payload is two bytes, scene then source, with no channel range.
    const std::array<std::uint8_t, 2> p{scene, source};
    return deliver(kGroupDsp, dsp_item::kInputThreshold, kOpReadRequest, p, delivery);
}

DspResult DspDevice::Get_Input_Noise(std::uint8_t firstInput, std::uint8_t lastInput,
                                     Delivery delivery) {
    OLOG("Get_Input_Noise: ch_x(%d) to ch_y(%d)\n", firstInput, lastInput);
    // Noise is asked by input channel range alone, without scene or source: Get_Input_Noise(0, 3)
    // sends the bytes 0, 3.
    const std::array<std::uint8_t, 2> p{firstInput, lastInput};
    return deliver(kGroupDsp, dsp_item::kInputNoise, kOpReadRequest, p, delivery);
}

// Trim and delay links, like channel link and lock, are asked per scene with a one-byte payload.
DspResult DspDevice::Get_CH_Trim_Link(std::uint8_t scene) {
    OLOG("Get_CH_Trim_Link: scene(%d)\n", scene);
    return request(kGroupDsp, dsp_item::kTrimLink, {scene});
}

DspResult DspDevice::Get_CH_Delay_Link(std::uint8_t scene) {
    OLOG("Get_CH_Delay_Link: scene(%d)\n", scene);
    return request(kGroupDsp, dsp_item::kDelayLink, {scene});
}

}  // namespace oberin
