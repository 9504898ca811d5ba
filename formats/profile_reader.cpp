#include <cfloat>
#include <cmath>
#include <memory>

#include "common/bounded_file.h"
#include "common/debug_log.h"
#include "formats/base64.h"
#include "formats/profile_file.h"
#include "formats/profile_json.h"
#include "model/value_rules.h"

namespace oberin {
namespace {

using profile_json::JsonPtr;

const cJSON* member(const cJSON* object, const char* key) {
    return cJSON_IsObject(object) ? cJSON_GetObjectItemCaseSensitive(object, key) : nullptr;
}

bool readInt(const cJSON* object, const char* key, int32_t& out) {
    const cJSON* item = member(object, key);
    if (!cJSON_IsNumber(item)) {
        return false;
    }
    out = item->valueint;  // cJSON saturates it to the int range
    return true;
}

// A real beyond the float range is refused: it could not be stored, and once saved it would
// come out as a JSON null that no reader accepts.
bool readReal(const cJSON* object, const char* key, float& out) {
    const cJSON* item = member(object, key);
    if (!cJSON_IsNumber(item) || !(std::fabs(item->valuedouble) <= FLT_MAX)) {
        return false;
    }
    out = static_cast<float>(item->valuedouble);
    return true;
}

bool readNumbers(const cJSON* array, std::span<int32_t> out) {
    if (!cJSON_IsArray(array) || cJSON_GetArraySize(array) != static_cast<int>(out.size())) {
        return false;
    }
    size_t i = 0;
    for (const cJSON* item = array->child; item != nullptr; item = item->next) {
        if (!cJSON_IsNumber(item)) {
            return false;
        }
        out[i++] = item->valueint;
    }
    return true;
}

// A corner or band frequency, or a Q, that the editor could never have set is refused: it
// could be neither drawn nor sent (a Q of 0 makes the curve undefined, a frequency beyond 16
// bits does not fit the command).
bool readFilter(const cJSON* object, FilterSettings& f) {
    return cJSON_IsObject(object) && readInt(object, "fs", f.fs) &&
           readInt(object, "type", f.type) && readInt(object, "slope", f.slope) &&
           readInt(object, "bypass", f.bypass) && isValidFrequency(f.fs);
}

bool readChannel(const cJSON* object, ChannelSettings& ch, std::span<EqBand, kEqBands> bands) {
    int32_t bypass = 0;
    if (!cJSON_IsObject(object) || !readInt(object, "eqSize", ch.eqSize) ||
        !readReal(object, "gain", ch.gain) || !readInt(object, "mute", ch.mute) ||
        !readReal(object, "delay", ch.delay) || !readInt(object, "phase", ch.phase) ||
        !readInt(object, "bypass", bypass)) {
        return false;
    }
    ch.bypass = static_cast<uint8_t>(bypass & 0xFF);
    const cJSON* crossover = member(object, "crossover");
    if (!cJSON_IsObject(crossover) || !readInt(crossover, "bpType", ch.crossover.bpType) ||
        !readFilter(member(crossover, "hp"), ch.crossover.hp) ||
        !readFilter(member(crossover, "lp"), ch.crossover.lp)) {
        return false;
    }
    // A channel holds 31 bands; a larger count cannot be stored and makes the file invalid.
    if (ch.eqSize < 0 || ch.eqSize > kEqBands) {
        return false;
    }
    const cJSON* eq = member(object, "eqArray");
    if (!cJSON_IsArray(eq) || cJSON_GetArraySize(eq) != ch.eqSize) {
        return false;
    }
    size_t i = 0;
    for (const cJSON* item = eq->child; item != nullptr; item = item->next, ++i) {
        EqBand& band = bands[i];
        int32_t enable = 0;
        if (!cJSON_IsObject(item) || !readInt(item, "freq", band.freq) ||
            !readReal(item, "eqFactor", band.q) || !readReal(item, "eqGain", band.gain) ||
            !readInt(item, "enable", enable) || !isValidFrequency(band.freq) || !isValidQ(band.q)) {
            return false;
        }
        band.enable = enable != 0 ? 1 : 0;
    }
    return true;
}

// Channel numbers index the channel arrays wherever they are used, so a file must not carry
// one outside 0-5 (-1 is "no partner" for a link).
bool channelIndicesValid(const SceneProfile& p) {
    if (p.currChannel < 0 || p.currChannel >= kOutputChannels) {
        return false;
    }
    for (const int32_t partner : p.linkOutputs) {
        if (partner < -1 || partner >= kOutputChannels) {
            return false;
        }
    }
    return true;
}

// The scene keys shared by both file kinds.
bool readSceneBody(const cJSON* object, SceneProfile& p, bool withThreshold) {
    const cJSON* inputs = member(object, "inputs");
    if (!cJSON_IsArray(inputs) || cJSON_GetArraySize(inputs) != kInputSources) {
        return false;
    }
    size_t s = 0;
    for (const cJSON* row = inputs->child; row != nullptr; row = row->next) {
        if (!readNumbers(row, p.inputs[s++])) {
            return false;
        }
    }
    if (!readNumbers(member(object, "outputs"), p.outputs) ||
        !readNumbers(member(object, "linkOutputs"), p.linkOutputs) ||
        !readNumbers(member(object, "showChEqualizer"), p.showChEqualizer) ||
        !readInt(object, "currChannel", p.currChannel) ||
        !readInt(object, "linkMode", p.linkMode) || !readInt(object, "lockMode", p.lockMode) ||
        (withThreshold && !readInt(object, "inputThreshold", p.inputThreshold))) {
        return false;
    }
    if (!channelIndicesValid(p)) {
        return false;
    }
    const cJSON* channels = member(object, "channels");
    if (!cJSON_IsArray(channels) || cJSON_GetArraySize(channels) != kOutputChannels) {
        return false;
    }
    int c = 0;
    for (const cJSON* ch = channels->child; ch != nullptr; ch = ch->next, ++c) {
        if (!readChannel(ch, p.channels[c], p.bandsOf(c))) {
            return false;
        }
    }
    return true;
}

bool readVolumes(const cJSON* root, SceneProfile& p) {
    return readInt(root, "mainVolume", p.mainVolume) && readInt(root, "subVolume", p.subVolume) &&
           readInt(root, "mainVolumeMute", p.mainVolumeMute);
}

bool readSceneNames(const cJSON* array, std::span<SceneName, kStoredScenes> names) {
    if (!cJSON_IsArray(array) || cJSON_GetArraySize(array) != kStoredScenes) {
        return false;
    }
    size_t i = 0;
    for (const cJSON* item = array->child; item != nullptr; item = item->next, ++i) {
        if (!cJSON_IsString(item)) {
            return false;
        }
        names[i].fill(0);
        base64Decode(item->valuestring, names[i]);
    }
    return true;
}

bool readStoredScenes(const cJSON* array, std::span<SceneProfile, kStoredScenes> scenes) {
    if (!cJSON_IsArray(array) || cJSON_GetArraySize(array) != kStoredScenes) {
        return false;
    }
    size_t i = 0;
    for (const cJSON* item = array->child; item != nullptr; item = item->next, ++i) {
        if (!cJSON_IsObject(item) || !readSceneBody(item, scenes[i], false)) {
            return false;
        }
    }
    return true;
}

enum class ModelCheck { Match, Missing, Mismatch };

ModelCheck checkModel(const cJSON* root) {
    const cJSON* model = member(root, "model");
    if (!cJSON_IsNumber(model)) {
        return ModelCheck::Missing;
    }
    return model->valueint == kExpectedModelCode ? ModelCheck::Match : ModelCheck::Mismatch;
}

ProfileResult modelFailure(ModelCheck check) {
    if (check == ModelCheck::Mismatch) {
        OLOG("read profile file error! error1\n");
        return ProfileResult::SoftwareNotMatch;
    }
    OLOG("read profile file error! error\n");
    OLOG("read profile file error! error1\n");
    return ProfileResult::LoadError;
}

ProfileResult loadError() {
    return modelFailure(ModelCheck::Missing);
}

JsonPtr parse(std::string_view text) {
    return JsonPtr(cJSON_ParseWithLength(text.data(), text.size()));
}

// What a file that could not be read whole means to the user.
ProfileResult readFailure(FileRead read) {
    switch (read) {
        case FileRead::NotAFile:
            return ProfileResult::NotAFile;
        case FileRead::TooLarge:
            return ProfileResult::TooLarge;
        case FileRead::Read:
        case FileRead::CannotOpen:
        case FileRead::ShortRead:
            break;
    }
    return ProfileResult::OpenError;
}

// Reads the file's bytes and hands them to `parse`; a file that cannot be read whole never
// reaches it.
template <typename Target>
ProfileResult readProfileFile(const std::filesystem::path& path, Target& target,
                              ProfileResult (*parseText)(std::string_view, Target&)) {
    std::string text;
    if (const FileRead read = readBoundedFile(path, kMaxProfileFileSize, text);
        read != FileRead::Read) {
        return readFailure(read);
    }
    return parseText(text, target);
}

}  // namespace

std::string_view profileMessageKey(ProfileResult result) {
    switch (result) {
        case ProfileResult::Ok:
            return "";
        case ProfileResult::OpenError:
            return "${profile_open_error}";
        case ProfileResult::LoadError:
            return "${profile_load_error}";
        case ProfileResult::SoftwareNotMatch:
            return "${software_not_match}";
        case ProfileResult::SaveOk:
            return "${profile_save_ok}";
        case ProfileResult::CreateError:
            return "${profile_create_error}";
        case ProfileResult::NotAFile:
            return "${profile_not_a_file}";
        case ProfileResult::TooLarge:
            return "${profile_too_large}";
    }
    return "";
}

ProfileResult parseSceneText(std::string_view text, SceneProfile& profile) {
    const JsonPtr root = parse(text);
    if (!root) {
        return ProfileResult::LoadError;
    }
    const ModelCheck check = checkModel(root.get());
    if (check != ModelCheck::Match) {
        profile.reset();
        return modelFailure(check);
    }
    // Filled on a copy so that a file failing halfway never leaves a mixture behind.
    auto scratch = std::make_unique<SceneProfile>(profile);
    if (!readVolumes(root.get(), *scratch) || !readSceneBody(root.get(), *scratch, true)) {
        profile.reset();
        return loadError();
    }
    profile = *scratch;
    OLOG("read profile file ok\n");
    return ProfileResult::Ok;
}

ProfileResult parseWholeText(std::string_view text, EqualizerData& data) {
    const JsonPtr root = parse(text);
    if (!root) {
        return ProfileResult::LoadError;
    }
    const ModelCheck check = checkModel(root.get());
    if (check != ModelCheck::Match) {
        data.live.reset();
        return modelFailure(check);
    }
    auto scratch = std::make_unique<EqualizerData>(data);
    if (!readVolumes(root.get(), scratch->live) ||
        !readSceneNames(member(root.get(), "sceneName"), scratch->sceneNames) ||
        !readSceneBody(member(root.get(), "currentProfile"), scratch->live, true) ||
        !readStoredScenes(member(root.get(), "sceneArray"), scratch->storedScenes)) {
        data.live.reset();
        return loadError();
    }
    data = *scratch;
    OLOG("read profile file ok\n");
    return ProfileResult::Ok;
}

ProfileResult readSceneFile(const std::filesystem::path& path, SceneProfile& profile) {
    return readProfileFile(path, profile, parseSceneText);
}

ProfileResult readWholeFile(const std::filesystem::path& path, EqualizerData& data) {
    return readProfileFile(path, data, parseWholeText);
}

}  // namespace oberin
