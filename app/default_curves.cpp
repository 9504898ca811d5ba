#include "app/default_curves.h"

#include <memory>
#include <vector>

#include "graph/channel_response.h"
#include "graph/ui_equalizer.h"

namespace oberin {

void showDefaultCurves(UIEqualizer& graph) {
    const auto profile = std::make_unique<SceneProfile>();
    for (int c = 0; c < kOutputChannels; ++c) {
        ComputeChannelResponse(*profile, c, profile->channels[c].bypass == 1);
    }
    const int current = profile->currChannel;
    const ChannelSettings& channel = profile->channels[current];
    std::vector<EqBand> bands(profile->bandsOf(current).begin(),
                              profile->bandsOf(current).begin() + channel.eqSize);
    for (EqBand& b : bands) {
        if (channel.bypass == 1 || b.enable == 0) {
            b.gain = 0.0f;
        }
    }
    graph.SetBands(bands, channel.eqSize, -1);
    graph.setCurEqHpLp(channel.crossover.hpFreq(), channel.crossover.lpFreq());

    std::vector<double> freq;
    std::vector<double> db;
    freq.reserve(kOutputChannels * kResponsePoints);
    db.reserve(kOutputChannels * kResponsePoints);
    for (int c = 0; c < kOutputChannels; ++c) {
        freq.insert(freq.end(), profile->curveFreq[c].begin(), profile->curveFreq[c].end());
        db.insert(db.end(), profile->curveDb[c].begin(), profile->curveDb[c].end());
    }
    graph.SetCurves(freq, db, kOutputChannels, current, profile->showChEqualizer, 0);
}

}  // namespace oberin
