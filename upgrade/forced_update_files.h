#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>

namespace oberin {

// The firmware the forced update brings: the images a build carries are of this version, and a
// unit of the supported model below it is offered the update.
inline constexpr int kCarriedMasterVersion = 15;
inline constexpr int kCarriedSlaveVersion = 1;

// Why the temporary files of the forced update could not be made: the codes the user is shown
// ("File prepare error. error code %d"). Loading and locking a carried image cannot fail here;
// their codes (2, 4, 8, 10) stay unused so that the others keep their numbers.
enum class FilePrepareError : int {
    None = 0,
    McuNotCarried = 1,
    McuEmpty = 3,
    McuNotCreated = 5,  // the temporary folder or the MCU file cannot be created
    McuShortWrite = 6,
    FlashNotCarried = 7,
    FlashEmpty = 9,
    FlashNotCreated = 11,
    FlashShortWrite = 12,
};

// The carried images; nullopt for one the build does not carry.
struct CarriedImages {
    std::optional<std::span<const std::uint8_t>> mcu;
    std::optional<std::span<const std::uint8_t>> flash;
};

// The two files a forced update transfers ("MCU_UPG.bin" and "FLASH_UPG.bin"), written into a
// fresh folder of their own under the temporary folder (never a fixed name in a shared place).
// The folder and everything in it is removed when this goes, after the transfer, good or not,
// and at once when preparing fails.
class ForcedUpdateFiles {
public:
    static ForcedUpdateFiles prepare(const std::filesystem::path& tempRoot,
                                     const CarriedImages& images);
    ForcedUpdateFiles(ForcedUpdateFiles&& other) noexcept;
    ForcedUpdateFiles& operator=(ForcedUpdateFiles&& other) noexcept;
    ForcedUpdateFiles(const ForcedUpdateFiles&) = delete;
    ForcedUpdateFiles& operator=(const ForcedUpdateFiles&) = delete;
    ~ForcedUpdateFiles();

    FilePrepareError error() const { return error_; }
    const std::filesystem::path& folder() const { return folder_; }
    std::filesystem::path mcuPath() const { return folder_ / "MCU_UPG.bin"; }
    std::filesystem::path flashPath() const { return folder_ / "FLASH_UPG.bin"; }

private:
    ForcedUpdateFiles() = default;
    void removeFolder();

    FilePrepareError error_ = FilePrepareError::None;
    std::filesystem::path folder_;  // empty when none was made
};

}  // namespace oberin
