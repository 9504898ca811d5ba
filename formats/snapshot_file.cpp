#include "formats/snapshot_file.h"

#include <algorithm>
#include <utility>

#include "formats/profile_json.h"

namespace oberin {
namespace {

using profile_json::JsonPtr;

constexpr int kSnapshotFileVersion = 1;

std::string printed(const cJSON* item) {
    char* text = cJSON_PrintUnformatted(item);
    if (text == nullptr) {
        return {};
    }
    std::string out(text);
    cJSON_free(text);
    return out;
}

const char* stringOf(const cJSON* object, const char* key) {
    const cJSON* item = cJSON_GetObjectItemCaseSensitive(object, key);
    return cJSON_IsString(item) ? item->valuestring : nullptr;
}

bool holds(const std::vector<NamedTune>& tunes, const std::string& name) {
    return std::any_of(tunes.begin(), tunes.end(),
                       [&](const NamedTune& t) { return t.name == name; });
}

}  // namespace

ProfileResult parseSnapshotText(std::string_view text, TuneSet& set,
                                std::vector<ValueWarning>* warnings) {
    if (warnings != nullptr) {
        warnings->clear();
    }
    const JsonPtr root(cJSON_ParseWithLength(text.data(), text.size()));
    const cJSON* version = cJSON_GetObjectItemCaseSensitive(root.get(), "snapshotFile");
    const cJSON* list = cJSON_GetObjectItemCaseSensitive(root.get(), "snapshots");
    if (!cJSON_IsNumber(version) || version->valueint != kSnapshotFileVersion ||
        !cJSON_IsArray(list)) {
        return ProfileResult::LoadError;
    }
    TuneSet read;
    const cJSON* entry = nullptr;
    cJSON_ArrayForEach(entry, list) {
        const char* name = stringOf(entry, "name");
        const cJSON* scene = cJSON_GetObjectItemCaseSensitive(entry, "scene");
        if (name == nullptr || *name == '\0' || holds(read.tunes, name) ||
            !cJSON_IsObject(scene)) {
            return ProfileResult::LoadError;
        }
        auto tune = std::make_shared<SceneProfile>();
        std::vector<ValueWarning> held;
        if (const ProfileResult r = parseSceneText(printed(scene), *tune, &held);
            r != ProfileResult::Ok) {
            return r;
        }
        if (warnings != nullptr) {
            warnings->insert(warnings->end(), held.begin(), held.end());
        }
        read.tunes.push_back({name, std::move(tune)});
    }
    for (auto [key, slot] : {std::pair{"a", &read.a}, std::pair{"b", &read.b}}) {
        const char* name = stringOf(root.get(), key);
        if (name != nullptr && holds(read.tunes, name)) {
            *slot = name;
        }
    }
    set = std::move(read);
    return ProfileResult::Ok;
}

ProfileResult readSnapshotFile(const std::filesystem::path& path, TuneSet& set,
                               std::vector<ValueWarning>* warnings) {
    std::string text;
    if (const ProfileResult r = readProfileText(path, text); r != ProfileResult::Ok) {
        return r;
    }
    return parseSnapshotText(text, set, warnings);
}

std::string snapshotFileText(const TuneSet& set) {
    const JsonPtr root(cJSON_CreateObject());
    cJSON* list = cJSON_AddArrayToObject(root.get(), "snapshots");
    if (cJSON_AddNumberToObject(root.get(), "snapshotFile", kSnapshotFileVersion) == nullptr ||
        list == nullptr || cJSON_AddStringToObject(root.get(), "a", set.a.c_str()) == nullptr ||
        cJSON_AddStringToObject(root.get(), "b", set.b.c_str()) == nullptr) {
        return {};
    }
    for (const NamedTune& t : set.tunes) {
        const std::string sceneText = t.tune ? sceneFileText(*t.tune) : std::string();
        JsonPtr scene(cJSON_Parse(sceneText.c_str()));
        JsonPtr entry(cJSON_CreateObject());
        if (!scene || !entry ||
            cJSON_AddStringToObject(entry.get(), "name", t.name.c_str()) == nullptr ||
            !cJSON_AddItemToObject(entry.get(), "scene", scene.get())) {
            return {};
        }
        scene.release();  // the entry owns it now
        if (!cJSON_AddItemToArray(list, entry.get())) {
            return {};
        }
        entry.release();  // the list owns it now
    }
    return printed(root.get());
}

ProfileResult writeSnapshotFile(const TuneSet& set, const std::filesystem::path& path) {
    return writeProfileText(snapshotFileText(set), path);
}

}  // namespace oberin
