#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <vector>

#include "response/eq_plot_geometry.h"

namespace oberin {

// Geometry of the calibration graph and the round progress indicator, free of any toolkit. The
// calibration graph shares the frequency axis and grid of the equalizer graph; its level axis
// runs from +20 dB at the top to -20 dB at the bottom with the 0 dB line in the middle.

inline constexpr double kCalibrationMaxDb = 20.0;
inline constexpr double kCalibrationMinDb = -20.0;
// Dotted level lines; the solid 0 dB line is drawn on its own.
inline constexpr std::array<int, 6> kCalibrationGridLevels = {-15, -10, -5, 5, 10, 15};
// Points of a measured response as the unit reports it.
inline constexpr int kMeasuredPoints = 121;

struct PlotPointF {
    double x = 0.0;
    double y = 0.0;
};

// The 0 dB line: half the height below the top, integer division.
float calibrationZeroLineY(const PlotRect& plot);

// A point of the graph in float arithmetic: the logarithmic frequency axis and the linear
// level axis, each half of it spanning 20 dB.
PlotPointF calibrationPoint(const PlotRect& plot, float zeroY, double hz, double db);

// The points of one curve, walked from the last point down to the first, skipping frequencies
// outside 20-20000 Hz, each rounded to whole pixels. Correction curves are smoothed as the
// equalizer graph's background curves are; measured curves are drawn through their points.
std::vector<PlotPoint> calibrationCurvePoints(const PlotRect& plot, float zeroY,
                                              std::span<const double> freq,
                                              std::span<const double> db, bool smoothed);

// A smooth curve through every point (a cardinal spline with the given tension, 0.5 as drawing
// libraries default to), as a chain of cubic Bézier segments: the first point, then two control
// points and an end point per segment, the end points being the given points in order. Fewer
// than two points give no chain.
std::vector<PlotPointF> cardinalSplineBezier(std::span<const PlotPoint> points,
                                             double tension = 0.5);

// The round progress indicator: degrees swept clockwise from the bottom for `value` between
// `minimum` and `maximum` (truncated), held within 0-360. An empty range sweeps nothing.
int progressSweepDegrees(int minimum, int maximum, int value);
// The white disc that turns the pie into a ring is inset this far (pixels, not scaled).
inline constexpr int kProgressRingInset = 10;

}  // namespace oberin
