#include "app/launch_options.h"

#include <string_view>

namespace oberin {

LaunchOptions parseLaunchOptions(std::span<char* const> args) {
    LaunchOptions options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        if (arg == "--simulate") {
            options.simulate = true;
        } else if (arg == "--simulate-abnormal") {
            options.simulate = true;
            options.simStart.abnormal = true;
        } else if (arg == "--simulate-firmware") {
            const auto version =
                i + 1 < args.size() ? sim::parseSimFirmwareVersion(args[i + 1]) : std::nullopt;
            if (!version) {
                options.error = "oberin-dsp: --simulate-firmware needs a version such as 15.0\n";
                return options;
            }
            ++i;
            options.simulate = true;
            options.simStart.firmware = version;
        } else if (arg == "--help" || arg == "-h") {
            options.help = true;
        }
    }
    return options;
}

}  // namespace oberin
