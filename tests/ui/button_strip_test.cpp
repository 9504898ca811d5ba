/*
 * Checks which frame selectedStripFrames gives each button state for a given frame count, and
 * which rectangle stripFrameRect cuts for one frame.
 */
#include "ui/button_strip.h"

#include <gtest/gtest.h>

#include <array>

namespace oberin {
namespace {

TEST(ButtonStrip, FrameChoice) {
    struct Case {
        int count;
        StripFrames frames;
    };
    // With fewer than three frames, states reuse frame 1 or get -1.
    for (const Case& c : std::array<Case, 5>{{{4, {0, 1, 2}},
                                              {3, {0, 1, 2}},
                                              {2, {0, 1, 1}},
                                              {1, {0, -1, -1}},
                                              {0, {-1, -1, -1}}}}) {
        const StripFrames f = selectedStripFrames(c.count);
        EXPECT_EQ(f.normal, c.frames.normal) << c.count;
        EXPECT_EQ(f.hot, c.frames.hot) << c.count;
        EXPECT_EQ(f.pushed, c.frames.pushed) << c.count;
    }
    // A 400-wide strip in 4 frames gives frame 2 the span 200 to 300; index 4 is past the end, so
    // the rect is empty.
    EXPECT_EQ(stripFrameRect(400, 30, 4, 2), (PlotRect{200, 0, 300, 30}));
    EXPECT_EQ(stripFrameRect(400, 30, 4, 4), PlotRect{});
}

}  // namespace
}  // namespace oberin
