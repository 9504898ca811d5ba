/*
 * Computes the 64-bit FNV-1a digest of a byte span. It also reads the four version bytes that
 * follow the simulated firmware mark at a payload's start.
 */
#include "sim/sim_upgrade.h"

#include <algorithm>

namespace oberin::sim {

std::uint64_t firmwareDigest(std::span<const std::uint8_t> bytes) {
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (const std::uint8_t b : bytes) {
        hash = (hash ^ b) * 0x100000001b3ULL;
    }
    return hash;
}

std::optional<std::array<std::uint8_t, 4>> simFirmwareVersion(
    std::span<const std::uint8_t> payload) {
    // Example: the mark followed by 1, 2, 3, 4 gives {1, 2, 3, 4}. Fewer than 8 bytes, or any
    // other start, gives nullopt.
    if (payload.size() < 8 ||
        !std::equal(kSimFirmwareMark.begin(), kSimFirmwareMark.end(), payload.begin())) {
        return std::nullopt;
    }
    std::array<std::uint8_t, 4> version{};
    std::copy_n(payload.begin() + 4, 4, version.begin());
    return version;
}

}  // namespace oberin::sim
