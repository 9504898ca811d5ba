#include "formats/unit_backups.h"

#include <algorithm>
#include <cctype>
#include <ctime>
#include <memory>
#include <system_error>

#include "common/bounded_file.h"
#include "formats/profile_file.h"
#include "model/atomic_file.h"

namespace oberin {
namespace {

constexpr std::string_view kPrefix = "backup-";
constexpr std::string_view kSuffix = ".wpf";
// "YYYYmmdd-HHMMSS"
constexpr std::string_view kStampShape = "dddddddd-dddddd";

}  // namespace

std::string backupFileName(std::chrono::system_clock::time_point when) {
    const std::time_t t = std::chrono::system_clock::to_time_t(when);
    std::tm local{};
    localtime_r(&t, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    return std::string(kPrefix) + stamp + std::string(kSuffix);
}

bool isBackupFileName(std::string_view name) {
    if (name.size() != kPrefix.size() + kStampShape.size() + kSuffix.size() ||
        !name.starts_with(kPrefix) || !name.ends_with(kSuffix)) {
        return false;
    }
    const std::string_view stamp = name.substr(kPrefix.size(), kStampShape.size());
    for (std::size_t i = 0; i < stamp.size(); ++i) {
        const bool digit = std::isdigit(static_cast<unsigned char>(stamp[i])) != 0;
        if (kStampShape[i] == 'd' ? !digit : stamp[i] != kStampShape[i]) {
            return false;
        }
    }
    return true;
}

BackupResult writeVerifiedBackup(const EqualizerData& data, const std::filesystem::path& folder,
                                 std::chrono::system_clock::time_point when) {
    BackupResult result{BackupOutcome::WriteFailed, folder / backupFileName(when)};
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    const std::string text = wholeFileText(data.live, data.storedScenes, data.sceneNames);
    if (ec || text.empty() || !writeFileAtomically(result.path, text)) {
        return result;
    }
    // What reached the disk is read again: a backup that cannot be restored is none.
    std::string written;
    auto scratch = std::make_unique<EqualizerData>();
    const bool same =
        readBoundedFile(result.path, kMaxProfileFileSize, written) == FileRead::Read &&
        written == text && parseWholeText(written, *scratch) == ProfileResult::Ok;
    result.outcome = same ? BackupOutcome::Written : BackupOutcome::VerifyFailed;
    return result;
}

std::vector<std::filesystem::path> pruneBackups(const std::filesystem::path& folder, int keep) {
    std::vector<std::filesystem::path> backups;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        if (entry.is_regular_file(ec) && isBackupFileName(entry.path().filename().string())) {
            backups.push_back(entry.path());
        }
    }
    std::sort(backups.begin(), backups.end());
    std::vector<std::filesystem::path> deleted;
    const auto excess = static_cast<std::ptrdiff_t>(backups.size()) - std::max(keep, 0);
    for (std::ptrdiff_t i = 0; i < excess; ++i) {
        if (std::filesystem::remove(backups[static_cast<std::size_t>(i)], ec)) {
            deleted.push_back(backups[static_cast<std::size_t>(i)]);
        }
    }
    return deleted;
}

}  // namespace oberin
