#include "response/channel_sections.h"

#include <algorithm>
#include <array>
#include <tuple>

#include "response/frequency_grid.h"
#include "response/peaking_design.h"
#include "response/response.h"

namespace oberin {

std::vector<ChannelSection> channelSections(const SceneProfile& profile, int channel) {
    std::vector<ChannelSection> out;
    if (channel < 0 || channel >= kOutputChannels) {
        return out;
    }
    const ChannelSettings& ch = profile.channels[static_cast<std::size_t>(channel)];
    for (const auto& [part, band, filter] :
         {std::tuple{ChannelSection::Part::HighPass, PassBand::HighPass, &ch.crossover.hp},
          std::tuple{ChannelSection::Part::LowPass, PassBand::LowPass, &ch.crossover.lp}}) {
        if (filter->bypass == 1) {
            continue;
        }
        std::array<Biquad, kCrossoverSections> sections;
        const size_t count =
            CrossoverBiquads(band, filter->fs, filter->slope, filter->type, sections);
        for (size_t s = 0; s < count; ++s) {
            out.push_back({part, -1, sections[s]});
        }
    }
    if (ch.bypass == 1) {
        return out;
    }
    const auto bands = profile.bandsOf(channel);
    const int count = std::clamp(ch.eqSize, 0, kEqBands);
    for (int b = 0; b < count; ++b) {
        const EqBand& band = bands[static_cast<std::size_t>(b)];
        if (band.enable == 1 && band.gain != 0.0f) {
            out.push_back({ChannelSection::Part::Band, b,
                           DesignPeakingBiquad(kResponseSampleRate, band.freq, band.gain, band.q)});
        }
    }
    return out;
}

}  // namespace oberin
