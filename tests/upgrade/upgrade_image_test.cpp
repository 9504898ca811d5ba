/*
 * Checks the firmware image parsers against files from the test image builder. Covered: the
 * checksum and big-endian helpers; the single parsers for MCU, bootloader and DSP flash, with
 * their tag, model, checksum and size limits; and the merged parser, which splits one file into
 * both parts and must refuse lying counts and sizes. Also covered: recognising the parser from a
 * file name, the lines each parser writes to the debug log or console, and the stored fuzz seeds.
 * The `ImageFiles` fixture gives each test a private folder and clears logging afterwards.
 */
#include "upgrade/upgrade_image.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>

#include "common/debug_log.h"
#include "tests/upgrade/image_builder.h"
#include "upgrade/image_checksum.h"

namespace oberin {
namespace {

using test::mergedImage;
using test::singleImage;
using test::SingleImageSpec;

// The folder name joins the process id and the test name, so concurrent processes and different
// tests never share a folder.
class ImageFiles : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = std::filesystem::temp_directory_path() /
               ("oberin_upgrade_" + std::to_string(::getpid()) + "_" + info->name());
        std::filesystem::create_directories(dir_);
    }
    // Logging is turned off before the folder is removed, because some tests point the log at
    // save.log inside it.
    void TearDown() override {
        debug_log::disable();
        std::filesystem::remove_all(dir_);
    }
    // Writes through `writeFile`, so reusing a name overwrites the earlier file completely.
    std::filesystem::path file(const std::string& name, const std::vector<std::uint8_t>& bytes) {
        const auto path = dir_ / name;
        test::writeFile(path, bytes);
        return path;
    }
    // Stops logging first so no later parser call appends while the file is read. Every line up to
    // this point is returned as one string.
    std::string readLog() {
        debug_log::disable();
        std::ifstream in(dir_ / "save.log");
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    std::filesystem::path dir_;
};

// `imageByteSum` adds bytes modulo 2^32. `imageChecksum` compares the sum of all but the last four
// bytes with those four bytes read big-endian.
TEST(ImageChecksum, SumsEveryByteButTheLastFourAndWraps) {
    // 16,843,010 bytes of 0xFF sum to more than 2^32.
    EXPECT_EQ(imageByteSum(std::vector<std::uint8_t>(16843010, 0xFF)),
              static_cast<std::uint32_t>(16843010ull * 0xFF));
    // 1 + 2 + 3 = 6, stored as 00 00 00 06, so it matches.
    const std::vector<std::uint8_t> image{1, 2, 3, 0x00, 0x00, 0x00, 0x06};
    EXPECT_TRUE(imageChecksum(image).matches());
    // The same 6 stored in the wrong byte order reads as 0x06000000, which shows the stored field
    // is big-endian.
    const std::vector<std::uint8_t> wrong{1, 2, 3, 0x06, 0x00, 0x00, 0x00};
    EXPECT_FALSE(imageChecksum(wrong).matches());
    EXPECT_EQ(imageChecksum(wrong).stored, 0x06000000u);
}

TEST(ImageChecksum, BigEndianFieldsReadBackAsWritten) {
    // Round-trips one value both ways, so encoding and reading must agree on byte order.
    const auto bytes = encodeBigEndian32(0x01A2B3C4u);
    EXPECT_EQ(bytes, (std::array<std::uint8_t, 4>{0x01, 0xA2, 0xB3, 0xC4}));
    EXPECT_EQ(readBigEndian32(bytes), 0x01A2B3C4u);
}

// The MCU image the forced update carries is 73,757 bytes: 73,743 of them are payload.
TEST_F(ImageFiles, McuImageKeepsPayloadAndStartBytes) {
    // 6 header bytes + 73,743 payload + 4 trailer + 4 checksum = 73,757.
    const auto bytes = singleImage({.tag = 1, .model = 34, .payloadSize = 73743});
    ASSERT_EQ(bytes.size(), 73757u);
    // The default context evidently expects model 34 with the unit open, since default-built
    // images load with it.
    const ImageLoad load = MCUUpgParsingFile(file("MCU_UPG.bin", bytes), {});
    ASSERT_EQ(load.result, ImageLoadResult::Loaded);
    EXPECT_EQ(load.image.kind, ImageKind::Mcu);
    EXPECT_FALSE(load.image.flash.has_value());
    ASSERT_TRUE(load.image.mcu.has_value());
    const ImagePart& part = *load.image.mcu;
    // The start bytes are taken from the file, not fixed by the parser: they are the four builder
    // bytes after tag and model.
    EXPECT_EQ(part.startBytes, (std::array<std::uint8_t, 4>{0xA1, 0xB2, 0xC3, 0xD4}));
    ASSERT_EQ(part.payload.size(), 73743u);
    // The payload begins at offset 6, right after tag, model and start bytes.
    EXPECT_TRUE(std::equal(part.payload.begin(), part.payload.end(), bytes.begin() + 6));
    EXPECT_EQ(load.image.kindTag, 1);
    EXPECT_EQ(load.image.model, 34);
}

struct SingleCase {
    const char* what;
    ImageKind kind;
    std::vector<std::uint8_t> bytes;
    ImageLoadResult expected;
};

// Adds `delta` to one byte with wrap-around, to spoil a single field or break the checksum.
std::vector<std::uint8_t> withByte(std::vector<std::uint8_t> bytes, std::size_t at, int delta) {
    bytes[at] = static_cast<std::uint8_t>(bytes[at] + delta);
    return bytes;
}

// The largest single image the limit allows: 1 MiB in all.
constexpr std::size_t kMaxPayload = kMaxSingleImageSize - kImageOverhead;

// Tag 1 is required for MCU and bootloader files and never checked for DSP files. Model and
// checksum are checked for all kinds. A file must hold at least the 14 fixed bytes, so 13 fails
// and 14, an empty payload, loads. The size limit is inclusive.
TEST_F(ImageFiles, SingleImageChecks) {
    // Default 40-byte payloads, so both images are 54 bytes.
    const auto mcu = singleImage({.tag = 1});
    const auto dsp = singleImage({.tag = 2});
    const std::vector<SingleCase> cases{
        {"mcu", ImageKind::Mcu, mcu, ImageLoadResult::Loaded},
        {"bootloader", ImageKind::Bootloader, mcu, ImageLoadResult::Loaded},
        {"dsp", ImageKind::DspFlash, dsp, ImageLoadResult::Loaded},
        {"dsp tag is not examined", ImageKind::DspFlash, singleImage({.tag = 7}),
         ImageLoadResult::Loaded},
        {"mcu tag must be 1", ImageKind::Mcu, dsp, ImageLoadResult::Invalid},
        {"bootloader tag must be 1", ImageKind::Bootloader, dsp, ImageLoadResult::Invalid},
        {"mcu other model", ImageKind::Mcu, singleImage({.model = 35}), ImageLoadResult::Invalid},
        {"dsp other model", ImageKind::DspFlash, singleImage({.tag = 2, .model = 33}),
         ImageLoadResult::Invalid},
        {"payload byte changed", ImageKind::Mcu, withByte(mcu, 10, 1), ImageLoadResult::Invalid},
        {"trailer is summed", ImageKind::DspFlash, withByte(dsp, dsp.size() - 5, 1),
         ImageLoadResult::Invalid},
        {"checksum byte changed", ImageKind::Mcu, withByte(mcu, mcu.size() - 1, 1),
         ImageLoadResult::Invalid},
        {"empty payload", ImageKind::Mcu, singleImage({.payloadSize = 0}), ImageLoadResult::Loaded},
        {"shorter than its fields", ImageKind::Mcu, std::vector<std::uint8_t>(13, 0),
         ImageLoadResult::Invalid},
        {"empty file", ImageKind::DspFlash, {}, ImageLoadResult::Invalid},
        {"exactly 1 MiB", ImageKind::DspFlash, singleImage({.tag = 2, .payloadSize = kMaxPayload}),
         ImageLoadResult::Loaded},
        {"1 MiB and one byte", ImageKind::Mcu, singleImage({.payloadSize = kMaxPayload + 1}),
         ImageLoadResult::Invalid},
    };
    for (const SingleCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case reuses one file name; the truncating write keeps cases apart.
        const auto path = file("image.bin", c.bytes);
        // Bootloader takes the last branch, as does any kind that is neither DspFlash nor Mcu.
        const ImageParser parser = c.kind == ImageKind::DspFlash ? FlashUpgParsingFile
                                   : c.kind == ImageKind::Mcu    ? MCUUpgParsingFile
                                                                 : MCUUpgBLParsingFile;
        const ImageLoad load = parser(path, {});
        EXPECT_EQ(load.result, c.expected);
        // A refused file must leave neither part filled, not even one parsed before a later check
        // failed.
        if (c.expected != ImageLoadResult::Loaded) {
            EXPECT_FALSE(load.image.mcu || load.image.flash) << "nothing stays loaded";
            continue;
        }
        EXPECT_EQ(load.image.kind, c.kind);
        // DspFlash fills the flash slot; MCU and bootloader both fill the mcu slot.
        const auto& part = c.kind == ImageKind::DspFlash ? load.image.flash : load.image.mcu;
        ASSERT_TRUE(part.has_value());
        // The payload is the file minus the fixed bytes; with the default layout that is 54 − 14 =
        // 40.
        EXPECT_EQ(part->payload.size(), c.bytes.size() - kImageOverhead);
    }
}

TEST_F(ImageFiles, OpenAndUnitFailures) {
    // The parent folder does not exist, so opening must fail rather than create anything.
    const auto missing = dir_ / "missing" / "MCU_UPG.bin";
    // Only `unitOpen` is set; the other fields keep their defaults.
    const ImageCheckContext closed{.unitOpen = false};
    EXPECT_EQ(MCUUpgParsingFile(missing, {}).result, ImageLoadResult::CannotOpen);
    EXPECT_EQ(MCUUpgBLParsingFile(missing, {}).result, ImageLoadResult::CannotOpen);
    EXPECT_EQ(FlashUpgParsingFile(missing, {}).result, ImageLoadResult::CannotOpen);
    // The merged parser reports an unopenable file as invalid.
    EXPECT_EQ(ParseMergedImage(missing, {}).result, ImageLoadResult::Invalid);

    // A closed unit is refused before the file is looked at; the merged parser does not ask.
    EXPECT_EQ(MCUUpgParsingFile(missing, closed).result, ImageLoadResult::UnitNotOpen);
    EXPECT_EQ(FlashUpgParsingFile(missing, closed).result, ImageLoadResult::UnitNotOpen);
    // Head bytes 0x73, 0 load, as in the refusal test's counterpart. With a closed unit the merged
    // parser still returns Loaded, because it never checks the unit.
    const auto merged =
        file("UPG_FW.bin", mergedImage(0x73, 0, singleImage({.tag = 1}), singleImage({.tag = 2})));
    EXPECT_EQ(ParseMergedImage(merged, closed).result, ImageLoadResult::Loaded);
    // The expected model comes from the unit's side, not from a constant.
    EXPECT_EQ(ParseMergedImage(merged, {.expectedModel = 35}).result, ImageLoadResult::Invalid);
}

// Each head order loads. The extra size 0xFFFFFFFF sits in the table with no bytes behind it, so
// the parser must rely on the first two sizes only.
TEST_F(ImageFiles, MergedImageLoadsBothParts) {
    const auto mcu = singleImage({.tag = 1, .payloadSize = 33});
    const auto dsp = singleImage({.tag = 2, .payloadSize = 51, .trailerFill = 0x11});
    for (auto [h0, h1] : {std::pair<std::uint8_t, std::uint8_t>{0x73, 0x00}, {0x00, 0x73}}) {
        const ImageLoad load =
            ParseMergedImage(file("x_UPG_FW.bin", mergedImage(h0, h1, mcu, dsp, {0xFFFFFFFF})), {});
        ASSERT_EQ(load.result, ImageLoadResult::Loaded);
        // A merged load reports DspFlash as its kind even though both parts are filled.
        EXPECT_EQ(load.image.kind, ImageKind::DspFlash);
        ASSERT_TRUE(load.image.mcu && load.image.flash);
        // Each payload is its image without the 6 leading bytes and the last 8, which are trailer
        // and checksum.
        EXPECT_EQ(load.image.mcu->payload,
                  std::vector<std::uint8_t>(mcu.begin() + 6, mcu.end() - 8));
        EXPECT_EQ(load.image.flash->payload,
                  std::vector<std::uint8_t>(dsp.begin() + 6, dsp.end() - 8));
        EXPECT_EQ(load.image.kindTag, 2) << "tag of the part read last";
    }
}

// Overwrites table entry `index`, where 0 is MCU and 1 is DSP, at offset 3 + 4 × index, most
// significant byte first.
std::vector<std::uint8_t> withSize(std::vector<std::uint8_t> merged, int index, std::uint32_t v) {
    for (int b = 0; b < 4; ++b)
        merged[3 + 4 * index + b] = static_cast<std::uint8_t>(v >> (24 - 8 * b));
    return merged;
}

// Merged files that must be refused; the counts and sizes that lie must not be followed.
TEST_F(ImageFiles, MergedImageRefusals) {
    const auto mcu = singleImage({.tag = 1});
    const auto dsp = singleImage({.tag = 2});
    const auto good = mergedImage(0x73, 0x73, mcu, dsp);
    // Zero bytes pad a valid file to one byte over the merged limit, so only its size can be the
    // reason it is refused.
    std::vector<std::uint8_t> tooLarge = good;
    tooLarge.resize(kMaxMergedImageSize + 1);
    // Each row breaks one thing in an otherwise valid file. Head 00 00 is refused while 0x73 in
    // either head byte loads, the parts get the same tag, model and checksum checks as single
    // files, and truncated headers or sizes beyond the file are refused rather than read past.
    const std::vector<std::pair<const char*, std::vector<std::uint8_t>>> cases{
        {"head 00 00", mergedImage(0, 0, mcu, dsp)},
        {"dsp part with tag 7", mergedImage(0x73, 0, mcu, singleImage({.tag = 7}))},
        {"mcu part with tag 2", mergedImage(0x73, 0, dsp, dsp)},
        {"mcu part other model", mergedImage(0x73, 0, singleImage({.model = 3}), dsp)},
        {"dsp part bad checksum", mergedImage(0x73, 0, mcu, withByte(dsp, 8, 1))},
        {"one size only", {0x73, 0, 1, 0, 0, 0, 14}},
        {"count beyond the file", {0x73, 0, 200, 0, 0, 0, 14}},
        {"no count", {0x73, 0}},
        {"one byte", {0x73}},
        {"mcu size beyond the file", withSize(good, 0, 0xFFFFFFF0)},
        {"dsp size beyond the file", withSize(good, 1, static_cast<std::uint32_t>(dsp.size() + 1))},
        {"mcu size below the fixed fields", withSize(good, 0, 13)},
        {"larger than 2 MiB", tooLarge},
    };
    // The unmodified file loads first, so each refusal below comes from its one change.
    EXPECT_EQ(ParseMergedImage(file("UPG_FW.bin", good), {}).result, ImageLoadResult::Loaded);
    for (const auto& [what, bytes] : cases) {
        SCOPED_TRACE(what);
        const ImageLoad load = ParseMergedImage(file("UPG_FW.bin", bytes), {});
        EXPECT_EQ(load.result, ImageLoadResult::Invalid);
        EXPECT_FALSE(load.image.mcu || load.image.flash);
    }
}

// Matching ignores case, looks only at the last path component with either separator, and picks
// bootloader over flash over MCU over merged when a name holds several fragments.
TEST(ImageKindRecognition, NameSelectsKindAndParser) {
    struct Case {
        const char* path;
        std::optional<ImageKind> kind;
        ImageParser parser;
    };
    const Case cases[] = {
        {"OA_AUDIO_MCU_UPG.bin", ImageKind::Mcu, MCUUpgParsingFile},
        {"oa_audio_mcu_upg.bin", ImageKind::Mcu, MCUUpgParsingFile},
        {"C:\\fw\\OA_AUDIO_FLASH_UPG.bin", ImageKind::DspFlash, FlashUpgParsingFile},
        {"/tmp/fw/FLASH_UPG.bin", ImageKind::DspFlash, FlashUpgParsingFile},
        {"KX470_BL_UPG.BIN", ImageKind::Bootloader, MCUUpgBLParsingFile},
        {"KX470_UPG_FW.BIN", ImageKind::DspFlash, ParseMergedImage},
        // Several fragments: bootloader before flash before MCU before merged.
        {"FLASH_UPG.BIN_BL_UPG.BIN", ImageKind::Bootloader, MCUUpgBLParsingFile},
        {"MCU_UPG.BIN.FLASH_UPG.BIN", ImageKind::DspFlash, FlashUpgParsingFile},
        {"MCU_UPG.BIN.UPG_FW.BIN", ImageKind::Mcu, MCUUpgParsingFile},
        // Only the name counts, not the folders around it.
        {"C:\\MCU_UPG.bin\\notes.txt", std::nullopt, nullptr},
        {"/MCU_UPG.bin/notes.txt", std::nullopt, nullptr},
        {"firmware.bin", std::nullopt, nullptr},
        {"", std::nullopt, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // Returns the matching rule or null; the case's expected kind being absent means null is
        // required.
        const ImageKindRule* rule = recognizeImageKind(c.path);
        ASSERT_EQ(rule != nullptr, c.kind.has_value());
        if (!rule)
            continue;
        EXPECT_EQ(rule->kind, *c.kind);
        EXPECT_EQ(rule->parser, c.parser);
    }
}

// A good MCU load, a flash load whose model byte was bumped to 35, and a flash load with the unit
// closed each leave their own lines in save.log.
TEST_F(ImageFiles, LogLinesOfTheSingleParsers) {
    ASSERT_TRUE(debug_log::enable(dir_ / "save.log", false));
    const auto good = singleImage({.tag = 1, .payloadSize = 2});
    // The same sum the builder stored, so the log must show the computed value equal to the
    // file's.
    const std::uint32_t sum = imageByteSum(std::span(good).first(good.size() - 4));
    const auto path = file("MCU_UPG.bin", good);
    ASSERT_EQ(MCUUpgParsingFile(path, {}).result, ImageLoadResult::Loaded);
    // The file is 2 payload bytes plus 14 fixed bytes, which is why the expected line reads "file
    // size is 16".
    ASSERT_EQ(FlashUpgParsingFile(file("FLASH_UPG.bin", withByte(good, 1, 1)), {}).result,
              ImageLoadResult::Invalid);
    ASSERT_EQ(FlashUpgParsingFile(path, {.unitOpen = false}).result, ImageLoadResult::UnitNotOpen);
    const std::string log = readLog();
    std::ostringstream sumText;
    // `std::hex` prints lower case with no leading zeros, matching the parser's format.
    sumText << std::hex << sum;
    const std::vector<std::string> lines{"MCUUpgParsingFile!\n",
                                         "Open file " + path.string() + " success!\n",
                                         "cal MCU encrypt_checksum=0x" + sumText.str() + "!\n",
                                         "encrypt_checksum=0x" + sumText.str() + "!\n",
                                         "FlashUpgParsingFile!\n",
                                         std::string("cal FLASH checksum=0x"),
                                         (dir_ / "FLASH_UPG.bin").string() + " file size is 16\n",
                                         std::string("UPG_FILE_INVALIE!\n"),
                                         std::string("USB disconnected!\n")};
    // Each line only has to appear somewhere, so order and extra lines do not matter. The flash
    // checksum line is matched only up to "0x".
    for (const std::string& line : lines) {
        EXPECT_NE(log.find(line), std::string::npos) << line;
    }
}

// The merged parser prints to standard output only, so its mismatch line must be in the captured
// console and absent from save.log.
TEST_F(ImageFiles, MergedLinesGoToTheConsoleOnly) {
    ASSERT_TRUE(debug_log::enable(dir_ / "save.log", false));
    const auto path =
        file("UPG_FW.bin", mergedImage(0, 0, singleImage({}), singleImage({.tag = 2})));
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(ParseMergedImage(path, {}).result, ImageLoadResult::Invalid);
    const std::string console = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(console.find("head is 0x0, 0x0\n"), std::string::npos);
    EXPECT_NE(console.find("upg FW not match!\n"), std::string::npos);
    EXPECT_EQ(readLog().find("upg FW not match!"), std::string::npos);
}

// The fuzz seeds are one valid file per parser, behind the byte that picks the parser, so the
// fuzzer starts from inputs that reach every check. Run with OBERIN_WRITE_UPGRADE_SEEDS=1 to
// write them again.
TEST(UpgradeSeedCorpus, HoldsOneValidImagePerParser) {
    // The folder the fuzzer's seed inputs are stored in.
    const std::filesystem::path dir = OBERIN_UPGRADE_SEED_DIR;
    const auto mcu = singleImage({.tag = 1, .payloadSize = 37});
    const auto dsp = singleImage({.tag = 2, .payloadSize = 51});
    struct Seed {
        const char* name;
        std::uint8_t selector;
        std::vector<std::uint8_t> image;
    };
    // Selectors follow the fuzzer's switch: 0 flash, 1 MCU, 2 bootloader, 3 merged. The merged
    // seed lists an extra size 7 with no bytes behind it, so the fuzzer starts with a table longer
    // than the parts.
    const Seed seeds[] = {
        {"flash", 0, dsp},
        {"mcu", 1, mcu},
        {"bootloader", 2, mcu},
        {"merged", 3, mergedImage(0x00, 0x73, mcu, dsp, {7})},
    };
    for (const Seed& seed : seeds) {
        SCOPED_TRACE(seed.name);
        std::vector<std::uint8_t> input{seed.selector};
        input.insert(input.end(), seed.image.begin(), seed.image.end());
        // Without the variable the stored files are only compared, so a builder change that alters
        // any byte fails here until the seeds are written again.
        if (std::getenv("OBERIN_WRITE_UPGRADE_SEEDS"))
            test::writeFile(dir / seed.name, input);
        std::ifstream in(dir / seed.name, std::ios::binary);
        const std::vector<std::uint8_t> stored{std::istreambuf_iterator<char>(in),
                                               std::istreambuf_iterator<char>()};
        ASSERT_EQ(stored, input);
        const std::span<const std::uint8_t> image = std::span(stored).subspan(1);
        const ImageLoad load =
            seed.selector == 3 ? parseMergedImageBytes(image, kSupportedModel)
                               : parseSingleImage(image, static_cast<ImageKind>(seed.selector + 1),
                                                  kSupportedModel);
        EXPECT_EQ(load.result, ImageLoadResult::Loaded);
    }
}

}  // namespace
}  // namespace oberin
