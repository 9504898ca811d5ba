#include "app/carried_firmware.h"

#include <QFile>
#include <QString>

#include "sim/sim_firmware_image.h"

namespace oberin {
namespace {

// The simulated unit's test images keep the payload sizes of the images in the field, so a
// forced update against it takes as many blocks as a real one.
constexpr std::size_t kMcuPayloadSize = 73743;
constexpr std::size_t kFlashPayloadSize = 92736;

// A resource the build carries only when the packager named the real images (empty otherwise).
std::vector<std::uint8_t> builtInImage(const QString& name) {
    QFile file(QStringLiteral(":/firmware/") + name);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    const QByteArray bytes = file.readAll();
    return {bytes.begin(), bytes.end()};
}

}  // namespace

CarriedFirmware CarriedFirmware::forUnit(bool simulatedUnit) {
    CarriedFirmware firmware;
    if (simulatedUnit) {
        const std::array<std::uint8_t, 4> version{kCarriedMasterVersion, kCarriedSlaveVersion, 0,
                                                  0};
        firmware.mcu_ = sim::simFirmwareImage(ImageKind::Mcu, kMcuPayloadSize, version);
        firmware.flash_ = sim::simFirmwareImage(ImageKind::DspFlash, kFlashPayloadSize, version);
    } else {
        firmware.mcu_ = builtInImage(QStringLiteral("MCU_UPG.bin"));
        firmware.flash_ = builtInImage(QStringLiteral("FLASH_UPG.bin"));
    }
    return firmware;
}

CarriedImages CarriedFirmware::images() const {
    CarriedImages images;
    if (!mcu_.empty()) {
        images.mcu = std::span<const std::uint8_t>(mcu_);
    }
    if (!flash_.empty()) {
        images.flash = std::span<const std::uint8_t>(flash_);
    }
    return images;
}

}  // namespace oberin
