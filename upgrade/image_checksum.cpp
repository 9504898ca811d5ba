/*
 * Provides the big-endian 32-bit conversions and the trailing byte-sum checksum used to check
 * every image and merged part.
 */
#include "upgrade/image_checksum.h"

#include <numeric>

namespace oberin {

std::uint32_t imageByteSum(std::span<const std::uint8_t> bytes) {
    return std::accumulate(bytes.begin(), bytes.end(), std::uint32_t{0},
                           [](std::uint32_t sum, std::uint8_t b) { return sum + b; });
}

std::uint32_t readBigEndian32(std::span<const std::uint8_t, 4> bytes) {
    return (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) |
           (std::uint32_t{bytes[2]} << 8) | std::uint32_t{bytes[3]};
}

std::array<std::uint8_t, 4> encodeBigEndian32(std::uint32_t value) {
    return {static_cast<std::uint8_t>(value >> 24), static_cast<std::uint8_t>(value >> 16),
            static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value)};
}

ImageChecksum imageChecksum(std::span<const std::uint8_t> image) {
    // For example, bytes 01 02 03 00 00 00 06 sum to 6 over the first three and store 6 in the
    // last four, so they match.
    const std::size_t summed = image.size() - kImageChecksumSize;
    return {imageByteSum(image.first(summed)),
            readBigEndian32(image.subspan(summed).first<kImageChecksumSize>())};
}

}  // namespace oberin
