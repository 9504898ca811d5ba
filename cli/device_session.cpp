#include "cli/device_session.h"

#include "device/protocol.h"
#include "sim/select_transport.h"

namespace oberin::cli {

std::unique_ptr<HidTransport> makeTransport(const GlobalOptions& options) {
    return sim::selectTransport(options.simulate);
}

void printNoUnit(std::FILE* err) {
    std::fprintf(err,
                 "no unit found (USB %04x:%04x); on Linux the user needs access to its hidraw "
                 "device, see packaging/70-oberin-dsp.rules\n",
                 kUnitVendorId, kUnitProductId);
}

}  // namespace oberin::cli
