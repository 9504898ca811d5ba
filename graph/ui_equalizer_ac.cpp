#include "graph/ui_equalizer_ac.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

#include "graph/plot_painting.h"
#include "ui/skin_attribute.h"

namespace oberin {

namespace {

constexpr int kSmallTextPx = 10;
constexpr int kTextGap = 4;
constexpr std::array<int, 5> kLevelTexts = {15, 10, 0, -10, -15};

template <size_t Points>
void copyCurves(std::span<const double> from, int n,
                std::array<std::array<double, Points>, UIEqualizerAc::kMaxChannels>& to) {
    for (auto& curve : to) {
        curve.fill(0.0);
    }
    for (int c = 0; c < n; ++c) {
        const auto offset = static_cast<ptrdiff_t>(static_cast<size_t>(c) * Points);
        std::copy_n(from.begin() + offset, Points, to[static_cast<size_t>(c)].begin());
    }
}

}  // namespace

template <size_t Points>
void UIEqualizerAc::CurveSet<Points>::assign(std::span<const double> f, std::span<const double> d,
                                             int n, std::span<const uint8_t> flags) {
    // Only as many channels as the graph holds and the caller's arrays carry.
    const auto available = static_cast<int>(std::min(f.size(), d.size()) / Points);
    count = std::min({n, kMaxChannels, available});
    visible.fill(0);
    for (int c = 0; c < count && static_cast<size_t>(c) < flags.size(); ++c) {
        visible[static_cast<size_t>(c)] = flags[static_cast<size_t>(c)] != 0 ? 1 : 0;
    }
    copyCurves<Points>(f, count, freq);
    copyCurves<Points>(d, count, db);
}

UIEqualizerAc::UIEqualizerAc(QWidget* parent) : ui::SkinControl(parent) {
    text_.style = LabelTextStyle::kVCentredSingleLine;
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void UIEqualizerAc::SetAttribute(const QString& name, const QString& value) {
    text_.set(name, value);
}

bool UIEqualizerAc::event(QEvent* e) {
    if (const auto attribute = dynamicAttribute(*this, *e)) {
        SetAttribute(attribute->first, attribute->second);
    }
    return ui::SkinControl::event(e);
}

QFont UIEqualizerAc::smallFont() const {
    QFont f = font();
    f.setPixelSize(kSmallTextPx);
    return f;
}

void UIEqualizerAc::updateLegend() {
    std::vector<GraphOverlay> rows;
    for (int c = 0; c < kMaxChannels; ++c) {
        const auto k = static_cast<size_t>(c);
        const std::string channel = "CH" + std::to_string(c + 1) + " ";
        if (c < eq_.count && eq_.visible[k] != 0) {
            rows.push_back({channel + "${irc_legend_correction}", kCorrectionColors[k], false, {}});
        }
        if (c < measured_.count && measured_.visible[k] != 0) {
            rows.push_back({channel + "${overlay_measured}", kMeasuredColors[k], true, {}});
        }
    }
    legend_.set(rows);
}

std::vector<PlotRect> UIEqualizerAc::legendRows() const {
    return legend_.legendRows(plotRect(), smallFont(), kUnitScale);
}

std::vector<std::pair<QString, PlotRect>> UIEqualizerAc::axisTexts() const {
    std::vector<std::pair<QString, PlotRect>> texts;
    const PlotRect plot = plotRect();
    const float zeroY = calibrationZeroLineY(plot);
    const QFontMetrics m(smallFont());
    const int h = m.height();
    for (const auto& [hz, text] : kFrequencyAxisLabels) {
        // The last value carries the axis's unit.
        const QString t =
            QString::fromLatin1(text) +
            (hz == kFrequencyAxisLabels.back().first ? QStringLiteral(" Hz") : QString());
        const int x = static_cast<int>(calibrationPoint(plot, zeroY, hz, 0).x) + kTextGap;
        texts.emplace_back(t, PlotRect{x, plot.bottom - h - kTextGap, x + m.horizontalAdvance(t),
                                       plot.bottom - kTextGap});
    }
    for (const int level : kLevelTexts) {
        const QString t = (level > 0 ? QStringLiteral("+%1") : QStringLiteral("%1")).arg(level) +
                          (level == 15 ? QStringLiteral(" dB") : QString());
        const int y = static_cast<int>(calibrationPoint(plot, zeroY, kAxisMinHz, level).y);
        texts.emplace_back(t,
                           // Just above its line, which stays in sight.
                           PlotRect{plot.left + kTextGap, y - h,
                                    plot.left + kTextGap + m.horizontalAdvance(t), y});
    }
    return texts;
}

void UIEqualizerAc::SetEqCurves(std::span<const double> freq, std::span<const double> db, int n,
                                std::span<const uint8_t> visible) {
    if (n <= 0) {
        return;
    }
    eq_.assign(freq, db, n, visible);
    updateLegend();
    update();
}

void UIEqualizerAc::SetMeasuredCurves(std::span<const double> freq, std::span<const double> db,
                                      int n, std::span<const uint8_t> visible) {
    if (n <= 0) {
        return;
    }
    measured_.assign(freq, db, n, visible);
    updateLegend();
    update();
}

void UIEqualizerAc::paintEvent(QPaintEvent*) {
    // Laid out on every paint: the graph has no state that depends on its size.
    const PlotRect plot = plotRect();
    const float zeroY = calibrationZeroLineY(plot);
    QPainter p(this);
    p.fillRect(rect(), QColor::fromRgba(kPlotBackground));
    std::array<int, kCalibrationGridLevels.size()> levelYs{};
    std::transform(kCalibrationGridLevels.begin(), kCalibrationGridLevels.end(), levelYs.begin(),
                   [&](int level) {
                       return static_cast<int>(calibrationPoint(plot, zeroY, kAxisMinHz, level).y);
                   });
    drawPlotGrid(p, plot, static_cast<int>(zeroY), levelYs, 1);

    p.setClipRect(QRect(plot.left, plot.top, plot.width(), plot.height()));
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setBrush(Qt::NoBrush);
    auto curvePen = [](uint32_t argb) {
        QPen pen(QColor::fromRgba(argb), kCurvePenWidth);
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
        return pen;
    };
    for (int c = 0; c < measured_.count; ++c) {
        const auto k = static_cast<size_t>(c);
        if (measured_.visible[k] == 0) {
            continue;
        }
        const std::vector<PlotPoint> pts =
            calibrationCurvePoints(plot, zeroY, measured_.freq[k], measured_.db[k], false);
        QPen measuredPen = curvePen(kMeasuredColors[k]);
        measuredPen.setStyle(Qt::DashLine);  // told apart from the correction by the legend
        p.setPen(measuredPen);
        p.drawPath(bezierChain(cardinalSplineBezier(pts)));
    }
    for (int c = 0; c < eq_.count; ++c) {
        const auto k = static_cast<size_t>(c);
        if (eq_.visible[k] == 0) {
            continue;
        }
        const std::vector<PlotPoint> pts =
            calibrationCurvePoints(plot, zeroY, eq_.freq[k], eq_.db[k], true);
        p.setPen(curvePen(kCorrectionColors[k]));
        p.drawPath(bezierChain(pts, bezierPointCount(pts.size())));
    }
    p.setClipping(false);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setFont(smallFont());
    p.setPen(QColor::fromRgba(kAxisTextColor));
    for (const auto& [text, r] : axisTexts()) {
        p.drawText(QRect(r.left, r.top, r.width(), r.height()), Qt::AlignLeft | Qt::AlignVCenter,
                   text);
    }
    legend_.drawLegend(p, plot, smallFont(), kUnitScale);
}

}  // namespace oberin
