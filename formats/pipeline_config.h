#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "formats/parsed.h"
#include "response/biquad.h"

namespace oberin {

// The filter types of a pipeline DSP configuration the tuner exchanges.
enum class PipelineFilterType {
    FreeBiquad,             // Biquad/Free: b0, b1, b2, a1, a2
    Peaking,                // Biquad/Peaking: freq, gain, q
    Highpass,               // Biquad/Highpass: freq, q
    Lowpass,                // Biquad/Lowpass: freq, q
    Highshelf,              // Biquad/Highshelf: freq, gain, q or slope
    Lowshelf,               // Biquad/Lowshelf: freq, gain, q or slope
    ButterworthHighpass,    // BiquadCombo: freq, order
    ButterworthLowpass,     // BiquadCombo: freq, order
    LinkwitzRileyHighpass,  // BiquadCombo: freq, even order
    LinkwitzRileyLowpass,   // BiquadCombo: freq, even order
    Delay,                  // delay, unit
    Gain,                   // gain, inverted
};

enum class PipelineDelayUnit { Milliseconds, Samples };

// One named filter. Only the fields its type lists above mean anything; the others stay at
// their defaults. Shelves carry exactly one of q and slope (dB per octave).
struct PipelineFilter {
    std::string name;
    PipelineFilterType type = PipelineFilterType::FreeBiquad;
    Biquad coefficients;  // standard signs: H(z) = (b0 + b1/z + b2/z^2) / (1 + a1/z + a2/z^2)
    double frequencyHz = 0;
    double gainDb = 0;
    std::optional<double> q;
    std::optional<double> slope;
    int order = 0;
    double delay = 0;
    PipelineDelayUnit delayUnit = PipelineDelayUnit::Milliseconds;
    bool inverted = false;
    bool operator==(const PipelineFilter&) const = default;
};

// A "Filter" step of the pipeline: the channels it runs on and the filters, by name, in order.
struct PipelineStep {
    std::vector<int> channels;
    std::vector<std::string> names;
    bool operator==(const PipelineStep&) const = default;
};

// The filters and filter steps of a configuration. Other top-level keys (devices, mixers,
// title...) and other kinds of step are not kept.
struct PipelineConfig {
    std::vector<PipelineFilter> filters;
    std::vector<PipelineStep> pipeline;
    bool operator==(const PipelineConfig&) const = default;
};

Parsed<PipelineConfig> parsePipelineYaml(std::string_view text);
Parsed<PipelineConfig> readPipelineYamlFile(const std::filesystem::path& path);

// The configuration as block-style YAML ("filters:" then "pipeline:") that reads back equal.
std::string pipelineYaml(const PipelineConfig& config);

}  // namespace oberin
