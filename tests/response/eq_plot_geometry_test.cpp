#include "response/eq_plot_geometry.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "response/curve_colors.h"

namespace oberin {
namespace {

// A 600 x 300 plot placed away from the origin, so offsets of L and T are exercised.
constexpr PlotRect kPlot{40, 10, 640, 310};

TEST(EqPlotGeometry, ZeroLineAndLevelMapping) {
    const float y0 = zeroLineY(kPlot);
    EXPECT_EQ(y0, 130.0f);  // T + 120
    struct Case {
        double db;
        int y;
    };
    for (const Case& c : std::array<Case, 7>{{{12.0, 10},
                                              {-18.0, 310},
                                              {-6.0, 190},
                                              {0.0, 130},
                                              {6.0, 70},
                                              {5.0, 80},
                                              {-15.0, 280}}}) {
        EXPECT_EQ(levelToY(kPlot, y0, c.db), c.y) << c.db;
    }
    // Back from y: the inverse at grid points, 0 exactly on the line.
    EXPECT_FLOAT_EQ(yToLevel(kPlot, y0, 10), 12.0f);
    EXPECT_FLOAT_EQ(yToLevel(kPlot, y0, 310), -18.0f);
    EXPECT_FLOAT_EQ(yToLevel(kPlot, y0, 190), -6.0f);
    EXPECT_FLOAT_EQ(yToLevel(kPlot, y0, 130), 0.0f);
    EXPECT_FLOAT_EQ(yToLevel(kPlot, y0, 70), 6.0f);
    EXPECT_FLOAT_EQ(yToLevel(kPlot, y0, 100), 3.0f);
    // A plot of 0 x 0 (before layout) does not divide by zero.
    EXPECT_EQ(yToLevel(PlotRect{}, 0.0f, 5), 0.0f);
    EXPECT_EQ(xToFrequency(PlotRect{}, 5), kAxisMinHz);
}

TEST(EqPlotGeometry, FrequencyMapping) {
    struct Case {
        double hz;
        int x;
    };
    for (const Case& c : std::array<Case, 5>{
             {{20.0, 40}, {20000.0, 640}, {1000.0, 379}, {200.0, 240}, {10.0, -20}}}) {
        EXPECT_EQ(frequencyToX(kPlot, c.hz), c.x) << c.hz;
    }
    EXPECT_EQ(xToFrequency(kPlot, 40 + 300), 632);
    EXPECT_EQ(xToFrequency(kPlot, 40), 20);
    EXPECT_EQ(xToFrequency(kPlot, 640), 20000);
    // Every grid frequency survives the round trip within one pixel and the rounding to Hz.
    for (int hz : kGridFrequencies) {
        const int back = xToFrequency(kPlot, frequencyToX(kPlot, hz));
        EXPECT_LE(back, hz) << hz;
        EXPECT_LE(std::log10(hz) - std::log10(back), 3.0 / 600.0 + std::log10(1.0 + 0.5 / hz))
            << hz;
    }
}

TEST(EqPlotGeometry, GridValues) {
    EXPECT_EQ(kGridFrequencies.size(), 28u);
    EXPECT_EQ(kGridFrequencies.front(), 20);
    EXPECT_EQ(kGridFrequencies.back(), 20000);
    for (size_t i = 1; i < kGridFrequencies.size(); ++i) {
        const int step = kGridFrequencies[i] <= 100     ? 10
                         : kGridFrequencies[i] <= 1000  ? 100
                         : kGridFrequencies[i] <= 10000 ? 1000
                                                        : 10000;
        EXPECT_EQ(kGridFrequencies[i] - kGridFrequencies[i - 1], step) << i;
    }
    EXPECT_EQ(kGridLevels, (std::array<int, 5>{-15, -10, -5, 5, 10}));
}

TEST(EqPlotGeometry, ClampIntoPlot) {
    EXPECT_EQ(clampToPlot(kPlot, {0, 0}), (PlotPoint{40, 10}));
    EXPECT_EQ(clampToPlot(kPlot, {900, 900}), (PlotPoint{640, 310}));
    EXPECT_EQ(clampToPlot(kPlot, {100, 200}), (PlotPoint{100, 200}));
}

TEST(EqPlotGeometry, MarkerRectanglesStayInsideThePlot) {
    struct Case {
        PlotPoint p;
        int s;
        PlotRect expect;
    };
    const std::array<Case, 6> cases{{
        {{300, 100}, 100, {292, 92, 308, 108}},
        {{42, 12}, 100, {40, 10, 56, 26}},        // top-left corner
        {{638, 308}, 100, {624, 294, 640, 310}},  // bottom-right corner
        {{300, 100}, 150, {288, 88, 312, 112}},   // scaled: 12 either side
        {{48, 100}, 100, {40, 92, 56, 108}},      // exactly 8 from L is not "within"
        {{47, 100}, 100, {40, 92, 56, 108}},
    }};
    for (const Case& c : cases) {
        EXPECT_EQ(bandMarkerRect(kPlot, c.p, c.s), c.expect) << c.p.x << "," << c.p.y;
    }
}

TEST(EqPlotGeometry, ValueLabelAndQHandlePlaces) {
    struct Case {
        int y;
        int labelTop;
        int handleTop;
    };
    // Near the top: fixed; just above the bottom band: above the point; otherwise below it;
    // at the very bottom: fixed above the edge.
    const std::array<Case, 4> cases{{{15, 10 + 22, 10 + 12},
                                     {290, 290 - 29, 290 - 12},
                                     {150, 150 + 14, 150 + 4},
                                     {305, 310 - 37, 310 - 20}}};
    for (const Case& c : cases) {
        const PlotRect narrow = valueLabelRect(kPlot, {300, c.y}, false, 100);
        EXPECT_EQ(narrow.top, c.labelTop) << c.y;
        EXPECT_EQ(narrow.height(), 15);
        EXPECT_EQ(narrow.width(), 50);
        const auto [left, right] = qHandleRects(kPlot, {300, c.y}, 1.0f, 100);
        EXPECT_EQ(left.top, c.handleTop) << c.y;
        EXPECT_EQ(left.height(), 8);
        EXPECT_EQ(right.top, left.top);
    }
    EXPECT_EQ(valueLabelRect(kPlot, {50, 150}, true, 100), (PlotRect{40, 164, 190, 179}));
    EXPECT_EQ(valueLabelRect(kPlot, {630, 150}, true, 100), (PlotRect{490, 164, 640, 179}));
}

TEST(EqPlotGeometry, QHandleDistanceFollowsQ) {
    struct Case {
        float q;
        int d;
    };
    // d = round(81 / q), q limited to 0.5-9.0.
    for (const Case& c :
         std::array<Case, 5>{{{0.5f, 162}, {0.1f, 162}, {9.0f, 9}, {20.0f, 9}, {2.0f, 41}}}) {
        const auto [left, right] = qHandleRects(kPlot, {300, 150}, c.q, 100);
        EXPECT_EQ(left.left, 300 - 4 - c.d) << c.q;
        EXPECT_EQ(left.right, 300 + 4 - c.d) << c.q;
        EXPECT_EQ(right.left, 300 + c.d - 4) << c.q;
        EXPECT_EQ(right.right, 300 + c.d + 4) << c.q;
    }
}

TEST(EqPlotGeometry, QFromDragDistanceIsLimited) {
    struct Case {
        int dx;
        int s;
        float q;
    };
    const std::array<Case, 8> cases{{{0, 100, 9.0f},
                                     {3, 100, 9.0f},
                                     {-3, 100, 9.0f},
                                     {9, 100, 9.0f},
                                     {81, 100, 1.0f},
                                     {-162, 100, 0.5f},
                                     {400, 100, 0.5f},
                                     {243, 150, 0.5f}}};
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(qFromHandleDistance(c.dx, c.s), c.q) << c.dx << " at " << c.s;
    }
    // Placing the handle for a q and reading q back from its centre gives the same q.
    for (float q : {0.5f, 1.0f, 3.0f, 9.0f}) {
        const auto [left, right] = qHandleRects(kPlot, {300, 150}, q, 100);
        const int centre = (right.left + right.right) / 2;
        EXPECT_NEAR(qFromHandleDistance(centre - 300, 100), q, 0.05f) << q;
    }
}

TEST(EqPlotGeometry, CrossoverMarkers) {
    const float y0 = zeroLineY(kPlot);
    const PlotRect hp = crossoverMarkerRect(kPlot, y0, 1000, kHpMarkerDb, 100);
    EXPECT_EQ(hp, (PlotRect{372, levelToY(kPlot, y0, -8.0), 386, levelToY(kPlot, y0, -8.0) + 10}));
    // At the axis ends the 14-wide marker is kept inside.
    EXPECT_EQ(crossoverMarkerRect(kPlot, y0, 20, kLpMarkerDb, 100).left, 40);
    EXPECT_EQ(crossoverMarkerRect(kPlot, y0, 20000, kLpMarkerDb, 100).right, 640);
    EXPECT_EQ(crossoverMarkerRect(kPlot, y0, 20000, kLpMarkerDb, 100).top,
              levelToY(kPlot, y0, -11.0));
}

TEST(EqPlotGeometry, CrossoverDragLimits) {
    struct Case {
        int hz, hp, lp, newHp, newLp;
    };
    const std::array<Case, 4> cases{{{500, 100, 1000, 500, 500},
                                     {1000, 100, 1000, 100, 1000},  // equal is not below/above
                                     {2000, 100, 1000, 100, 2000},
                                     {50, 100, 1000, 50, 1000}}};
    for (const Case& c : cases) {
        EXPECT_EQ(draggedHighPass(c.hz, c.hp, c.lp), c.newHp) << c.hz;
        EXPECT_EQ(draggedLowPass(c.hz, c.hp, c.lp), c.newLp) << c.hz;
    }
}

// No two of `rects` share a pixel, none touches `clear`, all lie inside `plot`.
void expectApartAndInside(const std::vector<PlotRect>& rects, const PlotRect& plot,
                          const PlotRect& clear, const char* what) {
    for (std::size_t i = 0; i < rects.size(); ++i) {
        const PlotRect& r = rects[i];
        EXPECT_TRUE(r.left >= plot.left && r.right <= plot.right && r.top >= plot.top &&
                    r.bottom <= plot.bottom)
            << what << " " << i;
        EXPECT_FALSE(overlaps(r, clear)) << what << " " << i;
        for (std::size_t j = i + 1; j < rects.size(); ++j) {
            EXPECT_FALSE(overlaps(r, rects[j])) << what << " " << i << " and " << j;
        }
    }
}

TEST(EqPlotGeometry, TheLevelAxisIsLabelledUpToItsTopAndNoLabelsCollide) {
    for (const int height : {120, 180, 240, 300, 480}) {
        const PlotRect plot{40, 10, 640, 10 + height};
        const float y0 = zeroLineY(plot);
        const PlotRect frequencies{plot.left, plot.bottom - 13, plot.right, plot.bottom};
        const std::vector<AxisLabel> labels = levelAxisLabels(plot, y0, 3, 30, 12, frequencies);
        ASSERT_FALSE(labels.empty()) << height;
        // The axis reaches the EQ's highest gain: its label hangs just below the top edge.
        EXPECT_EQ(labels.front().level, 12) << height;
        EXPECT_EQ(labels.front().rect.top, plot.top) << height;
        std::vector<PlotRect> rects;
        bool zero = false;
        for (const AxisLabel& l : labels) {
            rects.push_back(l.rect);
            zero = zero || l.level == 0;
            // Every other label sits on its line.
            if (l.level != 12) {
                EXPECT_EQ(l.rect.bottom, levelToY(plot, y0, l.level)) << height << " " << l.level;
            }
        }
        EXPECT_TRUE(zero) << height;
        expectApartAndInside(rects, plot, frequencies, "axis label");
    }
    // A tall plot has room for every label; a short one drops those that would collide.
    constexpr PlotRect kTall{0, 0, 600, 600};
    EXPECT_EQ(levelAxisLabels(kTall, zeroLineY(kTall), 3, 30, 12, {}).size(), 7u);
    constexpr PlotRect kShort{0, 0, 600, 180};
    EXPECT_LT(levelAxisLabels(kShort, zeroLineY(kShort), 3, 30, 12, {}).size(), 7u);
}

TEST(EqPlotGeometry, BandNumbersKeepClearOfEachOtherAndOfTheReadout) {
    constexpr int kS = 100;
    const float y0 = zeroLineY(kPlot);
    const auto markersAt = [&](const std::vector<std::pair<int, double>>& bands) {
        std::vector<PlotRect> out;
        for (const auto& [hz, db] : bands) {
            out.push_back(
                bandMarkerRect(kPlot, {frequencyToX(kPlot, hz), levelToY(kPlot, y0, db)}, kS));
        }
        return out;
    };
    std::vector<std::pair<int, double>> graphic;
    for (int hz : {20,   25,   31,   40,   50,   63,    80,    100,   125,  160,  200,
                   250,  315,  400,  500,  630,  800,   1000,  1250,  1600, 2000, 2500,
                   3150, 4000, 5000, 6300, 8000, 10000, 12500, 16000, 20000}) {
        graphic.emplace_back(hz, 0.0);
    }
    const struct {
        const char* what;
        std::vector<std::pair<int, double>> bands;
        int selected;
    } cases[] = {
        {"graphic, flat", graphic, -1},
        {"graphic, flat, one selected", graphic, 17},
        {"eight on one point", std::vector<std::pair<int, double>>(8, {1000, 0.0}), 3},
        {"all 31 on one point", std::vector<std::pair<int, double>>(31, {1000, 0.0}), 0},
        {"a pile in the top corner", std::vector<std::pair<int, double>>(12, {20000, 12.0}), 0},
        {"neighbours", {{1000, 0.0}, {1040, 0.5}, {1080, 1.0}, {990, -0.5}}, 1},
    };
    for (const auto& c : cases) {
        const std::vector<PlotRect> markers = markersAt(c.bands);
        PlotRect readout;
        if (c.selected >= 0) {
            const auto k = static_cast<std::size_t>(c.selected);
            const PlotPoint p{(markers[k].left + markers[k].right) / 2,
                              (markers[k].top + markers[k].bottom) / 2};
            readout = valueLabelRect(kPlot, p, true, kS);
        }
        const std::vector<PlotRect> labels =
            bandLabelRects(kPlot, markers, c.selected, std::vector<PlotRect>{readout});
        ASSERT_EQ(labels.size(), markers.size()) << c.what;
        expectApartAndInside(labels, kPlot, readout, c.what);
        if (c.selected >= 0) {
            const auto k = static_cast<std::size_t>(c.selected);
            EXPECT_EQ(labels[k], markers[k]) << c.what;  // the selected number stays put
        }
        // Each keeps its marker's size.
        for (std::size_t i = 0; i < labels.size(); ++i) {
            EXPECT_EQ(labels[i].width(), markers[i].width()) << c.what;
            EXPECT_EQ(labels[i].height(), markers[i].height()) << c.what;
        }
    }
    // Numbers with room stay on their markers: between the ends, where the 20 Hz and 20 kHz
    // markers are held inside the edges and meet their neighbours, the graphic bands have room.
    const std::vector<PlotRect> spread =
        markersAt(std::vector<std::pair<int, double>>(graphic.begin() + 1, graphic.end() - 1));
    EXPECT_EQ(bandLabelRects(kPlot, spread, -1, {}), spread);
}

TEST(EqPlotGeometry, HitTestTakesTheFirstMatch) {
    const std::array<PlotRect, 3> rects{{{0, 0, 10, 10}, {5, 5, 15, 15}, {20, 20, 30, 30}}};
    struct Case {
        PlotPoint p;
        int hit;
    };
    for (const Case& c : std::array<Case, 6>{{{{0, 0}, 0},
                                              {{7, 7}, 0},
                                              {{12, 12}, 1},
                                              {{10, 10}, 1},  // right and bottom edges are out
                                              {{30, 25}, -1},
                                              {{29, 29}, 2}}}) {
        EXPECT_EQ(hitTest(rects, c.p), c.hit) << c.p.x << "," << c.p.y;
    }
    EXPECT_EQ(hitTest({}, {0, 0}), -1);
}

TEST(EqPlotGeometry, CurvePointsWalkDownAndSkipOutsideTheWindow) {
    const float y0 = zeroLineY(kPlot);
    const std::vector<double> freq{5.0, 20.0, 1000.0, 20000.0, 30000.0};
    const std::vector<double> db{0.0, 0.0, -6.0, 12.0, 0.0};
    const std::vector<PlotPoint> raw = curvePoints(kPlot, y0, freq, db, false);
    EXPECT_EQ(raw, (std::vector<PlotPoint>{{640, 10}, {379, 190}, {40, 130}}));
    // Smoothed: the first point as is, then running means (rounded).
    const std::vector<PlotPoint> smooth = curvePoints(kPlot, y0, freq, db, true);
    EXPECT_EQ(smooth, (std::vector<PlotPoint>{{640, 10}, {510, 100}, {275, 115}}));
}

TEST(EqPlotGeometry, SmootherRepeatsForPointsLeftOfThePlot) {
    const float y0 = zeroLineY(kPlot);
    const std::vector<double> freq{12.0, 15.0, 1000.0};
    const std::vector<double> db{-18.0, -18.0, 0.0};
    EXPECT_EQ(curvePoints(kPlot, y0, freq, db, true),
              (std::vector<PlotPoint>{{379, 130}, {379, 130}, {379, 130}}));
    // No point inside the plot yet: the smoother's start value is never drawn.
    EXPECT_TRUE(
        curvePoints(kPlot, y0, std::vector<double>{12.0}, std::vector<double>{0.0}, true).empty());
}

TEST(EqPlotGeometry, BezierChainLength) {
    struct Case {
        size_t collected, used;
    };
    for (const Case& c :
         std::array<Case, 7>{{{0, 0}, {4, 0}, {5, 4}, {6, 4}, {8, 7}, {9, 7}, {512, 511}}}) {
        EXPECT_EQ(bezierPointCount(c.collected), c.used) << c.collected;
    }
}

TEST(CurveColors, ParsesTheSkinList) {
    EXPECT_EQ(parseCurveColors("#FFFF0000 #FF00FF00"),
              (std::vector<uint32_t>{0xFFFF0000u, 0xFF00FF00u}));
    const std::vector<uint32_t> two = parseCurveColors("#FFFF0000 #FF00FF00");
    EXPECT_EQ(curveColorOf(two, 0), 0xFFFF0000u);
    EXPECT_EQ(curveColorOf(two, 1), 0xFF00FF00u);
    EXPECT_EQ(curveColorOf(two, 2), kDefaultCurveColor);
    EXPECT_EQ(curveColorOf(two, -1), kDefaultCurveColor);
    EXPECT_TRUE(parseCurveColors("").empty());
    EXPECT_EQ(parseCurveColors("ff112233"), (std::vector<uint32_t>{0xFF112233u}));
    // Junk in a piece ends its digits; the table holds at most twelve.
    EXPECT_EQ(parseCurveColors("#12zz #34"), (std::vector<uint32_t>{0x12u, 0x34u}));
    std::string many;
    for (int i = 0; i < 15; ++i) {
        many += "#FF00000" + std::to_string(i % 10) + " ";
    }
    EXPECT_EQ(parseCurveColors(many).size(), kMaxCurveColors);
    EXPECT_EQ(parseArgb("#80FF8000"), 0x80FF8000u);
}

}  // namespace
}  // namespace oberin
