/*
 * Builds a firmware image that only the simulated unit reads. It writes a kind tag, the model byte
 * and the payload length as four big-endian bytes. The payload is filled from an xorshift
 * sequence, with the firmware mark and the version written over its start when they fit. A trailer
 * of 0xA5 bytes follows, then a big-endian byte sum of everything before it.
 */
#include "sim/sim_firmware_image.h"

#include <algorithm>

#include "sim/sim_upgrade.h"
#include "upgrade/image_checksum.h"

namespace oberin::sim {
namespace {

void appendBigEndian32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    const auto bytes = encodeBigEndian32(value);
    out.insert(out.end(), bytes.begin(), bytes.end());
}

}  // namespace

std::vector<std::uint8_t> simFirmwareImage(ImageKind kind, std::size_t payloadSize,
                                           std::array<std::uint8_t, 4> version, int model) {
    const std::uint8_t tag = kind == ImageKind::DspFlash ? kDspImageTag : kMcuImageTag;
    std::vector<std::uint8_t> image{tag, static_cast<std::uint8_t>(model)};
    appendBigEndian32(image, static_cast<std::uint32_t>(payloadSize));
    const std::size_t payloadAt = image.size();
    // A simple xorshift sequence: no two neighbouring blocks look alike.
    std::uint32_t x = 0x9E3779B9u ^ static_cast<std::uint32_t>(payloadSize);
    for (std::size_t i = 0; i < payloadSize; ++i) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        image.push_back(static_cast<std::uint8_t>(x));
    }
    // A payload shorter than the mark plus the version keeps only sequence bytes, so that image
    // carries no version.
    if (payloadSize >= kSimFirmwareMark.size() + version.size()) {
        auto at = image.begin() + static_cast<long>(payloadAt);
        at = std::copy(kSimFirmwareMark.begin(), kSimFirmwareMark.end(), at);
        std::copy(version.begin(), version.end(), at);
    }
    image.insert(image.end(), kImageTrailerSize, 0xA5);
    // The checksum is appended last, so it covers the header, the payload and the trailer.
    appendBigEndian32(image, imageByteSum(image));
    return image;
}

}  // namespace oberin::sim
