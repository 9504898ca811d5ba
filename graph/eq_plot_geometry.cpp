#include "graph/eq_plot_geometry.h"

#include <algorithm>
#include <cmath>

namespace oberin {

namespace {

const double kLogMin = std::log10(static_cast<double>(kAxisMinHz));
const double kLogSpan = std::log10(static_cast<double>(kAxisMaxHz)) - kLogMin;
constexpr double kSmootherStart = 20000.0;

// A span of `size` around `center`, moved inside [lo, hi] when it comes within half of it.
std::pair<int, int> spanInside(int center, int half, int lo, int hi) {
    if (center - lo < half) {
        return {lo, lo + 2 * half};
    }
    if (hi - center < half) {
        return {hi - 2 * half, hi};
    }
    return {center - half, center + half};
}

// Labels and handles go above a point near the bottom and below it elsewhere; at the very top
// or bottom they take fixed places.
std::pair<int, int> verticalPlace(const PlotRect& plot, int y, int s, int nearTop, int offset,
                                  int height, int atBottom) {
    if (y < plot.top + scaled(14, s)) {
        return {plot.top + scaled(nearTop, s), plot.top + scaled(nearTop + height, s)};
    }
    if (y < plot.bottom - scaled(10, s) && y > plot.bottom - scaled(29, s)) {
        return {y - scaled(offset + height, s), y - scaled(offset, s)};
    }
    if (y < plot.bottom - scaled(10, s)) {
        return {y + scaled(offset, s), y + scaled(offset + height, s)};
    }
    return {plot.bottom - scaled(atBottom, s), plot.bottom - scaled(atBottom - height, s)};
}

}  // namespace

float zeroLineY(const PlotRect& plot) {
    return static_cast<float>(plot.top + plot.height() * 12 / 30);
}

int frequencyToX(const PlotRect& plot, double hz) {
    return static_cast<int>((std::log10(hz) - kLogMin) * plot.width() / kLogSpan + plot.left);
}

int xToFrequency(const PlotRect& plot, int x) {
    if (plot.width() == 0) {
        return kAxisMinHz;
    }
    const double exponent = static_cast<double>(x - plot.left) * kLogSpan / plot.width() + kLogMin;
    return static_cast<int>(std::lround(std::pow(10.0, exponent)));
}

int levelToY(const PlotRect& plot, float zeroY, double db) {
    const auto g = static_cast<float>(db);
    if (g > 0.0f) {
        return static_cast<int>(zeroY - std::roundf((zeroY - static_cast<float>(plot.top)) * g) /
                                            kAxisMaxDb);
    }
    if (g < 0.0f) {
        return static_cast<int>(zeroY - std::roundf((static_cast<float>(plot.bottom) - zeroY) * g) /
                                            -kAxisMinDb);
    }
    return static_cast<int>(zeroY);
}

float yToLevel(const PlotRect& plot, float zeroY, int y) {
    const auto fy = static_cast<float>(y);
    if (fy < zeroY) {
        const float range = static_cast<float>(plot.top) - zeroY;
        return range == 0.0f ? 0.0f : (fy - zeroY) * 100.0f / range * kAxisMaxDb / 100.0f;
    }
    if (fy > zeroY) {
        const float range = static_cast<float>(plot.bottom) - zeroY;
        return range == 0.0f ? 0.0f : (zeroY - fy) * 100.0f / range * -kAxisMinDb / 100.0f;
    }
    return 0.0f;
}

PlotPoint clampToPlot(const PlotRect& plot, PlotPoint p) {
    return {std::clamp(p.x, plot.left, std::max(plot.left, plot.right)),
            std::clamp(p.y, plot.top, std::max(plot.top, plot.bottom))};
}

PlotRect bandMarkerRect(const PlotRect& plot, PlotPoint p, int s) {
    const int half = scaled(8, s);
    const auto [l, r] = spanInside(p.x, half, plot.left, plot.right);
    const auto [t, b] = spanInside(p.y, half, plot.top, plot.bottom);
    return {l, t, r, b};
}

PlotRect valueLabelRect(const PlotRect& plot, PlotPoint p, bool wide, int s) {
    const int half = scaled(wide ? 75 : 25, s);
    const auto [l, r] = spanInside(p.x, half, plot.left, plot.right);
    const auto [t, b] = verticalPlace(plot, p.y, s, 22, 14, 15, 37);
    return {l, t, r, b};
}

std::pair<PlotRect, PlotRect> qHandleRects(const PlotRect& plot, PlotPoint p, float q, int s) {
    const float limited = std::clamp(q, 0.5f, 9.0f);
    const int d = static_cast<int>(std::roundf(81.0f / limited) * static_cast<float>(s) / 100.0f);
    const int half = scaled(4, s);
    const auto [t, b] = verticalPlace(plot, p.y, s, 12, 4, 8, 20);
    return {PlotRect{p.x - half - d, t, p.x + half - d, b},
            PlotRect{p.x + d - half, t, p.x + d + half, b}};
}

PlotRect crossoverMarkerRect(const PlotRect& plot, float zeroY, int hz, float levelDb, int s) {
    const int half = scaled(7, s);
    int left = frequencyToX(plot, hz) - half;
    left = std::clamp(left, plot.left, std::max(plot.left, plot.right - 2 * half));
    const int top = levelToY(plot, zeroY, levelDb);
    return {left, top, left + 2 * half, top + scaled(10, s)};
}

float qFromHandleDistance(int dx, int s) {
    const int d = std::clamp(std::abs(dx), std::max(1, scaled(3, s)), scaled(162, s));
    const float q = static_cast<float>(s * 81 / 100) / static_cast<float>(d);
    return std::clamp(q, 0.5f, 9.0f);
}

int hitTest(std::span<const PlotRect> rects, PlotPoint p) {
    const auto it =
        std::find_if(rects.begin(), rects.end(), [p](const PlotRect& r) { return r.contains(p); });
    return it == rects.end() ? -1 : static_cast<int>(it - rects.begin());
}

int draggedHighPass(int hz, int hpFreq, int lpFreq) {
    return hz < lpFreq ? hz : hpFreq;
}

int draggedLowPass(int hz, int hpFreq, int lpFreq) {
    return hz > hpFreq ? hz : lpFreq;
}

std::vector<PlotPoint> curvePoints(const PlotRect& plot, float zeroY, std::span<const double> freq,
                                   std::span<const double> db, bool smoothed) {
    std::vector<PlotPoint> out;
    const size_t n = std::min(freq.size(), db.size());
    out.reserve(n);
    double sx = kSmootherStart;
    double sy = kSmootherStart;
    for (size_t k = n; k-- > 0;) {
        const double f = freq[k];
        if (!(f >= kCurveMinHz && f <= kCurveMaxHz)) {
            continue;
        }
        const PlotPoint p{frequencyToX(plot, f), levelToY(plot, zeroY, db[k])};
        if (!smoothed) {
            out.push_back(p);
            continue;
        }
        const bool started = sx != kSmootherStart || sy != kSmootherStart;
        if (p.x >= plot.left) {
            sx = started ? (sx + p.x) / 2.0 : p.x;
            sy = started ? (sy + p.y) / 2.0 : p.y;
        } else if (!started) {
            // Nothing inside the plot yet: the start value is no point of the curve.
            continue;
        }
        out.push_back({static_cast<int>(std::lround(sx)), static_cast<int>(std::lround(sy))});
    }
    return out;
}

size_t bezierPointCount(size_t collected) {
    if (collected < 5) {
        return 0;
    }
    const size_t usable = collected - 1;
    return (usable - 1) / 3 * 3 + 1;
}

}  // namespace oberin
