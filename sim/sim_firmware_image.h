#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "upgrade/upgrade_image.h"

namespace oberin::sim {

// An image file of the simulated unit's own firmware in the single-image layout: the kind tag
// of its part, the model, the payload length as start bytes, a payload that opens with the
// firmware mark and the version (when it has room for them; the rest varies with position, so a
// shifted or reordered copy shows), the trailer and the checksum. Only the simulated unit
// understands what is inside; such images are never meant for a real unit.
std::vector<std::uint8_t> simFirmwareImage(ImageKind kind, std::size_t payloadSize,
                                           std::array<std::uint8_t, 4> version,
                                           int model = kSupportedModel);

}  // namespace oberin::sim
