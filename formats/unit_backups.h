#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "model/equalizer_data.h"

namespace oberin {

// The whole-unit files the tuner writes on its own before an operation that overwrites the unit
// (a restore, a firmware upgrade), in a folder that holds them alone. Only the newest few are
// kept.
inline constexpr int kKeptBackups = 5;

// "backup-YYYYmmdd-HHMMSS.wpf" at `when` in local time: the names sort by age.
std::string backupFileName(std::chrono::system_clock::time_point when);
// Whether `name` is such a file's name (and so one the pruning may delete).
bool isBackupFileName(std::string_view name);

enum class BackupOutcome {
    Written,       // written and read back equal
    WriteFailed,   // the folder or the file could not be written
    VerifyFailed,  // the file read back differs from what was read from the unit
};

struct BackupResult {
    BackupOutcome outcome = BackupOutcome::WriteFailed;
    std::filesystem::path path;
};

// Writes `data` (as read from the unit) as a whole-unit file in `folder` (created when missing)
// named for `when`, then reads the file back and compares it with what was meant to be written.
BackupResult writeVerifiedBackup(const EqualizerData& data, const std::filesystem::path& folder,
                                 std::chrono::system_clock::time_point when);

// Deletes the oldest automatic backups in `folder` beyond the newest `keep`; any other file
// stays. The paths deleted.
std::vector<std::filesystem::path> pruneBackups(const std::filesystem::path& folder,
                                                int keep = kKeptBackups);

}  // namespace oberin
