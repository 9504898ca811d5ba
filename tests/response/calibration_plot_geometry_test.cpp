#include "response/calibration_plot_geometry.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

namespace oberin {
namespace {

// A 600 x 400 plot placed away from the origin.
constexpr PlotRect kPlot{40, 10, 640, 410};

TEST(CalibrationPlotGeometry, LevelAxisOfA400HighPlot) {
    const float y0 = calibrationZeroLineY(kPlot);
    EXPECT_EQ(y0, 210.0f);  // T + 200
    struct Case {
        double db;
        double y;
    };
    for (const Case& c : std::array<Case, 6>{{{20.0, 10.0},
                                              {-20.0, 410.0},
                                              {-10.0, 310.0},
                                              {0.0, 210.0},
                                              {5.0, 160.0},
                                              {-2.5, 235.0}}}) {
        EXPECT_DOUBLE_EQ(calibrationPoint(kPlot, y0, 1000.0, c.db).y, c.y) << c.db;
    }
    // The 0 dB line takes the integer half: a 401-high plot puts it at T + 200, not 200.5.
    EXPECT_EQ(calibrationZeroLineY(PlotRect{0, 0, 600, 401}), 200.0f);
}

TEST(CalibrationPlotGeometry, FrequencyAxisSharesTheEqualizerGraph) {
    const float y0 = calibrationZeroLineY(kPlot);
    EXPECT_DOUBLE_EQ(calibrationPoint(kPlot, y0, 20.0, 0).x, 40.0);
    EXPECT_NEAR(calibrationPoint(kPlot, y0, 20000.0, 0).x, 640.0, 1e-9);
    // 1000 Hz lies 339.79 px in, where the equalizer graph truncates to 339.
    EXPECT_NEAR(calibrationPoint(kPlot, y0, 1000.0, 0).x, 379.794, 0.001);
    EXPECT_EQ(frequencyToX(kPlot, 1000.0), 379);
}

TEST(CalibrationPlotGeometry, CurvesKeepOnly20To20000Hz) {
    const float y0 = calibrationZeroLineY(kPlot);
    // Walked from the last point down; 15 Hz and 25000 Hz are outside, 20 and 20000 inside.
    const std::vector<double> freq = {15.0, 20.0, 1000.0, 20000.0, 25000.0};
    const std::vector<double> db = {5.0, 10.0, -10.0, 20.0, 5.0};
    const std::vector<PlotPoint> raw = calibrationCurvePoints(kPlot, y0, freq, db, false);
    ASSERT_EQ(raw.size(), 3u);
    EXPECT_EQ(raw[0], (PlotPoint{640, 10}));
    EXPECT_EQ(raw[1], (PlotPoint{380, 310}));  // 379.79 rounded
    EXPECT_EQ(raw[2], (PlotPoint{40, 110}));

    // Correction curves are smoothed as the equalizer graph's background curves: each point is
    // the running midpoint, and the 10-20100 Hz window of that graph does not apply.
    const std::vector<PlotPoint> smooth = calibrationCurvePoints(kPlot, y0, freq, db, true);
    ASSERT_EQ(smooth.size(), 3u);
    EXPECT_EQ(smooth[0], (PlotPoint{640, 10}));
    EXPECT_EQ(smooth[1], (PlotPoint{510, 160}));
    EXPECT_EQ(smooth[2], (PlotPoint{275, 135}));
    const std::vector<double> wider = {12.0, 20050.0};
    EXPECT_TRUE(calibrationCurvePoints(kPlot, y0, wider, std::vector<double>{0, 0}, true).empty());
}

TEST(CalibrationPlotGeometry, SplinePassesThroughEveryPoint) {
    const std::vector<PlotPoint> pts = {{0, 100}, {50, 40}, {100, 80}, {200, 10}};
    const std::vector<PlotPointF> chain = cardinalSplineBezier(pts);
    ASSERT_EQ(chain.size(), 1u + 3u * 3u);
    for (size_t i = 0; i < pts.size(); ++i) {
        EXPECT_DOUBLE_EQ(chain[3 * i].x, pts[i].x) << i;
        EXPECT_DOUBLE_EQ(chain[3 * i].y, pts[i].y) << i;
    }
    // The tangent at an inner point follows the chord of its neighbours: the control points on
    // either side of point 1 lie on one line through it, parallel to point 2 - point 0.
    const PlotPointF before = chain[2];
    const PlotPointF after = chain[4];
    EXPECT_NEAR(after.x - before.x, (100.0 - 0.0) / 3.0, 1e-9);
    EXPECT_NEAR(after.y - before.y, (80.0 - 100.0) / 3.0, 1e-9);
    EXPECT_TRUE(cardinalSplineBezier(std::vector<PlotPoint>{{1, 1}}).empty());
}

TEST(CircleProgressGeometry, SweepFromTheBottom) {
    struct Case {
        int minimum;
        int maximum;
        int value;
        int degrees;
    };
    for (const Case& c : std::array<Case, 7>{{{0, 100, 25, 90},
                                              {0, 100, 100, 360},
                                              {0, 100, 0, 0},
                                              {0, 100, 33, 118},  // 118.8 truncated
                                              {0, 100, 150, 360},
                                              {0, 100, -5, 0},
                                              {50, 50, 10, 0}}}) {
        EXPECT_EQ(progressSweepDegrees(c.minimum, c.maximum, c.value), c.degrees)
            << c.value << " of " << c.minimum << "-" << c.maximum;
    }
}

}  // namespace
}  // namespace oberin
