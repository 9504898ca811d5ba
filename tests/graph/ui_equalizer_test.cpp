// The response graph driven as the user drives it: hover, press, drag and release on a 600 x 300
// control, checking the notifications it raises and the values the manager reads back.
#include "graph/ui_equalizer.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QMouseEvent>
#include <QTest>
#include <memory>
#include <vector>

#include "response/channel_response.h"
#include "ui/notify_pump.h"
#include "ui/skin.h"

namespace oberin {
namespace {

constexpr PlotRect kPlot{0, 0, 600, 300};

// What one notification carried when it was raised: the values the manager would read.
struct Raised {
    QString type;
    QString userData;
    EqBand band;
    int hp = 0;
    int lp = 0;
};

class EqualizerFixture : public ::testing::Test {
protected:
    void SetUp() override {
        graph.setObjectName(QStringLiteral("equalizer"));
        graph.resize(600, 300);
        graph.show();
        // Through the pump, as the main window receives them.
        pump.attach(&graph);
        QObject::connect(&pump, &ui::NotifyPump::notified, [this](const ui::Notification& n) {
            const int index = std::max(0, graph.currentControlIndex());
            raised.push_back({n.type, ui::userDataOf(n.sender), graph.band(index), graph.hpFreq(),
                              graph.lpFreq()});
        });
        std::vector<EqBand> bands(3);
        bands[0] = {0.0f, 2.0f, 100, 1};
        bands[1] = {0.0f, 1.0f, 1000, 1};
        bands[2] = {0.0f, 4.0f, 10000, 1};
        graph.SetBands(bands, 3, -1);
        graph.setCurEqHpLp(100, 5000);
    }

    void mouse(QEvent::Type type, QPoint at) {
        const Qt::MouseButtons held =
            type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton);
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent e(type, QPointF(at), graph.mapToGlobal(QPointF(at)), button, held,
                      Qt::NoModifier);
        QApplication::sendEvent(&graph, &e);
    }
    void press(QPoint at) { QTest::mousePress(&graph, Qt::LeftButton, {}, at); }
    void move(QPoint at) { mouse(QEvent::MouseMove, at); }
    void release(QPoint at) { QTest::mouseRelease(&graph, Qt::LeftButton, {}, at); }
    static QPoint centre(const PlotRect& r) {
        return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }

    UIEqualizer graph;
    ui::NotifyPump pump;
    std::vector<Raised> raised;
};

TEST_F(EqualizerFixture, LaysOutBandsAndCrossoverMarkers) {
    EXPECT_EQ(graph.plotRect(), kPlot);
    EXPECT_EQ(graph.zeroLineY(), 120.0f);
    EXPECT_TRUE(graph.allFlat());
    EXPECT_EQ(graph.bandCount(), 3);
    // 1000 Hz lies at x 339 on a 600-wide plot.
    EXPECT_EQ(graph.bandMarkerRect(1), (PlotRect{331, 112, 347, 128}));
    EXPECT_EQ(graph.hpMarkerRect().left, frequencyToX(kPlot, 100) - 7);
    EXPECT_EQ(graph.hpMarkerRect().top, levelToY(kPlot, 120.0f, -8.0));
    EXPECT_EQ(graph.lpMarkerRect().top, levelToY(kPlot, 120.0f, -11.0));
    // Out-of-range corners hide their markers.
    graph.setCurEqHpLp(10, 20001);
    EXPECT_EQ(graph.hpFreq(), -1);
    EXPECT_EQ(graph.lpFreq(), -1);
    EXPECT_EQ(graph.hpMarkerRect(), PlotRect{});
}

TEST_F(EqualizerFixture, BandsOnOnePointShowEveryNumberApartAndEachCanBeTaken) {
    std::vector<EqBand> bands(6, EqBand{3.0f, 2.0f, 1000, 1});
    graph.SetBands(bands, 6, -1);
    graph.SetDragAllDirection(true);
    move(centre(graph.bandMarkerRect(0)));
    ASSERT_EQ(graph.currentControlIndex(), 0);
    const PlotRect readout = graph.valueReadoutRect();
    for (int i = 0; i < 6; ++i) {
        EXPECT_FALSE(overlaps(graph.bandLabelRect(i), readout)) << i;
        for (int j = i + 1; j < 6; ++j) {
            EXPECT_FALSE(overlaps(graph.bandLabelRect(i), graph.bandLabelRect(j))) << i << j;
        }
    }
    // A number drawn aside takes its own band, which stays where it is until it is moved.
    const QPoint aside = centre(graph.bandLabelRect(4));
    ASSERT_NE(graph.bandLabelRect(4), graph.bandMarkerRect(4));
    press(aside);
    EXPECT_EQ(graph.currentControlIndex(), 4);
    release(aside);
    // Within a pixel of where it was (a number is drawn 16 pixels or more away).
    EXPECT_NEAR(graph.band(4).freq, 1000, 15);
    EXPECT_NEAR(graph.band(4).gain, 3.0f, 0.15f);
    // Moved, it follows the pointer from where it was.
    press(centre(graph.bandLabelRect(4)));
    release(centre(graph.bandLabelRect(4)) + QPoint(0, -20));
    EXPECT_GT(graph.band(4).gain, 4.0f);
}

TEST_F(EqualizerFixture, HoverSelectsABandOnce) {
    move({10, 10});
    EXPECT_TRUE(raised.empty());
    move({339, 120});
    move({340, 121});  // still the same band: no second notification
    ASSERT_EQ(raised.size(), 1u);
    EXPECT_EQ(raised[0].type, eq_notify::kBand);
    EXPECT_EQ(raised[0].userData, QStringLiteral("1"));
    EXPECT_EQ(graph.currentControlIndex(), 1);
    EXPECT_EQ(graph.cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(graph.valueText(), QStringLiteral("0.0 dB"));
}

TEST_F(EqualizerFixture, DragAllMovesFrequencyAndGain) {
    graph.SetDragAllDirection(true);
    press({339, 120});
    EXPECT_EQ(graph.dragState(), UIEqualizer::DragState::INDEX_CAPTURED);
    EXPECT_EQ(graph.currentControlIndex(), 1);
    EXPECT_EQ(graph.cursor().shape(), Qt::SizeAllCursor);
    move({400, 60});
    ASSERT_EQ(raised.size(), 1u);
    EXPECT_EQ(raised[0].type, eq_notify::kBand);
    EXPECT_EQ(raised[0].band.freq, xToFrequency(kPlot, 400));
    EXPECT_FLOAT_EQ(raised[0].band.gain, 6.0f);
    // Dragged out of the plot: clamped to the top edge and the right edge.
    move({900, -50});
    ASSERT_EQ(raised.size(), 2u);
    EXPECT_EQ(raised[1].band.freq, 20000);
    EXPECT_FLOAT_EQ(raised[1].band.gain, 12.0f);
    release({300, 300});
    ASSERT_EQ(raised.size(), 3u);
    EXPECT_EQ(raised[2].band.freq, 632);
    EXPECT_FLOAT_EQ(raised[2].band.gain, -18.0f);
    EXPECT_EQ(graph.dragState(), UIEqualizer::DragState::NONE);
    EXPECT_EQ(graph.band(1).freq, 632);
    EXPECT_EQ(graph.valueText(), QStringLiteral("632 Hz 1.00 Q -18.0 dB"));
    // The marker followed the release point, kept inside the plot.
    EXPECT_EQ(graph.bandMarkerRect(1), (PlotRect{292, 284, 308, 300}));
}

TEST_F(EqualizerFixture, GraphicModeMovesOnlyTheGain) {
    press({339, 120});
    EXPECT_EQ(graph.cursor().shape(), Qt::SizeVerCursor);
    move({450, 180});
    ASSERT_EQ(raised.size(), 1u);
    EXPECT_EQ(raised[0].band.freq, 1000);
    EXPECT_FLOAT_EQ(raised[0].band.gain, -6.0f);
    // Only horizontal movement: nothing changed, nothing raised.
    move({500, 180});
    EXPECT_EQ(raised.size(), 1u);
    release({500, 180});
    EXPECT_EQ(raised.size(), 2u);
    EXPECT_EQ(graph.band(1).freq, 1000);
    EXPECT_EQ(graph.valueText(), QStringLiteral("-6.0 dB"));
    EXPECT_EQ(graph.qHandles().first, PlotRect{});
}

TEST_F(EqualizerFixture, ARefreshDuringADragKeepsTheDraggedBand) {
    press({339, 120});
    // The manager refreshes with another band selected (a band's box took the focus).
    std::vector<EqBand> bands{graph.band(0), graph.band(1), graph.band(2)};
    graph.SetBands(bands, 3, 2);
    EXPECT_EQ(graph.currentControlIndex(), 1);
    move({339, 180});
    ASSERT_EQ(raised.size(), 1u);
    EXPECT_EQ(raised[0].userData, QStringLiteral("1"));
    EXPECT_FLOAT_EQ(raised[0].band.gain, -6.0f);
    EXPECT_FLOAT_EQ(graph.band(2).gain, 0.0f);
    release({339, 180});
    // Once released, a refresh selects as it asks.
    graph.SetBands(bands, 3, 2);
    EXPECT_EQ(graph.currentControlIndex(), 2);
}

TEST_F(EqualizerFixture, QHandleDragIsLimited) {
    graph.SetDragAllDirection(true);
    std::vector<EqBand> bands{{0.0f, 1.0f, 1000, 1}};
    graph.SetBands(bands, 1, 0);
    const auto [left, right] = graph.qHandles();
    EXPECT_EQ(centre(right).x(), 339 + 81);
    press(centre(right));
    EXPECT_EQ(graph.dragState(), UIEqualizer::DragState::FACTOR_CAPTURED);
    EXPECT_EQ(graph.cursor().shape(), Qt::SizeHorCursor);
    move({339 + 2, 150});
    ASSERT_EQ(raised.size(), 1u);
    EXPECT_FLOAT_EQ(raised[0].band.q, 9.0f);
    move({339 - 250, 150});
    ASSERT_EQ(raised.size(), 2u);
    EXPECT_FLOAT_EQ(raised[1].band.q, 0.5f);
    release({339 + 81, 150});
    ASSERT_EQ(raised.size(), 3u);
    EXPECT_FLOAT_EQ(graph.band(0).q, 1.0f);
    EXPECT_EQ(graph.band(0).freq, 1000);
    EXPECT_EQ(graph.dragState(), UIEqualizer::DragState::NONE);
}

// The unit keeps Q in tenths: the handle passes on, and the label shows, the nearest tenth, and
// a move within one tenth raises nothing.
TEST_F(EqualizerFixture, ADraggedQIsOnTheUnitsTenths) {
    graph.SetDragAllDirection(true);
    std::vector<EqBand> bands{{0.0f, 1.0f, 1000, 1}};
    graph.SetBands(bands, 1, 0);
    press(centre(graph.qHandles().second));
    move({339 + 28, 150});  // 81 / 28 = 2.89
    ASSERT_EQ(raised.size(), 1u);
    EXPECT_FLOAT_EQ(raised[0].band.q, 2.9f);
    EXPECT_TRUE(graph.valueText().contains(QStringLiteral("2.90 Q")))
        << graph.valueText().toStdString();
    move({339 + 27, 150});  // 3.0
    ASSERT_EQ(raised.size(), 2u);
    EXPECT_FLOAT_EQ(raised[1].band.q, 3.0f);
    move({339 + 26, 150});  // 3.12: the next tenth
    ASSERT_EQ(raised.size(), 3u);
    EXPECT_FLOAT_EQ(raised[2].band.q, 3.1f);
    move({339 + 26, 140});  // the same distance
    EXPECT_EQ(raised.size(), 3u);
    release({339 + 26, 140});
    EXPECT_FLOAT_EQ(graph.band(0).q, 3.1f);
}

TEST_F(EqualizerFixture, HighPassStopsBelowTheLowPass) {
    graph.SetBands(std::vector<EqBand>{}, 0, 2);
    press(centre(graph.hpMarkerRect()));
    EXPECT_EQ(graph.dragState(), UIEqualizer::DragState::HP_CAPTURED);
    EXPECT_EQ(graph.currentControlIndex(), -1);
    const int x4000 = frequencyToX(kPlot, 4000) + 1;
    move({x4000, 200});
    ASSERT_EQ(raised.size(), 1u);
    EXPECT_EQ(raised[0].type, eq_notify::kHighPass);
    const int below = raised[0].hp;
    EXPECT_EQ(below, xToFrequency(kPlot, x4000));
    EXPECT_LT(below, 5000);
    // Past the low-pass marker: the last value below it stays, and the release still tells.
    move({590, 200});
    EXPECT_EQ(raised.size(), 1u);
    release({590, 200});
    ASSERT_EQ(raised.size(), 2u);
    EXPECT_EQ(raised[1].type, eq_notify::kHighPass);
    EXPECT_EQ(raised[1].hp, below);
    EXPECT_EQ(graph.lpFreq(), 5000);
}

TEST_F(EqualizerFixture, LowPassStopsAboveTheHighPass) {
    graph.SetBands(std::vector<EqBand>{}, 0, -1);
    press(centre(graph.lpMarkerRect()));
    EXPECT_EQ(graph.dragState(), UIEqualizer::DragState::LP_CAPTURED);
    move({0, 0});
    EXPECT_TRUE(raised.empty());
    release({frequencyToX(kPlot, 8000), 0});
    ASSERT_EQ(raised.size(), 1u);
    EXPECT_EQ(raised[0].type, eq_notify::kLowPass);
    EXPECT_EQ(graph.lpFreq(), xToFrequency(kPlot, frequencyToX(kPlot, 8000)));
    EXPECT_EQ(graph.hpFreq(), 100);
}

TEST_F(EqualizerFixture, PressOutsideEverythingCapturesNothing) {
    press({200, 20});
    EXPECT_EQ(graph.dragState(), UIEqualizer::DragState::NONE);
    release({250, 20});
    EXPECT_TRUE(raised.empty());
}

TEST_F(EqualizerFixture, CurvesAndColours) {
    std::vector<double> freq(6 * 512, 1000.0);
    std::vector<double> db(6 * 512, 0.0);
    const std::vector<int32_t> visible{1, 0, 1, 0, 1, 0};
    graph.SetCurves(freq, db, 6, 2, visible, 0);
    EXPECT_EQ(graph.channelCount(), 6);
    EXPECT_EQ(graph.currentChannel(), 2);
    graph.SetCurves(freq, db, 0, 4, visible, 0);  // ignored
    EXPECT_EQ(graph.currentChannel(), 2);
    // More channels than the caller's arrays carry: only what is there is copied.
    graph.SetCurves(freq, db, 8, 1, visible, 0);
    EXPECT_EQ(graph.channelCount(), 6);

    graph.setProperty("curvecolor", QStringLiteral("#FFFF0000 #FF00FF00"));
    EXPECT_EQ(graph.curveColors(), (std::vector<uint32_t>{0xFFFF0000u, 0xFF00FF00u}));
}

// Overlays are drawn over the plot with a legend in its top right corner; a click on a legend
// row hides its curve (and drags nothing), a second click shows it again.
TEST_F(EqualizerFixture, OverlaysHaveALegendWhoseRowsHideAndShowThem) {
    constexpr std::uint32_t kGreen = 0xFF00FF00;
    // A column holds the green curve where a pixel is clearly green (antialiased edges too).
    const auto columnHasGreen = [this](int x) {
        const QImage image = graph.grab().toImage();
        for (int y = 0; y < image.height(); ++y) {
            const QColor c = image.pixelColor(x, y);
            if (c.green() > 120 && c.red() < c.green() / 2 && c.blue() < c.green() / 2) {
                return true;
            }
        }
        return false;
    };
    const std::vector<GraphOverlay> overlays{
        {"Measured", kGreen, false, std::vector<double>(kResponsePoints, 6.0)},
        {"Target", 0xFFF5B041, true, std::vector<double>(kResponsePoints, -3.0)}};
    graph.SetOverlays(overlays);
    graph.grab();  // lays the graph out
    const std::vector<PlotRect> rows = graph.legendRows();
    ASSERT_EQ(rows.size(), 2u);
    const PlotRect plot = graph.plotRect();
    EXPECT_GT(rows[0].left, (plot.left + plot.right) / 2);  // right half
    EXPECT_LT(rows[0].top, (plot.top + plot.bottom) / 2);   // upper half
    EXPECT_EQ(rows[1].top, rows[0].bottom);
    const int x = plot.left + plot.width() / 4;  // left of the legend
    EXPECT_TRUE(columnHasGreen(x));

    press(centre(rows[0]));
    release(centre(rows[0]));
    EXPECT_EQ(graph.dragState(), UIEqualizer::DragState::NONE);
    EXPECT_TRUE(raised.empty());
    EXPECT_TRUE(graph.overlays().hidden(overlays[0]));
    EXPECT_FALSE(columnHasGreen(x));
    press(centre(rows[0]));
    release(centre(rows[0]));
    EXPECT_TRUE(columnHasGreen(x));

    graph.SetOverlays({});
    EXPECT_TRUE(graph.legendRows().empty());
}

TEST(UIEqualizerFactory, SkinTagCurveBuildsTheGraph) {
    ui::SkinLoader::registerControl(QStringLiteral("Curve"),
                                    [](QWidget* parent) { return new UIEqualizer(parent); });
    ui::SkinLoader loader;
    std::unique_ptr<QWidget> w(
        loader.createWidget(QStringLiteral("Curve"), nullptr, QStringLiteral("equalizer")));
    ASSERT_NE(qobject_cast<UIEqualizer*>(w.get()), nullptr);
    EXPECT_EQ(w->objectName(), QStringLiteral("equalizer"));
}

// Renders six channels of a tuned profile for the eye and checks the drawing's key colours.
TEST(UIEqualizerRender, DrawsCurvesMarkersAndGrid) {
    auto profile = std::make_unique<SceneProfile>();
    profile->channels[0].bypass = 0;
    auto bands = profile->bandsOf(0);
    bands[4].gain = 6.0f;
    bands[4].q = 1.5f;
    bands[17].gain = -8.0f;
    bands[17].q = 2.0f;
    bands[26].gain = 4.0f;
    profile->channels[0].crossover.setHpSlope(2);
    profile->channels[0].crossover.setHpFreq(60);
    profile->channels[0].crossover.setLpSlope(4);
    profile->channels[0].crossover.setLpFreq(16000);
    profile->showChEqualizer = {1, 1, 1, 1, 1, 1};
    std::vector<double> freq;
    std::vector<double> db;
    for (int c = 0; c < kOutputChannels; ++c) {
        ComputeChannelResponse(*profile, c, profile->channels[c].bypass == 1);
        freq.insert(freq.end(), profile->curveFreq[c].begin(), profile->curveFreq[c].end());
        db.insert(db.end(), profile->curveDb[c].begin(), profile->curveDb[c].end());
    }
    UIEqualizer graph;
    graph.resize(760, 320);
    graph.setProperty(
        "curvecolor",
        QStringLiteral("#FFF59E0B #FF38BDF8 #FF4ADE80 #FFF472B6 #FFA78BFA #FFFACC15"));
    graph.SetDragAllDirection(true);
    graph.SetBands(std::vector<EqBand>(bands.begin(), bands.end()), kEqBands, 17);
    graph.setCurEqHpLp(60, 16000);
    graph.SetCurves(freq, db, kOutputChannels, 0, profile->showChEqualizer, 0);
    EXPECT_FALSE(graph.allFlat());
    const QImage image = graph.grab().toImage();
    const QString out = QStringLiteral(OBERIN_TEST_OUTPUT_DIR);
    QDir().mkpath(out);
    EXPECT_TRUE(image.save(out + QStringLiteral("/equalizer_graph.png")));

    // The current channel's curve peaks at its boosted 8 kHz band, in red above 0 dB.
    const PlotRect plot{0, 0, 760, 320};
    const float y0 = zeroLineY(plot);
    const int x8k = frequencyToX(plot, 8000);
    int redY = -1;
    for (int y = 0; y < 320 && redY < 0; ++y) {
        const QColor c = image.pixelColor(x8k, y);
        if (c.red() > 200 && c.green() < 80 && c.blue() < 80) {
            redY = y;
        }
    }
    EXPECT_GE(redY, levelToY(plot, y0, 6.0));
    EXPECT_LE(redY, levelToY(plot, y0, 2.0));
    // A grid line of the fixed grey at 1 kHz, away from curves and labels.
    EXPECT_EQ(image.pixelColor(frequencyToX(plot, 1000), 300).rgb(),
              QColor(0x44, 0x44, 0x44).rgb());

    // A flat profile shows the bypass text, 40 px below the top, unless a logo replaces it.
    std::vector<EqBand> flat(kEqBands);
    fillDefaultBands(flat);
    graph.SetBands(flat, kEqBands, -1);
    EXPECT_TRUE(graph.allFlat());
    const QImage withText = graph.grab().toImage();
    EXPECT_TRUE(withText.save(out + QStringLiteral("/equalizer_graph_flat.png")));
    graph.setProperty("curvelogo", QStringLiteral("missing_logo.png"));
    const QImage withoutText = graph.grab().toImage();
    int changed = 0;
    for (int y = 0; y < withText.height(); ++y) {
        for (int x = 0; x < withText.width(); ++x) {
            if (withText.pixel(x, y) != withoutText.pixel(x, y)) {
                ++changed;
                ASSERT_GE(y, 40) << x;
            }
        }
    }
    EXPECT_GT(changed, 50);
}

}  // namespace
}  // namespace oberin
