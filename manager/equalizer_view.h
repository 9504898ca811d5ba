#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "model/scene_profile.h"

namespace oberin {

// A curve drawn over the channels' curves (a measurement, the response it predicts, a target),
// named in the graph's legend: its dB at each point of the standard grid.
struct GraphOverlay {
    std::string label;  // language keys allowed
    std::uint32_t color = 0xFFFFFFFF;
    bool dashed = false;
    std::vector<double> db;
};

// The response graph as the equalizer manager sees it. The GUI implements it over the graph
// control; tests use a fake. Called on the GUI thread only, like ControlAccess.
class EqualizerView {
public:
    virtual ~EqualizerView() = default;

    // The current channel's bands (the first `count` are shown) with one selected (-1 none).
    virtual void setBands(std::span<const EqBand> bands, int count, int selectIndex) = 0;
    // The current channel's crossover corners in Hz; -1 hides a corner (bypassed filter).
    virtual void setCrossovers(int hpFreq, int lpFreq) = 0;
    // Every channel's curve: freq and db hold n points per channel, channel after channel;
    // visible[c] non-zero shows channel c; extra is the number of extra curves after the
    // channels.
    virtual void setCurves(std::span<const double> freq, std::span<const double> db, int n,
                           int currentChannel, std::span<const int32_t> visible, int extra) = 0;
    // The overlays of the current channel, in drawing order (replacing those shown before); none
    // hides the legend. A view without overlays may ignore them.
    virtual void setOverlays(std::span<const GraphOverlay> /*overlays*/) {}
    // Parametric mode drags band points in both directions and shows their Q handles; graphic
    // mode moves them up and down only. A view without dragging may ignore it.
    virtual void setDragAllDirection(bool /*on*/) {}

    // What the user left in the graph after a drag: the selected band and its values, and the
    // crossover corners.
    virtual int selectedBand() const = 0;
    virtual EqBand band(int index) const = 0;
    virtual int hpFreq() const = 0;
    virtual int lpFreq() const = 0;
};

}  // namespace oberin
