#include "manager/graph_refresh.h"

#include <algorithm>
#include <chrono>

#include "common/debug_log.h"
#include "manager/edit_rules.h"
#include "response/channel_response.h"

namespace oberin {
namespace {

int elapsedMs(std::chrono::steady_clock::time_point since) {
    return static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                std::chrono::steady_clock::now() - since)
                                .count());
}

}  // namespace

EqBand GraphRefresh::shownBand(const ChannelSettings& channel, const EqBand& band) {
    EqBand shown = band;
    if (channel.bypass == 1 || band.enable == 0) {
        shown.gain = 0.0f;
    }
    return shown;
}

void GraphRefresh::compute(int channel) {
    SceneProfile& live = ctx_.live();
    ComputeChannelResponse(live, channel, live.channels[channel].bypass == 1);
}

void GraphRefresh::UpdateEqualizer(int selectBand) {
    const auto start = std::chrono::steady_clock::now();
    compute(ctx_.currentChannel);
    if (const int partner = linkPartner(ctx_.live(), ctx_.currentChannel); partner >= 0) {
        compute(partner);
    }
    OLOG("UpdateEqualizer 0 cost time %d ms\n", elapsedMs(start));
    feedView(selectBand);
    OLOG("UpdateEqualizer 1 cost time %d ms\n", elapsedMs(start));
}

void GraphRefresh::updateAll(int selectBand) {
    for (int c = 0; c < kOutputChannels; ++c) {
        compute(c);
    }
    UpdateEqualizer(selectBand);
}

void GraphRefresh::feedView(int selectBand) {
    const SceneProfile& live = ctx_.live();
    const int current = ctx_.currentChannel;
    const ChannelSettings& channel = live.channels[current];
    const auto bands = live.bandsOf(current);
    const int count = std::clamp(channel.eqSize, 0, kEqBands);
    for (int b = 0; b < count; ++b) {
        shown_[b] = shownBand(channel, bands[b]);
    }
    ctx_.view.setBands(std::span(shown_).first(static_cast<size_t>(count)), count, selectBand);
    // The corners are shown whether or not their filters are active.
    ctx_.view.setCrossovers(channel.crossover.hpFreq(), channel.crossover.lpFreq());
    for (int c = 0; c < kOutputChannels; ++c) {
        const auto offset = static_cast<ptrdiff_t>(c) * kResponsePoints;
        std::copy(live.curveFreq[c].begin(), live.curveFreq[c].end(), freq_.begin() + offset);
        std::copy(live.curveDb[c].begin(), live.curveDb[c].end(), db_.begin() + offset);
    }
    ctx_.view.setCurves(freq_, db_, kOutputChannels, current, live.showChEqualizer, 0);
    const std::vector<GraphOverlay> overlays =
        overlays_.overlaysFor(current, live.curveDb[static_cast<std::size_t>(current)]);
    ctx_.view.setOverlays(overlays);
}

}  // namespace oberin
