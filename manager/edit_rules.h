#pragma once

#include <cstdint>

#include "model/audio_constants.h"
#include "model/scene_profile.h"

namespace oberin {

// Rules every editing concern of the equalizer manager shares.

// The channel that takes over an edit of `channel`: its link partner while linking is on, -1
// otherwise. A partner number that names no other output channel (a damaged profile) counts as
// none, so it can never index past the channel arrays.
inline int linkPartner(const SceneProfile& profile, int channel) {
    if (profile.linkMode != 1 || channel < 0 || channel >= kOutputChannels) {
        return -1;
    }
    const int partner = profile.linkOutputs[static_cast<std::size_t>(channel)];
    return partner >= 0 && partner < kOutputChannels && partner != channel ? partner : -1;
}

// Channel `channel` (0-5) of a profile.
inline ChannelSettings& channelOf(SceneProfile& profile, int channel) {
    return profile.channels[static_cast<std::size_t>(channel)];
}
inline const ChannelSettings& channelOf(const SceneProfile& profile, int channel) {
    return profile.channels[static_cast<std::size_t>(channel)];
}

// The scene argument of an edit's write command: the low byte of the profile's scene number.
inline std::uint8_t sceneArgument(const SceneProfile& profile) {
    return static_cast<std::uint8_t>(profile.sceneNumber & 0xFF);
}

// The subwoofer types whose levels go together while no link says otherwise: the type on the
// other side for a left (22) or right (23) subwoofer, 0 for every other type.
inline int32_t otherSubwoofer(int32_t type) {
    constexpr int32_t kLeft = 22;
    constexpr int32_t kRight = 23;
    return type == kLeft ? kRight : (type == kRight ? kLeft : 0);
}

// True for a channel number an event may carry to an editing operation.
inline bool isOutputChannel(int channel) {
    return channel >= 0 && channel < kOutputChannels;
}

}  // namespace oberin
