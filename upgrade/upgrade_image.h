#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "device/protocol.h"
#include "device/upgrade_status.h"

namespace oberin {

// What loading an image file came to; the values are what the upgrade start hands on.
enum class ImageLoadResult : int {
    Loaded = 0,
    CannotOpen = 1,
    Invalid = 2,  // too large, unreadable, truncated, or a wrong tag, model, checksum or head
    UnitNotOpen = 3,
};

// Single image: tag, model, four start bytes, payload, four trailer bytes, four checksum bytes.
inline constexpr std::size_t kImageHeaderSize = 6;
inline constexpr std::size_t kImageTrailerSize = 4;
inline constexpr std::size_t kImageOverhead = kImageHeaderSize + kImageTrailerSize + 4;
inline constexpr std::size_t kMaxSingleImageSize = 0x100000;
inline constexpr std::size_t kMaxMergedImageSize = 0x200000;
inline constexpr std::uint8_t kMcuImageTag = 1;  // MCU application and bootloader images
inline constexpr std::uint8_t kDspImageTag = 2;
inline constexpr std::uint8_t kMergedHeadMark = 0x73;
// The payloads of the simulated unit's own test images open with this mark. Such an image
// passes every check, so the mark is what keeps it from a real unit.
inline constexpr std::array<std::uint8_t, 4> kTestFirmwareMark{'O', 'S', 'F', 'W'};

// One checked image part, holding its own copy of the bytes that are transferred.
struct ImagePart {
    std::uint8_t kindTag = 0;
    std::uint8_t model = 0;
    std::array<std::uint8_t, 4> startBytes{};  // copied into the upgrade start command
    std::vector<std::uint8_t> payload;         // image bytes from offset 6, trailer excluded
};

// Everything a checked file leaves for the transfer. A single image fills `mcu` (MCU
// application or bootloader) or `flash`; a merged image fills both and is a DSP flash transfer.
struct UpgradeImage {
    ImageKind kind = ImageKind::None;
    std::uint8_t kindTag = 0;  // bytes 0 and 1 of the image part read last
    std::uint8_t model = 0;
    std::optional<ImagePart> mcu;
    std::optional<ImagePart> flash;
};

// True when a part of `image` is a test image of the simulated unit.
bool carriesTestFirmware(const UpgradeImage& image);

struct ImageLoad {
    ImageLoadResult result = ImageLoadResult::Invalid;
    UpgradeImage image;  // empty unless `result` is Loaded
};

// What the checks need to know about the unit.
struct ImageCheckContext {
    bool unitOpen = true;
    int expectedModel = kSupportedModel;
};

// The file parsers. Each reads the whole file, bounded by its real size, and leaves nothing
// loaded on failure. The merged parser does not look at `unitOpen` and answers an unopenable file
// with Invalid, as the upgrade window has always been told.
ImageLoad FlashUpgParsingFile(const std::filesystem::path& path, const ImageCheckContext& ctx);
ImageLoad MCUUpgParsingFile(const std::filesystem::path& path, const ImageCheckContext& ctx);
ImageLoad MCUUpgBLParsingFile(const std::filesystem::path& path, const ImageCheckContext& ctx);
ImageLoad ParseMergedImage(const std::filesystem::path& path, const ImageCheckContext& ctx);

// The checks on bytes already in memory (the file parsers end here; the fuzz target starts here).
// `kind` is DspFlash for a flash image, Mcu or Bootloader for the MCU tag check.
ImageLoad parseSingleImage(std::span<const std::uint8_t> file, ImageKind kind, int expectedModel);
ImageLoad parseMergedImageBytes(std::span<const std::uint8_t> file, int expectedModel);

using ImageParser = ImageLoad (*)(const std::filesystem::path&, const ImageCheckContext&);

// How a file name selects the image kind and its parser. The table's order is the order of the
// tests, which decides a name that holds more than one fragment.
struct ImageKindRule {
    std::string_view fragment;  // compared ignoring case
    ImageKind kind;             // the kind once parsed
    ImageParser parser;
};

std::span<const ImageKindRule> imageKindRules();

// The rule for the file name part of `path` (after its last separator, '\\' or '/'), or null
// when the name holds no known fragment.
const ImageKindRule* recognizeImageKind(const std::filesystem::path& path);

}  // namespace oberin
