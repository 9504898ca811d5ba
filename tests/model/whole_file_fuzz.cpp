// Feeds arbitrary text to the whole-device file reader. A text it accepts must survive writing
// and reading back unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "model/profile_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace oberin;
    static const auto target = std::make_unique<EqualizerData>();
    static const auto again = std::make_unique<EqualizerData>();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (parseWholeText(text, *target) != ProfileResult::Ok) {
        return 0;
    }
    const std::string written =
        wholeFileText(target->live, target->storedScenes, target->sceneNames);
    if (parseWholeText(written, *again) != ProfileResult::Ok ||
        wholeFileText(again->live, again->storedScenes, again->sceneNames) != written) {
        std::abort();
    }
    return 0;
}
