#pragma once

#include "response/eq_plot_geometry.h"

namespace oberin {

// The looks of a selected button cut from one strip image of equal frames laid side by side:
// the frame each state shows (-1: the state has no image of its own and falls back to the
// normal one). Frame 0 is the normal look, frame 1 the hovered one, frame 2 the pressed one; a
// two-frame strip presses with its hovered frame; frames past the third are never shown.
struct StripFrames {
    int normal = -1;
    int hot = -1;
    int pushed = -1;
};
StripFrames selectedStripFrames(int frameCount);

// Frame `index` of a strip `imageWidth` x `imageHeight` cut into `frameCount` frames.
PlotRect stripFrameRect(int imageWidth, int imageHeight, int frameCount, int index);

}  // namespace oberin
