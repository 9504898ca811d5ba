#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

#include "device/clock.h"
#include "device/protocol.h"
#include "sim/sim_calibration.h"
#include "sim/sim_frame.h"
#include "sim/sim_scene.h"
#include "sim/sim_upgrade.h"

namespace oberin::sim {

// Who the simulated unit says it is. Defaults: the supported model with firmware 15.1.
struct SimIdentity {
    std::uint8_t model = kSupportedModel;
    std::uint8_t masterVersion = 15;
    std::uint8_t slaveVersion = 1;
    std::array<std::uint8_t, 4> flashVersion{1, 0, 2, 6};
    std::uint8_t bootloaderVersion = 3;
    bool refuseHandshake = false;  // answer the handshake with status 0xF0
};

using SimSceneName = std::array<std::uint8_t, kSceneNameBytes>;
// A name slot that was never written or was erased reads as erased flash.
inline constexpr std::uint8_t kErasedByte = 0xFF;

inline constexpr int kSimPasswordCapacity = 27;  // the longest password a write carries
inline constexpr int kSimRemarkCapacity = 20;    // the longest remark a report carries
inline constexpr int kSimKtvItems = 10;

// A bounded byte string of the unit's system memory.
template <int N>
struct SimBytes {
    std::array<std::uint8_t, N> bytes{};
    std::uint8_t length = 0;
};

// Everything a factory default puts back: the scenes, their names and the unit's settings.
struct SimSettings {
    std::array<SimScene, kSimSceneSlots> scenes;  // 0 live, 1-10 stored
    std::array<SimSceneName, kStoredScenes> names;
    std::uint8_t currentScene = 0;   // the stored scene last recalled or saved; 0 none
    std::uint8_t readableScene = 0;  // the stored scene whose values reads answer; 0 none
    std::array<std::uint16_t, kSimKtvItems> ktv{};  // index = KTV item - 1
    std::uint16_t powerOffDelayMs = 0;
    SimBytes<kSimPasswordCapacity> password;
    SimBytes<kSimRemarkCapacity> remark;
    SimCalibration calibration;
};

// The settings of a fresh unit: every scene as freshScene(), erased names, no password.
SimSettings freshSettings();

// An answer the unit gives some time after the frame it answers.
struct SimLaterReply {
    SimFrame frame;
    std::chrono::milliseconds after;
};

// What a handler asks of the USB side besides its answers.
struct SimBusRequests {
    std::vector<SimLaterReply> later;
    // Leave the bus once the answers are out (re-enumeration): back after the delay, or never.
    std::optional<std::optional<std::chrono::milliseconds>> leave;
    bool pullOut = false;  // the unit is unplugged before it takes the frame
};

// Everything the simulated unit keeps. The handler families (sim_*_handlers.cpp) read and
// change it; `now` is the unit's clock at the frame being handled.
struct SimState {
    SimIdentity identity;
    bool pcConnected = false;
    int handshakes = 0;
    int factoryResets = 0;
    SimSettings settings = freshSettings();
    SimCalibrationOptions calibrationOptions;
    SimUpgrade upgrade;
    SimUpgradeOptions upgradeOptions;
    SimBusRequests bus;  // emptied by the USB side after each frame
    Clock::time_point now{};
};

}  // namespace oberin::sim
