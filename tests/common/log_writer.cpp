// A second process for the debug log's tests: appends numbered lines to the log file it is given.
//   log_writer FILE TAG COUNT
#include "common/debug_log.h"

#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 4) {
        return 2;
    }
    if (!oberin::debug_log::enable(argv[1], false)) {
        return 1;
    }
    const int count = std::atoi(argv[3]);
    for (int i = 0; i < count; ++i) {
        OLOG("%s line %d end\n", argv[2], i);
    }
    oberin::debug_log::disable();
    return 0;
}
