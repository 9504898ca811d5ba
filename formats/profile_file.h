#pragma once

#include <cstddef>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/equalizer_data.h"
#include "model/scene_profile.h"
#include "model/value_limits.h"

namespace oberin {

// Outcome of reading or writing a profile file. Every outcome but Ok names the message the
// user is shown (`profileMessageKey`).
enum class ProfileResult {
    Ok,                // read succeeded
    OpenError,         // missing or unreadable
    LoadError,         // not JSON, or its structure is wrong
    NotAFile,          // a folder, pipe or device: nothing is read from it
    TooLarge,          // over kMaxProfileFileSize: refused before it is read
    SoftwareNotMatch,  // the file is for another model
    SaveOk,            // written
    CreateError,       // the file could not be written
};

// Profiles are about 150 KB; a file far larger is no profile and is refused before it is read,
// so a huge file costs neither the memory nor the time of parsing it.
inline constexpr std::size_t kMaxProfileFileSize = 16 * 1024 * 1024;

// "${profile_open_error}" and the like; empty for Ok.
std::string_view profileMessageKey(ProfileResult result);

// Values are stored as read, except that a value outside the unit's limits (model/value_limits.h)
// is held at the nearest legal one, so that files written by other programs stay loadable; each
// such value is named in `warnings` (when given; emptied first, filled on Ok) and in the log. A
// value that is no number, or of the wrong type, makes the file a LoadError.

// A profile file's bytes, read whole within kMaxProfileFileSize: Ok, or why not.
ProfileResult readProfileText(const std::filesystem::path& path, std::string& text);
// Replaces the file atomically with `text`: SaveOk, or CreateError (also for an empty text,
// which stands for one that could not be built).
ProfileResult writeProfileText(const std::string& text, const std::filesystem::path& path);

// Scene profile (.spf): the live scene alone.
// Reading: on success `profile` holds the file's values (fields the file does not carry keep
// theirs). A failure before the model check leaves `profile` untouched; any later failure
// resets it to the defaults.
ProfileResult readSceneFile(const std::filesystem::path& path, SceneProfile& profile,
                            std::vector<ValueWarning>* warnings = nullptr);
ProfileResult parseSceneText(std::string_view text, SceneProfile& profile,
                             std::vector<ValueWarning>* warnings = nullptr);
// Writing replaces the file atomically: SaveOk or CreateError.
ProfileResult writeSceneFile(const SceneProfile& profile, const std::filesystem::path& path);
// The compact JSON text of a scene file; empty when it cannot be built.
std::string sceneFileText(const SceneProfile& profile);

// Whole-device profile (.wpf): live scene, stored scenes and names.
// Reading: on success the live profile, the stored scenes and the names hold the file's
// values. On a failure after the model check the live profile is reset and the stored scenes
// and names are left as they were.
ProfileResult readWholeFile(const std::filesystem::path& path, EqualizerData& data,
                            std::vector<ValueWarning>* warnings = nullptr);
ProfileResult parseWholeText(std::string_view text, EqualizerData& data,
                             std::vector<ValueWarning>* warnings = nullptr);
ProfileResult writeWholeFile(const SceneProfile& live,
                             std::span<const SceneProfile, kStoredScenes> storedScenes,
                             std::span<const SceneName, kStoredScenes> sceneNames,
                             const std::filesystem::path& path);
std::string wholeFileText(const SceneProfile& live,
                          std::span<const SceneProfile, kStoredScenes> storedScenes,
                          std::span<const SceneName, kStoredScenes> sceneNames);

}  // namespace oberin
