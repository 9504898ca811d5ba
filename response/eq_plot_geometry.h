#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "model/audio_constants.h"

namespace oberin {

// Geometry of the equalizer graph, free of any toolkit so it can be checked as tables. Every
// rectangle is half-open like a window rectangle: left <= x < right, top <= y < bottom. Sizes
// given "in units of s" are scaled by the scale percent `s` (100 at 96 dpi) with truncation.

struct PlotPoint {
    int x = 0;
    int y = 0;
    friend bool operator==(const PlotPoint&, const PlotPoint&) = default;
};

struct PlotRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int width() const { return right - left; }
    int height() const { return bottom - top; }
    bool empty() const { return right <= left || bottom <= top; }
    bool contains(PlotPoint p) const {
        return p.x >= left && p.x < right && p.y >= top && p.y < bottom;
    }
    friend bool operator==(const PlotRect&, const PlotRect&) = default;
};

// The frequency axis spans the band and crossover range.
inline constexpr int kAxisMinHz = kMinFrequency;
inline constexpr int kAxisMaxHz = kMaxFrequency;
inline constexpr float kAxisMaxDb = 12.0f;
inline constexpr float kAxisMinDb = -18.0f;
// Curve points outside this window are not drawn.
inline constexpr double kCurveMinHz = 10.0;
inline constexpr double kCurveMaxHz = 20100.0;

// Vertical grid: 20-100 by 10, 200-1000 by 100, 2000-10000 by 1000, then 20000 (not drawn).
inline constexpr std::array<int, 28> kGridFrequencies = {
    20,  30,  40,  50,   60,   70,   80,   90,   100,  200,  300,  400,  500,   600,
    700, 800, 900, 1000, 2000, 3000, 4000, 5000, 6000, 7000, 8000, 9000, 10000, 20000};
// The frequencies the graphs write along their bottom, and how.
inline constexpr std::array<std::pair<int, const char*>, 9> kFrequencyAxisLabels{{{20, "20"},
                                                                                  {50, "50"},
                                                                                  {100, "100"},
                                                                                  {200, "200"},
                                                                                  {500, "500"},
                                                                                  {1000, "1k"},
                                                                                  {2000, "2k"},
                                                                                  {5000, "5k"},
                                                                                  {10000, "10k"}}};
// Dotted level lines; the solid 0 dB line is drawn on its own.
inline constexpr std::array<int, 5> kGridLevels = {-15, -10, -5, 5, 10};

// The scale s is a percentage: at 100 (96 dpi) one unit of s is one pixel.
inline constexpr int kUnitScale = 100;

// N x s / 100, truncated.
constexpr int scaled(int n, int s) {
    return n * s / kUnitScale;
}

// The 0 dB line: 12/30 of the height below the top, integer division.
float zeroLineY(const PlotRect& plot);

// The x of a frequency on the logarithmic axis, unrounded, for curves drawn with subpixel
// precision.
double frequencyToXExact(const PlotRect& plot, double hz);
int frequencyToX(const PlotRect& plot, double hz);
// Rounded to whole Hz.
int xToFrequency(const PlotRect& plot, int x);
int levelToY(const PlotRect& plot, float zeroY, double db);
float yToLevel(const PlotRect& plot, float zeroY, int y);

PlotPoint clampToPlot(const PlotRect& plot, PlotPoint p);

// A band's marker: 16 x 16 around the point, pushed inside the plot near its edges.
PlotRect bandMarkerRect(const PlotRect& plot, PlotPoint p, int s);
// The selected band's value label: narrow 50 wide ("-3.0 dB"), wide 150 wide (frequency, Q
// and gain), above or below the point so it never covers it.
PlotRect valueLabelRect(const PlotRect& plot, PlotPoint p, bool wide, int s);
// The two Q handles, 81/q left and right of the band point (q limited to 0.5-9.0).
std::pair<PlotRect, PlotRect> qHandleRects(const PlotRect& plot, PlotPoint p, float q, int s);
// The "H" (at -8 dB) or "L" (at -11 dB) crossover marker at a frequency.
PlotRect crossoverMarkerRect(const PlotRect& plot, float zeroY, int hz, float levelDb, int s);
inline constexpr float kHpMarkerDb = -8.0f;
inline constexpr float kLpMarkerDb = -11.0f;

// The labels of the level axis, each `width` x `height` at `indent` from the left edge: +12 just
// below the top edge, so the axis visibly reaches the EQ's highest gain, then +10 down to -15 in
// steps of 5 just above their lines. A label that would run into one kept before it or into
// `keepClear` (the frequency labels along the bottom) is left out.
struct AxisLabel {
    int level = 0;
    PlotRect rect;
};
std::vector<AxisLabel> levelAxisLabels(const PlotRect& plot, float zeroY, int indent, int width,
                                       int height, const PlotRect& keepClear);

// Where the band numbers are drawn. Each sits on its marker unless it would cover a number
// placed before it or one of `keepClear` (the value readout); then it takes the nearest free
// place of its own size around the marker, straight above or below first, inside the plot. The
// number of band `first` (the selected one) is placed first and stays on its marker. A number
// with no free place within reach stays on its marker.
std::vector<PlotRect> bandLabelRects(const PlotRect& plot, std::span<const PlotRect> markers,
                                     int first, std::span<const PlotRect> keepClear);

// Whether two rectangles share a pixel.
bool overlaps(const PlotRect& a, const PlotRect& b);

// Q from a handle's horizontal distance to its band point: the distance is limited to 3-162
// (units of s), so q runs from 9.0 (close) down to 0.5 (far).
float qFromHandleDistance(int dx, int s);

// The first rectangle that holds the point, or -1.
int hitTest(std::span<const PlotRect> rects, PlotPoint p);

// A crossover corner dragged to `hz`: the high-pass must stay below the low-pass and the
// low-pass above the high-pass. The frequency to keep.
int draggedHighPass(int hz, int hpFreq, int lpFreq);
int draggedLowPass(int hz, int hpFreq, int lpFreq);

// The running midpoint smoother of the background curves: the first point inside the plot
// (x >= left) starts it, each later one inside the plot moves it half way there, and points left
// of the plot repeat it. Before it has started there is nothing to draw.
class CurveSmoother {
public:
    explicit CurveSmoother(int plotLeft) : left_(plotLeft) {}
    std::optional<PlotPoint> add(PlotPoint p);

private:
    int left_;
    double x_ = 0.0;
    double y_ = 0.0;
    bool started_ = false;
};

// The points of one curve, walked from the last point down to the first, keeping frequencies
// within [minHz, maxHz]; `map` places a point (frequency, level) on the plot, and the points are
// smoothed when asked. Both graphs draw their curves from it.
template <class Map>
std::vector<PlotPoint> walkCurve(std::span<const double> freq, std::span<const double> db,
                                 double minHz, double maxHz, int plotLeft, bool smoothed, Map map) {
    std::vector<PlotPoint> out;
    const size_t n = std::min(freq.size(), db.size());
    out.reserve(n);
    CurveSmoother smoother(plotLeft);
    for (size_t k = n; k-- > 0;) {
        const double f = freq[k];
        if (!(f >= minHz && f <= maxHz)) {
            continue;
        }
        const PlotPoint p = map(f, db[k]);
        if (!smoothed) {
            out.push_back(p);
        } else if (const auto s = smoother.add(p)) {
            out.push_back(*s);
        }
    }
    return out;
}

// The points of one curve, walked from the last point down to the first, skipping frequencies
// outside 10-20100 Hz. Background curves are smoothed: each point is averaged with the running
// point, starting at the first point inside the plot; points left of the plot repeat it.
std::vector<PlotPoint> curvePoints(const PlotRect& plot, float zeroY, std::span<const double> freq,
                                   std::span<const double> db, bool smoothed);

// How many of the collected points a chain of cubic Bézier segments uses: a start point and
// whole segments of three, out of the first count - 1 points. 0 when no segment fits.
size_t bezierPointCount(size_t collected);

}  // namespace oberin
