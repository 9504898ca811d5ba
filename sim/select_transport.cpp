#include "sim/select_transport.h"

#include "device/hidapi_transport.h"
#include "sim/sim_transport.h"

namespace oberin::sim {

std::unique_ptr<HidTransport> selectTransport(bool simulate) {
    if (simulate) {
        return std::make_unique<SimTransport>(std::make_shared<SimUnit>());
    }
    return std::make_unique<HidapiTransport>();
}

}  // namespace oberin::sim
