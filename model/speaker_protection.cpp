#include "model/speaker_protection.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "model/speaker_types.h"

namespace oberin {
namespace {

// The menu's kinds of speaker that a test sweep or a full-range signal can destroy: the rows of
// these kinds in the speaker types table need a high-pass, at their own default corner.
constexpr std::array<std::string_view, 3> kFragileKinds = {"${tweeter}", "${midrange}",
                                                           "${midrange_tweeter}"};

std::string hertz(int32_t hz) {
    return std::to_string(hz) + " Hz";
}

}  // namespace

std::optional<int32_t> safeHighPass(int32_t type) {
    if (type <= 0 || type >= kSpeakerTypeCount) {
        return std::nullopt;
    }
    const SpeakerTypeInfo& row = speakerTypeInfo(type);
    const bool fragile =
        std::find(kFragileKinds.begin(), kFragileKinds.end(), row.menuText) != kFragileKinds.end();
    return fragile ? std::optional<int32_t>(row.hpFs) : std::nullopt;
}

std::vector<UnprotectedOutput> unprotectedOutputs(const SceneProfile& scene) {
    std::vector<UnprotectedOutput> found;
    for (int c = 0; c < kOutputChannels; ++c) {
        const int32_t type = scene.outputs[static_cast<std::size_t>(c)];
        const std::optional<int32_t> safe = safeHighPass(type);
        if (!safe) {
            continue;
        }
        const FilterSettings& hp = scene.channels[static_cast<std::size_t>(c)].crossover.hp;
        const bool off = hp.slope == 0;
        if (off || hp.fs < *safe) {
            found.push_back({c, type, off ? std::nullopt : std::optional<int32_t>(hp.fs), *safe});
        }
    }
    return found;
}

std::string channelCaption(int channel, int32_t type) {
    return "CH" + std::to_string(channel + 1) + " \u00B7 " +
           std::string(speakerTypeInfo(type).labelText);
}

std::string unprotectedWarning(std::span<const UnprotectedOutput> outputs) {
    std::string text = "${unprotected_outputs_tips}";
    for (const UnprotectedOutput& o : outputs) {
        text += "\n" + channelCaption(o.channel, o.type) + " (" +
                std::string(speakerTypeInfo(o.type).menuText) + "): ${high_pass} " +
                (o.highPass ? hertz(*o.highPass) : std::string("${none}")) + ", ${safe_from} " +
                hertz(o.safeCorner);
    }
    return text;
}

}  // namespace oberin
