#pragma once

#include <string>
#include <vector>

#include "model/scene_profile.h"

namespace oberin {

// The files other tools take a tune in.
enum class ExportFormat {
    FilterText,    // equalizer filter lines (PK, HPQ, LPQ), one Channel group per output
    BiquadText,    // the unit's own sections at 48000 Hz, hardware-DSP coefficient form
    PipelineYaml,  // a pipeline DSP's filters and one filter step per output
};

struct ExportRequest {
    ExportFormat format = ExportFormat::FilterText;
    std::vector<int> channels;  // output channels 0-5, in the order written
    // YAML: peaking bands, crossovers and delay, level and polarity as named filters where the
    // format has them, instead of the sections' coefficients alone.
    bool namedFilters = false;
};

struct ExportedText {
    std::string text;  // empty on failure
    // The largest difference in dB, over 20 Hz-20 kHz and the channels written, between what
    // the file plays and what the unit plays (filter text; 0 for the exact forms).
    double worstDeviationDb = 0;
    std::string error;  // why nothing was written
};

// The tune's channels in another tool's form. Filter text carries each band as the cookbook
// peaking filter of the same curve (its Q converted) and each second-order crossover section
// as the high- or low-pass of its own corner and Q; a first-order section, which the form
// cannot carry, is written as a Q 0.5 pair and the deviation says what that costs. Coefficients
// are those the unit runs; nothing written is NaN or infinite.
ExportedText exportTune(const SceneProfile& tune, const ExportRequest& request);

}  // namespace oberin
