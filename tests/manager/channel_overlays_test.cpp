// What the graph is handed over the current channel's curve: the measurement moved to the
// target's level, the prediction (measurement plus the channel's filters) and the target.
#include "manager/channel_overlays.h"

#include <gtest/gtest.h>

#include <vector>

#include "response/channel_response.h"
#include "tests/manager/manager_fixture.h"

namespace oberin {
namespace {

TEST(ChannelOverlaysTest, TheMeasurementSitsAtTheTargetsLevelAndThePredictionAddsTheCurve) {
    test::ManagerFixture f;
    // A measurement at 85 dB SPL with a 6 dB rise above 1 kHz, a flat target at -2 dB.
    const auto grid = StandardFrequencyGrid();
    std::vector<double> measured(grid.size());
    for (std::size_t i = 0; i < grid.size(); ++i) {
        measured[i] = grid[i] > 1000 ? 91.0 : 85.0;
    }
    ChannelOverlays& overlays = f.manager->graph().overlays();
    overlays.setMeasurement(0, {measured, {}}, "front left.txt");
    overlays.setTarget(0, std::vector<double>(grid.size(), -2.0), "house.txt");
    f.manager->data().live.bands[0][20].gain = -6.0f;  // band 21 at 1250 Hz
    f.manager->refreshAll();
    const std::vector<GraphOverlay>& shown = f.view.overlays;
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].label, "${overlay_measured}");
    EXPECT_EQ(shown[1].label, "${overlay_predicted}");
    EXPECT_EQ(shown[2].label, "${overlay_target}");
    EXPECT_TRUE(shown[2].dashed);

    // Moved by one amount, so that the mean over 100 Hz-10 kHz is the target's.
    const double shift = shown[0].db[0] - measured[0];
    double sum = 0;
    int n = 0;
    for (std::size_t i = 0; i < grid.size(); ++i) {
        EXPECT_NEAR(shown[0].db[i] - measured[i], shift, 1e-9);
        EXPECT_NEAR(shown[1].db[i], shown[0].db[i] + f.manager->data().live.curveDb[0][i], 1e-9);
        if (grid[i] >= 100 && grid[i] <= 10000) {
            sum += shown[0].db[i];
            ++n;
        }
    }
    EXPECT_NEAR(sum / n, -2.0, 1e-9);

    // Another channel has none; clearing takes them away.
    f.notify(notify::kClick, "ch_enable_1", 1);
    EXPECT_TRUE(f.view.overlays.empty());
    f.notify(notify::kClick, "ch_enable_0", 0);
    EXPECT_EQ(f.view.overlays.size(), 3u);
    overlays.clear(0);
    f.manager->refreshAll();
    EXPECT_TRUE(f.view.overlays.empty());
}

}  // namespace
}  // namespace oberin
