/*
 * Reads upgrade files into an UpgradeImage whose MCU and/or flash parts hold a tag, a model, four
 * start bytes and a payload. recognizeImageKind picks a rule from a case-insensitive fragment of
 * the file name. The rule's parser reads the file under a size limit and validates its length,
 * tag, model and checksum. A single image fills one part. A merged file lists its part sizes after
 * a mark and a count, and must hold a valid MCU part followed by a valid DSP part.
 */
#include "upgrade/upgrade_image.h"

#include <algorithm>
#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <string>

#include "common/bounded_file.h"
#include "common/debug_log.h"
#include "upgrade/image_checksum.h"

namespace oberin {
namespace {

struct FileBytes {
    FileRead status = FileRead::CannotOpen;
    std::vector<std::uint8_t> bytes;
};

// Reads the whole file with the shared reader: only a regular file, refused before any
// allocation when it is larger than `limit`.
FileBytes readImageFile(const std::filesystem::path& path, std::size_t limit,
                        void (*log)(const char*, ...)) {
    std::string text;
    const FileRead status = readBoundedFile(path, limit, text);
    if (status != FileRead::Read)
        return {status, {}};
    // Logged through the caller's sink: the file log for single images, the console for merged
    // ones.
    log("Open file %s success!\n", path.string().c_str());
    return {status, std::vector<std::uint8_t>(text.begin(), text.end())};
}

// Results of the single-image parsers for a file that could not be read whole.
ImageLoadResult singleImageFailure(FileRead status) {
    // Only an unopenable file keeps its own result; any other failed read counts as Invalid.
    return status == FileRead::CannotOpen ? ImageLoadResult::CannotOpen : ImageLoadResult::Invalid;
}

void logToFile(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logToFile(const char* format, ...) {
    char line[1024];
    va_list args;
    va_start(args, format);
    // A message longer than the buffer is cut off at 1023 characters.
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    OLOG("%s", line);
}

void logToConsole(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logToConsole(const char* format, ...) {
    // Prints nothing unless debug logging is on, and flushes stdout after each message.
    if (!debug_log::enabled())
        return;
    va_list args;
    va_start(args, format);
    std::vprintf(format, args);
    va_end(args);
    std::fflush(stdout);
}

// Splits one image part (at least kImageOverhead bytes) into its fields.
ImagePart splitPart(std::span<const std::uint8_t> part) {
    ImagePart out;
    // Byte 0 is the kind tag, byte 1 the model, and bytes 2 to 5 are the start bytes that the
    // transfer sends with its start command. The payload follows the header and stops
    // kImageOverhead minus kImageHeaderSize bytes before the end.
    out.kindTag = part[0];
    out.model = part[1];
    std::copy_n(part.begin() + 2, 4, out.startBytes.begin());
    const auto payload = part.subspan(kImageHeaderSize, part.size() - kImageOverhead);
    out.payload.assign(payload.begin(), payload.end());
    return out;
}

bool modelMatches(std::uint8_t model, int expectedModel) {
    return model == expectedModel;
}

ImageLoad invalid() {
    return {ImageLoadResult::Invalid, {}};
}

// One sub-image of a merged file: logs as the console always has, then checks tag, model, sum.
std::optional<ImagePart> mergedPart(std::span<const std::uint8_t> part, bool isMcu,
                                    int expectedModel) {
    // The part was already checked to hold at least kImageOverhead bytes, so this subtraction does
    // not wrap.
    const auto payloadSize = static_cast<unsigned>(part.size() - kImageOverhead);
    logToConsole(isMcu ? "MCU imgfilesize=0x%x\n" : "dspsize=0x%x\n", payloadSize);
    ImagePart out = splitPart(part);
    const auto& h = out.startBytes;
    logToConsole("HEAD[0]=0x%x, HEAD[1]=0x%x, HEAD[2]=0x%x, HEAD[3]=0x%x\n", h[0], h[1], h[2],
                 h[3]);
    logToConsole(isMcu ? "read MCUFW size = 0x%x\n" : "read DSPFW size = 0x%x\n", payloadSize);
    if (!isMcu) {
        // The four bytes right after the payload.
        const auto last = part.subspan(part.size() - kImageOverhead + kImageHeaderSize, 4);
        logToConsole("last[0]=0x%x, last[1]=0x%x, last[2]=0x%x, last[3]=0x%x\n", last[0], last[1],
                     last[2], last[3]);
    }
    const ImageChecksum sum = imageChecksum(part);
    logToConsole(isMcu ? "MCU cal encrypt_checksum=0x%x!\n" : "cal DSP encrypt_checksum=0x%x!\n",
                 sum.computed);
    logToConsole(isMcu ? "MCU encrypt_checksum=0x%x!\n" : "dsp encrypt_checksum=0x%x!\n",
                 sum.stored);
    const std::uint8_t tag = isMcu ? kMcuImageTag : kDspImageTag;
    // Tag, model and checksum are all required. Any mismatch refuses the whole merged file.
    if (out.kindTag != tag || !modelMatches(out.model, expectedModel) || !sum.matches()) {
        logToConsole(isMcu ? "MCU checksum error!\n" : "DSP checksum error!\n");
        return std::nullopt;
    }
    return out;
}

ImageLoad parseMcuFile(const std::filesystem::path& path, const ImageCheckContext& ctx,
                       ImageKind kind) {
    OLOG(kind == ImageKind::Bootloader ? "MCUUpgBLParsingFile!\n" : "MCUUpgParsingFile!\n");
    // The unit must be open before the file is read at all.
    if (!ctx.unitOpen)
        return {ImageLoadResult::UnitNotOpen, {}};
    const FileBytes file = readImageFile(path, kMaxSingleImageSize, logToFile);
    if (file.status != FileRead::Read)
        return {singleImageFailure(file.status), {}};
    return parseSingleImage(file.bytes, kind, ctx.expectedModel);
}

bool equalsIgnoringCase(char a, char b) {
    return std::tolower(static_cast<unsigned char>(a)) ==
           std::tolower(static_cast<unsigned char>(b));
}

// Searched in order, and the first fragment found anywhere in the name wins, ignoring case. For
// example, "new_bl_upg.bin" selects the bootloader rule.
constexpr ImageKindRule kImageKindRules[] = {
    {"BL_UPG.BIN", ImageKind::Bootloader, MCUUpgBLParsingFile},
    {"FLASH_UPG.BIN", ImageKind::DspFlash, FlashUpgParsingFile},
    {"MCU_UPG.BIN", ImageKind::Mcu, MCUUpgParsingFile},
    {"UPG_FW.bin", ImageKind::DspFlash, ParseMergedImage},
};

}  // namespace

ImageLoad parseSingleImage(std::span<const std::uint8_t> file, ImageKind kind, int expectedModel) {
    const bool isFlash = kind == ImageKind::DspFlash;
    // Shorter than its fixed fields: there is no payload, trailer or checksum to read.
    if (file.size() < kImageOverhead) {
        if (isFlash)
            OLOG("UPG_FILE_INVALIE!\n");
        return invalid();
    }
    ImagePart part = splitPart(file);
    // The checksum covers the whole file, so a single image is exactly one part.
    const ImageChecksum sum = imageChecksum(file);
    OLOG(isFlash ? "cal FLASH checksum=0x%x!\n" : "cal MCU encrypt_checksum=0x%x!\n", sum.computed);
    OLOG("encrypt_checksum=0x%x!\n", sum.stored);
    // A flash image's tag is not examined on its own; only the merged image insists on it.
    const bool tagOk = isFlash || part.kindTag == kMcuImageTag;
    if (!tagOk || !modelMatches(part.model, expectedModel) || !sum.matches()) {
        if (isFlash)
            OLOG("UPG_FILE_INVALIE!\n");
        return invalid();
    }
    ImageLoad load{ImageLoadResult::Loaded, {}};
    load.image.kind = kind;
    load.image.kindTag = part.kindTag;
    load.image.model = part.model;
    (isFlash ? load.image.flash : load.image.mcu) = std::move(part);
    return load;
}

ImageLoad parseMergedImageBytes(std::span<const std::uint8_t> file, int expectedModel) {
    if (file.size() < 2) {
        logToConsole("upg FW truncated!\n");
        return invalid();
    }
    logToConsole("head is 0x%x, 0x%x\n", file[0], file[1]);
    if (file[0] != kMergedHeadMark && file[1] != kMergedHeadMark) {
        logToConsole("upg FW not match!\n");
        return invalid();
    }
    // Every size and part below is checked against the bytes actually present: a count or a
    // size that claims more than the file holds refuses the file.
    if (file.size() < 3) {
        logToConsole("upg FW truncated!\n");
        return invalid();
    }
    // Layout: a count byte, then count big-endian sizes, then the parts back to back. With a count
    // of 2 the sizes occupy bytes 3 to 10 and the MCU part starts at byte 11.
    const std::size_t count = file[2];
    logToConsole("totalFW=%d\n", static_cast<int>(count));
    std::size_t at = 3;
    // Fewer than two parts is refused. Sizes beyond the second are read and their bytes skipped,
    // but only the first two parts are used.
    if (count < 2 || file.size() - at < 4 * count) {
        logToConsole("upg FW truncated!\n");
        return invalid();
    }
    std::array<std::size_t, 2> sizes{};
    for (std::size_t i = 0; i < count; ++i, at += 4) {
        const auto tmp = file.subspan(at).first<4>();
        logToConsole("tmp[0]=0x%x, tmp[1]=0x%x, tmp[2]=0x%x, tmp[3]=0x%x\n", tmp[0], tmp[1], tmp[2],
                     tmp[3]);
        const std::uint32_t size = readBigEndian32(tmp);
        logToConsole("FWSize[%d]=0x%x\n", static_cast<int>(i), size);
        if (i < sizes.size())
            sizes[i] = size;
    }
    std::array<std::optional<ImagePart>, 2> parts;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const bool isMcu = i == 0;
        // Each part must hold at least the fixed fields and fit in what is left of the file; the
        // MCU part comes first.
        if (sizes[i] < kImageOverhead || sizes[i] > file.size() - at) {
            logToConsole("upg FW truncated!\n");
            return invalid();
        }
        parts[i] = mergedPart(file.subspan(at, sizes[i]), isMcu, expectedModel);
        if (!parts[i])
            return invalid();
        at += sizes[i];
    }
    ImageLoad load{ImageLoadResult::Loaded, {}};
    load.image.kind = ImageKind::DspFlash;
    // The merged image takes its tag and model from the DSP part and counts as DspFlash.
    load.image.kindTag = parts[1]->kindTag;
    load.image.model = parts[1]->model;
    load.image.mcu = std::move(parts[0]);
    load.image.flash = std::move(parts[1]);
    return load;
}

ImageLoad MCUUpgParsingFile(const std::filesystem::path& path, const ImageCheckContext& ctx) {
    return parseMcuFile(path, ctx, ImageKind::Mcu);
}

ImageLoad MCUUpgBLParsingFile(const std::filesystem::path& path, const ImageCheckContext& ctx) {
    return parseMcuFile(path, ctx, ImageKind::Bootloader);
}

ImageLoad FlashUpgParsingFile(const std::filesystem::path& path, const ImageCheckContext& ctx) {
    OLOG("FlashUpgParsingFile!\n");
    if (!ctx.unitOpen) {
        OLOG("USB disconnected!\n");
        return {ImageLoadResult::UnitNotOpen, {}};
    }
    const FileBytes file = readImageFile(path, kMaxSingleImageSize, logToFile);
    if (file.status != FileRead::Read)
        return {singleImageFailure(file.status), {}};
    OLOGW(L"%ls file size is %ld\n", path.wstring().c_str(), static_cast<long>(file.bytes.size()));
    return parseSingleImage(file.bytes, ImageKind::DspFlash, ctx.expectedModel);
}

ImageLoad ParseMergedImage(const std::filesystem::path& path, const ImageCheckContext& ctx) {
    // There is no unit check here; UpgradeStart checks the unit after parsing. Every failed read,
    // an unopenable file included, ends as Invalid.
    const FileBytes file = readImageFile(path, kMaxMergedImageSize, logToConsole);
    if (file.status == FileRead::ShortRead)
        logToConsole("read FW error!\n");
    if (file.status != FileRead::Read)
        return invalid();
    return parseMergedImageBytes(file.bytes, ctx.expectedModel);
}

const ImageKindRule* recognizeImageKind(const std::filesystem::path& path) {
    const std::string full = path.string();
    // Only the text after the last slash or backslash is matched, so folder names cannot select a
    // rule.
    const std::size_t cut = full.find_last_of("\\/");
    const std::string_view name =
        cut == std::string::npos ? std::string_view(full) : std::string_view(full).substr(cut + 1);
    for (const ImageKindRule& rule : kImageKindRules) {
        const auto hit = std::search(name.begin(), name.end(), rule.fragment.begin(),
                                     rule.fragment.end(), equalsIgnoringCase);
        if (hit != name.end())
            return &rule;
    }
    return nullptr;
}

bool carriesTestFirmware(const UpgradeImage& image) {
    // The mark must open the payload of either part; a shorter payload cannot carry it.
    const auto marked = [](const std::optional<ImagePart>& part) {
        return part && part->payload.size() >= kTestFirmwareMark.size() &&
               std::equal(kTestFirmwareMark.begin(), kTestFirmwareMark.end(),
                          part->payload.begin());
    };
    return marked(image.mcu) || marked(image.flash);
}

}  // namespace oberin
