// Feeds arbitrary text to the whole-device file reader. A text it accepts must survive writing
// and reading back unchanged, and the live scene and every stored scene must give finite
// curves and values that are finite and fit their fields.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "formats/profile_file.h"
#include "tests/formats/profile_value_check.h"
#include "tests/support/json_arena.h"

namespace {

void requireDrawableAndSendable(oberin::SceneProfile& scene, oberin::CheckedChannels& checked,
                                const char* which) {
    if (const std::string fault = oberin::drawAndSendFault(scene, &checked); !fault.empty()) {
        std::fprintf(stderr, "accepted whole file with %s in the %s\n", fault.c_str(), which);
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace oberin;
    const test::JsonArenaInput arena;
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
    // Most inputs differ from an earlier one in a value or two, so most of their channels were
    // already found drawable: a bounded memory of them lasts from input to input.
    static CheckedChannels checked;
    requireDrawableAndSendable(target->live, checked, "live scene");
    for (SceneProfile& scene : target->storedScenes) {
        requireDrawableAndSendable(scene, checked, "stored scenes");
    }
    return 0;
}
