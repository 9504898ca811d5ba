// Values outside the unit's limits in profile files: each is held at the nearest legal value and
// named in a warning, and the file still loads; the files written afterwards read back clean.
#include <gtest/gtest.h>

#include <cjson/cJSON.h>

#include <memory>
#include <string>
#include <vector>

#include "formats/profile_file.h"
#include "formats/profile_json.h"

namespace oberin {
namespace {

using profile_json::JsonPtr;

std::string print(const JsonPtr& j) {
    char* text = cJSON_PrintUnformatted(j.get());
    std::string out(text);
    cJSON_free(text);
    return out;
}

// The object at a dotted path of keys and array indices ("channels.1.eqArray.4").
cJSON* at(cJSON* root, const std::string& path) {
    cJSON* node = root;
    size_t from = 0;
    while (node != nullptr && from <= path.size() && !path.empty()) {
        const size_t dot = path.find('.', from);
        const std::string part = path.substr(from, dot - from);
        node = cJSON_IsArray(node) ? cJSON_GetArrayItem(node, std::stoi(part))
                                   : cJSON_GetObjectItemCaseSensitive(node, part.c_str());
        if (dot == std::string::npos) {
            break;
        }
        from = dot + 1;
    }
    return node;
}

void set(cJSON* root, const std::string& object, const char* key, double value) {
    cJSON* target = object.empty() ? root : at(root, object);
    ASSERT_NE(target, nullptr) << object;
    if (cJSON_IsArray(target)) {
        cJSON_ReplaceItemInArray(target, std::stoi(key), cJSON_CreateNumber(value));
    } else {
        ASSERT_TRUE(cJSON_ReplaceItemInObject(target, key, cJSON_CreateNumber(value))) << key;
    }
}

struct FieldCase {
    const char* object;  // dotted path of the object or array holding the value
    const char* key;     // its key, or its index in an array
    double bad;
    const char* line;  // the warning the reader gives
};

// Each change is made to a valid file alone; the file must load with exactly that warning, and
// the profile written from what was loaded must load without any.
void expectHeld(const std::string& valid, bool wholeFile, const FieldCase& c) {
    SCOPED_TRACE(c.line);
    const JsonPtr root(cJSON_Parse(valid.c_str()));
    set(root.get(), c.object, c.key, c.bad);
    std::vector<ValueWarning> warnings;
    auto data = std::make_unique<EqualizerData>();
    const ProfileResult read = wholeFile ? parseWholeText(print(root), *data, &warnings)
                                         : parseSceneText(print(root), data->live, &warnings);
    ASSERT_EQ(read, ProfileResult::Ok);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warningLine(warnings[0], wholeFile), c.line);
    EXPECT_EQ(static_cast<float>(warnings[0].read), static_cast<float>(c.bad));

    const std::string written =
        wholeFile ? wholeFileText(data->live, data->storedScenes, data->sceneNames)
                  : sceneFileText(data->live);
    auto again = std::make_unique<EqualizerData>();
    EXPECT_EQ(wholeFile ? parseWholeText(written, *again, &warnings)
                        : parseSceneText(written, again->live, &warnings),
              ProfileResult::Ok);
    EXPECT_TRUE(warnings.empty());
}

TEST(ProfileValueLimits, SceneFileValuesOutsideTheirLimitsAreHeldAndNamed) {
    const auto valid = std::make_unique<SceneProfile>();
    const std::string text = sceneFileText(*valid);
    const FieldCase cases[] = {
        {"", "mainVolume", -250, "mainVolume: read -250, used -60"},
        {"", "mainVolume", 40, "mainVolume: read 40, used 6"},
        {"", "mainVolumeMute", 3, "mainVolumeMute: read 3, used 1"},
        {"", "inputThreshold", -100, "inputThreshold: read -100, used -61"},
        {"", "currChannel", 6, "currChannel: read 6, used 5"},
        {"channels.1", "gain", 5, "channels[1].gain: read 5, used 0"},
        {"channels.1", "delay", 40, "channels[1].delay: read 40, used 15"},
        {"channels.2", "delay", -2, "channels[2].delay: read -2, used 0"},
        {"channels.2", "mute", 2, "channels[2].mute: read 2, used 1"},
        {"channels.3", "phase", -1, "channels[3].phase: read -1, used 0"},
        {"channels.0.crossover.hp", "fs", 5, "channels[0].crossover.hp.fs: read 5, used 20"},
        {"channels.5.crossover.lp", "fs", 70000,
         "channels[5].crossover.lp.fs: read 70000, used 20000"},
        {"channels.0.crossover.hp", "type", 0, "channels[0].crossover.hp.type: read 0, used 1"},
        {"channels.4.crossover.lp", "type", 9, "channels[4].crossover.lp.type: read 9, used 3"},
        {"channels.4.crossover.hp", "slope", 12, "channels[4].crossover.hp.slope: read 12, used 8"},
        {"channels.3.eqArray.17", "freq", 0, "channels[3].eqArray[17].freq: read 0, used 20"},
        {"channels.4.eqArray.2", "freq", 66536,
         "channels[4].eqArray[2].freq: read 66536, used 20000"},
        {"channels.0.eqArray.4", "eqFactor", 0,
         "channels[0].eqArray[4].eqFactor: read 0, used 0.5"},
        {"channels.5.eqArray.30", "eqFactor", -5.75,
         "channels[5].eqArray[30].eqFactor: read -5.75, used 0.5"},
        {"channels.1.eqArray.4", "eqGain", -1e6,
         "channels[1].eqArray[4].eqGain: read -1000000, used -18"},
        {"channels.0.eqArray.9", "eqGain", 3e38,
         "channels[0].eqArray[9].eqGain: read 3e+38, used 12"},
        {"outputs", "2", 77, "outputs[2]: read 77, used 24"},
        {"linkOutputs", "2", 6, "linkOutputs[2]: read 6, used 5"},
        {"linkOutputs", "0", -3, "linkOutputs[0]: read -3, used -1"},
        {"inputs.3", "4", 99, "inputs[3][4]: read 99, used 63"},
    };
    for (const FieldCase& c : cases) {
        expectHeld(text, false, c);
    }
}

TEST(ProfileValueLimits, WholeFileValuesAreNamedByTheirSceneInTheFile) {
    const auto valid = std::make_unique<EqualizerData>();
    const std::string text = wholeFileText(valid->live, valid->storedScenes, valid->sceneNames);
    const FieldCase cases[] = {
        {"", "mainVolume", -250, "mainVolume: read -250, used -60"},
        {"currentProfile", "inputThreshold", -10,
         "currentProfile.inputThreshold: read -10, used -40"},
        {"currentProfile.channels.1.eqArray.4", "eqGain", -1e6,
         "currentProfile.channels[1].eqArray[4].eqGain: read -1000000, used -18"},
        {"sceneArray.9.channels.3.eqArray.12", "eqFactor", 0,
         "sceneArray[9].channels[3].eqArray[12].eqFactor: read 0, used 0.5"},
        {"sceneArray.2.channels.0.crossover.hp", "fs", 5,
         "sceneArray[2].channels[0].crossover.hp.fs: read 5, used 20"},
        {"sceneArray.0.outputs", "5", 30, "sceneArray[0].outputs[5]: read 30, used 24"},
    };
    for (const FieldCase& c : cases) {
        expectHeld(text, true, c);
    }
}

TEST(ProfileValueLimits, HeldValuesAreWhatTheProfileHolds) {
    const auto valid = std::make_unique<EqualizerData>();
    const JsonPtr root(
        cJSON_Parse(wholeFileText(valid->live, valid->storedScenes, valid->sceneNames).c_str()));
    set(root.get(), "", "mainVolume", -250);
    set(root.get(), "currentProfile.channels.1.eqArray.4", "eqGain", -1e6);
    set(root.get(), "sceneArray.9.channels.2", "delay", 99);
    auto data = std::make_unique<EqualizerData>();
    std::vector<ValueWarning> warnings;
    ASSERT_EQ(parseWholeText(print(root), *data, &warnings), ProfileResult::Ok);
    EXPECT_EQ(warnings.size(), 3u);
    EXPECT_EQ(data->live.mainVolume, -60);
    EXPECT_EQ(data->live.bandsOf(1)[4].gain, -18.0f);
    EXPECT_EQ(data->storedScenes[9].channels[2].delay, 15.0f);
    // A caller that does not ask for the warnings gets the same profile.
    auto quiet = std::make_unique<EqualizerData>();
    ASSERT_EQ(parseWholeText(print(root), *quiet), ProfileResult::Ok);
    EXPECT_TRUE(quiet->live == data->live);
}

}  // namespace
}  // namespace oberin
