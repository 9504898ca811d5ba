#include "sim/sim_calibration.h"

#include <algorithm>
#include <cmath>
#include <vector>

// The computed bands sit on the model's ISO centres.
#include "model/audio_constants.h"
#include "sim/sim_report_encoding.h"

namespace oberin::sim {
namespace {

constexpr int kMeasureSteps = 7;      // statuses 0 to 6 pass with time
constexpr int kMeasureProgress = 85;  // progress reached when measuring ends
constexpr int kCorrectionBands = 11;  // bands the unit computes per channel
constexpr float kSpeedOfSoundMps = 343.0f;

// The measuring step after which each failure code ends the run, by code.
constexpr std::uint8_t kFailureStep[] = {
    irc_status::kLevelTest,          // no level: no signal at the microphone
    irc_status::kStart,              // no microphone
    irc_status::kSpeakerStatusTest,  // no speaker
    irc_status::kDelayTest,          // delay
    irc_status::kTrimTest,           // trim
    irc_status::kEqTest,             // EQ
};

int failureStep(std::uint8_t failure) {
    return failure < std::size(kFailureStep) ? kFailureStep[failure] : 0;
}

bool inRun(const SimCalibration& run, int channel) {
    return channel >= 0 && channel < kOutputChannels && (run.channelMask >> channel & 1) != 0;
}

struct DataStep {
    std::uint8_t status;
    std::uint8_t index;
};

// The per-request part of a run: spectrum and EQ ready per channel, data complete, done.
std::vector<DataStep> dataSteps(const SimCalibration& run) {
    std::vector<DataStep> steps;
    for (int ch = 0; ch < kOutputChannels; ++ch) {
        if (inRun(run, ch)) {
            steps.push_back({irc_status::kSpectrumReady, static_cast<std::uint8_t>(ch)});
            steps.push_back({irc_status::kEqReady, static_cast<std::uint8_t>(ch)});
        }
    }
    steps.push_back({irc_status::kDataUpdate, 0});
    steps.push_back({irc_status::kDone, 0});
    return steps;
}

std::array<std::uint8_t, 5> statusReport(std::uint8_t status, std::uint8_t index, int progress,
                                         std::uint8_t failure = 0) {
    return {status, index, 0, static_cast<std::uint8_t>(std::clamp(progress, 0, 100)), failure};
}

void applyResult(const SimCalibration& run, SimScene& live) {
    float farthest = 0;
    for (int ch = 0; ch < kOutputChannels; ++ch) {
        farthest = std::max(farthest, ircChannelResult(run, ch).distance);
    }
    for (int ch = 0; ch < kOutputChannels; ++ch) {
        if (!inRun(run, ch)) {
            continue;
        }
        SimOutputChannel& out = live.outputs[static_cast<std::size_t>(ch)];
        const IrcChannelResult r = ircChannelResult(run, ch);
        out.gainDb = static_cast<std::int8_t>(-r.trim);
        if ((run.module & kIrcModuleEq) != 0) {
            for (int b = 0; b < kEqBands; ++b) {
                out.bands[static_cast<std::size_t>(b)] = ircCorrectionBand(run, ch, b);
            }
            out.eqBypass = 0;
        }
        if ((run.module & kIrcModuleDelay) != 0) {
            // Nearer speakers wait for the sound of the farthest one.
            out.delay = unitDelay((farthest - r.distance) / kSpeedOfSoundMps * 1000.0f);
        }
        if ((run.module & kIrcModulePhase) != 0) {
            out.phase = static_cast<std::uint8_t>(r.phase);
        }
    }
}

}  // namespace

std::array<std::uint8_t, 5> calibrationStatus(SimCalibration& run,
                                              const SimCalibrationOptions& options,
                                              Clock::time_point now) {
    if (!run.active) {
        return statusReport(irc_status::kExit, 0, run.finished ? 100 : 0);
    }
    if (run.failed) {
        return statusReport(irc_status::kFailed, 0, 0, run.failure);
    }
    const auto step = std::max(options.stepDuration, std::chrono::milliseconds(1));
    const auto elapsed = std::max(now - run.startedAt, Clock::duration::zero());
    const int measured = static_cast<int>(elapsed / step);
    const bool failing = options.failure.has_value() || run.channelMask == 0;
    const std::uint8_t failure = options.failure.value_or(irc_failure::kNoSpeaker);
    if (failing && measured > failureStep(failure)) {
        run.failed = true;
        run.failure = failure;
        return statusReport(irc_status::kFailed, 0, 0, failure);
    }
    if (measured < kMeasureSteps) {
        const auto total =
            std::chrono::duration_cast<std::chrono::microseconds>(step) * kMeasureSteps;
        const auto progress = std::chrono::duration_cast<std::chrono::microseconds>(elapsed) *
                              kMeasureProgress / total;
        return statusReport(static_cast<std::uint8_t>(measured), 0, static_cast<int>(progress));
    }
    const std::vector<DataStep> steps = dataSteps(run);
    const int at = std::min(run.dataStep, static_cast<int>(steps.size()) - 1);
    const DataStep s = steps[static_cast<std::size_t>(at)];
    if (s.status == irc_status::kDone) {
        run.finished = true;
        return statusReport(s.status, 0, 100);
    }
    ++run.dataStep;
    const int progress =
        kMeasureProgress + (100 - kMeasureProgress) * at / static_cast<int>(steps.size());
    return statusReport(s.status, s.index, progress);
}

void calibrationControl(SimCalibration& run, SimScene& live, std::uint8_t code,
                        std::uint16_t channels, std::uint8_t eqMode,
                        const SimCalibrationOptions& /*options*/, Clock::time_point now) {
    switch (code) {
        case irc_control::kStart:
            run.active = true;
            run.finished = false;
            run.failed = false;
            run.failure = 0;
            run.channelMask = static_cast<std::uint16_t>(channels & ((1u << kOutputChannels) - 1));
            run.eqMode = eqMode;
            run.startedAt = now;
            run.dataStep = 0;
            break;
        case irc_control::kApply:
            if (run.active && run.finished) {
                applyResult(run, live);
            }
            run.active = false;
            break;
        case irc_control::kStop:
            run.finished = false;
            run.active = false;
            break;
        case irc_control::kCancel:
        default:
            run.active = false;
            break;
    }
}

IrcChannelResult ircChannelResult(const SimCalibration& run, int channel) {
    if (!inRun(run, channel)) {
        return {};
    }
    const int c = channel;
    IrcChannelResult r;
    r.distance = 0.70f + 0.32f * static_cast<float>(c) + (c % 2 == 0 ? 0.0f : 0.09f);
    r.trim = static_cast<std::uint8_t>((c * 3) % 7);
    r.speakerSize = static_cast<std::uint8_t>(c >= 4 ? 4 : 1 + c % 3);
    r.phase = static_cast<std::int8_t>(c == 2 ? 1 : 0);
    r.level = static_cast<std::uint8_t>(72 + 2 * c);
    r.noiseLevel = static_cast<std::uint8_t>(28 + c);
    return r;
}

SimEqBand ircCorrectionBand(const SimCalibration& run, int channel, int band) {
    if (!inRun(run, channel) || band < 0 || band >= kCorrectionBands) {
        return flatEqBand(std::clamp(band, 0, kEqBands - 1));
    }
    // The computed bands spread over the audio range: every third ISO frequency.
    const auto frequency =
        static_cast<std::uint16_t>(kIsoFrequencies[static_cast<std::size_t>(3 * band)]);
    const float gain = -4.5f + 0.8f * static_cast<float>((channel * 7 + band * 5) % 10);
    const float q = 1.5f + 0.75f * static_cast<float>((channel + band) % 4);
    return unitEqBand(frequency, q, gain);
}

IrcSpectrumPoint ircSpectrumPoint(const SimCalibration& run, int channel, int point) {
    const float k = static_cast<float>(std::clamp(point, 0, kIrcSpectrumPoints - 1));
    const float frequency = 20.0f * std::pow(1000.0f, k / (kIrcSpectrumPoints - 1));
    if (!inRun(run, channel)) {
        return {frequency, 0.0f};
    }
    // A speaker's measured response: roll-off outside its band and some room ripple.
    const bool subwoofer = channel >= 4;
    const float lowCorner = subwoofer ? 25.0f : 70.0f;
    const float highCorner = subwoofer ? 120.0f : 16000.0f;
    float level = 3.0f * std::sin(k * 0.35f + static_cast<float>(channel));
    if (frequency < lowCorner) {
        level -= 12.0f * std::log2(lowCorner / frequency);
    }
    if (frequency > highCorner) {
        level -= 12.0f * std::log2(frequency / highCorner);
    }
    return {frequency, std::max(level, -60.0f)};
}

}  // namespace oberin::sim
