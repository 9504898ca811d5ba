#pragma once

#include <cstddef>

namespace oberin::test {

// cJSON's memory for one fuzz input, taken from one block that every input reuses.
//
// A file's parse makes thousands of small allocations; under ASan each one costs a trip
// through the sanitizer's allocator and fresh pages from its quarantine, which made the file
// readers' fuzz targets several times slower than their own work. The arena keeps what ASan
// would find: every allocation is followed by a poisoned gap (an overrun), a freed one is
// poisoned until the next input (a use after free), a pointer freed twice or not from here
// aborts, and an allocation still live when the input ends is a leak.
//
// One input's use of it: the first one gives cJSON the arena's hooks; on leaving, an input
// that still holds cJSON memory aborts, and all of it is taken back for the next input.
class JsonArenaInput {
public:
    JsonArenaInput();
    ~JsonArenaInput();
    JsonArenaInput(const JsonArenaInput&) = delete;
    JsonArenaInput& operator=(const JsonArenaInput&) = delete;
};

}  // namespace oberin::test
