// Feeds arbitrary text to the scene-file reader. A text it accepts must survive writing and
// reading back unchanged, its channel curves must be finite, and every value it would send
// must be finite and fit its field.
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

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace oberin;
    const test::JsonArenaInput arena;
    static const auto profile = std::make_unique<SceneProfile>();
    static const auto again = std::make_unique<SceneProfile>();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (parseSceneText(text, *profile) != ProfileResult::Ok) {
        return 0;
    }
    const std::string written = sceneFileText(*profile);
    if (parseSceneText(written, *again) != ProfileResult::Ok || sceneFileText(*again) != written) {
        std::abort();
    }
    if (const std::string fault = drawAndSendFault(*profile); !fault.empty()) {
        std::fprintf(stderr, "accepted scene file with %s\n", fault.c_str());
        std::abort();
    }
    return 0;
}
