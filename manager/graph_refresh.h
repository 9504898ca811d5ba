#pragma once

#include <array>

#include "manager/channel_overlays.h"
#include "manager/edit_context.h"
#include "model/audio_constants.h"
#include "model/scene_profile.h"

namespace oberin {

// Keeps the response graph showing the live model (`UpdateEqualizer`): the curves of the six
// channels, and the current channel's bands and crossover corners to drag.
class GraphRefresh {
public:
    explicit GraphRefresh(EditContext& context) : ctx_(context) {}

    // Recomputes the current channel's curve, and its link partner's, then hands the graph
    // the current channel's bands with `selectBand` selected (-1: none), its crossover corners
    // and every channel's curve. The other channels keep the curves of their last change.
    void UpdateEqualizer(int selectBand);
    // Recomputes every channel's curve first: after the whole model changed.
    void updateAll(int selectBand = -1);

    // A band as the graph shows it: its gain counts only while the band is enabled and the
    // channel's EQ is not bypassed.
    static EqBand shownBand(const ChannelSettings& channel, const EqBand& band);

    // The measurements and targets shown over the channels' curves; the graph shows the
    // current channel's at the next update.
    ChannelOverlays& overlays() { return overlays_; }

private:
    void compute(int channel);
    void feedView(int selectBand);

    EditContext& ctx_;
    ChannelOverlays overlays_;
    std::array<EqBand, kEqBands> shown_{};
    // Every channel's curve, channel after channel, as the graph takes them.
    std::array<double, kOutputChannels * kResponsePoints> freq_{};
    std::array<double, kOutputChannels * kResponsePoints> db_{};
};

}  // namespace oberin
