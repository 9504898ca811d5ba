#pragma once

#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "model/equalizer_data.h"

namespace oberin::cli {

enum class ProfileKind { None, Scene, Whole };

// The kind of profile a file name says (.spf one scene, .wpf the whole unit, in any case);
// None, with a sentence on standard error, for another name.
ProfileKind kindOf(const std::string& file);

// A profile file read as its name says: a scene file into the live setting, a whole-unit file
// whole.
struct ReadProfile {
    std::unique_ptr<EqualizerData> data = std::make_unique<EqualizerData>();
    bool whole = false;
};

// nullopt, with a sentence on `err` led by `command` and the file, when the file cannot be
// read; values held within the unit's limits are named on `err`, and the file is read as they
// load.
std::optional<ReadProfile> readProfile(const std::string& file, const char* command,
                                       std::FILE* err);

}  // namespace oberin::cli
