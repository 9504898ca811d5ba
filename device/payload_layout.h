#pragma once

#include <cstddef>

namespace oberin {

// The headers that come before the entries of the per-channel and per-band payloads, the same
// in the commands that write them and the reports that carry them. The entries' sizes are
// those of their value encodings (device/value_encoding.h) or one byte.
inline constexpr std::size_t kRangeHeaderBytes = 4;         // scene, source, first, last
inline constexpr std::size_t kBandRangeHeaderBytes = 5;     // scene, source, channel, bands
inline constexpr std::size_t kMixTrimHeaderBytes = 5;       // scene, source, input, outputs
inline constexpr std::size_t kFirstLastHeaderBytes = 2;     // first, last channel
inline constexpr std::size_t kChannelBandsHeaderBytes = 3;  // channel, first band, last band
inline constexpr std::size_t kLinkReportHeaderBytes = 2;    // scene, link state

// The filter entry of one channel in a report: high-pass type, frequency (2), slope, then the
// low-pass ones.
inline constexpr std::size_t kFilterReportEntryBytes = 8;

}  // namespace oberin
