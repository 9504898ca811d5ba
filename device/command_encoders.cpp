// The encoders of the commands whose payload is more than their arguments in order: value
// encodings, ranges of entries, counted lists. Each logs the lines the unit's tools expect.
#include <algorithm>
#include <array>
#include <cstdio>
#include <string>

#include "common/debug_log.h"
#include "device/command_table.h"
#include "device/value_encoding.h"

namespace oberin::encoders {
namespace {

// The channel number of entry i of a range, as the log lines show it.
int channelAt(std::uint8_t first, std::size_t i) {
    // Computed in int, so a first channel of 250 with entry 10 shows as 260 instead of wrapping to
    // 4.
    return first + static_cast<int>(i);
}

// A payload of fixed bytes.
std::optional<CommandPayload> fixed(const EncodeInput& in, std::span<const std::uint8_t> bytes) {
    // Zero entries of zero bytes: the whole payload is `bytes`, taken as a header and bounded by
    // kMaxPayload.
    return CommandPayload::layout(in.definition.name, bytes, 0, 0, 0, kMaxPayload);
}

// A header, then the first `length` bytes of a list, one per entry.
std::optional<CommandPayload> countedBytes(const EncodeInput& in,
                                           std::span<const std::uint8_t> header,
                                           std::span<const std::uint8_t> data, std::uint8_t length,
                                           std::size_t bufferBytes) {
    // Asks for `length` one-byte entries, passes data.size() as the number given, and bounds the
    // result by bufferBytes; a nullopt from layout is returned unfilled.
    auto p =
        CommandPayload::layout(in.definition.name, header, length, 1, data.size(), bufferBytes);
    if (p) {
        // Fills by the entry count of the laid-out payload rather than by `length`, so the copy
        // follows whatever count layout settled on.
        for (std::size_t i = 0; i < p->entryCount(); ++i) {
            p->entry(i)[0] = data[i];
        }
    }
    return p;
}

// Text bytes for a log line: as far as the first zero byte, with control bytes shown as '.'
// so a name cannot break the log into forged lines.
std::string logText(std::span<const std::uint8_t> bytes) {
    std::string text;
    for (std::uint8_t b : bytes) {
        if (b == 0) {
            break;
        }
        // Bytes from 0x80 up are not replaced, so multibyte UTF-8 names keep their sequences.
        text += b < 0x20 || b == 0x7F ? '.' : static_cast<char>(b);
    }
    return text;
}

}  // namespace

std::optional<CommandPayload> filter(const EncodeInput& in) {
    const CommandArgs& a = in.args;
    const std::uint8_t scene = a.u8(0);
    const std::uint8_t source = a.u8(1);
    const std::uint8_t channel = a.u8(2);
    const std::uint8_t filter = a.u8(3);
    const std::uint16_t frequency = a.u16(4);
    const std::uint8_t slope = a.u8(5);
    const std::uint8_t type = a.u8(6);
    OLOG(
        "Filter_Ctrl scene@(%d), source(%d), ch(%d), iFilter(%d), freq(%d), slope(%d), "
        "type(%d)\n",
        scene, source, channel, filter, frequency, slope, type);
    const auto f = encodeU16(frequency);
    // The wire order differs from the argument order: type comes before the two frequency bytes
    // from encodeU16, and slope is last, eight bytes in all.
    const std::array<std::uint8_t, 8> p{scene, source, channel, filter, type, f[0], f[1], slope};
    return fixed(in, p);
}

std::optional<CommandPayload> eqBand(const EncodeInput& in) {
    const CommandArgs& a = in.args;
    const std::uint8_t scene = a.u8(0);
    const std::uint8_t channel = a.u8(2);
    const std::uint8_t band = a.u8(3);
    const std::uint16_t frequency = a.u16(4);
    const float q = a.real(5);
    const float gain = a.real(6);
    // encodeEqBand packs frequency, Q and gain into six bytes that follow scene, argument 1,
    // channel and band, for a ten-byte payload.
    const auto e = encodeEqBand(frequency, q, gain);
    const std::array<std::uint8_t, 10> p{scene, a.u8(1), channel, band, e[0],
                                         e[1],  e[2],    e[3],    e[4], e[5]};
    OLOG("EQ_Ctrl: gain(%.2f) ,freqValue(%d) ,qValue(%f) @ band(%d) @channel(%d) @scene(%d)\n",
         static_cast<double>((gain + 18.0f) - 18.0f), frequency, static_cast<double>(q), band,
         channel, scene);
    return fixed(in, p);
}

std::optional<CommandPayload> delays(const EncodeInput& in) {
    const CommandArgs& a = in.args;
    const std::uint8_t scene = a.u8(0);
    const std::uint8_t first = a.u8(2);
    const auto delaysMs = a.reals(4);
    // Entries are kDelayBytes wide over the channel range from `first` to argument 3; the number
    // of delays given goes along, and layout decides the entry count.
    auto p = layoutRange(in.definition.name, scene, a.u8(1), first, a.u8(3), kDelayBytes,
                         delaysMs.size());
    if (p) {
        for (std::size_t i = 0; i < p->entryCount(); ++i) {
            OLOG("Delay_Ctrl: scene(%d), channel(%d), delay(%.3f)\n", scene, channelAt(first, i),
                 static_cast<double>(delaysMs[i]));
            // Entry i stands for channel first + i, and its delay in milliseconds is encoded by
            // encodeDelay.
            p->setEntry(i, encodeDelay(delaysMs[i]));
        }
    }
    return p;
}

std::optional<CommandPayload> trims(const EncodeInput& in) {
    const CommandArgs& a = in.args;
    const std::uint8_t scene = a.u8(0);
    const std::uint8_t first = a.u8(2);
    const std::uint8_t last = a.u8(3);
    const auto gainsDb = a.reals(4);
    // One byte per channel of the range, each a gain in dB encoded by encodeSignedDb.
    auto p = layoutRange(in.definition.name, scene, a.u8(1), first, last, 1, gainsDb.size());
    if (p) {
        // Logged once per call, before the per-channel lines, and only when layout succeeded.
        OLOG("destch_x = %d, dest_chy = %d\n", first, last);
        for (std::size_t i = 0; i < p->entryCount(); ++i) {
            OLOG("Trim_Ctrl: scene(%d), channel(%d), trim(%.2f)\n", scene, channelAt(first, i),
                 static_cast<double>(gainsDb[i]));
            p->entry(i)[0] = encodeSignedDb(gainsDb[i]);
        }
    }
    return p;
}

std::optional<CommandPayload> byteRange(const EncodeInput& in) {
    const CommandArgs& a = in.args;
    const std::uint8_t first = a.u8(2);
    const auto values = a.bytes(4);
    // Arguments 0 to 3 go to layoutRange, and argument 4 supplies one byte per entry, copied
    // unchanged.
    auto p = layoutRange(in.definition.name, a.u8(0), a.u8(1), first, a.u8(3), 1, values.size());
    if (p) {
        for (std::size_t i = 0; i < p->entryCount(); ++i) {
            // The check keeps commandLogLine from building a string for each entry while the log
            // is off.
            if (debug_log::enabled()) {
                // The row's entryLog template is filled from the call's arguments plus these three
                // per-entry values.
                const LogValue entry[] = {{"channel", channelAt(first, i)},
                                          {"position", static_cast<int>(i)},
                                          {"value", values[i]}};
                OLOG(
                    "%s",
                    commandLogLine(in.definition.entryLog, in.definition, a, false, entry).c_str());
            }
            p->entry(i)[0] = values[i];
        }
    }
    return p;
}

std::optional<CommandPayload> mixMasks(const EncodeInput& in) {
    const CommandArgs& a = in.args;
    const std::uint8_t scene = a.u8(0);
    const std::uint8_t source = a.u8(1);
    const std::uint8_t first = a.u8(2);
    const auto masks = a.words(4);
    // The mask width follows the input channel count at the time of the call.
    const auto width = static_cast<std::size_t>(mixMaskBytes(in.inputChannels));
    // Each entry is `width` bytes, so the same mask list yields payloads of different sizes on
    // units with different input counts.
    auto p = layoutRange(in.definition.name, scene, source, first, a.u8(3), width, masks.size());
    if (p) {
        for (std::size_t i = 0; i < p->entryCount(); ++i) {
            OLOG("Mix_Ch_Ctrl: scene(%d), source(%d), output_channel(%d), input_ch(0x%x)\n", scene,
                 source, channelAt(first, i), masks[i]);
            // Each mask is taken by its low 16 bits and written into its entry at the width the
            // input count asks for.
            encodeMixMask(static_cast<std::uint16_t>(masks[i]), in.inputChannels, p->entry(i));
        }
    }
    return p;
}

std::optional<CommandPayload> remap(const EncodeInput& in) {
    const CommandArgs& a = in.args;
    const std::uint8_t scene = a.u8(0);
    const std::uint8_t output = a.u8(2);
    const auto inputs = a.bytes(3);
    const std::array<std::uint8_t, 3> header{scene, a.u8(1), output};
    // Argument 3 is the list of inputs and argument 4 its count; the three-byte header is scene,
    // argument 1 and the output, and kStandardBuffer bounds the whole payload.
    auto p = countedBytes(in, header, inputs, a.u8(4), kStandardBuffer);
    if (p) {
        for (std::size_t i = 0; i < p->entryCount(); ++i) {
            // One line per input, each naming the same output channel.
            OLOG("Remap_Ch_Ctrl: scene(%d), output_channel(%d), input_ch(%d)\n", scene, output,
                 inputs[i]);
        }
    }
    return p;
}

std::optional<CommandPayload> links(const EncodeInput& in) {
    const CommandArgs& a = in.args;
    const std::uint8_t scene = a.u8(0);
    const std::uint8_t link = a.u8(1);
    const std::uint8_t count = a.u8(2);
    const auto pairs = a.bytes(3);
    const std::array<std::uint8_t, 3> header{scene, link, count};
    // Entries are two-byte pairs, with `count` asked for and pairs.size() / 2 given: a list of 5
    // bytes gives 2 pairs, and its last byte is dropped.
    auto p = CommandPayload::layout(in.definition.name, header, count, 2, pairs.size() / 2,
                                    kStandardBuffer);
    if (p) {
        // %.*s prints the row's name by its length, since a string_view need not end in a zero.
        OLOG("%.*s scene(%d), link(%d), ch_count(%d)\n",
             static_cast<int>(in.definition.name.size()), in.definition.name.data(), scene, link,
             count);
        for (std::size_t i = 0; i < p->entryCount(); ++i) {
            // Pair i is bytes 2i and 2i + 1 of the list, sent as from, then to.
            const std::uint8_t from = pairs[2 * i];
            const std::uint8_t to = pairs[2 * i + 1];
            OLOG("from ch(%d) to ch(%d)\n", from, to);
            p->setEntry(i, std::array<std::uint8_t, 2>{from, to});
        }
    }
    return p;
}

std::optional<CommandPayload> dspBypass(const EncodeInput& in) {
    // The channel is only logged (by the row's line), not sent.
    const std::array<std::uint8_t, 3> p{in.args.u8(0), in.args.u8(1), in.args.u8(3)};
    return fixed(in, p);
}

std::optional<CommandPayload> eqReset(const EncodeInput& in) {
    const CommandArgs& a = in.args;
    const std::uint8_t scene = a.u8(0);
    const std::uint8_t count = a.u8(2);
    const auto channels = a.bytes(3);
    const std::array<std::uint8_t, 3> header{scene, a.u8(1), count};
    // Up to `count` channel bytes follow the header, bounded by kSmallBuffer.
    auto p = countedBytes(in, header, channels, count, kSmallBuffer);
    if (p) {
        std::string line;
        // 24 chars leave room for the longest part, "ch(255), " at nine chars plus its zero.
        char part[24];
        for (std::size_t i = 0; i < p->entryCount(); ++i) {
            std::snprintf(part, sizeof part, "ch(%d), ", channels[i]);
            line += part;
        }
        OLOG("PEQ_Reset_Ctrl: scene(%d), ch_count(%d), %s\n", scene, count, line.c_str());
    }
    return p;
}

std::optional<CommandPayload> inputEq(const EncodeInput& in) {
    const CommandArgs& a = in.args;
    const std::uint8_t scene = a.u8(0);
    const std::uint8_t channel = a.u8(2);
    const std::uint8_t firstBand = a.u8(3);
    const std::uint8_t lastBand = a.u8(4);
    const auto frequencies = a.words(5);
    const auto qs = a.reals(6);
    const auto gains = a.reals(7);
    const std::array<std::uint8_t, 5> header{scene, a.u8(1), channel, firstBand, lastBand};
    // Only bands that have a frequency, a Q and a gain count as given: 5 frequencies, 4 Qs and 6
    // gains give 4.
    const std::size_t given = std::min({frequencies.size(), qs.size(), gains.size()});
    auto p =
        CommandPayload::layout(in.definition.name, header, rangeEntryCount(firstBand, lastBand),
                               kEqBandBytes, given, kInputEqBuffer);
    if (p) {
        for (std::size_t i = 0; i < p->entryCount(); ++i) {
            // A frequency by its low 16 bits.
            const auto frequency = static_cast<std::uint16_t>(frequencies[i]);
            OLOG(
                "Input_EQ_Ctrl: gain(%02f) ,freqValue(%d) ,qValue(%f) @band(%d) @ channel(%d) "
                "@scene(%d)\n",
                static_cast<double>(gains[i]), frequency, static_cast<double>(qs[i]),
                channelAt(firstBand, i), channel, scene);
            // Entry i is band firstBand + i, encoded the same way as a single EQ band.
            p->setEntry(i, encodeEqBand(frequency, qs[i], gains[i]));
        }
    }
    return p;
}

std::optional<CommandPayload> inputMixTrims(const EncodeInput& in) {
    const CommandArgs& a = in.args;
    const std::uint8_t scene = a.u8(0);
    const std::uint8_t input = a.u8(2);
    const std::uint8_t firstOutput = a.u8(3);
    const std::uint8_t lastOutput = a.u8(4);
    const auto trims = a.bytes(5);
    const std::array<std::uint8_t, 5> header{scene, a.u8(1), input, firstOutput, lastOutput};
    auto p =
        CommandPayload::layout(in.definition.name, header, rangeEntryCount(firstOutput, lastOutput),
                               1, trims.size(), kStandardBuffer);
    if (p) {
        std::string line;
        char part[32];
        for (std::size_t i = 0; i < p->entryCount(); ++i) {
            std::snprintf(part, sizeof part, "in_ch(%d)=trim(%d), ", channelAt(firstOutput, i),
                          trims[i]);
            line += part;
            p->entry(i)[0] = trims[i];
        }
        // All entries are gathered into one line, which is logged after the payload is filled.
        OLOG("Input_Mix_Trim_Ctrl: scene(%d), in_channel(%d),%s\n", scene, input, line.c_str());
    }
    return p;
}

std::optional<CommandPayload> sceneName(const EncodeInput& in) {
    const std::uint8_t scene = in.args.u8(0);
    const auto name = in.args.bytes(1);
    const std::uint8_t length = in.args.u8(2);
    const std::array<std::uint8_t, 2> header{scene, length};
    // The name follows a header of scene and length, bounded by kSceneNameBuffer.
    auto p = countedBytes(in, header, name, length, kSceneNameBuffer);
    if (p) {
        OLOG("SetSceneName scene(%d), len(%d), (name)%s\n", scene, length,
             logText(name.first(length)).c_str());
    }
    return p;
}

std::optional<CommandPayload> sceneData(const EncodeInput& in) {
    const std::uint8_t scene = in.args.u8(0);
    // The start offset travels as encodeU16's two bytes, between the scene and the length.
    const auto start = encodeU16(in.args.u16(1));
    const std::uint8_t length = in.args.u8(3);
    const std::array<std::uint8_t, 4> header{scene, start[0], start[1], length};
    // Argument 2 holds the data bytes, bounded by kSceneDataBuffer; they are sent but not logged.
    auto p = countedBytes(in, header, in.args.bytes(2), length, kSceneDataBuffer);
    if (p) {
        OLOG("SetSceneProfile scene(%d)\n", scene);
    }
    return p;
}

std::optional<CommandPayload> password(const EncodeInput& in) {
    const std::uint8_t length = in.args.u8(1);
    const std::array<std::uint8_t, 1> header{length};
    // Argument 0 holds the password bytes and argument 1 their count, which is the only header
    // byte.
    auto p = countedBytes(in, header, in.args.bytes(0), length, kPasswordBuffer);
    if (p) {
        // The password is a secret: the log shows one '*' per byte.
        OLOG("SetPWD len(%d), (password)%s\n", length, std::string(length, '*').c_str());
    }
    return p;
}

}  // namespace oberin::encoders
