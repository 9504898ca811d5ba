#include "response/calibration_plot_geometry.h"

#include <algorithm>
#include <cmath>

namespace oberin {

namespace {

constexpr int kFullTurn = 360;
// The 0 dB line sits 20 dB below the top of a 40 dB axis.
constexpr int kCalibrationDbAboveZero = 20;
constexpr int kCalibrationDbRange = 40;

}  // namespace

float calibrationZeroLineY(const PlotRect& plot) {
    return static_cast<float>(plot.top +
                              kCalibrationDbAboveZero * plot.height() / kCalibrationDbRange);
}

PlotPointF calibrationPoint(const PlotRect& plot, float zeroY, double hz, double db) {
    const double x = frequencyToXExact(plot, hz);
    const double y0 = zeroY;
    double y = y0;
    if (db > 0.0) {
        y = y0 - (y0 - plot.top) * db / kCalibrationMaxDb;
    } else if (db < 0.0) {
        y = (plot.bottom - y0) * db / kCalibrationMinDb + y0;
    }
    return {x, y};
}

std::vector<PlotPoint> calibrationCurvePoints(const PlotRect& plot, float zeroY,
                                              std::span<const double> freq,
                                              std::span<const double> db, bool smoothed) {
    return walkCurve(freq, db, kAxisMinHz, kAxisMaxHz, plot.left, smoothed,
                     [&](double hz, double level) {
                         const PlotPointF q = calibrationPoint(plot, zeroY, hz, level);
                         return PlotPoint{static_cast<int>(std::lround(q.x)),
                                          static_cast<int>(std::lround(q.y))};
                     });
}

std::vector<PlotPointF> cardinalSplineBezier(std::span<const PlotPoint> points, double tension) {
    std::vector<PlotPointF> out;
    if (points.size() < 2) {
        return out;
    }
    // Each inner point's tangent is parallel to the chord of its neighbours; the end points use
    // their one neighbour. The control points lie a third of the tangent away, scaled by the
    // tension.
    const double k = tension / 3.0;
    auto at = [&](size_t i) { return PlotPointF{double(points[i].x), double(points[i].y)}; };
    auto tangent = [&](size_t i) {
        const PlotPointF a = at(i == 0 ? 0 : i - 1);
        const PlotPointF b = at(std::min(i + 1, points.size() - 1));
        return PlotPointF{b.x - a.x, b.y - a.y};
    };
    out.reserve(1 + 3 * (points.size() - 1));
    out.push_back(at(0));
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        const PlotPointF p0 = at(i);
        const PlotPointF p1 = at(i + 1);
        const PlotPointF t0 = tangent(i);
        const PlotPointF t1 = tangent(i + 1);
        out.push_back({p0.x + k * t0.x, p0.y + k * t0.y});
        out.push_back({p1.x - k * t1.x, p1.y - k * t1.y});
        out.push_back(p1);
    }
    return out;
}

int progressSweepDegrees(int minimum, int maximum, int value) {
    const int range = maximum - minimum;
    if (range <= 0) {
        return 0;
    }
    const auto sweep = static_cast<int>(static_cast<double>(value) / range * kFullTurn);
    return std::clamp(sweep, 0, kFullTurn);
}

}  // namespace oberin
