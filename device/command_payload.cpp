/*
 * Builds a command's payload as a header followed by equally sized, zero-filled entries. Any
 * layout with too few values, or one too large for its limit, is refused with a log line. layout()
 * is the only constructor; entry() then hands out spans into the payload for the caller to fill.
 */
#include "device/command_payload.h"

#include <algorithm>
#include <string>

#include "common/debug_log.h"

namespace oberin {

std::size_t rangeEntryCount(std::uint8_t first, std::uint8_t last) {
    // The arithmetic is done in int, so last below first gives 0 rather than wrapping. For
    // example, first 3 and last 7 give 5 entries, and first 7 and last 3 give 0.
    return last >= first ? static_cast<std::size_t>(last - first + 1) : 0;
}

std::optional<CommandPayload> CommandPayload::layout(std::string_view command,
                                                     std::span<const std::uint8_t> header,
                                                     std::size_t entries, std::size_t entryBytes,
                                                     std::size_t valuesGiven,
                                                     std::size_t bufferBytes) {
    const std::string name(command);
    if (valuesGiven < entries) {
        OLOG("%s refused: %zu entries asked for, %zu values given\n", name.c_str(), entries,
             valuesGiven);
        return std::nullopt;
    }
    // Capping at kMaxPayload keeps the header copy below inside bytes_. For example, a range
    // header of 4 bytes plus 10 entries of 4 bytes is 44, which the 40-byte standard buffer
    // refuses.
    const std::size_t limit = std::min(bufferBytes, kMaxPayload);
    // entries and entryBytes are small (a count byte and a few bytes), so nothing overflows.
    const std::size_t length = header.size() + entries * entryBytes;
    if (length > limit) {
        OLOG("%s refused: %zu payload bytes exceed its limit of %zu\n", name.c_str(), length,
             limit);
        return std::nullopt;
    }
    CommandPayload p;
    std::copy(header.begin(), header.end(), p.bytes_.begin());
    p.length_ = length;
    p.headerLength_ = header.size();
    p.entryBytes_ = entryBytes;
    p.entries_ = entries;
    return p;
}

std::span<std::uint8_t> CommandPayload::entry(std::size_t i) {
    if (i >= entries_) {
        return {};
    }
    // For example, with a 4-byte header and 2-byte entries, entry 3 starts at byte 10. An index
    // past the last entry yields an empty span, so setEntry writes nothing.
    return std::span(bytes_).subspan(headerLength_ + i * entryBytes_, entryBytes_);
}

std::optional<CommandPayload> layoutRange(std::string_view command, std::uint8_t scene,
                                          std::uint8_t source, std::uint8_t first,
                                          std::uint8_t last, std::size_t entryBytes,
                                          std::size_t valuesGiven) {
    const std::array<std::uint8_t, 4> header{scene, source, first, last};
    return CommandPayload::layout(command, header, rangeEntryCount(first, last), entryBytes,
                                  valuesGiven, kStandardBuffer);
}

}  // namespace oberin
