// The temporary files of the forced update: a fresh folder each time, the exact bytes, the error
// codes, and nothing left behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "tests/support/scratch_dir.h"
#include "upgrade/forced_update_files.h"

namespace oberin {
namespace {

// Reads the whole file as raw bytes. A file that cannot be opened yields an empty vector, which
// then fails the comparison with the expected image.
std::vector<std::uint8_t> readBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class ForcedUpdateFilesTest : public ::testing::Test {
protected:
    bool rootEmpty() const { return std::filesystem::is_empty(root); }

    test::ScratchDir scratch{"forced_update"};
    const std::filesystem::path root = scratch.path();
    // Both images are short but non-empty, and their contents differ, so writing one image into
    // the other's file would be caught. Nothing here checks them as real firmware; the failure
    // cases show that only a missing or empty image is refused.
    const std::vector<std::uint8_t> mcu{1, 34, 9, 9, 9, 9, 7, 7};
    const std::vector<std::uint8_t> flash{2, 34, 8, 8, 8, 8, 6};
};

TEST_F(ForcedUpdateFilesTest, BothImagesLandInAFolderOfTheirOwnThatGoesWithThem) {
    // Declared outside the block so the folder can still be checked once every `ForcedUpdateFiles`
    // inside it has been destroyed.
    std::filesystem::path folder;
    {
        const auto files = ForcedUpdateFiles::prepare(root, {mcu, flash});
        ASSERT_EQ(files.error(), FilePrepareError::None);
        folder = files.folder();
        // The folder is created directly inside `root`, never deeper, so `root` being empty later
        // means every folder is gone.
        EXPECT_EQ(folder.parent_path(), root);
        EXPECT_EQ(files.mcuPath().filename(), "MCU_UPG.bin");
        EXPECT_EQ(files.flashPath().filename(), "FLASH_UPG.bin");
        EXPECT_EQ(readBytes(files.mcuPath()), mcu);
        EXPECT_EQ(readBytes(files.flashPath()), flash);
        // A second forced update at the same time never shares or overwrites the first's files.
        const auto other = ForcedUpdateFiles::prepare(root, {mcu, flash});
        ASSERT_EQ(other.error(), FilePrepareError::None);
        // Two live preparations against the same root get distinct folders.
        EXPECT_NE(other.folder(), folder);
        // Handing the files on keeps them until the new owner goes.
        auto moved = ForcedUpdateFiles::prepare(root, {mcu, flash});
        const auto movedFolder = moved.folder();
        // Moving must not remove the folder; the new owner removes it when it is destroyed at the
        // end of the block.
        ForcedUpdateFiles kept = std::move(moved);
        EXPECT_TRUE(std::filesystem::exists(movedFolder / "MCU_UPG.bin"));
    }
    // All three objects are destroyed by now. The first folder is gone, and the empty root shows
    // the folders of `other` and `kept` went too.
    EXPECT_FALSE(std::filesystem::exists(folder));
    EXPECT_TRUE(rootEmpty());
}

TEST_F(ForcedUpdateFilesTest, EachFailureHasItsCodeAndLeavesNothingBehind) {
    const std::vector<std::uint8_t> empty;
    struct Case {
        const char* what;
        CarriedImages images;
        FilePrepareError code;
    };
    // Each row spoils exactly one image, either absent or empty, so the expected code names which
    // image failed and which check caught it.
    const Case cases[] = {
        {"no MCU image carried", {std::nullopt, flash}, FilePrepareError::McuNotCarried},
        {"an empty MCU image", {empty, flash}, FilePrepareError::McuEmpty},
        {"no flash image carried", {mcu, std::nullopt}, FilePrepareError::FlashNotCarried},
        {"an empty flash image", {mcu, empty}, FilePrepareError::FlashEmpty},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto files = ForcedUpdateFiles::prepare(root, c.images);
        EXPECT_EQ(files.error(), c.code);
        // A failed preparation exposes no folder, and `rootEmpty` confirms none was created and
        // then abandoned.
        EXPECT_TRUE(files.folder().empty());
        EXPECT_TRUE(rootEmpty());
    }
    // The numeric values are pinned as well, so renumbering the error enum fails here.
    EXPECT_EQ(static_cast<int>(FilePrepareError::FlashNotCarried), 7);
    EXPECT_EQ(static_cast<int>(FilePrepareError::FlashShortWrite), 12);
}

TEST_F(ForcedUpdateFilesTest, ATemporaryFolderThatCannotTakeFilesGivesCodeFive) {
    // A file where the temporary folder should be: nothing can be made in it, as for root too.
    const auto notAFolder = root / "tmp";
    // Writes a regular file named `tmp` into `root`, so passing it as the root makes creating
    // anything inside it fail.
    std::ofstream(notAFolder) << "x";
    const auto files = ForcedUpdateFiles::prepare(notAFolder, {mcu, flash});
    EXPECT_EQ(files.error(), FilePrepareError::McuNotCreated);
    EXPECT_EQ(static_cast<int>(files.error()), 5);
    // Root still holds only that one file, so the failed prepare created nothing beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(root),
                            std::filesystem::directory_iterator()),
              1);
    // A root that does not exist gives the same code, and prepare does not create it.
    const auto missing = ForcedUpdateFiles::prepare(root / "gone", {mcu, flash});
    EXPECT_EQ(missing.error(), FilePrepareError::McuNotCreated);
    EXPECT_FALSE(std::filesystem::exists(root / "gone"));
}

}  // namespace
}  // namespace oberin
