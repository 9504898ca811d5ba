#include "response/channel_response.h"

#include <algorithm>
#include <array>

#include "response/frequency_grid.h"
#include "response/response.h"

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

// The bands' summed response; `enabled` tells whether a band is designed with its gain or flat.
template <class Enabled>
void bandsResponse(std::span<const EqBand> bands, const AngleTable& angles, Enabled enabled,
                   std::span<double> out) {
    const size_t count = std::min(bands.size(), static_cast<size_t>(kEqBands));
    std::array<Biquad, kEqBands> sections;
    for (size_t b = 0; b < count; ++b) {
        const EqBand& band = bands[b];
        sections[b] = DesignPeakingBiquad(kResponseSampleRate, band.freq,
                                          enabled(band) ? band.gain : 0.0, band.q);
    }
    SectionsResponseDb(std::span(sections).first(count), angles, out);
}

}  // namespace

void ComputeBandsResponse(std::span<const EqBand> bands, std::span<double, kResponsePoints> db) {
    bandsResponse(
        bands, standardGrid().angles, [](const EqBand&) { return true; }, db);
}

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
    std::array<double, kResponsePoints> eqDb{};
    bandsResponse(
        std::span(bands).first(bandCount), grid.angles,
        [eqBypassed](const EqBand& band) { return !eqBypassed && band.enable == 1; }, eqDb);

    auto& freq = profile.curveFreq[channel];
    auto& db = profile.curveDb[channel];
    for (size_t p = 0; p < kResponsePoints; ++p) {
        freq[p] = grid.freq[p];
        db[p] = profile.hpResponse[p] + profile.lpResponse[p] + eqDb[p];
    }
}

}  // namespace oberin
