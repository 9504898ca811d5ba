#pragma once

namespace oberin {

class UIEqualizer;

// Shows the response of a fresh profile in the graph (every channel's curve, the current
// channel's bands and crossover corners) until the equalizer manager feeds it.
void showDefaultCurves(UIEqualizer& graph);

}  // namespace oberin
