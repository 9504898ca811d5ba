#pragma once

#include <algorithm>
#include <array>
#include <vector>

#include "manager/equalizer_view.h"
#include "model/audio_constants.h"

namespace oberin {

// A graph that keeps what it was handed. A test changes `bands` (or the corners) the way a
// drag changes the graph's own copy, then raises the graph's notification.
class FakeEqualizerView final : public EqualizerView {
public:
    std::vector<EqBand> bands;
    int selected = -1;
    int hp = -1;
    int lp = -1;
    std::vector<double> freq;
    std::vector<double> db;
    int channelCount = 0;
    int current = -1;
    std::vector<int32_t> visible;
    bool dragAll = false;
    int bandFeeds = 0;   // setBands calls
    int curveFeeds = 0;  // setCurves calls

    void setBands(std::span<const EqBand> b, int count, int selectIndex) override {
        bands.assign(b.begin(), b.begin() + std::min<std::ptrdiff_t>(count, std::ssize(b)));
        selected = selectIndex;
        ++bandFeeds;
    }
    void setCrossovers(int hpFreq, int lpFreq) override {
        hp = hpFreq;
        lp = lpFreq;
    }
    void setCurves(std::span<const double> f, std::span<const double> d, int n, int currentChannel,
                   std::span<const int32_t> v, int) override {
        freq.assign(f.begin(), f.end());
        db.assign(d.begin(), d.end());
        channelCount = n;
        current = currentChannel;
        visible.assign(v.begin(), v.end());
        ++curveFeeds;
    }
    void setDragAllDirection(bool on) override { dragAll = on; }

    int selectedBand() const override { return selected; }
    EqBand band(int index) const override {
        return index >= 0 && index < std::ssize(bands) ? bands[static_cast<size_t>(index)]
                                                       : EqBand{};
    }
    int hpFreq() const override { return hp; }
    int lpFreq() const override { return lp; }

    // Channel c's curve level at point p.
    double level(int channel, int point) const {
        return db[static_cast<size_t>(channel * kResponsePoints + point)];
    }
};

}  // namespace oberin
