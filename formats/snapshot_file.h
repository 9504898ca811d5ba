#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "formats/profile_file.h"

namespace oberin {

// A snapshot file (.snapshots): tunes the user kept by name, each as a scene file holds it, and
// which two of them A and B compare. The unit's own files stay as they are; this one lives
// beside them.
//
//   {"snapshotFile": 1, "a": "A", "b": "B",
//    "snapshots": [{"name": "A", "scene": { ...a scene file's object... }}, ...]}
struct NamedTune {
    std::string name;
    std::shared_ptr<const SceneProfile> tune;
};

struct TuneSet {
    std::vector<NamedTune> tunes;
    std::string a;  // the name of the tune in A; empty for none
    std::string b;
};

// Reading is all or nothing: on Ok `set` holds the file's tunes, else it is left as it was.
// Each scene is read as a scene file is (values outside the unit's limits held and named in
// `warnings`); names must be unique and non-empty.
ProfileResult readSnapshotFile(const std::filesystem::path& path, TuneSet& set,
                               std::vector<ValueWarning>* warnings = nullptr);
ProfileResult parseSnapshotText(std::string_view text, TuneSet& set,
                                std::vector<ValueWarning>* warnings = nullptr);
ProfileResult writeSnapshotFile(const TuneSet& set, const std::filesystem::path& path);
// The compact JSON text; empty when it cannot be built.
std::string snapshotFileText(const TuneSet& set);

}  // namespace oberin
