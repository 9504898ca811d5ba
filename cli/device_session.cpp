#include "cli/device_session.h"

#include "sim/select_transport.h"

namespace oberin::cli {

std::unique_ptr<HidTransport> makeTransport(const GlobalOptions& options) {
    return sim::selectTransport(options.simulate);
}

}  // namespace oberin::cli
