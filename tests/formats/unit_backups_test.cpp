// The automatic backups' files: their names, the written file read back, and the pruning that
// keeps the newest five and never touches another file.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <set>
#include <string>

#include "formats/profile_file.h"
#include "formats/unit_backups.h"
#include "tests/support/scratch_dir.h"

namespace oberin {
namespace {

using std::chrono::system_clock;

std::set<std::string> namesIn(const std::filesystem::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

void touch(const std::filesystem::path& path) {
    std::ofstream(path) << "x";
}

TEST(UnitBackups, NamesSortByAgeAndAreRecognised) {
    const system_clock::time_point t = system_clock::now();
    const std::string earlier = backupFileName(t - std::chrono::hours(30));
    const std::string later = backupFileName(t);
    EXPECT_LT(earlier, later);
    EXPECT_TRUE(isBackupFileName(later)) << later;
    EXPECT_EQ(later.size(), std::string("backup-20261213-183000.wpf").size());
    for (const char* other :
         {"backup-20261213-183000.spf", "backup-2026121-1830000.wpf", "mine-20261213-183000.wpf",
          "backup-20261213-18300x.wpf", "backup-20261213-183000.wpf.tmp", "backup-latest.wpf"}) {
        EXPECT_FALSE(isBackupFileName(other)) << other;
    }
}

TEST(UnitBackups, WrittenFileReadsBackAsTheData) {
    test::ScratchDir dir("unit_backups");
    auto data = std::make_unique<EqualizerData>();
    data->live.mainVolume = -17;
    data->storedScenes[3].outputs = {1, 2, 3, 7, 8, 9};
    data->sceneNames[3][0] = 'A';
    const auto folder = dir.path() / "state" / "backups";
    const BackupResult result = writeVerifiedBackup(*data, folder, system_clock::now());
    ASSERT_EQ(result.outcome, BackupOutcome::Written);
    EXPECT_EQ(result.path.parent_path(), folder);
    auto back = std::make_unique<EqualizerData>();
    ASSERT_EQ(readWholeFile(result.path, *back), ProfileResult::Ok);
    EXPECT_EQ(back->live.mainVolume, -17);
    EXPECT_EQ(back->storedScenes[3].outputs, data->storedScenes[3].outputs);
    EXPECT_EQ(back->sceneNames[3], data->sceneNames[3]);
}

TEST(UnitBackups, UnwritableFolderFails) {
    test::ScratchDir dir("unit_backups");
    // A file where the folder should be.
    touch(dir / "backups");
    const auto data = std::make_unique<EqualizerData>();
    EXPECT_EQ(writeVerifiedBackup(*data, dir / "backups", system_clock::now()).outcome,
              BackupOutcome::WriteFailed);
}

TEST(UnitBackups, PruningKeepsTheNewestAndOtherFiles) {
    test::ScratchDir dir("unit_backups");
    const system_clock::time_point t = system_clock::now();
    std::set<std::string> newest;
    for (int age = 8; age >= 1; --age) {
        const std::string name = backupFileName(t - std::chrono::minutes(age));
        touch(dir / name);
        if (age <= kKeptBackups) {
            newest.insert(name);
        }
    }
    const std::set<std::string> others = {"backup-notes.txt", "mine.wpf",
                                          "backup-20991231-235959.wpf.keep"};
    for (const std::string& name : others) {
        touch(dir / name);
    }
    std::filesystem::create_directory(dir / backupFileName(t + std::chrono::hours(1)));

    EXPECT_EQ(pruneBackups(dir.path()).size(), 3u);
    std::set<std::string> expected = newest;
    expected.insert(others.begin(), others.end());
    expected.insert(backupFileName(t + std::chrono::hours(1)));
    EXPECT_EQ(namesIn(dir.path()), expected);
    // Nothing more to do.
    EXPECT_TRUE(pruneBackups(dir.path()).empty());
}

}  // namespace
}  // namespace oberin
