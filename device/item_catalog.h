#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace oberin {

// How the payload of an item's report (and of its range-carrying commands) is laid out.
enum class PayloadHeader : std::uint8_t {
    None,              // the value(s) alone
    Range,             // scene, source, first channel, last channel; entries from byte 4
    BandRange,         // scene, source, channel, first band, last band; entries from byte 5
    Link,              // scene, link state, link bytes (report) / pair count and pairs (write)
    FirstLast,         // first channel, last channel; entries from byte 2
    ChannelBandRange,  // channel, first band, last band; entries from byte 3
    MixTrim,           // scene, source, input channel, first output, last output; entries from 5
    Count,             // a count, then that many entries
};

// One item of the catalogue: group, item, wire name, the commands that write it and read it
// (empty when none), and the report's layout: header and bytes per channel or band (0 when the
// report carries no per-entry values or is not decoded).
struct ItemInfo {
    std::uint8_t group;
    std::uint8_t item;
    std::string_view name;
    std::string_view writeCommand;
    std::string_view readCommand;
    PayloadHeader reportHeader;
    std::uint8_t reportEntryBytes;
};

// Every item of every group, ordered by group and item.
std::span<const ItemInfo> itemCatalog();

// The catalogue entry of (group, item), or nullopt for an unused item or unknown group.
std::optional<ItemInfo> findItem(std::uint8_t group, std::uint8_t item);

// Byte offset of the first entry after a header.
std::uint8_t headerLength(PayloadHeader header);

}  // namespace oberin
