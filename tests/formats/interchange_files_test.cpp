// The interchange readers take files only through the bounded reader, each with its own limit.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "formats/biquad_text.h"
#include "formats/eq_filter_text.h"
#include "formats/measurement_text.h"
#include "formats/pipeline_config.h"
#include "formats/target_curve.h"
#include "tests/support/scratch_dir.h"

namespace oberin {
namespace {

void writeFile(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// A file of `bytes` zero bytes that takes no disk space.
void writeSparse(const std::filesystem::path& path, std::uintmax_t bytes) {
    writeFile(path, "");
    std::filesystem::resize_file(path, bytes);
}

constexpr std::uintmax_t kMegabyte = 1u << 20;

TEST(InterchangeFiles, SettingsFilesAbove16MegabytesAreRefusedUnread) {
    const test::ScratchDir dir("interchange");
    writeSparse(dir / "big.txt", 16 * kMegabyte + 1);
    EXPECT_EQ(readEqFilterFile(dir / "big.txt").error, "the file is larger than 16 MB");
    EXPECT_EQ(readBiquadFile(dir / "big.txt").error, "the file is larger than 16 MB");
    EXPECT_EQ(readPipelineYamlFile(dir / "big.txt").error, "the file is larger than 16 MB");
    EXPECT_EQ(readTargetCurveFile(dir / "big.txt").error, "the file is larger than 16 MB");
    // Measurements may be larger: this one is read, and refused for what it holds.
    EXPECT_EQ(readMeasurementFile(dir / "big.txt").error, "line 1: not a text file (byte 0x00)");
    writeSparse(dir / "huge.txt", 64 * kMegabyte + 1);
    EXPECT_EQ(readMeasurementFile(dir / "huge.txt").error, "the file is larger than 64 MB");
}

TEST(InterchangeFiles, MissingFilesAndFoldersGetTheirOwnMessages) {
    const test::ScratchDir dir("interchange");
    EXPECT_EQ(readEqFilterFile(dir / "absent.txt").error, "the file cannot be opened");
    EXPECT_EQ(readMeasurementFile(dir.path()).error, "not a regular file");
}

TEST(InterchangeFiles, WrittenFilesReadBack) {
    const test::ScratchDir dir("interchange");
    const EqFilterText filters{{"note"},
                               {{{}, -2.5, {EqFilter{true, EqFilterKind::Peaking, 63, 4.5, 2.0}}}}};
    writeFile(dir / "eq.txt", eqFilterText(filters));
    const Parsed<EqFilterText> eq = readEqFilterFile(dir / "eq.txt");
    ASSERT_TRUE(eq) << eq.error;
    EXPECT_EQ(*eq.value, filters);

    writeFile(dir / "m.frd", "* FRD\n10 80 0\n20 82 -10\n");
    const Parsed<Measurement> m = readMeasurementFile(dir / "m.frd");
    ASSERT_TRUE(m) << m.error;
    EXPECT_EQ(m.value->frequencyHz, (std::vector<double>{10.0, 20.0}));
}

}  // namespace
}  // namespace oberin
