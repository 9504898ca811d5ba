#include "graph/ui_equalizer_ac.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>

#include "graph/plot_painting.h"
#include "ui/skin_attribute.h"

namespace oberin {

namespace {

const QColor kPlotBackground(0x0c, 0x0f, 0x13);
constexpr double kCurvePenWidth = 2.0;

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

void* UIEqualizerAc::GetInterface(const QString& name) {
    return name.compare(QLatin1String("Curve"), Qt::CaseInsensitive) == 0 ? this : nullptr;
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

void UIEqualizerAc::SetEqCurves(std::span<const double> freq, std::span<const double> db, int n,
                                std::span<const uint8_t> visible) {
    if (n <= 0) {
        return;
    }
    eq_.assign(freq, db, n, visible);
    update();
}

void UIEqualizerAc::SetMeasuredCurves(std::span<const double> freq, std::span<const double> db,
                                      int n, std::span<const uint8_t> visible) {
    if (n <= 0) {
        return;
    }
    measured_.assign(freq, db, n, visible);
    update();
}

void UIEqualizerAc::paintEvent(QPaintEvent*) {
    // Laid out on every paint: the graph has no state that depends on its size.
    const PlotRect plot = plotRect();
    const float zeroY = calibrationZeroLineY(plot);
    QPainter p(this);
    p.fillRect(rect(), kPlotBackground);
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
        p.setPen(curvePen(kMeasuredColors[k]));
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
}

}  // namespace oberin
