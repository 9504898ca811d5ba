// The fuzz targets' arena for cJSON must keep what the sanitizer would find without it.
#include "tests/support/json_arena.h"

#include <cjson/cJSON.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#if defined(__SANITIZE_ADDRESS__)
#define OBERIN_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define OBERIN_ASAN 1
#endif
#endif

namespace oberin::test {
namespace {

// Each case runs in a child process: the hooks it installs stay there.
TEST(JsonArenaDeathTest, FaultsOfTheProgramStillAbort) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            for (int input = 0; input < 3; ++input) {
                const JsonArenaInput arena;
                cJSON* root = cJSON_Parse(R"({"a":[1,2,{"b":"text"}]})");
                char* text = cJSON_PrintUnformatted(root);
                if (std::strcmp(text, R"({"a":[1,2,{"b":"text"}]})") != 0) {
                    std::exit(2);
                }
                cJSON_free(text);
                cJSON_Delete(root);
            }
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_DEATH(
        {
            const JsonArenaInput arena;
            static_cast<void>(cJSON_CreateObject());
        },
        "not freed when the input ended");
    EXPECT_DEATH(
        {
            const JsonArenaInput arena;
            cJSON* item = cJSON_CreateNull();
            cJSON_Delete(item);
            cJSON_Delete(item);
        },
        "freed twice");
#ifdef OBERIN_ASAN
    EXPECT_DEATH(
        {
            const JsonArenaInput arena;
            cJSON* item = cJSON_CreateString("abc");
            volatile char past = item->valuestring[4];
            static_cast<void>(past);
        },
        "use-after-poison");
    EXPECT_DEATH(
        {
            const JsonArenaInput arena;
            cJSON* item = cJSON_CreateString("abc");
            char* text = item->valuestring;
            cJSON_Delete(item);
            volatile char after = text[0];
            static_cast<void>(after);
        },
        "use-after-poison");
#endif
}

}  // namespace
}  // namespace oberin::test
