#pragma once

#include <QString>
#include <array>

#include "model/audio_constants.h"

namespace oberin {

// The measurement and target files shown over each output, kept in "config.ini" (section
// "overlays") so that they come back with the tune at the next start. An empty path: none.
struct OverlayFiles {
    std::array<QString, kOutputChannels> measurement{};
    std::array<QString, kOutputChannels> target{};
    bool operator==(const OverlayFiles&) const = default;
};

OverlayFiles readOverlayFiles(const QString& configDir);
bool writeOverlayFiles(const QString& configDir, const OverlayFiles& files);

}  // namespace oberin
