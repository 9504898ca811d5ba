// Feeds arbitrary text to the scene-file reader. A text it accepts must survive writing and
// reading back unchanged, and its channel curves must compute without fault.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "graph/channel_response.h"
#include "model/profile_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace oberin;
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
    for (int c = 0; c < kOutputChannels; ++c) {
        ComputeChannelResponse(*profile, c, profile->channels[c].bypass == 1);
    }
    return 0;
}
