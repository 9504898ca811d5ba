#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>

#include "device/calibration_codes.h"
#include "device/clock.h"
#include "sim/sim_scene.h"

namespace oberin::sim {

inline constexpr int kIrcSpectrumPoints = 121;

// How the simulated run behaves: each measuring step (statuses 0 to 6) lasts stepDuration of
// the unit's clock; with a failure set, the run fails with that code after the step the
// failure belongs to.
struct SimCalibrationOptions {
    std::chrono::milliseconds stepDuration{400};
    std::optional<std::uint8_t> failure;
};

// One calibration run. The measuring steps pass with time; then, once per status request, the
// unit reports for each calibrated channel that its spectrum (7) and its EQ (8) are ready, then
// that the data is complete (9), then done (10), so a poller sees every channel's results.
struct SimCalibration {
    bool active = false;    // started and not ended by stop, apply or cancel
    bool finished = false;  // reached status 10
    bool failed = false;
    std::uint8_t failure = 0;
    std::uint16_t channelMask = 0;  // the channels of the run (outputs only)
    std::uint8_t eqMode = 0;
    std::uint8_t module = kIrcModuleEq | kIrcModuleDelay | kIrcModulePhase;
    std::uint8_t testMic = 0;
    Clock::time_point startedAt{};
    int dataStep = 0;  // position in the per-request part of the run
};

// The status report of the run at `now`: status, index, reserved, progress, failure code.
// Advances the per-request part of the run.
std::array<std::uint8_t, 5> calibrationStatus(SimCalibration& run,
                                              const SimCalibrationOptions& options,
                                              Clock::time_point now);

// Acts on IRC_Ctrl: starts, stops, applies the result to the live scene or drops it.
void calibrationControl(SimCalibration& run, SimScene& live, std::uint8_t code,
                        std::uint16_t channels, std::uint8_t eqMode,
                        const SimCalibrationOptions& options, Clock::time_point now);

// The measured results of one output channel; zero for a channel outside the run.
struct IrcChannelResult {
    float distance = 0;  // metres from the listening position
    std::uint8_t trim = 0;
    std::uint8_t speakerSize = 0;
    std::int8_t phase = 0;
    std::uint8_t level = 0;
    std::uint8_t noiseLevel = 0;
};
IrcChannelResult ircChannelResult(const SimCalibration& run, int channel);
// The correction band of a channel, in report form.
SimEqBand ircCorrectionBand(const SimCalibration& run, int channel, int band);
// Spectrum point k (0-120) of a channel: frequency and level.
struct IrcSpectrumPoint {
    float frequency;
    float gainDb;
};
IrcSpectrumPoint ircSpectrumPoint(const SimCalibration& run, int channel, int point);

}  // namespace oberin::sim
