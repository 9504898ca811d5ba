#include "response/eq_plot_geometry.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace oberin {

namespace {

const double kLogMin = std::log10(static_cast<double>(kAxisMinHz));
const double kLogSpan = std::log10(static_cast<double>(kAxisMaxHz)) - kLogMin;
// Points per cubic Bézier segment after the start point: two control points and an end.
constexpr size_t kBezierSegmentPoints = 3;

// The level axis in whole dB: 12 above the 0 dB line out of 30.
constexpr int kDbAboveZero = static_cast<int>(kAxisMaxDb);
constexpr int kDbRange = static_cast<int>(kAxisMaxDb - kAxisMinDb);

// Sizes in units of s. Half the side of a band marker; half the width of the narrow and the
// wide value label; half the side of a Q handle; half the width and the height of a crossover
// marker.
constexpr int kBandMarkerHalf = 8;
constexpr int kNarrowLabelHalf = 25;
constexpr int kWideLabelHalf = 75;
constexpr int kQHandleHalf = 4;
constexpr int kCrossoverMarkerHalf = 7;
constexpr int kCrossoverMarkerHeight = 10;

// A Q handle sits this far from its band point at Q 1, and 81/q at any Q; its distance is
// taken within 3 (Q 9) and 162 (Q 0.5).
constexpr int kQHandleSpan = 81;
constexpr int kMinHandleDistance = 3;
constexpr int kMaxHandleDistance = 162;

// Where labels and handles go, from the point's height (units of s): a point within `kNearTop`
// of the top puts them at a fixed place near the top; one within `kNearBottom` of the bottom
// at a fixed place near the bottom; one just above that band (within `kAboveBottom`) above the
// point, any other below it.
constexpr int kNearTop = 14;
constexpr int kNearBottom = 10;
constexpr int kAboveBottom = 29;

// One kind of item placed by that rule: its top when near the top, its gap to the point, its
// height, and its top's distance from the bottom when near the bottom.
struct VerticalPlace {
    int nearTop;
    int offset;
    int height;
    int atBottom;
};
constexpr VerticalPlace kValueLabelPlace{22, 14, 15, 37};
constexpr VerticalPlace kQHandlePlace{12, 4, 8, 20};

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
std::pair<int, int> verticalPlace(const PlotRect& plot, int y, int s, const VerticalPlace& v) {
    if (y < plot.top + scaled(kNearTop, s)) {
        return {plot.top + scaled(v.nearTop, s), plot.top + scaled(v.nearTop + v.height, s)};
    }
    if (y < plot.bottom - scaled(kNearBottom, s) && y > plot.bottom - scaled(kAboveBottom, s)) {
        return {y - scaled(v.offset + v.height, s), y - scaled(v.offset, s)};
    }
    if (y < plot.bottom - scaled(kNearBottom, s)) {
        return {y + scaled(v.offset, s), y + scaled(v.offset + v.height, s)};
    }
    return {plot.bottom - scaled(v.atBottom, s), plot.bottom - scaled(v.atBottom - v.height, s)};
}

}  // namespace

float zeroLineY(const PlotRect& plot) {
    return static_cast<float>(plot.top + plot.height() * kDbAboveZero / kDbRange);
}

double frequencyToXExact(const PlotRect& plot, double hz) {
    return (std::log10(hz) - kLogMin) * plot.width() / kLogSpan + plot.left;
}

int frequencyToX(const PlotRect& plot, double hz) {
    return static_cast<int>(frequencyToXExact(plot, hz));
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

// The level is taken as a percentage of the half axis first, which sets its float rounding.
float yToLevel(const PlotRect& plot, float zeroY, int y) {
    constexpr float kPercent = 100.0f;
    const auto fy = static_cast<float>(y);
    if (fy < zeroY) {
        const float range = static_cast<float>(plot.top) - zeroY;
        return range == 0.0f ? 0.0f : (fy - zeroY) * kPercent / range * kAxisMaxDb / kPercent;
    }
    if (fy > zeroY) {
        const float range = static_cast<float>(plot.bottom) - zeroY;
        return range == 0.0f ? 0.0f : (zeroY - fy) * kPercent / range * -kAxisMinDb / kPercent;
    }
    return 0.0f;
}

PlotPoint clampToPlot(const PlotRect& plot, PlotPoint p) {
    return {std::clamp(p.x, plot.left, std::max(plot.left, plot.right)),
            std::clamp(p.y, plot.top, std::max(plot.top, plot.bottom))};
}

PlotRect bandMarkerRect(const PlotRect& plot, PlotPoint p, int s) {
    const int half = scaled(kBandMarkerHalf, s);
    const auto [l, r] = spanInside(p.x, half, plot.left, plot.right);
    const auto [t, b] = spanInside(p.y, half, plot.top, plot.bottom);
    return {l, t, r, b};
}

PlotRect valueLabelRect(const PlotRect& plot, PlotPoint p, bool wide, int s) {
    const int half = scaled(wide ? kWideLabelHalf : kNarrowLabelHalf, s);
    const auto [l, r] = spanInside(p.x, half, plot.left, plot.right);
    const auto [t, b] = verticalPlace(plot, p.y, s, kValueLabelPlace);
    return {l, t, r, b};
}

std::pair<PlotRect, PlotRect> qHandleRects(const PlotRect& plot, PlotPoint p, float q, int s) {
    const float limited = std::clamp(q, kMinQ, kMaxQ);
    const int d = static_cast<int>(std::roundf(static_cast<float>(kQHandleSpan) / limited) *
                                   static_cast<float>(s) / static_cast<float>(kUnitScale));
    const int half = scaled(kQHandleHalf, s);
    const auto [t, b] = verticalPlace(plot, p.y, s, kQHandlePlace);
    return {PlotRect{p.x - half - d, t, p.x + half - d, b},
            PlotRect{p.x + d - half, t, p.x + d + half, b}};
}

PlotRect crossoverMarkerRect(const PlotRect& plot, float zeroY, int hz, float levelDb, int s) {
    const int half = scaled(kCrossoverMarkerHalf, s);
    int left = frequencyToX(plot, hz) - half;
    left = std::clamp(left, plot.left, std::max(plot.left, plot.right - 2 * half));
    const int top = levelToY(plot, zeroY, levelDb);
    return {left, top, left + 2 * half, top + scaled(kCrossoverMarkerHeight, s)};
}

float qFromHandleDistance(int dx, int s) {
    const int d = std::clamp(std::abs(dx), std::max(1, scaled(kMinHandleDistance, s)),
                             scaled(kMaxHandleDistance, s));
    const float q = static_cast<float>(scaled(kQHandleSpan, s)) / static_cast<float>(d);
    return std::clamp(q, kMinQ, kMaxQ);
}

bool overlaps(const PlotRect& a, const PlotRect& b) {
    return !a.empty() && !b.empty() && a.left < b.right && b.left < a.right && a.top < b.bottom &&
           b.top < a.bottom;
}

std::vector<AxisLabel> levelAxisLabels(const PlotRect& plot, float zeroY, int indent, int width,
                                       int height, const PlotRect& keepClear) {
    constexpr std::array<int, 7> kLevels = {12, 10, 5, 0, -5, -10, -15};
    std::vector<AxisLabel> out;
    for (int level : kLevels) {
        const int y = levelToY(plot, zeroY, level);
        // The top edge has no room above it: its label hangs below.
        const int top = y - height < plot.top ? y : y - height;
        const PlotRect r{plot.left + indent, top, plot.left + indent + width, top + height};
        const bool free = r.bottom <= plot.bottom && !overlaps(r, keepClear) &&
                          std::none_of(out.begin(), out.end(), [&r](const AxisLabel& kept) {
                              return overlaps(r, kept.rect);
                          });
        if (free) {
            out.push_back({level, r});
        }
    }
    return out;
}

std::vector<PlotRect> bandLabelRects(const PlotRect& plot, std::span<const PlotRect> markers,
                                     int first, std::span<const PlotRect> keepClear) {
    // The places a number may take around its marker, in label sizes, nearest first: by ring,
    // then straight above or below before sideways, above before below, left before right.
    static const std::vector<PlotPoint> kSteps = [] {
        constexpr int kReach = 12;
        std::vector<PlotPoint> steps;
        for (int dy = -kReach; dy <= kReach; ++dy) {
            for (int dx = -kReach; dx <= kReach; ++dx) {
                if (dx != 0 || dy != 0) {
                    steps.push_back({dx, dy});
                }
            }
        }
        const auto rank = [](PlotPoint d) {
            return std::array<int, 5>{std::max(std::abs(d.x), std::abs(d.y)), std::abs(d.x),
                                      std::abs(d.y), d.y > 0, d.x > 0};
        };
        std::stable_sort(steps.begin(), steps.end(),
                         [&rank](PlotPoint a, PlotPoint b) { return rank(a) < rank(b); });
        return steps;
    }();
    std::vector<PlotRect> out(markers.begin(), markers.end());
    std::vector<PlotRect> taken(keepClear.begin(), keepClear.end());
    const auto isFree = [&taken, &plot](const PlotRect& r) {
        return r.left >= plot.left && r.right <= plot.right && r.top >= plot.top &&
               r.bottom <= plot.bottom &&
               std::none_of(taken.begin(), taken.end(),
                            [&r](const PlotRect& t) { return overlaps(r, t); });
    };
    const bool hasFirst = first >= 0 && static_cast<std::size_t>(first) < markers.size();
    if (hasFirst) {
        taken.push_back(out[static_cast<std::size_t>(first)]);
    }
    for (std::size_t i = 0; i < markers.size(); ++i) {
        if (hasFirst && i == static_cast<std::size_t>(first)) {
            continue;
        }
        const PlotRect& m = markers[i];
        if (!isFree(m)) {
            for (const PlotPoint d : kSteps) {
                const PlotRect r{m.left + d.x * m.width(), m.top + d.y * m.height(),
                                 m.right + d.x * m.width(), m.bottom + d.y * m.height()};
                if (isFree(r)) {
                    out[i] = r;
                    break;
                }
            }
        }
        taken.push_back(out[i]);
    }
    return out;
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

std::optional<PlotPoint> CurveSmoother::add(PlotPoint p) {
    if (p.x >= left_) {
        x_ = started_ ? (x_ + p.x) / 2.0 : p.x;
        y_ = started_ ? (y_ + p.y) / 2.0 : p.y;
        started_ = true;
    } else if (!started_) {
        // Nothing inside the plot yet: there is no point of the curve to repeat.
        return std::nullopt;
    }
    return PlotPoint{static_cast<int>(std::lround(x_)), static_cast<int>(std::lround(y_))};
}

std::vector<PlotPoint> curvePoints(const PlotRect& plot, float zeroY, std::span<const double> freq,
                                   std::span<const double> db, bool smoothed) {
    return walkCurve(freq, db, kCurveMinHz, kCurveMaxHz, plot.left, smoothed,
                     [&](double hz, double level) {
                         return PlotPoint{frequencyToX(plot, hz), levelToY(plot, zeroY, level)};
                     });
}

size_t bezierPointCount(size_t collected) {
    // A start point and one segment, out of all points but the last.
    if (collected < 2 + kBezierSegmentPoints) {
        return 0;
    }
    const size_t usable = collected - 1;
    return (usable - 1) / kBezierSegmentPoints * kBezierSegmentPoints + 1;
}

}  // namespace oberin
