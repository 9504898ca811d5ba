#pragma once

#include <cstdint>
#include <vector>

#include "upgrade/forced_update_files.h"

namespace oberin {

// The images a forced update brings to the unit. A real unit gets only the checked images a
// packager built in; the simulated unit gets test images of the carried version made for it,
// which no real unit is ever offered.
class CarriedFirmware {
public:
    static CarriedFirmware forUnit(bool simulatedUnit);

    // Whether there is anything to flash at all; without it the unit is told where its update
    // comes from instead.
    bool present() const { return !mcu_.empty() && !flash_.empty(); }
    CarriedImages images() const;

private:
    std::vector<std::uint8_t> mcu_;
    std::vector<std::uint8_t> flash_;
};

}  // namespace oberin
