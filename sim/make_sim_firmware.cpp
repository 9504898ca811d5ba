// Writes the simulated unit's test firmware images into a folder:
//   oberin-sim-firmware DIR MASTER SLAVE
// "OA_AUDIO_MCU_UPG.bin" (73,743 payload bytes, firmware MASTER.SLAVE) and
// "OA_AUDIO_FLASH_UPG.bin" (92,736 payload bytes, flash version MASTER SLAVE 0 0). Only the
// simulated unit understands them; they are never meant for a real unit.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "sim/sim_firmware_image.h"

namespace {

bool writeImage(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    using namespace oberin;
    if (argc != 4) {
        std::fprintf(stderr, "usage: oberin-sim-firmware DIR MASTER SLAVE\n");
        return 2;
    }
    const std::filesystem::path dir(argv[1]);
    const auto master = static_cast<std::uint8_t>(std::atoi(argv[2]));
    const auto slave = static_cast<std::uint8_t>(std::atoi(argv[3]));
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    const bool ok =
        writeImage(dir / "OA_AUDIO_MCU_UPG.bin",
                   sim::simFirmwareImage(ImageKind::Mcu, 73743, {master, slave, 0, 0})) &&
        writeImage(dir / "OA_AUDIO_FLASH_UPG.bin",
                   sim::simFirmwareImage(ImageKind::DspFlash, 92736, {master, slave, 0, 0}));
    if (!ok) {
        std::fprintf(stderr, "oberin-sim-firmware: cannot write into %s\n", dir.string().c_str());
        return 1;
    }
    return 0;
}
