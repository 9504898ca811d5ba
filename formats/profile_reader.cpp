#include <array>
#include <cfloat>
#include <cmath>
#include <memory>
#include <span>
#include <vector>

#include "common/bounded_file.h"
#include "common/debug_log.h"
#include "formats/base64.h"
#include "formats/profile_file.h"
#include "formats/profile_json.h"
#include "model/value_limits.h"

namespace oberin {
namespace {

using profile_json::JsonPtr;

// The values of one file held within their limits as they are read, and the warnings that
// name each one that was not, for the scene being read (0 live, 1-10 stored).
struct Holding {
    std::vector<ValueWarning> warnings;
    int scene = 0;

    template <typename T>
    void hold(Setting setting, T& value, int channel = -1, int index = -1) {
        holdWithinLimit(setting, ValuePlace{scene, channel, index}, value, warnings);
    }
    template <typename T, size_t N>
    void holdEach(Setting setting, std::array<T, N>& values) {
        for (size_t c = 0; c < values.size(); ++c) {
            hold(setting, values[c], static_cast<int>(c));
        }
    }
};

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

// A value outside the unit's limits (a Q of 0 would make the curve undefined, a frequency
// beyond 16 bits would not fit the command) is held at the nearest legal one, with a warning.
// `which`: 0 the high-pass, 1 the low-pass filter.
bool readFilter(const cJSON* object, FilterSettings& f, Holding& h, int channel, int which) {
    if (!cJSON_IsObject(object) || !readInt(object, "fs", f.fs) ||
        !readInt(object, "type", f.type) || !readInt(object, "slope", f.slope) ||
        !readInt(object, "bypass", f.bypass)) {
        return false;
    }
    h.hold(Setting::FilterCorner, f.fs, channel, which);
    h.hold(Setting::FilterFamily, f.type, channel, which);
    h.hold(Setting::FilterSlope, f.slope, channel, which);
    return true;
}

bool readChannel(const cJSON* object, ChannelSettings& ch, std::span<EqBand, kEqBands> bands,
                 Holding& h, int c) {
    int32_t bypass = 0;
    if (!cJSON_IsObject(object) || !readInt(object, "eqSize", ch.eqSize) ||
        !readReal(object, "gain", ch.gain) || !readInt(object, "mute", ch.mute) ||
        !readReal(object, "delay", ch.delay) || !readInt(object, "phase", ch.phase) ||
        !readInt(object, "bypass", bypass)) {
        return false;
    }
    h.hold(Setting::ChannelLevel, ch.gain, c);
    h.hold(Setting::ChannelMute, ch.mute, c);
    h.hold(Setting::ChannelDelay, ch.delay, c);
    h.hold(Setting::ChannelPhase, ch.phase, c);
    ch.bypass = static_cast<uint8_t>(bypass & 0xFF);
    const cJSON* crossover = member(object, "crossover");
    if (!cJSON_IsObject(crossover) || !readInt(crossover, "bpType", ch.crossover.bpType) ||
        !readFilter(member(crossover, "hp"), ch.crossover.hp, h, c, 0) ||
        !readFilter(member(crossover, "lp"), ch.crossover.lp, h, c, 1)) {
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
            !readInt(item, "enable", enable)) {
            return false;
        }
        const int b = static_cast<int>(i);
        h.hold(Setting::BandFrequency, band.freq, c, b);
        h.hold(Setting::BandQ, band.q, c, b);
        h.hold(Setting::BandGain, band.gain, c, b);
        band.enable = enable != 0 ? 1 : 0;
    }
    return true;
}

// The routing masks, speaker types and channel numbers of a scene held within their limits:
// channel numbers index the channel arrays wherever they are used (-1 is "no partner").
void holdSceneValues(SceneProfile& p, Holding& h, bool withThreshold) {
    for (size_t s = 0; s < p.inputs.size(); ++s) {
        for (size_t c = 0; c < p.inputs[s].size(); ++c) {
            h.hold(Setting::Routing, p.inputs[s][c], static_cast<int>(c), static_cast<int>(s));
        }
    }
    h.holdEach(Setting::SpeakerType, p.outputs);
    h.holdEach(Setting::LinkPartner, p.linkOutputs);
    h.hold(Setting::CurrentChannel, p.currChannel);
    if (withThreshold) {
        h.hold(Setting::InputThreshold, p.inputThreshold);
    }
}

// The scene keys shared by both file kinds.
bool readSceneBody(const cJSON* object, SceneProfile& p, bool withThreshold, Holding& h) {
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
    holdSceneValues(p, h, withThreshold);
    const cJSON* channels = member(object, "channels");
    if (!cJSON_IsArray(channels) || cJSON_GetArraySize(channels) != kOutputChannels) {
        return false;
    }
    int c = 0;
    for (const cJSON* ch = channels->child; ch != nullptr; ch = ch->next, ++c) {
        if (!readChannel(ch, p.channels[c], p.bandsOf(c), h, c)) {
            return false;
        }
    }
    return true;
}

bool readVolumes(const cJSON* root, SceneProfile& p, Holding& h) {
    if (!readInt(root, "mainVolume", p.mainVolume) || !readInt(root, "subVolume", p.subVolume) ||
        !readInt(root, "mainVolumeMute", p.mainVolumeMute)) {
        return false;
    }
    h.hold(Setting::MainVolume, p.mainVolume);
    h.hold(Setting::MainMute, p.mainVolumeMute);
    return true;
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

// Each stored scene is read into `sceneAt(i)`.
template <typename SceneAt>
bool readStoredScenes(const cJSON* array, SceneAt sceneAt, Holding& h) {
    if (!cJSON_IsArray(array) || cJSON_GetArraySize(array) != kStoredScenes) {
        return false;
    }
    size_t i = 0;
    for (const cJSON* item = array->child; item != nullptr; item = item->next, ++i) {
        h.scene = static_cast<int>(i) + 1;
        if (!cJSON_IsObject(item) || !readSceneBody(item, sceneAt(i), false, h)) {
            return false;
        }
    }
    h.scene = 0;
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

// Logs the values a file held outside their limits and hands the warnings to the caller.
void report(Holding& h, bool wholeFile, std::vector<ValueWarning>* warnings) {
    for (const ValueWarning& w : h.warnings) {
        OLOG("profile value outside its limit: %s\n", warningLine(w, wholeFile).c_str());
    }
    if (warnings != nullptr) {
        *warnings = std::move(h.warnings);
    }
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
                              std::vector<ValueWarning>* warnings,
                              ProfileResult (*parseText)(std::string_view, Target&,
                                                         std::vector<ValueWarning>*)) {
    std::string text;
    if (const FileRead read = readBoundedFile(path, kMaxProfileFileSize, text);
        read != FileRead::Read) {
        return readFailure(read);
    }
    return parseText(text, target, warnings);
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

ProfileResult parseSceneText(std::string_view text, SceneProfile& profile,
                             std::vector<ValueWarning>* warnings) {
    if (warnings != nullptr) {
        warnings->clear();
    }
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
    Holding h;
    if (!readVolumes(root.get(), *scratch, h) || !readSceneBody(root.get(), *scratch, true, h)) {
        profile.reset();
        return loadError();
    }
    profile = *scratch;
    report(h, false, warnings);
    OLOG("read profile file ok\n");
    return ProfileResult::Ok;
}

ProfileResult parseWholeText(std::string_view text, EqualizerData& data,
                             std::vector<ValueWarning>* warnings) {
    if (warnings != nullptr) {
        warnings->clear();
    }
    const JsonPtr root = parse(text);
    if (!root) {
        return ProfileResult::LoadError;
    }
    const ModelCheck check = checkModel(root.get());
    if (check != ModelCheck::Match) {
        data.live.reset();
        return modelFailure(check);
    }
    // A refused file leaves the stored scenes and names as they were. Whether the file reads
    // depends on its text alone, so it is first read into one scratch scene and, once known to
    // read, into `data`: far cheaper than a copy of the whole data with its eleven scenes'
    // curves, read into and copied back.
    const auto readInto = [&](SceneProfile& live, std::span<SceneName, kStoredScenes> names,
                              const auto& storedAt, Holding& h) {
        return readVolumes(root.get(), live, h) &&
               readSceneNames(member(root.get(), "sceneName"), names) &&
               readSceneBody(member(root.get(), "currentProfile"), live, true, h) &&
               readStoredScenes(member(root.get(), "sceneArray"), storedAt, h);
    };
    {
        const auto scratch = std::make_unique<SceneProfile>();
        std::array<SceneName, kStoredScenes> names{};
        Holding tried;
        const auto scratchAt = [&](size_t) -> SceneProfile& { return *scratch; };
        if (!readInto(*scratch, names, scratchAt, tried)) {
            data.live.reset();
            return loadError();
        }
    }
    Holding h;
    const auto storedAt = [&](size_t i) -> SceneProfile& { return data.storedScenes[i]; };
    if (!readInto(data.live, data.sceneNames, storedAt, h)) {
        data.live.reset();  // never: the same text read above
        return loadError();
    }
    report(h, true, warnings);
    OLOG("read profile file ok\n");
    return ProfileResult::Ok;
}

ProfileResult readProfileText(const std::filesystem::path& path, std::string& text) {
    const FileRead read = readBoundedFile(path, kMaxProfileFileSize, text);
    return read == FileRead::Read ? ProfileResult::Ok : readFailure(read);
}

ProfileResult readSceneFile(const std::filesystem::path& path, SceneProfile& profile,
                            std::vector<ValueWarning>* warnings) {
    return readProfileFile(path, profile, warnings, parseSceneText);
}

ProfileResult readWholeFile(const std::filesystem::path& path, EqualizerData& data,
                            std::vector<ValueWarning>* warnings) {
    return readProfileFile(path, data, warnings, parseWholeText);
}

}  // namespace oberin
