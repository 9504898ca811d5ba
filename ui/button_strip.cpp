/*
 * Picks which frames of a strip image a selected button shows in each state, and where each frame
 * lies in the image.
 */
#include "ui/button_strip.h"

namespace oberin {

StripFrames selectedStripFrames(int frameCount) {
    StripFrames f;
    if (frameCount <= 0) {
        return f;
    }
    f.normal = 0;
    if (frameCount > 1) {
        f.hot = 1;
        f.pushed = 1;
    }
    if (frameCount > 2) {
        f.pushed = 2;
    }
    return f;
}

PlotRect stripFrameRect(int imageWidth, int imageHeight, int frameCount, int index) {
    if (frameCount <= 0 || index < 0 || index >= frameCount) {
        return {};
    }
    // Integer division: a 100 px strip of 3 frames gives 33 px frames, so column 99 is never used.
    const int w = imageWidth / frameCount;
    return {index * w, 0, (index + 1) * w, imageHeight};
}

}  // namespace oberin
