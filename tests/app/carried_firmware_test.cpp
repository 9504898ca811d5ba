// The firmware a forced update brings: test images of the carried version for the simulated unit
// only, and for a real unit nothing unless the build names real images.
#include <gtest/gtest.h>

#include <vector>

#include "app/carried_firmware.h"
#include "sim/sim_firmware_image.h"
#include "sim/sim_upgrade.h"
#include "upgrade/upgrade_image.h"

namespace oberin {
namespace {

TEST(CarriedFirmware, TheSimulatedUnitGetsCheckedTestImagesOfTheCarriedVersion) {
    const CarriedFirmware firmware = CarriedFirmware::forUnit(true);
    ASSERT_TRUE(firmware.present());
    const CarriedImages images = firmware.images();
    const std::array<std::uint8_t, 4> carried{kCarriedMasterVersion, kCarriedSlaveVersion, 0, 0};
    struct Case {
        std::span<const std::uint8_t> bytes;
        ImageKind kind;
        std::size_t payloadSize;
    };
    for (const Case& c : {Case{*images.mcu, ImageKind::Mcu, 73743},
                          Case{*images.flash, ImageKind::DspFlash, 92736}}) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        const ImageLoad load = parseSingleImage(c.bytes, c.kind, kSupportedModel);
        ASSERT_EQ(load.result, ImageLoadResult::Loaded);
        const ImagePart& part = c.kind == ImageKind::Mcu ? *load.image.mcu : *load.image.flash;
        EXPECT_EQ(part.payload.size(), c.payloadSize);
        const auto version = sim::simFirmwareVersion(part.payload);
        ASSERT_TRUE(version.has_value());
        EXPECT_EQ(*version, carried);
    }
}

TEST(CarriedFirmware, ARealUnitGetsOnlyTheImagesTheBuildCarries) {
    const CarriedFirmware firmware = CarriedFirmware::forUnit(false);
#ifdef OBERIN_CARRIES_FIRMWARE
    ASSERT_TRUE(firmware.present());
    const CarriedImages images = firmware.images();
    EXPECT_EQ(parseSingleImage(*images.mcu, ImageKind::Mcu, kSupportedModel).result,
              ImageLoadResult::Loaded);
    EXPECT_EQ(parseSingleImage(*images.flash, ImageKind::DspFlash, kSupportedModel).result,
              ImageLoadResult::Loaded);
    // Never the simulated unit's test images.
    EXPECT_NE(std::vector<std::uint8_t>(images.mcu->begin(), images.mcu->end()),
              sim::simFirmwareImage(ImageKind::Mcu, 73743, {15, 1, 0, 0}));
#else
    EXPECT_FALSE(firmware.present());
    EXPECT_FALSE(firmware.images().mcu.has_value());
    EXPECT_FALSE(firmware.images().flash.has_value());
#endif
}

}  // namespace
}  // namespace oberin
