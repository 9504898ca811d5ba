#pragma once

#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "model/scene_profile.h"

namespace oberin::cli {

// What `curves` prints.
struct CurveOptions {
    std::string file;
    long repeat = 1;
    // Phase and group delay columns after the level.
    bool complex = false;
    // Only the complex sum of these channels (0-5), when not empty.
    std::vector<int> sum;
    // Why the arguments cannot be taken, for the user; empty when they can.
    std::string error;
};

// The arguments after "curves": FILE.spf, then --repeat N, --complex and --sum LIST in any
// order. Nothing for a wrong count or a file that is no scene profile (a usage error without a
// word); options with a bad value come back with `error` set.
std::optional<CurveOptions> parseCurveOptions(std::span<const std::string> args);

// The CSV: "channel,index,freq_hz,db" and, with `complex`, ",phase_deg,group_delay_ms"; one row
// per channel and grid point, or only the sum's, whose channel column names the channels
// ("0+2"). A channel's level is its curve, without the output's level; its phase and group delay
// are of the output as it plays, delay and polarity included. The sum is of the outputs as they
// play together: levels, polarities and delays; muted outputs add nothing.
void printCurves(std::FILE* out, const SceneProfile& profile, const CurveOptions& options);

}  // namespace oberin::cli
