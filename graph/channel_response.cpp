#include "graph/channel_response.h"

#include <algorithm>
#include <array>

#include "graph/frequency_grid.h"
#include "graph/response.h"

namespace oberin {
namespace {

struct StandardGrid {
    std::array<double, kResponsePoints> freq{};
    AngleTable angles;

    StandardGrid() : angles((BuildFrequencyGrid(kResponseSampleRate, freq), freq)) {}
};

const StandardGrid& standardGrid() {
    static const StandardGrid grid;
    return grid;
}

void filterResponse(PassBand band, const FilterSettings& f, const AngleTable& angles,
                    std::span<double> out) {
    if (f.bypass == 1) {
        std::fill(out.begin(), out.end(), 0.0);
        return;
    }
    std::array<Biquad, kCrossoverSections> sections;
    const size_t count = CrossoverBiquads(band, f.fs, f.slope, f.type, sections);
    SectionsResponseDb(std::span(sections).first(count), angles, out);
}

}  // namespace

std::span<const double, kResponsePoints> StandardFrequencyGrid() {
    return standardGrid().freq;
}

void ComputeChannelResponse(SceneProfile& profile, int channel, bool eqBypassed) {
    if (channel < 0 || channel >= kOutputChannels) {
        return;
    }
    const StandardGrid& grid = standardGrid();
    const ChannelSettings& ch = profile.channels[channel];
    const CrossoverSettings crossover = ch.crossover;
    filterResponse(PassBand::HighPass, crossover.hp, grid.angles, profile.hpResponse);
    filterResponse(PassBand::LowPass, crossover.lp, grid.angles, profile.lpResponse);

    const auto bands = profile.bandsOf(channel);
    const size_t bandCount = static_cast<size_t>(std::clamp(ch.eqSize, 0, kEqBands));
    std::array<Biquad, kEqBands> sections;
    for (size_t b = 0; b < bandCount; ++b) {
        const EqBand& band = bands[b];
        const double gain = (eqBypassed || band.enable != 1) ? 0.0 : band.gain;
        sections[b] = DesignPeakingBiquad(kResponseSampleRate, band.freq, gain, band.q);
    }
    std::array<double, kResponsePoints> eqDb{};
    SectionsResponseDb(std::span(sections).first(bandCount), grid.angles, eqDb);

    auto& freq = profile.curveFreq[channel];
    auto& db = profile.curveDb[channel];
    for (size_t p = 0; p < kResponsePoints; ++p) {
        freq[p] = grid.freq[p];
        db[p] = profile.hpResponse[p] + profile.lpResponse[p] + eqDb[p];
    }
}

}  // namespace oberin
