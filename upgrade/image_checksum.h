#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace oberin {

// The guard of every firmware image and merged sub-image: a plain 32-bit byte sum, with
// wrap-around, of all bytes but the last four, which hold the expected sum big-endian.
inline constexpr std::size_t kImageChecksumSize = 4;

// Sum of `bytes` as stored, wrapping at 2^32.
std::uint32_t imageByteSum(std::span<const std::uint8_t> bytes);

// The big-endian unsigned value of the four bytes at the start of `bytes` (which must hold four).
std::uint32_t readBigEndian32(std::span<const std::uint8_t, 4> bytes);
// The four big-endian bytes of `value`, as an image's lengths and checksums and a transfer's
// block offsets are written.
std::array<std::uint8_t, 4> encodeBigEndian32(std::uint32_t value);

struct ImageChecksum {
    std::uint32_t computed = 0;  // what the log calls "cal ... encrypt_checksum"
    std::uint32_t stored = 0;    // the image's own last four bytes
    bool matches() const { return computed == stored; }
};

// The checksum of a whole image; `image` must be at least four bytes long.
ImageChecksum imageChecksum(std::span<const std::uint8_t> image);

}  // namespace oberin
