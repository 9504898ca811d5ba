#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cjson/cJSON.h>

#include <cfloat>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>

#include "formats/base64.h"
#include "formats/profile_file.h"
#include "tests/formats/profile_value_check.h"

namespace oberin {
namespace {

namespace fs = std::filesystem;

struct JsonDeleter {
    void operator()(cJSON* j) const { cJSON_Delete(j); }
};
using Json = std::unique_ptr<cJSON, JsonDeleter>;

std::string print(const Json& j) {
    char* text = cJSON_PrintUnformatted(j.get());
    std::string out(text);
    cJSON_free(text);
    return out;
}

std::vector<std::string> keysOf(const cJSON* object) {
    std::vector<std::string> keys;
    for (const cJSON* c = object->child; c != nullptr; c = c->next) {
        keys.emplace_back(c->string);
    }
    return keys;
}

// A profile with a value in every field the files carry, none of them a default.
std::unique_ptr<SceneProfile> sampleProfile(int seed) {
    auto p = std::make_unique<SceneProfile>();
    p->mainVolume = -17 + seed;
    p->subVolume = 3;
    p->mainVolumeMute = 1;
    for (int c = 0; c < kOutputChannels; ++c) {
        ChannelSettings& ch = p->channels[c];
        ch.gain = -12.0f + static_cast<float>(c) * 0.5f;
        ch.delay = 2.521f + static_cast<float>(seed);
        ch.mute = c % 2;
        ch.phase = 1 - c % 2;
        ch.bypass = c == 3 ? 1 : 0;
        ch.crossover.bpType = 2;
        ch.crossover.hp = {80 + c, 2, 5, 0};
        ch.crossover.lp = {5000 + c, 3, 0, 1};
        ch.eqSize = c == 3 ? 24 : kEqBands;
        for (int b = 0; b < kEqBands; ++b) {
            EqBand& band = p->bandsOf(c)[b];
            band.gain = -9.5f + 0.3f * static_cast<float>(b);
            band.q = 0.5f + 0.25f * static_cast<float>(b % 34);
            band.freq = 21 + b * 600 + c;
            band.enable = b % 5 == 0 ? 0 : 1;
        }
    }
    for (int s = 0; s < kInputSources; ++s) {
        for (int c = 0; c < kOutputChannels; ++c) {
            p->inputs[s][c] = (s + c + seed) % 16;
        }
    }
    // Three pairs of mirror types, two of them linked.
    p->outputs = {1, 7, 13, 16, 22, 23};
    p->linkOutputs = {1, 0, 3, 2, -1, -1};
    p->showChEqualizer = {1, 0, 1, 0, 1, 1};
    p->currChannel = 4;
    p->linkMode = 1;
    p->lockMode = 1;
    p->inputThreshold = -55;
    return p;
}

// What reading a file written from `saved` must make of `before`: every value the file carries
// taken from `saved` (the bands up to the channel's eqSize; the volumes and the threshold only
// where `withVolumes`), everything else as `before` had it.
std::unique_ptr<SceneProfile> afterReading(const SceneProfile& before, const SceneProfile& saved,
                                           bool withVolumes) {
    auto p = std::make_unique<SceneProfile>(before);
    if (withVolumes) {
        p->mainVolume = saved.mainVolume;
        p->subVolume = saved.subVolume;
        p->mainVolumeMute = saved.mainVolumeMute;
        p->inputThreshold = saved.inputThreshold;
    }
    p->channels = saved.channels;
    for (int c = 0; c < kOutputChannels; ++c) {
        for (int b = 0; b < saved.channels[c].eqSize; ++b) {
            p->bandsOf(c)[b] = saved.bandsOf(c)[b];
        }
    }
    p->inputs = saved.inputs;
    p->outputs = saved.outputs;
    p->linkOutputs = saved.linkOutputs;
    p->showChEqualizer = saved.showChEqualizer;
    p->currChannel = saved.currChannel;
    p->linkMode = saved.linkMode;
    p->lockMode = saved.lockMode;
    return p;
}

// The fields one by one, to say which differs; then the whole profile, so that a field the file
// loses or one the reading changes but should leave is caught as well.
void expectSameProfile(const SceneProfile& expected, const SceneProfile& loaded) {
    EXPECT_EQ(expected.mainVolume, loaded.mainVolume);
    EXPECT_EQ(expected.subVolume, loaded.subVolume);
    EXPECT_EQ(expected.mainVolumeMute, loaded.mainVolumeMute);
    EXPECT_EQ(expected.inputThreshold, loaded.inputThreshold);
    EXPECT_EQ(expected.channels, loaded.channels);
    EXPECT_EQ(expected.bands, loaded.bands);
    EXPECT_EQ(expected.inputs, loaded.inputs);
    EXPECT_EQ(expected.outputs, loaded.outputs);
    EXPECT_EQ(expected.linkOutputs, loaded.linkOutputs);
    EXPECT_EQ(expected.showChEqualizer, loaded.showChEqualizer);
    EXPECT_EQ(expected.currChannel, loaded.currChannel);
    EXPECT_EQ(expected.linkMode, loaded.linkMode);
    EXPECT_EQ(expected.lockMode, loaded.lockMode);
    EXPECT_TRUE(expected == loaded);
}

class ProfileFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("oberin_profile_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    size_t filesInDir() const {
        return static_cast<size_t>(std::distance(fs::directory_iterator(dir_), {}));
    }
    fs::path dir_;
};

TEST_F(ProfileFileTest, SceneFileRoundTripKeepsEveryValue) {
    const auto saved = sampleProfile(0);
    const fs::path file = dir_ / "car.spf";
    ASSERT_EQ(writeSceneFile(*saved, file), ProfileResult::SaveOk);
    const auto loaded = std::make_unique<SceneProfile>();
    loaded->mixLevel[2][3][4] = 55;  // not in the file: kept
    loaded->aux[0] = 900;
    const auto expected = afterReading(*loaded, *saved, true);
    ASSERT_EQ(readSceneFile(file, *loaded), ProfileResult::Ok);
    expectSameProfile(*expected, *loaded);
    EXPECT_EQ(loaded->channels[0].delay, 2.521f);
    EXPECT_EQ(loaded->channels[0].gain, -12.0f);
    EXPECT_EQ(loaded->mixLevel[2][3][4], 55);
    EXPECT_EQ(filesInDir(), 1u);
}

TEST_F(ProfileFileTest, SceneFileTextIsCompactWithKeysInOrder) {
    const auto p = sampleProfile(0);
    const std::string text = sceneFileText(*p);
    EXPECT_EQ(text.find_first_of(" \n\t\r"), std::string::npos);
    EXPECT_EQ(text.rfind("{\"model\":34,\"model_name\":\"KX470\",\"mainVolume\":-17,", 0), 0u);
    const Json root(cJSON_Parse(text.c_str()));
    ASSERT_TRUE(root);
    EXPECT_EQ(keysOf(root.get()),
              (std::vector<std::string>{"model", "model_name", "mainVolume", "subVolume",
                                        "mainVolumeMute", "channels", "inputs", "outputs",
                                        "linkOutputs", "showChEqualizer", "currChannel", "linkMode",
                                        "lockMode", "inputThreshold"}));
    const cJSON* ch = cJSON_GetArrayItem(cJSON_GetObjectItem(root.get(), "channels"), 0);
    EXPECT_EQ(keysOf(ch), (std::vector<std::string>{"eqSize", "gain", "mute", "delay", "phase",
                                                    "bypass", "crossover", "eqArray"}));
    const cJSON* x = cJSON_GetObjectItem(ch, "crossover");
    EXPECT_EQ(keysOf(x), (std::vector<std::string>{"bpType", "hp", "lp"}));
    EXPECT_EQ(keysOf(cJSON_GetObjectItem(x, "lp")),
              (std::vector<std::string>{"fs", "type", "slope", "bypass"}));
    EXPECT_EQ(keysOf(cJSON_GetArrayItem(cJSON_GetObjectItem(ch, "eqArray"), 0)),
              (std::vector<std::string>{"freq", "eqFactor", "eqGain", "enable"}));
    EXPECT_EQ(cJSON_GetArraySize(cJSON_GetObjectItem(ch, "eqArray")), 31);
}

TEST_F(ProfileFileTest, WholeFileRoundTripAndKeyOrder) {
    auto saved = std::make_unique<EqualizerData>();
    saved->live = *sampleProfile(0);
    for (int s = 0; s < kStoredScenes; ++s) {
        saved->storedScenes[s] = *sampleProfile(s + 1);
    }
    // "ABCDEFGH" fills all 16 bytes; "Hi" is padded with zero units.
    for (int i = 0; i < 8; ++i) {
        saved->sceneNames[0][2 * i] = static_cast<uint8_t>('A' + i);  // UTF-16LE
    }
    saved->sceneNames[1][0] = 'H';
    saved->sceneNames[1][2] = 'i';
    saved->sceneNames[9].fill(0xFF);

    const fs::path file = dir_ / "car.wpf";
    ASSERT_EQ(writeWholeFile(saved->live, saved->storedScenes, saved->sceneNames, file),
              ProfileResult::SaveOk);
    auto loaded = std::make_unique<EqualizerData>();
    loaded->storedScenes[4].inputThreshold = -11;  // scenes carry no threshold: kept
    auto expected = std::make_unique<EqualizerData>(*loaded);
    expected->live = *afterReading(loaded->live, saved->live, true);
    for (int s = 0; s < kStoredScenes; ++s) {
        expected->storedScenes[s] =
            *afterReading(loaded->storedScenes[s], saved->storedScenes[s], false);
    }
    ASSERT_EQ(readWholeFile(file, *loaded), ProfileResult::Ok);
    expectSameProfile(expected->live, loaded->live);
    for (int s = 0; s < kStoredScenes; ++s) {
        SCOPED_TRACE(s);
        expectSameProfile(expected->storedScenes[s], loaded->storedScenes[s]);
    }
    EXPECT_EQ(loaded->storedScenes[4].inputThreshold, -11);
    EXPECT_EQ(loaded->storedScenes[4].mainVolume, -5);
    EXPECT_EQ(loaded->sceneNames, saved->sceneNames);

    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    const Json root(cJSON_Parse(text.str().c_str()));
    ASSERT_TRUE(root);
    EXPECT_EQ(
        keysOf(root.get()),
        (std::vector<std::string>{"model", "model_name", "mainVolume", "subVolume",
                                  "mainVolumeMute", "sceneName", "currentProfile", "sceneArray"}));
    EXPECT_EQ(
        keysOf(cJSON_GetObjectItem(root.get(), "currentProfile")),
        (std::vector<std::string>{"channels", "inputs", "outputs", "linkOutputs", "showChEqualizer",
                                  "currChannel", "linkMode", "lockMode", "inputThreshold"}));
    EXPECT_EQ(keysOf(cJSON_GetArrayItem(cJSON_GetObjectItem(root.get(), "sceneArray"), 3)),
              (std::vector<std::string>{"channels", "inputs", "outputs", "linkOutputs",
                                        "showChEqualizer", "currChannel", "linkMode", "lockMode"}));
    const cJSON* names = cJSON_GetObjectItem(root.get(), "sceneName");
    EXPECT_STREQ(cJSON_GetArrayItem(names, 0)->valuestring, "QQBCAEMARABFAEYARwBIAA==");
    EXPECT_STREQ(cJSON_GetArrayItem(names, 1)->valuestring, "SABpAAAAAAAAAAAAAAAAAA==");
    for (int i = 0; i < kStoredScenes; ++i) {
        EXPECT_EQ(std::strlen(cJSON_GetArrayItem(names, i)->valuestring), 24u);
    }
}

// Scene-file cases: a change to the valid text and the result it must give.
struct SceneCase {
    const char* name;
    std::function<void(cJSON*)> change;
    ProfileResult expected;
};

cJSON* channel(cJSON* root, int c) {
    return cJSON_GetArrayItem(cJSON_GetObjectItem(root, "channels"), c);
}

// A band the file does not hold (a channel with fewer bands) is left as it is.
void setBand(cJSON* root, int c, int band, const char* key, double value) {
    cJSON* entry = cJSON_GetArrayItem(cJSON_GetObjectItem(channel(root, c), "eqArray"), band);
    cJSON* number = cJSON_CreateNumber(value);
    if (entry == nullptr || !cJSON_ReplaceItemInObject(entry, key, number)) {
        cJSON_Delete(number);
    }
}

void setCorner(cJSON* root, int c, const char* filter, double hz) {
    cJSON_ReplaceItemInObject(
        cJSON_GetObjectItem(cJSON_GetObjectItem(channel(root, c), "crossover"), filter), "fs",
        cJSON_CreateNumber(hz));
}

TEST_F(ProfileFileTest, SceneFileChecks) {
    const SceneCase cases[] = {
        {"model as a string",
         [](cJSON* r) { cJSON_ReplaceItemInObject(r, "model", cJSON_CreateString("34")); },
         ProfileResult::LoadError},
        {"model missing", [](cJSON* r) { cJSON_DeleteItemFromObject(r, "model"); },
         ProfileResult::LoadError},
        {"other model",
         [](cJSON* r) { cJSON_ReplaceItemInObject(r, "model", cJSON_CreateNumber(35)); },
         ProfileResult::SoftwareNotMatch},
        {"model name is not checked",
         [](cJSON* r) { cJSON_ReplaceItemInObject(r, "model_name", cJSON_CreateNumber(1)); },
         ProfileResult::Ok},
        {"five channels",
         [](cJSON* r) { cJSON_DeleteItemFromArray(cJSON_GetObjectItem(r, "channels"), 5); },
         ProfileResult::LoadError},
        {"30 bands next to eqSize 31",
         [](cJSON* r) {
             cJSON_DeleteItemFromArray(cJSON_GetObjectItem(channel(r, 2), "eqArray"), 0);
         },
         ProfileResult::LoadError},
        {"eqSize 30 with 30 bands",
         [](cJSON* r) {
             cJSON_DeleteItemFromArray(cJSON_GetObjectItem(channel(r, 2), "eqArray"), 0);
             cJSON_ReplaceItemInObject(channel(r, 2), "eqSize", cJSON_CreateNumber(30));
         },
         ProfileResult::Ok},
        {"eqSize 32 with 32 bands",
         [](cJSON* r) {
             cJSON* eq = cJSON_GetObjectItem(channel(r, 2), "eqArray");
             cJSON_AddItemToArray(eq, cJSON_Duplicate(cJSON_GetArrayItem(eq, 0), true));
             cJSON_ReplaceItemInObject(channel(r, 2), "eqSize", cJSON_CreateNumber(32));
         },
         ProfileResult::LoadError},
        {"gain as a string",
         [](cJSON* r) {
             cJSON_ReplaceItemInObject(channel(r, 1), "gain", cJSON_CreateString("0"));
         },
         ProfileResult::LoadError},
        {"band without eqFactor",
         [](cJSON* r) {
             cJSON_DeleteItemFromObject(
                 cJSON_GetArrayItem(cJSON_GetObjectItem(channel(r, 0), "eqArray"), 30), "eqFactor");
         },
         ProfileResult::LoadError},
        {"low-pass without slope",
         [](cJSON* r) {
             cJSON_DeleteItemFromObject(
                 cJSON_GetObjectItem(cJSON_GetObjectItem(channel(r, 5), "crossover"), "lp"),
                 "slope");
         },
         ProfileResult::LoadError},
        {"six routing rows",
         [](cJSON* r) { cJSON_DeleteItemFromArray(cJSON_GetObjectItem(r, "inputs"), 6); },
         ProfileResult::LoadError},
        {"routing row of five",
         [](cJSON* r) {
             cJSON_DeleteItemFromArray(cJSON_GetArrayItem(cJSON_GetObjectItem(r, "inputs"), 3), 0);
         },
         ProfileResult::LoadError},
        {"outputs as an object",
         [](cJSON* r) { cJSON_ReplaceItemInObject(r, "outputs", cJSON_CreateObject()); },
         ProfileResult::LoadError},
        {"seven link partners",
         [](cJSON* r) {
             cJSON_AddItemToArray(cJSON_GetObjectItem(r, "linkOutputs"), cJSON_CreateNumber(-1));
         },
         ProfileResult::LoadError},
        {"threshold missing", [](cJSON* r) { cJSON_DeleteItemFromObject(r, "inputThreshold"); },
         ProfileResult::LoadError},
        {"current channel 6",
         [](cJSON* r) { cJSON_ReplaceItemInObject(r, "currChannel", cJSON_CreateNumber(6)); },
         ProfileResult::LoadError},
        {"link partner 6",
         [](cJSON* r) {
             cJSON_ReplaceItemInArray(cJSON_GetObjectItem(r, "linkOutputs"), 2,
                                      cJSON_CreateNumber(6));
         },
         ProfileResult::LoadError},
        {"delay beyond the float range",
         [](cJSON* r) {
             cJSON_ReplaceItemInObject(channel(r, 1), "delay", cJSON_CreateNumber(1e300));
         },
         ProfileResult::LoadError},
        {"unknown speaker type is stored",
         [](cJSON* r) {
             cJSON_ReplaceItemInArray(cJSON_GetObjectItem(r, "outputs"), 2, cJSON_CreateNumber(77));
         },
         ProfileResult::Ok},
        // Bands and corners the editor could never set: nothing could draw or send them.
        {"band Q of 0", [](cJSON* r) { setBand(r, 0, 4, "eqFactor", 0.0); },
         ProfileResult::LoadError},
        {"band Q just below 0.5", [](cJSON* r) { setBand(r, 1, 0, "eqFactor", 0.49); },
         ProfileResult::LoadError},
        {"band Q just above 9", [](cJSON* r) { setBand(r, 5, 30, "eqFactor", 9.01); },
         ProfileResult::LoadError},
        {"band Q of -5.8", [](cJSON* r) { setBand(r, 2, 7, "eqFactor", -5.8); },
         ProfileResult::LoadError},
        {"band frequency 0", [](cJSON* r) { setBand(r, 3, 17, "freq", 0); },
         ProfileResult::LoadError},
        {"band frequency 19", [](cJSON* r) { setBand(r, 0, 0, "freq", 19); },
         ProfileResult::LoadError},
        {"band frequency 20001", [](cJSON* r) { setBand(r, 4, 30, "freq", 20001); },
         ProfileResult::LoadError},
        {"band frequency beyond 16 bits", [](cJSON* r) { setBand(r, 4, 2, "freq", 66536); },
         ProfileResult::LoadError},
        {"bands at the limits",
         [](cJSON* r) {
             setBand(r, 0, 0, "freq", 20);
             setBand(r, 0, 0, "eqFactor", 0.5);
             setBand(r, 0, 30, "freq", 20000);
             setBand(r, 0, 30, "eqFactor", 9.0);
         },
         ProfileResult::Ok},
        {"high-pass corner 0", [](cJSON* r) { setCorner(r, 2, "hp", 0); },
         ProfileResult::LoadError},
        {"low-pass corner 20001", [](cJSON* r) { setCorner(r, 5, "lp", 20001); },
         ProfileResult::LoadError},
        {"corners at the limits",
         [](cJSON* r) {
             setCorner(r, 1, "hp", 20);
             setCorner(r, 1, "lp", 20000);
         },
         ProfileResult::Ok},
        // Gains have no limit of their own here (the skin's slider sets it): stored as read.
        {"band gain far beyond any slider", [](cJSON* r) { setBand(r, 0, 9, "eqGain", 3e38); },
         ProfileResult::Ok},
    };
    const auto valid = sampleProfile(0);
    for (const SceneCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Json root(cJSON_Parse(sceneFileText(*valid).c_str()));
        c.change(root.get());
        auto target = sampleProfile(3);
        const ProfileResult result = parseSceneText(print(root), *target);
        EXPECT_EQ(result, c.expected);
        if (result == ProfileResult::Ok) {
            EXPECT_EQ(target->inputs, valid->inputs);
        } else {
            // Failures after the model check leave the defaults, never a mixture.
            EXPECT_TRUE(*target == SceneProfile{});
        }
    }
}

// The most extreme values a file may still carry draw finite curves and reach the commands
// finite and within their fields; a value the reader refuses would not.
TEST_F(ProfileFileTest, AcceptedExtremesStayDrawableAndSendable) {
    const Json root(cJSON_Parse(sceneFileText(*sampleProfile(0)).c_str()));
    for (int c = 0; c < kOutputChannels; ++c) {
        cJSON* ch = channel(root.get(), c);
        const double sign = c % 2 == 0 ? 1.0 : -1.0;
        cJSON_ReplaceItemInObject(ch, "gain", cJSON_CreateNumber(-sign * FLT_MAX));
        cJSON_ReplaceItemInObject(ch, "delay", cJSON_CreateNumber(sign * FLT_MAX));
        cJSON_ReplaceItemInObject(ch, "bypass", cJSON_CreateNumber(0));
        for (int b = 0; b < kEqBands; ++b) {
            setBand(root.get(), c, b, "eqGain", sign * FLT_MAX);
            setBand(root.get(), c, b, "eqFactor", b % 2 == 0 ? 0.5 : 9.0);
            setBand(root.get(), c, b, "freq", b % 3 == 0 ? 20 : 20000);
            setBand(root.get(), c, b, "enable", 1);
        }
        setCorner(root.get(), c, "hp", 20000);
        setCorner(root.get(), c, "lp", 20);
    }
    auto p = std::make_unique<SceneProfile>();
    ASSERT_EQ(parseSceneText(print(root), *p), ProfileResult::Ok);
    EXPECT_EQ(drawAndSendFault(*p), "");

    p->bandsOf(2)[6].q = 0.0f;
    EXPECT_EQ(drawAndSendFault(*p), "a non-finite curve of channel 2");
    p->bandsOf(2)[6].q = 1.0f;
    p->bandsOf(2)[6].freq = 70000;
    EXPECT_EQ(drawAndSendFault(*p), "a frequency beyond 16 bits of channel 2, band 6");
}

TEST_F(ProfileFileTest, UnreadableOrNonJsonSceneFileLeavesTheProfile) {
    const auto before = sampleProfile(2);
    auto p = sampleProfile(2);
    EXPECT_EQ(readSceneFile(dir_ / "missing.spf", *p), ProfileResult::OpenError);
    EXPECT_EQ(readSceneFile(dir_, *p), ProfileResult::NotAFile);
    std::ofstream(dir_ / "bad.spf") << "{\"model\":34,";
    EXPECT_EQ(readSceneFile(dir_ / "bad.spf", *p), ProfileResult::LoadError);
    EXPECT_TRUE(*p == *before);
}

// Whatever the file holds or is, both kinds of profile give the same result for it, and a
// scene file that is not read leaves the profile as it was.
TEST_F(ProfileFileTest, EveryKindOfFileGivesTheSameResultForBothKindsOfProfile) {
    const struct {
        const char* kind;
        std::function<void(const fs::path&)> make;
        ProfileResult result;
    } cases[] = {
        {"missing", [](const fs::path&) {}, ProfileResult::OpenError},
        {"empty", [](const fs::path& f) { std::ofstream{f}; }, ProfileResult::LoadError},
        {"not JSON", [](const fs::path& f) { std::ofstream(f) << "profile"; },
         ProfileResult::LoadError},
        {"folder", [](const fs::path& f) { fs::create_directory(f); }, ProfileResult::NotAFile},
        {"pipe", [](const fs::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0600), 0); },
         ProfileResult::NotAFile},
        {"link to an endless device", [](const fs::path& f) { fs::create_symlink("/dev/zero", f); },
         ProfileResult::NotAFile},
        {"16 MB of zeros",
         [](const fs::path& f) {
             std::ofstream{f};
             fs::resize_file(f, kMaxProfileFileSize);
         },
         ProfileResult::LoadError},
        {"a byte over 16 MB",
         [](const fs::path& f) {
             std::ofstream{f};
             fs::resize_file(f, kMaxProfileFileSize + 1);
         },
         ProfileResult::TooLarge},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        const fs::path scene = dir_ / "a.spf";
        const fs::path whole = dir_ / "a.wpf";
        c.make(scene);
        c.make(whole);
        const auto before = sampleProfile(2);
        auto p = sampleProfile(2);
        auto data = std::make_unique<EqualizerData>();
        EXPECT_EQ(readSceneFile(scene, *p), c.result);
        EXPECT_EQ(readWholeFile(whole, *data), c.result);
        EXPECT_TRUE(*p == *before);
        fs::remove_all(scene);
        fs::remove_all(whole);
    }
}

TEST_F(ProfileFileTest, WholeFileFailuresResetOnlyTheLiveProfile) {
    auto source = std::make_unique<EqualizerData>();
    source->live = *sampleProfile(0);
    for (int s = 0; s < kStoredScenes; ++s) {
        source->storedScenes[s] = *sampleProfile(s + 1);
    }
    const std::string valid = wholeFileText(source->live, source->storedScenes, source->sceneNames);

    const std::pair<const char*, std::function<void(cJSON*)>> broken[] = {
        {"nine scenes",
         [](cJSON* r) { cJSON_DeleteItemFromArray(cJSON_GetObjectItem(r, "sceneArray"), 9); }},
        {"last scene with five channels",
         [](cJSON* r) {
             cJSON* scene = cJSON_GetArrayItem(cJSON_GetObjectItem(r, "sceneArray"), 9);
             cJSON_DeleteItemFromArray(cJSON_GetObjectItem(scene, "channels"), 0);
         }},
        {"nine names",
         [](cJSON* r) { cJSON_DeleteItemFromArray(cJSON_GetObjectItem(r, "sceneName"), 0); }},
        {"name as a number",
         [](cJSON* r) {
             cJSON_ReplaceItemInArray(cJSON_GetObjectItem(r, "sceneName"), 4,
                                      cJSON_CreateNumber(4));
         }},
        {"no current profile", [](cJSON* r) { cJSON_DeleteItemFromObject(r, "currentProfile"); }},
        {"current profile without threshold",
         [](cJSON* r) {
             cJSON_DeleteItemFromObject(cJSON_GetObjectItem(r, "currentProfile"), "inputThreshold");
         }},
        {"last scene with a band Q of 0",
         [](cJSON* r) {
             setBand(cJSON_GetArrayItem(cJSON_GetObjectItem(r, "sceneArray"), 9), 3, 12, "eqFactor",
                     0.0);
         }},
        {"current profile with a band frequency of 0",
         [](cJSON* r) { setBand(cJSON_GetObjectItem(r, "currentProfile"), 0, 5, "freq", 0); }},
    };
    for (const auto& [name, change] : broken) {
        SCOPED_TRACE(name);
        const Json root(cJSON_Parse(valid.c_str()));
        change(root.get());
        auto target = std::make_unique<EqualizerData>();
        target->live = *sampleProfile(7);
        target->storedScenes[0] = *sampleProfile(8);
        target->sceneNames[0].fill(7);
        const auto before = std::make_unique<EqualizerData>(*target);
        EXPECT_EQ(parseWholeText(print(root), *target), ProfileResult::LoadError);
        EXPECT_TRUE(target->live == SceneProfile{});
        EXPECT_TRUE(target->storedScenes == before->storedScenes);
        EXPECT_EQ(target->sceneNames, before->sceneNames);
    }

    auto target = std::make_unique<EqualizerData>();
    target->live = *sampleProfile(7);
    EXPECT_EQ(parseWholeText("not json", *target), ProfileResult::LoadError);
    EXPECT_EQ(target->live.mainVolume, sampleProfile(7)->mainVolume);  // before the model check
    EXPECT_EQ(readWholeFile(dir_ / "missing.wpf", *target), ProfileResult::OpenError);

    const Json other(cJSON_Parse(valid.c_str()));
    cJSON_ReplaceItemInObject(other.get(), "model", cJSON_CreateNumber(33));
    EXPECT_EQ(parseWholeText(print(other), *target), ProfileResult::SoftwareNotMatch);
    EXPECT_TRUE(target->live == SceneProfile{});
}

TEST_F(ProfileFileTest, FailedSaveKeepsThePreviousFile) {
    const fs::path file = dir_ / "car.spf";
    std::ofstream(file) << "previous";
    // A directory where the file should go: nothing can be renamed over it.
    const fs::path blocked = dir_ / "blocked.spf";
    fs::create_directory(blocked);
    const auto p = sampleProfile(0);
    EXPECT_EQ(writeSceneFile(*p, blocked), ProfileResult::CreateError);
    EXPECT_EQ(writeSceneFile(*p, dir_ / "no" / "such" / "dir.spf"), ProfileResult::CreateError);
    EXPECT_EQ(filesInDir(), 2u);  // no temporary file left behind
    std::ifstream in(file);
    std::string content;
    in >> content;
    EXPECT_EQ(content, "previous");
    ASSERT_EQ(writeSceneFile(*p, file), ProfileResult::SaveOk);
    auto loaded = std::make_unique<SceneProfile>();
    EXPECT_EQ(readSceneFile(file, *loaded), ProfileResult::Ok);
}

TEST(ProfileMessages, KeysOfEveryResult) {
    EXPECT_EQ(profileMessageKey(ProfileResult::OpenError), "${profile_open_error}");
    EXPECT_EQ(profileMessageKey(ProfileResult::LoadError), "${profile_load_error}");
    EXPECT_EQ(profileMessageKey(ProfileResult::SoftwareNotMatch), "${software_not_match}");
    EXPECT_EQ(profileMessageKey(ProfileResult::SaveOk), "${profile_save_ok}");
    EXPECT_EQ(profileMessageKey(ProfileResult::CreateError), "${profile_create_error}");
    EXPECT_EQ(profileMessageKey(ProfileResult::NotAFile), "${profile_not_a_file}");
    EXPECT_EQ(profileMessageKey(ProfileResult::TooLarge), "${profile_too_large}");
    EXPECT_EQ(profileMessageKey(ProfileResult::Ok), "");
}

TEST(Base64, EncodesAndDecodesSceneNames) {
    const std::pair<std::vector<uint8_t>, const char*> cases[] = {
        {{}, ""},
        {{'f'}, "Zg=="},
        {{'f', 'o'}, "Zm8="},
        {{'f', 'o', 'o'}, "Zm9v"},
        {{0xFB, 0xFF, 0xBF}, "+/+/"},
    };
    for (const auto& [bytes, text] : cases) {
        EXPECT_EQ(base64Encode(bytes), text);
        std::array<uint8_t, 16> out{};
        ASSERT_EQ(base64Decode(text, out), bytes.size());
        EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), out.begin()));
    }
    // A longer text fills the buffer and stops; characters outside the alphabet end it.
    std::array<uint8_t, 4> small{};
    EXPECT_EQ(base64Decode("QUJDREVGR0g=", small), 4u);
    EXPECT_EQ(small, (std::array<uint8_t, 4>{'A', 'B', 'C', 'D'}));
    EXPECT_EQ(base64Decode("QU*JD", small), 1u);
}

}  // namespace
}  // namespace oberin
