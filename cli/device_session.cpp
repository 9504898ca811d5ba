#include "cli/device_session.h"

#include "device/hidapi_transport.h"
#include "sim/sim_transport.h"

namespace oberin::cli {

std::unique_ptr<HidTransport> makeTransport(const GlobalOptions& options) {
    if (options.simulate) {
        return std::make_unique<sim::SimTransport>(std::make_shared<sim::SimUnit>());
    }
    return std::make_unique<HidapiTransport>();
}

}  // namespace oberin::cli
