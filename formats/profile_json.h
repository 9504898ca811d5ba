#pragma once

#include <cjson/cJSON.h>

#include <memory>

namespace oberin::profile_json {

struct JsonDeleter {
    void operator()(cJSON* item) const { cJSON_Delete(item); }
};
using JsonPtr = std::unique_ptr<cJSON, JsonDeleter>;

}  // namespace oberin::profile_json
