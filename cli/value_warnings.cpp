#include "cli/value_warnings.h"

#include <string>

namespace oberin::cli {

void printWarnings(std::FILE* err, std::string_view what, std::span<const ValueWarning> warnings,
                   bool wholeFile) {
    for (const ValueWarning& w : warnings) {
        std::fprintf(err, "%.*s: %s\n", static_cast<int>(what.size()), what.data(),
                     warningLine(w, wholeFile).c_str());
    }
}

}  // namespace oberin::cli
