// The calibration graph, the round progress indicator and the selectable button as drawn
// controls: what they keep, what they paint where, and which look a selected button shows.
#include <gtest/gtest.h>

#include <QImage>
#include <QTest>
#include <array>
#include <vector>

#include "graph/ui_equalizer_ac.h"
#include "ui/circle_progress_ui.h"
#include "ui/sbutton_ui.h"

namespace oberin {
namespace {

// Flat curves, one channel per level, on the response grid's 512 points or on 121 measured
// points.
struct Curves {
    std::vector<double> freq;
    std::vector<double> db;
};
Curves flatCurves(std::initializer_list<double> levels, size_t points) {
    Curves c;
    for (double level : levels) {
        for (size_t k = 0; k < points; ++k) {
            c.freq.push_back(20.0 * std::pow(1000.0, double(k) / double(points - 1)));
            c.db.push_back(level);
        }
    }
    return c;
}

bool nearColor(QRgb pixel, uint32_t argb) {
    const QColor a = QColor::fromRgb(pixel);
    const QColor b = QColor::fromRgba(argb);
    return std::abs(a.red() - b.red()) < 40 && std::abs(a.green() - b.green()) < 40 &&
           std::abs(a.blue() - b.blue()) < 40;
}

// The rows of a column that hold a curve: brighter than the grid and the background.
std::vector<int> curveRows(const QImage& image, int x) {
    std::vector<int> rows;
    for (int y = 0; y < image.height(); ++y) {
        const QColor c = QColor::fromRgb(image.pixel(x, y));
        if (std::max({c.red(), c.green(), c.blue()}) > 120) {
            rows.push_back(y);
        }
    }
    return rows;
}

TEST(UIEqualizerAc, DrawsVisibleChannelsAtTheirLevels) {
    UIEqualizerAc graph;
    graph.resize(600, 400);
    const Curves eq = flatCurves({-10.0, -15.0}, kResponsePoints);
    const Curves measured = flatCurves({15.0, 10.0}, kMeasuredPoints);
    graph.SetEqCurves(eq.freq, eq.db, 2, std::array<uint8_t, 2>{1, 0});
    graph.SetMeasuredCurves(measured.freq, measured.db, 2, std::array<uint8_t, 2>{0, 1});
    const QImage image = graph.grab().toImage();
    // Shown: the correction of channel 0 at -10 dB (T + 300) and the measured response of
    // channel 1 at +10 dB (T + 100, dashed), each in its colour. Nothing else is drawn in the
    // column above the frequency values along the bottom.
    const int x = 300;
    EXPECT_TRUE(nearColor(image.pixel(x, 300), UIEqualizerAc::kCorrectionColors[0]));
    bool dashSeen = false;
    for (int dx = -12; dx <= 12; ++dx) {
        dashSeen =
            dashSeen || nearColor(image.pixel(x + dx, 100), UIEqualizerAc::kMeasuredColors[1]);
    }
    EXPECT_TRUE(dashSeen);
    for (int y : curveRows(image, x)) {
        if (y < 380) {
            EXPECT_TRUE(std::abs(y - 300) <= 2 || std::abs(y - 100) <= 2) << y;
        }
    }
}

TEST(UIEqualizerAc, NamesItsCurvesAndItsAxes) {
    UIEqualizerAc graph;
    graph.resize(560, 300);
    const Curves eq = flatCurves({-10.0, -15.0, 0.0}, kResponsePoints);
    const Curves measured = flatCurves({15.0, 10.0, 0.0}, kMeasuredPoints);
    graph.SetEqCurves(eq.freq, eq.db, 3, std::array<uint8_t, 3>{1, 1, 0});
    graph.SetMeasuredCurves(measured.freq, measured.db, 3, std::array<uint8_t, 3>{1, 0, 1});
    std::vector<std::string> labels;
    for (const GraphOverlay& row : graph.legend().all()) {
        labels.push_back(row.label + (row.dashed ? " (dashed)" : ""));
    }
    EXPECT_EQ(labels, (std::vector<std::string>{
                          "CH1 ${irc_legend_correction}", "CH1 ${overlay_measured} (dashed)",
                          "CH2 ${irc_legend_correction}", "CH3 ${overlay_measured} (dashed)"}));
    const PlotRect plot = graph.plotRect();
    const auto rows = graph.legendRows();
    ASSERT_EQ(rows.size(), 4u);
    const auto texts = graph.axisTexts();
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const PlotRect& r = texts[i].second;
        EXPECT_TRUE(r.left >= plot.left && r.right <= plot.right && r.top >= plot.top &&
                    r.bottom <= plot.bottom)
            << texts[i].first.toStdString();
        for (std::size_t j = i + 1; j < texts.size(); ++j) {
            const PlotRect& o = texts[j].second;
            EXPECT_TRUE(r.right <= o.left || o.right <= r.left || r.bottom <= o.top ||
                        o.bottom <= r.top)
                << texts[i].first.toStdString() << " / " << texts[j].first.toStdString();
        }
        for (const PlotRect& row : rows) {
            EXPECT_TRUE(r.right <= row.left || row.right <= r.left || r.bottom <= row.top ||
                        row.bottom <= r.top)
                << texts[i].first.toStdString() << " under the legend";
        }
    }
    EXPECT_FALSE(graph.grab().toImage().isNull());
}

TEST(UIEqualizerAc, NoChannelsKeepsWhatIsShown) {
    UIEqualizerAc graph;
    graph.resize(300, 200);
    const Curves measured = flatCurves({0.0, 5.0, -5.0}, kMeasuredPoints);
    graph.SetMeasuredCurves(measured.freq, measured.db, 3, std::array<uint8_t, 3>{1, 1, 0});
    const QImage before = graph.grab().toImage();
    graph.SetMeasuredCurves({}, {}, 0, {});
    graph.SetEqCurves({}, {}, -1, {});
    EXPECT_EQ(graph.measuredChannelCount(), 3);
    EXPECT_TRUE(graph.measuredVisible(1));
    EXPECT_FALSE(graph.measuredVisible(2));
    EXPECT_EQ(graph.grab().toImage(), before);
    // A count beyond the arrays given is held to what they carry.
    graph.SetMeasuredCurves(measured.freq, measured.db, 8, std::array<uint8_t, 3>{1, 1, 1});
    EXPECT_EQ(graph.measuredChannelCount(), 3);
}

TEST(UIEqualizerAc, TakesTheLabelTextAttributes) {
    UIEqualizerAc graph;
    EXPECT_EQ(graph.textStyle().style, 0x24);
    graph.setProperty("align", QStringLiteral("center"));
    graph.setProperty("textcolor", QStringLiteral("#FF112233"));
    EXPECT_EQ(graph.textStyle().style, 0x25);
    EXPECT_EQ(graph.textStyle().textColor, QColor::fromRgba(0xFF112233));
}

TEST(CCircleProgressUI, RingGrowsClockwiseFromTheBottom) {
    CCircleProgressUI ring;
    ring.resize(100, 100);
    ring.setRange(0, 100);
    ring.setProperty("bkcolor", QStringLiteral("#FF202020"));
    ring.setProperty("forecolor", QStringLiteral("#FF00C000"));
    ring.setValue(25);
    EXPECT_EQ(ring.sweepDegrees(), 90);
    const QImage quarter = ring.grab().toImage();
    // On the ring (radius 40-50): from six o'clock to nine o'clock filled, the rest not.
    EXPECT_TRUE(nearColor(quarter.pixel(18, 82), 0xFF00C000));  // half past seven
    EXPECT_TRUE(nearColor(quarter.pixel(82, 82), 0xFF202020));  // half past four
    EXPECT_TRUE(nearColor(quarter.pixel(18, 18), 0xFF202020));  // half past ten
    EXPECT_TRUE(nearColor(quarter.pixel(50, 50), 0xFFFFFFFF));  // the white middle
    ring.setValue(100);
    const QImage full = ring.grab().toImage();
    for (const QPoint p : {QPoint(18, 82), QPoint(82, 82), QPoint(18, 18), QPoint(82, 18)}) {
        EXPECT_TRUE(nearColor(full.pixel(p), 0xFF00C000)) << p.x() << "," << p.y();
    }
}

TEST(CSButtonUI, SelectedLooksComeFromTheStripFrames) {
    CSButtonUI button;
    EXPECT_EQ(button.stripFrame(CSButtonUI::Look::Normal), -1);  // no strip: whole images
    button.setProperty("selectedstateimage", QStringLiteral("images/strip.png"));
    button.setProperty("selectedstatecount", QStringLiteral("4"));
    EXPECT_EQ(button.stripFrame(CSButtonUI::Look::Normal), 0);
    EXPECT_EQ(button.stripFrame(CSButtonUI::Look::Hot), 1);
    EXPECT_EQ(button.stripFrame(CSButtonUI::Look::Pushed), 2);
    button.setProperty("selectedstatecount", QStringLiteral("1"));
    EXPECT_EQ(button.stripFrame(CSButtonUI::Look::Pushed), 0);

    // Selected is the application's to set; a click leaves it.
    button.setProperty("selected", QStringLiteral("true"));
    EXPECT_TRUE(button.isSelected());
    button.resize(80, 30);
    button.show();
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_TRUE(button.isSelected());
    button.setSelected(false);
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_FALSE(button.isSelected());
}

TEST(CSButtonUI, SelectedBackgroundAndText) {
    CSButtonUI button;
    button.resize(80, 30);
    button.setProperty("selectedbkcolor", QStringLiteral("#FF3050A0"));
    const QImage plain = button.grab().toImage();
    EXPECT_FALSE(nearColor(plain.pixel(3, 3), 0xFF3050A0));
    button.setSelected(true);
    const QImage selected = button.grab().toImage();
    EXPECT_TRUE(nearColor(selected.pixel(3, 3), 0xFF3050A0));
}

}  // namespace
}  // namespace oberin
