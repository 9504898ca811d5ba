#pragma once

#include <QPainterPath>
#include <QRgb>
#include <span>

#include "response/calibration_plot_geometry.h"
#include "response/eq_plot_geometry.h"

class QPainter;

namespace oberin {

// Painting shared by the graph controls.

// The colours and pen both response graphs (the equalizer's and the calibration's) are drawn in.
inline constexpr QRgb kPlotBackground = 0xFF0C0F13;
inline constexpr QRgb kAxisTextColor = 0xFF7D8795;
inline constexpr double kCurvePenWidth = 2.0;

// The plot's frame, its solid 0 dB line, a dotted line at each of `levelYs` and a solid line at
// each grid frequency but the last (20000 Hz lies on the frame), in the grid colour.
void drawPlotGrid(QPainter& p, const PlotRect& plot, int zeroY, std::span<const int> levelYs,
                  int lineWidth);

// The first `count` points as a chain of cubic Bézier segments: a start point and three points
// per segment.
QPainterPath bezierChain(std::span<const PlotPoint> points, size_t count);
// The same for a whole chain of points in float arithmetic.
QPainterPath bezierChain(std::span<const PlotPointF> points);

}  // namespace oberin
