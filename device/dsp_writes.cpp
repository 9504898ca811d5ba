// The parameter writes of group 1: one encoder per writable item.
#include <algorithm>
#include <array>
#include <cstdio>
#include <string>

#include "common/debug_log.h"
#include "device/command_payload.h"
#include "device/dsp_device.h"
#include "device/value_encoding.h"

namespace oberin {
namespace {

// Gives the two's-complement byte of a signed value, so -6 is sent as 0xFA (250) and positive
// values pass through unchanged.
std::uint8_t byteOf(std::int8_t v) {
    return static_cast<std::uint8_t>(v);
}

// The channel number of entry i of a range, as the log lines show it.
int channelAt(std::uint8_t first, std::size_t i) {
    // Adds in int rather than uint8_t, so first 254 with i 3 shows 257 instead of wrapping to 1.
    return first + static_cast<int>(i);
}

}  // namespace

// Sends one byte, logged in hex. With Delivery::Queued, the result only says the command was
// handed to the worker.
DspResult DspDevice::Source_Switch_Ctrl(std::uint8_t sourceCode, Delivery delivery) {
    OLOG("Source_Switch_Ctrl: source(0x%x)\n", sourceCode);
    const std::array<std::uint8_t, 1> p{sourceCode};
    return deliver(kGroupDsp, dsp_item::kSourceSwitch, kOpWrite, p, delivery);
}

// Sends the signed volume as its raw byte through byteOf: -10 becomes 0xF6. No range check is made
// here.
DspResult DspDevice::Main_Volume_Ctrl(std::int8_t value, Delivery delivery) {
    const std::array<std::uint8_t, 1> p{byteOf(value)};
    return deliver(kGroupDsp, dsp_item::kVolume, kOpWrite, p, delivery);
}

// Encoded the same way as the main volume: one raw two's-complement byte.
DspResult DspDevice::Subwoofer_Volume_Ctrl(std::int8_t value, Delivery delivery) {
    const std::array<std::uint8_t, 1> p{byteOf(value)};
    return deliver(kGroupDsp, dsp_item::kSubwooferVolume, kOpWrite, p, delivery);
}

// Sends the mute byte as given, with no check of its value.
DspResult DspDevice::Mute_Ctrl(std::uint8_t mute, Delivery delivery) {
    const std::array<std::uint8_t, 1> p{mute};
    return deliver(kGroupDsp, dsp_item::kMute, kOpWrite, p, delivery);
}

DspResult DspDevice::Filter_Ctrl(std::uint8_t scene, std::uint8_t source, std::uint8_t channel,
                                 std::uint8_t filter, std::uint16_t frequency, std::uint8_t slope,
                                 std::uint8_t type, Delivery delivery) {
    OLOG(
        "Filter_Ctrl scene@(%d), source(%d), ch(%d), iFilter(%d), freq(%d), slope(%d), "
        "type(%d)\n",
        scene, source, channel, filter, frequency, slope, type);
    const auto f = encodeU16(frequency);
    // The payload order differs from the argument order: scene, source, channel, filter, then
    // type, the two frequency bytes from encodeU16, and slope last.
    const std::array<std::uint8_t, 8> p{scene, source, channel, filter, type, f[0], f[1], slope};
    return deliver(kGroupDsp, dsp_item::kFilter, kOpWrite, p, delivery);
}

DspResult DspDevice::EQ_Ctrl(std::uint8_t scene, std::uint8_t source, std::uint8_t channel,
                             std::uint8_t band, std::uint16_t frequency, float q, float gain,
                             Delivery delivery) {
    // encodeEqBand packs the frequency, q and gain of one band into six bytes. Four address bytes
    // come first, making a 10-byte payload.
    const auto e = encodeEqBand(frequency, q, gain);
    const std::array<std::uint8_t, 10> p{scene, source, channel, band, e[0],
                                         e[1],  e[2],   e[3],    e[4], e[5]};
    OLOG("EQ_Ctrl: gain(%.2f) ,freqValue(%d) ,qValue(%f) @ band(%d) @channel(%d) @scene(%d)\n",
         static_cast<double>((gain + 18.0f) - 18.0f), frequency, static_cast<double>(q), band,
         channel, scene);
    return deliver(kGroupDsp, dsp_item::kEq, kOpWrite, p, delivery);
}

DspResult DspDevice::Delay_Ctrl(std::uint8_t scene, std::uint8_t source, std::uint8_t first,
                                std::uint8_t last, std::span<const float> delaysMs,
                                Delivery delivery) {
    // Each channel takes a 3-byte entry. delaysMs.size() is passed so that too few delays make the
    // call Refused instead of reading past the span.
    auto p = layoutRange("Delay_Ctrl", scene, source, first, last, 3, delaysMs.size());
    if (!p) {
        return DspResult::Refused;
    }
    for (std::size_t i = 0; i < p->entryCount(); ++i) {
        OLOG("Delay_Ctrl: scene(%d), channel(%d), delay(%.3f)\n", scene, channelAt(first, i),
             static_cast<double>(delaysMs[i]));
        // encodeDelay fills the whole 3-byte entry for the channel at position i.
        p->setEntry(i, encodeDelay(delaysMs[i]));
    }
    return deliver(kGroupDsp, dsp_item::kDelay, kOpWrite, p->bytes(), delivery);
}

DspResult DspDevice::Trim_Ctrl(std::uint8_t scene, std::uint8_t source, std::uint8_t first,
                               std::uint8_t last, std::span<const float> gainsDb,
                               Delivery delivery) {
    // Each channel takes one byte. When layout gives nothing, the call is Refused and nothing is
    // logged.
    auto p = layoutRange("Trim_Ctrl", scene, source, first, last, 1, gainsDb.size());
    if (!p) {
        return DspResult::Refused;
    }
    OLOG("destch_x = %d, dest_chy = %d\n", first, last);
    for (std::size_t i = 0; i < p->entryCount(); ++i) {
        OLOG("Trim_Ctrl: scene(%d), channel(%d), trim(%.2f)\n", scene, channelAt(first, i),
             static_cast<double>(gainsDb[i]));
        // encodeSignedDb turns the float gain into the single byte of the entry.
        p->entry(i)[0] = encodeSignedDb(gainsDb[i]);
    }
    return deliver(kGroupDsp, dsp_item::kTrim, kOpWrite, p->bytes(), delivery);
}

// Shared by every range command whose entries are one raw byte per channel. The layout, copy and
// send steps stay in one place, and each caller passes only its item and a logEntry callback.
// logEntry gets the scene, source, channel number, position within the range and value, so each
// caller formats its own log line. It runs once per entry, before that entry is stored.
DspResult DspDevice::writeByteRange(const char* command, std::uint8_t item, std::uint8_t scene,
                                    std::uint8_t source, std::uint8_t first, std::uint8_t last,
                                    std::span<const std::uint8_t> values, Delivery delivery,
                                    RangeEntryLog logEntry) {
    auto p = layoutRange(command, scene, source, first, last, 1, values.size());
    if (!p) {
        return DspResult::Refused;
    }
    for (std::size_t i = 0; i < p->entryCount(); ++i) {
        // Both the channel number (first + i) and the position i are handed over, since some
        // callers log one and some the other.
        logEntry(scene, source, channelAt(first, i), static_cast<int>(i), values[i]);
        p->entry(i)[0] = values[i];
    }
    return deliver(kGroupDsp, item, kOpWrite, p->bytes(), delivery);
}

DspResult DspDevice::Mute_Ch_Ctrl(std::uint8_t scene, std::uint8_t source, std::uint8_t first,
                                  std::uint8_t last, std::span<const std::uint8_t> mutes,
                                  Delivery delivery) {
    return writeByteRange("Mute_Ch_Ctrl", dsp_item::kMuteChannel, scene, source, first, last, mutes,
                          delivery, [](std::uint8_t sc, std::uint8_t, int ch, int, std::uint8_t v) {
                              OLOG("Mute_Ch_Ctrl: scene(%d), channel(%d), mute(%d)\n", sc, ch, v);
                          });
}

DspResult DspDevice::Phase_Ctrl(std::uint8_t scene, std::uint8_t source, std::uint8_t first,
                                std::uint8_t last, std::span<const std::uint8_t> phases,
                                Delivery delivery) {
    // The log counts positions within the range, not channel numbers.
    return writeByteRange("Phase_Ctrl", dsp_item::kPhase, scene, source, first, last, phases,
                          delivery,
                          [](std::uint8_t sc, std::uint8_t, int, int pos, std::uint8_t v) {
                              // Example: for first 4, the third entry is logged as channel 2, not
                              // 6.
                              OLOG("Phase_Ctrl: scene(%d), channel(%d), phase(%d)\n", sc, pos, v);
                          });
}

DspResult DspDevice::Mix_Ch_Ctrl(std::uint8_t scene, std::uint8_t source, std::uint8_t first,
                                 std::uint8_t last, std::span<const std::uint32_t> masks,
                                 Delivery delivery) {
    // The entry width follows the unit's input count, since mixMaskBytes sizes each mask by it.
    // The same count is passed to encodeMixMask, so both agree on the width.
    const int inputs = inputChannelCount();
    const auto width = static_cast<std::size_t>(mixMaskBytes(inputs));
    auto p = layoutRange("Mix_Ch_Ctrl", scene, source, first, last, width, masks.size());
    if (!p) {
        return DspResult::Refused;
    }
    for (std::size_t i = 0; i < p->entryCount(); ++i) {
        OLOG("Mix_Ch_Ctrl: scene(%d), source(%d), output_channel(%d), input_ch(0x%x)\n", scene,
             source, channelAt(first, i), masks[i]);
        // Only the low 16 bits of each mask are encoded: 0x10003 goes out as 0x0003, while the log
        // line shows the full value.
        encodeMixMask(static_cast<std::uint16_t>(masks[i]), inputs, p->entry(i));
    }
    return deliver(kGroupDsp, dsp_item::kMix, kOpWrite, p->bytes(), delivery);
}

DspResult DspDevice::Remap_Ch_Ctrl(std::uint8_t scene, std::uint8_t source,
                                   std::uint8_t outputChannel, std::span<const std::uint8_t> inputs,
                                   std::uint8_t count, Delivery delivery) {
    // Not a channel range: one output channel takes count input numbers, one byte each. The header
    // is scene, source and the output channel.
    const std::array<std::uint8_t, 3> header{scene, source, outputChannel};
    auto p =
        CommandPayload::layout("Remap_Ch_Ctrl", header, count, 1, inputs.size(), kStandardBuffer);
    if (!p) {
        return DspResult::Refused;
    }
    for (std::size_t i = 0; i < p->entryCount(); ++i) {
        OLOG("Remap_Ch_Ctrl: scene(%d), output_channel(%d), input_ch(%d)\n", scene, outputChannel,
             inputs[i]);
        p->entry(i)[0] = inputs[i];
    }
    return deliver(kGroupDsp, dsp_item::kRemap, kOpWrite, p->bytes(), delivery);
}

DspResult DspDevice::CH_Type_Ctrl(std::uint8_t scene, std::uint8_t source, std::uint8_t first,
                                  std::uint8_t last, std::span<const std::uint8_t> types,
                                  Delivery delivery) {
    // Logs the range once, then writeByteRange logs each channel's type in hex.
    OLOG("CH_Type_Ctrl scene(%d), source(%d), ch_x(%d), ch_y(%d)\n", scene, source, first, last);
    return writeByteRange("CH_Type_Ctrl", dsp_item::kChannelType, scene, source, first, last, types,
                          delivery, [](std::uint8_t, std::uint8_t, int ch, int, std::uint8_t v) {
                              OLOG("CH_Type_Ctrl channel(%d) -> t_ch_type(0x%x)\n", ch, v);
                          });
}

DspResult DspDevice::writeLinks(const char* command, std::uint8_t item, std::uint8_t scene,
                                std::uint8_t link, std::uint8_t count,
                                std::span<const std::uint8_t> pairs, Delivery delivery) {
    // The header is scene, link number and the declared pair count.
    const std::array<std::uint8_t, 3> header{scene, link, count};
    // Each entry is a (from, to) pair of two bytes. The flat pairs span gives pairs.size()/2
    // pairs, so an odd trailing byte is ignored: 5 bytes count as 2 pairs.
    auto p = CommandPayload::layout(command, header, count, 2, pairs.size() / 2, kStandardBuffer);
    if (!p) {
        return DspResult::Refused;
    }
    OLOG("%s scene(%d), link(%d), ch_count(%d)\n", command, scene, link, count);
    for (std::size_t i = 0; i < p->entryCount(); ++i) {
        const std::uint8_t from = pairs[2 * i];
        const std::uint8_t to = pairs[2 * i + 1];
        OLOG("from ch(%d) to ch(%d)\n", from, to);
        // Stores the pair in the order it was given, from first and to second.
        p->setEntry(i, std::array<std::uint8_t, 2>{from, to});
    }
    return deliver(kGroupDsp, item, kOpWrite, p->bytes(), delivery);
}

DspResult DspDevice::CH_Link_Ctrl(std::uint8_t scene, std::uint8_t link, std::uint8_t count,
                                  std::span<const std::uint8_t> pairs, Delivery delivery) {
    // The three link commands share writeLinks and differ only in the item they write.
    return writeLinks("CH_Link_Ctrl", dsp_item::kLink, scene, link, count, pairs, delivery);
}

DspResult DspDevice::CH_Trim_Link_Ctrl(std::uint8_t scene, std::uint8_t link, std::uint8_t count,
                                       std::span<const std::uint8_t> pairs, Delivery delivery) {
    return writeLinks("CH_Trim_Link_Ctrl", dsp_item::kTrimLink, scene, link, count, pairs,
                      delivery);
}

DspResult DspDevice::CH_Delay_Link_Ctrl(std::uint8_t scene, std::uint8_t link, std::uint8_t count,
                                        std::span<const std::uint8_t> pairs, Delivery delivery) {
    return writeLinks("CH_Delay_Link_Ctrl", dsp_item::kDelayLink, scene, link, count, pairs,
                      delivery);
}

DspResult DspDevice::CH_Lock_Ctrl(std::uint8_t scene, std::uint8_t lock, Delivery delivery) {
    // Two bytes, scene then lock, with no check of either value.
    const std::array<std::uint8_t, 2> p{scene, lock};
    return deliver(kGroupDsp, dsp_item::kLock, kOpWrite, p, delivery);
}

DspResult DspDevice::DSP_Bypass_Ctrl(std::uint8_t scene, std::uint8_t source, std::uint8_t channel,
                                     std::uint8_t bypass, Delivery delivery) {
    OLOG("DSP_Bypass_Ctrl: scene(%d), channel(%d), bypass(%d)\n", scene, channel, bypass);
    // The 3-byte payload holds scene, source and bypass. channel appears only in the log line
    // above and is not sent.
    const std::array<std::uint8_t, 3> p{scene, source, bypass};
    return deliver(kGroupDsp, dsp_item::kAllBypass, kOpWrite, p, delivery);
}

DspResult DspDevice::PEQ_Reset_Ctrl(std::uint8_t scene, std::uint8_t source, std::uint8_t count,
                                    std::span<const std::uint8_t> channels, Delivery delivery) {
    // The header is scene, source and the declared count. The listed channel numbers follow, one
    // byte each, within kSmallBuffer.
    const std::array<std::uint8_t, 3> header{scene, source, count};
    auto p =
        CommandPayload::layout("PEQ_Reset_Ctrl", header, count, 1, channels.size(), kSmallBuffer);
    if (!p) {
        return DspResult::Refused;
    }
    std::string line;
    char part[24];
    for (std::size_t i = 0; i < p->entryCount(); ++i) {
        // part has room for the longest piece, "ch(255), ". snprintf truncates anything longer
        // rather than overrunning.
        std::snprintf(part, sizeof part, "ch(%d), ", channels[i]);
        line += part;
        p->entry(i)[0] = channels[i];
    }
    // Logs one line for the whole command after every entry is filled, so a refused call logs
    // nothing.
    OLOG("PEQ_Reset_Ctrl: scene(%d), ch_count(%d), %s\n", scene, count, line.c_str());
    return deliver(kGroupDsp, dsp_item::kEqReset, kOpWrite, p->bytes(), delivery);
}

DspResult DspDevice::PEQ_Bypass_Ctrl(std::uint8_t scene, std::uint8_t source, std::uint8_t first,
                                     std::uint8_t last, std::span<const std::uint8_t> bypass,
                                     Delivery delivery) {
    // Each channel's bypass byte goes out as given, through the shared one-byte range path.
    return writeByteRange(
        "PEQ_Bypass_Ctrl", dsp_item::kEqBypass, scene, source, first, last, bypass, delivery,
        [](std::uint8_t sc, std::uint8_t, int ch, int, std::uint8_t v) {
            OLOG("PEQ_Bypass_Ctrl: scene(%d), channel(%d), bypass(%d)\n", sc, ch, v);
        });
}

DspResult DspDevice::Input_Trim_Ctrl(std::uint8_t scene, std::uint8_t source, std::uint8_t first,
                                     std::uint8_t last, std::span<const std::uint8_t> gains,
                                     Delivery delivery) {
    // Gains are raw bytes here, unlike Trim_Ctrl, which encodes float decibels.
    return writeByteRange(
        "Input_Trim_Ctrl", dsp_item::kInputTrim, scene, source, first, last, gains, delivery,
        [](std::uint8_t sc, std::uint8_t, int ch, int, std::uint8_t v) {
            OLOG("Input_Trim_Ctrl: scene(%d), channel(%d), gain(%d)\n", sc, ch, v);
        });
}

DspResult DspDevice::Mute_Input_Ch_Ctrl(std::uint8_t scene, std::uint8_t source, std::uint8_t first,
                                        std::uint8_t last, std::span<const std::uint8_t> mutes,
                                        Delivery delivery) {
    return writeByteRange(
        "Mute_Input_Ch_Ctrl", dsp_item::kInputMute, scene, source, first, last, mutes, delivery,
        [](std::uint8_t sc, std::uint8_t src, int ch, int, std::uint8_t v) {
            // Unlike the other range logs, this one prints the source as well.
            OLOG("Mute_Input_Ch_Ctrl: scene(%d),source (%d), channel(%d), mute(%d)\n", sc, src, ch,
                 v);
        });
}

DspResult DspDevice::Input_Phase_Ctrl(std::uint8_t scene, std::uint8_t source, std::uint8_t first,
                                      std::uint8_t last, std::span<const std::uint8_t> phases,
                                      Delivery delivery) {
    // The log counts positions within the range, not channel numbers.
    return writeByteRange(
        "Input_Phase_Ctrl", dsp_item::kInputPhase, scene, source, first, last, phases, delivery,
        [](std::uint8_t sc, std::uint8_t, int, int pos, std::uint8_t v) {
            OLOG("Input_Phase_Ctrl: scene(%d), channel(%d), phase(%d)\n", sc, pos, v);
        });
}

DspResult DspDevice::Input_EQ_Ctrl(std::uint8_t scene, std::uint8_t source, std::uint8_t channel,
                                   std::uint8_t firstBand, std::uint8_t lastBand,
                                   std::span<const std::uint32_t> frequencies,
                                   std::span<const float> qs, std::span<const float> gains,
                                   Delivery delivery) {
    const std::array<std::uint8_t, 5> header{scene, source, channel, firstBand, lastBand};
    // Takes the shortest of the three spans, so a short frequency, q or gain list on its own makes
    // layout refuse the call instead of reading past it.
    const std::size_t given = std::min({frequencies.size(), qs.size(), gains.size()});
    // The entry count comes from the band range firstBand..lastBand, at six bytes per band, within
    // kInputEqBuffer.
    auto p = CommandPayload::layout("Input_EQ_Ctrl", header, rangeEntryCount(firstBand, lastBand),
                                    6, given, kInputEqBuffer);
    if (!p) {
        return DspResult::Refused;
    }
    for (std::size_t i = 0; i < p->entryCount(); ++i) {
        // Only the low 16 bits of each frequency are kept: 70000 becomes 4464.
        const auto frequency = static_cast<std::uint16_t>(frequencies[i]);
        OLOG(
            "Input_EQ_Ctrl: gain(%02f) ,freqValue(%d) ,qValue(%f) @band(%d) @ channel(%d) "
            "@scene(%d)\n",
            static_cast<double>(gains[i]), frequency, static_cast<double>(qs[i]),
            channelAt(firstBand, i), channel, scene);
        // The same six-byte band encoding as EQ_Ctrl, one entry per band.
        p->setEntry(i, encodeEqBand(frequency, qs[i], gains[i]));
    }
    return deliver(kGroupDsp, dsp_item::kInputEq, kOpWrite, p->bytes(), delivery);
}

DspResult DspDevice::Input_Mix_Trim_Ctrl(std::uint8_t scene, std::uint8_t source,
                                         std::uint8_t inputChannel, std::uint8_t firstOutput,
                                         std::uint8_t lastOutput,
                                         std::span<const std::uint8_t> trims, Delivery delivery) {
    // The header names one input channel and a range of outputs. The entries are one trim byte per
    // output in firstOutput..lastOutput.
    const std::array<std::uint8_t, 5> header{scene, source, inputChannel, firstOutput, lastOutput};
    auto p = CommandPayload::layout("Input_Mix_Trim_Ctrl", header,
                                    rangeEntryCount(firstOutput, lastOutput), 1, trims.size(),
                                    kStandardBuffer);
    if (!p) {
        return DspResult::Refused;
    }
    std::string line;
    char part[32];
    for (std::size_t i = 0; i < p->entryCount(); ++i) {
        // The label is built from the output range position (firstOutput + i). part's 32 bytes
        // hold the longest piece, and snprintf truncates beyond that.
        std::snprintf(part, sizeof part, "in_ch(%d)=trim(%d), ", channelAt(firstOutput, i),
                      trims[i]);
        line += part;
        p->entry(i)[0] = trims[i];
    }
    // Logged once after the loop, so a refused call leaves no log line.
    OLOG("Input_Mix_Trim_Ctrl: scene(%d), in_channel(%d),%s\n", scene, inputChannel, line.c_str());
    return deliver(kGroupDsp, dsp_item::kInputMixTrim, kOpWrite, p->bytes(), delivery);
}

DspResult DspDevice::Input_Ch_Threshold_Ctrl(std::int8_t thresholdDb, Delivery delivery) {
    OLOG("Input_Ch_Threshold_Ctrl:threshold(%d)\n", thresholdDb);
    // The signed threshold goes out as its raw byte: -40 becomes 0xD8 (216).
    const std::array<std::uint8_t, 1> p{byteOf(thresholdDb)};
    return deliver(kGroupDsp, dsp_item::kInputThreshold, kOpWrite, p, delivery);
}

}  // namespace oberin
