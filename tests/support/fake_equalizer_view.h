#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "manager/equalizer_view.h"
#include "model/audio_constants.h"

namespace oberin {

// The response graph for tests of the equalizer manager: keeps what the manager hands it and
// plays back what a user left after a drag. The fields are public for the test to read and set.
class FakeEqualizerView final : public EqualizerView {
public:
    // --- What the manager handed over, and how often ---
    std::vector<EqBand> bands = std::vector<EqBand>(kEqBands);
    int bandCount = 0;
    int selected = -1;
    int hp = -1;
    int lp = -1;
    std::vector<double> curveFreq;
    std::vector<double> curveDb;
    int curveChannels = 0;
    int curveChannel = -1;
    std::vector<int32_t> visible;
    int extraCurves = 0;
    int setBandsCalls = 0;
    int setCrossoversCalls = 0;
    int setCurvesCalls = 0;
    std::vector<GraphOverlay> overlays;

    // --- A drag: the graph's values change as the user left them ---
    void dragBand(int index, const EqBand& band) {
        bands.at(static_cast<std::size_t>(index)) = band;
        selected = index;
    }
    void dragHighPass(int hz) { hp = hz; }
    void dragLowPass(int hz) { lp = hz; }

    void setBands(std::span<const EqBand> in, int count, int selectIndex) override {
        for (std::size_t i = 0; i < in.size() && i < bands.size(); ++i) {
            bands[i] = in[i];
        }
        bandCount = count;
        selected = selectIndex;
        ++setBandsCalls;
    }
    void setOverlays(std::span<const GraphOverlay> in) override {
        overlays.assign(in.begin(), in.end());
    }
    void setCrossovers(int hpFreq, int lpFreq) override {
        hp = hpFreq;
        lp = lpFreq;
        ++setCrossoversCalls;
    }
    void setCurves(std::span<const double> freq, std::span<const double> db, int n,
                   int currentChannel, std::span<const int32_t> show, int extra) override {
        curveFreq.assign(freq.begin(), freq.end());
        curveDb.assign(db.begin(), db.end());
        curveChannels = n;
        curveChannel = currentChannel;
        visible.assign(show.begin(), show.end());
        extraCurves = extra;
        ++setCurvesCalls;
    }

    int selectedBand() const override { return selected; }
    EqBand band(int index) const override {
        return index >= 0 && static_cast<std::size_t>(index) < bands.size()
                   ? bands[static_cast<std::size_t>(index)]
                   : EqBand{};
    }
    int hpFreq() const override { return hp; }
    int lpFreq() const override { return lp; }
};

}  // namespace oberin
