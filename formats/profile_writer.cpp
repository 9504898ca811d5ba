#include <memory>

#include "formats/base64.h"
#include "formats/profile_file.h"
#include "formats/profile_json.h"
#include "model/atomic_file.h"

namespace oberin {
namespace {

using profile_json::JsonPtr;

// Adds items in order; remembers whether any allocation failed so a partly built text is
// never written.
class Builder {
public:
    cJSON* object() { return track(cJSON_CreateObject()); }
    cJSON* array() { return track(cJSON_CreateArray()); }

    void add(cJSON* parent, const char* key, cJSON* item) {
        if (item == nullptr || parent == nullptr) {
            ok_ = false;
            cJSON_Delete(item);
            return;
        }
        if (!(key != nullptr ? cJSON_AddItemToObject(parent, key, item)
                             : cJSON_AddItemToArray(parent, item))) {
            ok_ = false;
            cJSON_Delete(item);
        }
    }
    void number(cJSON* parent, const char* key, double value) {
        add(parent, key, track(cJSON_CreateNumber(value)));
    }
    void string(cJSON* parent, const char* key, const char* value) {
        add(parent, key, track(cJSON_CreateString(value)));
    }
    template <typename Range>
    void numbers(cJSON* parent, const char* key, const Range& values) {
        cJSON* a = array();
        for (const auto v : values) {
            number(a, nullptr, static_cast<double>(v));
        }
        add(parent, key, a);
    }
    bool ok() const { return ok_; }

private:
    cJSON* track(cJSON* item) {
        if (item == nullptr) {
            ok_ = false;
        }
        return item;
    }
    bool ok_ = true;
};

cJSON* filterObject(Builder& b, const FilterSettings& f) {
    cJSON* o = b.object();
    b.number(o, "fs", f.fs);
    b.number(o, "type", f.type);
    b.number(o, "slope", f.slope);
    b.number(o, "bypass", f.bypass);
    return o;
}

cJSON* channelObject(Builder& b, const ChannelSettings& ch, std::span<const EqBand> bands) {
    cJSON* o = b.object();
    b.number(o, "eqSize", ch.eqSize);
    b.number(o, "gain", ch.gain);
    b.number(o, "mute", ch.mute);
    b.number(o, "delay", ch.delay);
    b.number(o, "phase", ch.phase);
    b.number(o, "bypass", ch.bypass);
    cJSON* x = b.object();
    b.number(x, "bpType", ch.crossover.bpType);
    b.add(x, "hp", filterObject(b, ch.crossover.hp));
    b.add(x, "lp", filterObject(b, ch.crossover.lp));
    b.add(o, "crossover", x);
    cJSON* eq = b.array();
    const size_t count = ch.eqSize < 0 ? 0 : std::min<size_t>(ch.eqSize, bands.size());
    for (size_t i = 0; i < count; ++i) {
        cJSON* band = b.object();
        b.number(band, "freq", bands[i].freq);
        b.number(band, "eqFactor", bands[i].q);
        b.number(band, "eqGain", bands[i].gain);
        b.number(band, "enable", bands[i].enable);
        b.add(eq, nullptr, band);
    }
    b.add(o, "eqArray", eq);
    return o;
}

// The keys a scene carries in both file kinds, from `channels` to `lockMode`, then the
// threshold where the file kind keeps it.
void addSceneBody(Builder& b, cJSON* o, const SceneProfile& p, bool withThreshold) {
    cJSON* channels = b.array();
    for (int c = 0; c < kOutputChannels; ++c) {
        b.add(channels, nullptr, channelObject(b, p.channels[c], p.bandsOf(c)));
    }
    b.add(o, "channels", channels);
    cJSON* inputs = b.array();
    for (const auto& perSource : p.inputs) {
        b.numbers(inputs, nullptr, perSource);
    }
    b.add(o, "inputs", inputs);
    b.numbers(o, "outputs", p.outputs);
    b.numbers(o, "linkOutputs", p.linkOutputs);
    b.numbers(o, "showChEqualizer", p.showChEqualizer);
    b.number(o, "currChannel", p.currChannel);
    b.number(o, "linkMode", p.linkMode);
    b.number(o, "lockMode", p.lockMode);
    if (withThreshold) {
        b.number(o, "inputThreshold", p.inputThreshold);
    }
}

void addHeader(Builder& b, cJSON* o, const SceneProfile& p) {
    b.number(o, "model", kExpectedModelCode);
    b.string(o, "model_name", kModelName);
    b.number(o, "mainVolume", p.mainVolume);
    b.number(o, "subVolume", p.subVolume);
    b.number(o, "mainVolumeMute", p.mainVolumeMute);
}

std::string print(const Builder& b, const JsonPtr& root) {
    if (!b.ok() || !root) {
        return {};
    }
    char* text = cJSON_PrintUnformatted(root.get());
    if (text == nullptr) {
        return {};
    }
    std::string out(text);
    cJSON_free(text);
    return out;
}

ProfileResult save(const std::string& text, const std::filesystem::path& path) {
    return !text.empty() && writeFileAtomically(path, text) ? ProfileResult::SaveOk
                                                            : ProfileResult::CreateError;
}

}  // namespace

std::string sceneFileText(const SceneProfile& profile) {
    Builder b;
    JsonPtr root(b.object());
    addHeader(b, root.get(), profile);
    addSceneBody(b, root.get(), profile, true);
    return print(b, root);
}

std::string wholeFileText(const SceneProfile& live,
                          std::span<const SceneProfile, kStoredScenes> storedScenes,
                          std::span<const SceneName, kStoredScenes> sceneNames) {
    Builder b;
    JsonPtr root(b.object());
    addHeader(b, root.get(), live);
    cJSON* names = b.array();
    for (const SceneName& name : sceneNames) {
        b.string(names, nullptr, base64Encode(name).c_str());
    }
    b.add(root.get(), "sceneName", names);
    cJSON* current = b.object();
    addSceneBody(b, current, live, true);
    b.add(root.get(), "currentProfile", current);
    cJSON* scenes = b.array();
    for (const SceneProfile& scene : storedScenes) {
        cJSON* o = b.object();
        addSceneBody(b, o, scene, false);
        b.add(scenes, nullptr, o);
    }
    b.add(root.get(), "sceneArray", scenes);
    return print(b, root);
}

ProfileResult writeProfileText(const std::string& text, const std::filesystem::path& path) {
    return save(text, path);
}

ProfileResult writeSceneFile(const SceneProfile& profile, const std::filesystem::path& path) {
    return save(sceneFileText(profile), path);
}

ProfileResult writeWholeFile(const SceneProfile& live,
                             std::span<const SceneProfile, kStoredScenes> storedScenes,
                             std::span<const SceneName, kStoredScenes> sceneNames,
                             const std::filesystem::path& path) {
    return save(wholeFileText(live, storedScenes, sceneNames), path);
}

}  // namespace oberin
