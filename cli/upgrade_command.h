#pragma once

#include <filesystem>
#include <optional>

#include "cli/device_session.h"
#include "cli/transfer_commands.h"

namespace oberin::cli {

// The image file `upgrade` sends, checked before the unit is opened: nullopt, with the check's
// result on `err`, for a file whose name names no part or that is no valid image of its kind.
std::optional<std::filesystem::path> checkedUpgradeImage(const std::filesystem::path& path,
                                                         std::FILE* err);

// How long `upgrade` looks for the unit after the transfer while it restarts.
inline constexpr std::chrono::seconds kUnitReturnWait{30};

// `upgrade FILE` on an open unit: shakes hands (the supported model only, whatever its
// firmware), transfers the image with its progress, waits for the unit to come back and prints
// its new versions. 0 on success; 1 with a sentence on `err` on any failure.
int upgradeUnit(DeviceSession& session, const std::filesystem::path& image, std::FILE* out,
                const TransferOutput& io);

}  // namespace oberin::cli
