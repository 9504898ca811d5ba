#include "model/unit_difference.h"

#include "model/scene_name.h"
#include "model/tune_values.h"

namespace oberin {
namespace {

void addScene(std::vector<std::string>& lines, const std::string& where, const SceneProfile& from,
              const SceneProfile& to) {
    for (const TuneChange& change : tuneDifference(from, to)) {
        lines.push_back(where + tuneChangeText(change));
    }
}

}  // namespace

std::vector<std::string> sceneDifference(const SceneProfile& from, const SceneProfile& to) {
    std::vector<std::string> lines;
    addScene(lines, "", from, to);
    return lines;
}

std::vector<std::string> unitDifference(const EqualizerData& from, const EqualizerData& to) {
    std::vector<std::string> lines;
    addScene(lines, "${tune_live}: ", from.live, to.live);
    for (std::size_t s = 0; s < kStoredScenes; ++s) {
        const std::string where = "${limit_stored_scene} " + std::to_string(s + 1);
        const std::string before = sceneNameUtf8(from.sceneNames[s]);
        const std::string after = sceneNameUtf8(to.sceneNames[s]);
        if (before != after) {
            lines.push_back(where + " ${tune_scene_name}: \"" + before + "\" \u2192 \"" + after +
                            "\"");
        }
        addScene(lines, where + ": ", from.storedScenes[s], to.storedScenes[s]);
    }
    return lines;
}

}  // namespace oberin
