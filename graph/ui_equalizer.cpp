#include "graph/ui_equalizer.h"
#include "response/channel_response.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <algorithm>
#include <cmath>

#include "common/debug_log.h"
#include "graph/plot_painting.h"
#include "model/unit_steps.h"
#include "response/curve_colors.h"
#include "ui/language_manager.h"
#include "ui/skin.h"
#include "ui/skin_attribute.h"

namespace oberin {

namespace {

constexpr QRgb kCurrentCurveColor = 0xFFFF0000;
constexpr QRgb kMarkerColor = 0xFFFFFFFF;
constexpr QRgb kSelectedColor = 0xFFFF0000;
constexpr QRgb kBypassTextColor = 0x77777777;

// Text sizes in pixels (units of s): the all-bypass notice, the axis labels, the band markers.
constexpr int kBypassTextPx = 22;
constexpr int kAxisLabelPx = 10;
constexpr int kMarkerTextPx = 11;
// The all-bypass notice starts this far below the plot's top (not scaled).
constexpr int kBypassTextTop = 40;
// Axis labels: their box, and their distance from the grid line they name (units of s).
constexpr int kAxisLabelHeight = 12;
constexpr int kAxisLabelWidth = 30;
constexpr int kFrequencyLabelGap = 2;
constexpr int kFrequencyLabelLift = 1;
constexpr int kLevelLabelIndent = 3;
constexpr int kLegendTextPx = 11;
// Curve pens in pixels at s = 100: every curve kCurvePenWidth wide, the background curves 3 wide
// when the current channel has no colour of its own and only its red tells it apart.
constexpr double kWideCurvePenWidth = 3.0;

QRect toQRect(const PlotRect& r) {
    return {r.left, r.top, r.width(), r.height()};
}

}  // namespace

UIEqualizer::UIEqualizer(QWidget* parent) : ui::SkinControl(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
}

void UIEqualizer::SetAttribute(const QString& name, const QString& value) {
    if (text_.set(name, value)) {
        return;
    }
    if (name == QLatin1String("bypassfont")) {
        bypassFont_ = value.toInt();
    } else if (name == QLatin1String("curvecolor")) {
        curveColors_ = parseCurveColors(value.toStdString());
        update();
    } else if (name == QLatin1String("curvelogo")) {
        curveLogo_ = value;
        update();
    }
}

bool UIEqualizer::event(QEvent* e) {
    if (const auto attribute = dynamicAttribute(*this, *e)) {
        SetAttribute(attribute->first, attribute->second);
    }
    return ui::SkinControl::event(e);
}

void UIEqualizer::SetBands(std::span<const EqBand> bands, int count, int selectIndex) {
    plotRect_ = {0, 0, width(), height()};
    mBandCount = std::clamp(count, 0, std::min(kEqBands, static_cast<int>(bands.size())));
    std::copy_n(bands.begin(), mBandCount, mBands.begin());
    allFlat_ = std::none_of(mBands.begin(), mBands.begin() + mBandCount,
                            [](const EqBand& b) { return b.gain != 0.0f; });
    // A drag keeps its band selected: a refresh that selects another band (a band's box taking
    // the focus as the window is activated by the press) would otherwise move a band whose
    // changes are reported under the old index.
    if (dragState_ == DragState::NONE) {
        mCurrentControlIndex = selectIndex;
    }
    layoutAll();
    update();
}

void UIEqualizer::setCurEqHpLp(int hpFreq, int lpFreq) {
    auto accept = [this](int hz, int& stored, PlotRect& rect, float levelDb) {
        if (hz >= kAxisMinHz && hz <= kAxisMaxHz) {
            stored = hz;
            rect = crossoverMarkerRect(plotRect_, zeroLineY_, hz, levelDb, scale_);
            OLOG("setCurEqHpLp mHpFreq(%d)\n", hz);
        } else {
            stored = kNoCorner;
            rect = {};
        }
    };
    accept(hpFreq, mHpFreq, hpRect_, kHpMarkerDb);
    accept(lpFreq, mLpFreq, lpRect_, kLpMarkerDb);
    update();
}

void UIEqualizer::SetCurves(std::span<const double> freq, std::span<const double> db, int n,
                            int currentChannel, std::span<const int32_t> visible, int extra) {
    if (n <= 0) {
        return;
    }
    // The arrays hold at most eight channels, and only as many as the caller's spans carry.
    const auto available = static_cast<int>(std::min(freq.size(), db.size()) / kResponsePoints);
    channelCount_ = std::min({n, kMaxChannels, available});
    for (int c = 0; c < channelCount_; ++c) {
        visible_[static_cast<size_t>(c)] =
            static_cast<size_t>(c) < visible.size() && visible[static_cast<size_t>(c)] != 0;
    }
    for (auto& curve : curveFreq_) {
        curve.fill(0.0);
    }
    for (auto& curve : curveDb_) {
        curve.fill(0.0);
    }
    for (int c = 0; c < channelCount_; ++c) {
        const size_t offset = static_cast<size_t>(c) * kResponsePoints;
        std::copy_n(freq.begin() + static_cast<ptrdiff_t>(offset), kResponsePoints,
                    curveFreq_[static_cast<size_t>(c)].begin());
        std::copy_n(db.begin() + static_cast<ptrdiff_t>(offset), kResponsePoints,
                    curveDb_[static_cast<size_t>(c)].begin());
    }
    currentChannel_ = currentChannel;
    curvesExtra_ = extra;
    update();
}

void UIEqualizer::layoutAll() {
    plotRect_ = {0, 0, width(), height()};
    zeroLineY_ = oberin::zeroLineY(plotRect_);
    if (plotRect_.width() != 0 && plotRect_.height() != 0 && zeroLineY_ != 0.0f) {
        layoutDone_ = true;
    }
    for (int i = 0; i < mBandCount; ++i) {
        const auto k = static_cast<size_t>(i);
        markerPoints_[k] = {frequencyToX(plotRect_, mBands[k].freq),
                            levelToY(plotRect_, zeroLineY_, mBands[k].gain)};
        markerRects_[k] = oberin::bandMarkerRect(plotRect_, markerPoints_[k], scale_);
    }
    placeSelection();
    placeCrossoverMarkers();
}

void UIEqualizer::refreshLayout() {
    if (bandSelected()) {
        const auto k = static_cast<size_t>(mCurrentControlIndex);
        markerRects_[k] = oberin::bandMarkerRect(plotRect_, markerPoints_[k], scale_);
    }
    placeSelection();
    placeCrossoverMarkers();
}

void UIEqualizer::placeSelection() {
    if (mCurrentControlIndex < 0 || mCurrentControlIndex >= kEqBands) {
        placeBandLabels();
        return;
    }
    const auto k = static_cast<size_t>(mCurrentControlIndex);
    const EqBand& b = mBands[k];
    const PlotPoint p = markerPoints_[k];
    if (mDragAllDirection) {
        valueText_ =
            QString::asprintf("%d Hz %s Q %.1f dB", b.freq,
                              qPrintable(QString::asprintf("%0.2f", double(b.q))), double(b.gain));
        valueRect_ = valueLabelRect(plotRect_, p, true, scale_);
        std::tie(qHandleLeft_, qHandleRight_) = qHandleRects(plotRect_, p, b.q, scale_);
    } else {
        valueText_ = QString::asprintf("%.1f dB", double(b.gain));
        valueRect_ = valueLabelRect(plotRect_, p, false, scale_);
    }
    placeBandLabels();
}

void UIEqualizer::placeBandLabels() {
    const auto n = static_cast<size_t>(std::clamp(mBandCount, 0, kEqBands));
    std::vector<PlotRect> keepClear;
    if (bandSelected()) {
        keepClear.push_back(valueRect_);
    }
    const std::vector<PlotRect> placed = bandLabelRects(plotRect_, std::span(markerRects_).first(n),
                                                        mCurrentControlIndex, keepClear);
    std::copy(placed.begin(), placed.end(), labelRects_.begin());
}

int UIEqualizer::bandAt(PlotPoint p) const {
    const auto n = static_cast<size_t>(std::clamp(mBandCount, 0, kEqBands));
    const int k = hitTest(std::span(labelRects_).first(n), p);
    return k >= 0 ? k : hitTest(std::span(markerRects_).first(n), p);
}

void UIEqualizer::placeCrossoverMarkers() {
    if (mHpFreq >= kAxisMinHz && mHpFreq <= kAxisMaxHz) {
        hpRect_ = crossoverMarkerRect(plotRect_, zeroLineY_, mHpFreq, kHpMarkerDb, scale_);
    }
    if (mLpFreq >= kAxisMinHz && mLpFreq <= kAxisMaxHz) {
        lpRect_ = crossoverMarkerRect(plotRect_, zeroLineY_, mLpFreq, kLpMarkerDb, scale_);
    }
}

void UIEqualizer::resizeEvent(QResizeEvent* e) {
    // Layouts size the control after it is built and on every window resize: lay out again so
    // markers stay on their curve.
    if (layoutDone_) {
        layoutAll();
    }
    ui::SkinControl::resizeEvent(e);
}

void UIEqualizer::selectBand(int index) {
    mCurrentControlIndex = index;
    setProperty("userData", QString::asprintf("%d", index));
    placeSelection();
}

// ---- painting

void UIEqualizer::paintEvent(QPaintEvent*) {
    OLOG("DoPaint!!\n");
    if (!layoutDone_) {
        layoutAll();
    } else {
        refreshLayout();
    }
    QPainter p(this);
    p.fillRect(rect(), QColor::fromRgba(kPlotBackground));
    drawGrid(p);
    const QRect plot = toQRect(plotRect_);
    if (!curveLogo_.isEmpty()) {
        const QPixmap logo(ui::Skin::path(curveLogo_));
        if (!logo.isNull()) {
            p.drawPixmap(plot.center() - logo.rect().center(), logo);
        }
    } else if (allFlat_) {
        QFont f = font();
        f.setPixelSize(std::max(1, scaled(kBypassTextPx, scale_)));
        f.setBold(true);
        p.setFont(f);
        p.setPen(QColor::fromRgba(kBypassTextColor));
        p.drawText(QRect(plotRect_.left, plotRect_.top + kBypassTextTop, plotRect_.width(),
                         plotRect_.height() - kBypassTextTop),
                   text_.alignment(),
                   ui::LanguageManager::instance().resolve(QStringLiteral("${all_bypass}")));
    }
    p.setClipRect(plot);
    drawCurves(p);
    overlays_.drawCurves(p, plotRect_, zeroLineY_, StandardFrequencyGrid(), scale_);
    p.setClipping(false);
    drawMarkers(p);
    overlays_.drawLegend(p, plotRect_, legendFont(), scale_);
}

void UIEqualizer::SetOverlays(std::span<const GraphOverlay> overlays) {
    overlays_.set(overlays);
    update();
}

QFont UIEqualizer::legendFont() const {
    QFont f = font();
    f.setPixelSize(std::max(1, scaled(kLegendTextPx, scale_)));
    return f;
}

std::vector<PlotRect> UIEqualizer::legendRows() const {
    return overlays_.legendRows(plotRect_, legendFont(), scale_);
}

void UIEqualizer::drawGrid(QPainter& p) const {
    const int lineWidth = std::max(1, scale_ / kUnitScale);
    std::array<int, kGridLevels.size()> levelYs{};
    std::transform(kGridLevels.begin(), kGridLevels.end(), levelYs.begin(),
                   [this](int level) { return levelToY(plotRect_, zeroLineY_, level); });
    drawPlotGrid(p, plotRect_, static_cast<int>(zeroLineY_), levelYs, lineWidth);

    // Faint axis values so the plot reads without the surrounding panel.
    QFont f = font();
    f.setPixelSize(std::max(1, scaled(kAxisLabelPx, scale_)));
    p.setFont(f);
    p.setPen(QColor::fromRgba(kAxisTextColor));
    const int textH = scaled(kAxisLabelHeight, scale_);
    const int textW = scaled(kAxisLabelWidth, scale_);
    for (const auto& [hz, text] : kFrequencyAxisLabels) {
        const int x = frequencyToX(plotRect_, hz);
        p.drawText(
            QRect(x + scaled(kFrequencyLabelGap, scale_),
                  plotRect_.bottom - textH - scaled(kFrequencyLabelLift, scale_), textW, textH),
            Qt::AlignLeft | Qt::AlignVCenter, QString::fromLatin1(text));
    }
    const PlotRect frequencyStrip{plotRect_.left,
                                  plotRect_.bottom - textH - scaled(kFrequencyLabelLift, scale_),
                                  plotRect_.right, plotRect_.bottom};
    for (const AxisLabel& label :
         levelAxisLabels(plotRect_, zeroLineY_, scaled(kLevelLabelIndent, scale_), textW, textH,
                         frequencyStrip)) {
        p.drawText(toQRect(label.rect), Qt::AlignLeft | Qt::AlignVCenter,
                   label.level > 0 ? QStringLiteral("+%1").arg(label.level)
                                   : QString::number(label.level));
    }
}

void UIEqualizer::drawCurves(QPainter& p) const {
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setBrush(Qt::NoBrush);
    auto draw = [&](int channel, QColor color, double width) {
        const auto k = static_cast<size_t>(channel);
        const std::vector<PlotPoint> pts = curvePoints(plotRect_, zeroLineY_, curveFreq_[k],
                                                       curveDb_[k], channel != currentChannel_);
        const size_t count = bezierPointCount(pts.size());
        if (count == 0) {
            return;
        }
        const QPainterPath path = bezierChain(pts, count);
        QPen pen(color, width);
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
        p.setPen(pen);
        p.drawPath(path);
    };
    const bool currentUncoloured = currentChannel_ >= static_cast<int>(curveColors_.size());
    const auto penWidth = [this](double width) { return width * scale_ / kUnitScale; };
    const double backgroundWidth =
        penWidth(currentUncoloured ? kWideCurvePenWidth : kCurvePenWidth);
    for (int i = 0; i < channelCount_; ++i) {
        if (i != currentChannel_ && visible_[static_cast<size_t>(i)] != 0) {
            draw(i, QColor::fromRgba(curveColorOf(curveColors_, i)), backgroundWidth);
        }
    }
    if (currentChannel_ >= 0 && currentChannel_ < channelCount_) {
        draw(currentChannel_, QColor::fromRgba(kCurrentCurveColor), penWidth(kCurvePenWidth));
    }
}

void UIEqualizer::drawMarkers(QPainter& p) const {
    p.setRenderHint(QPainter::Antialiasing, true);
    QFont f = font();
    f.setPixelSize(std::max(1, scaled(kMarkerTextPx, scale_)));
    f.setBold(true);
    p.setFont(f);
    const int align = text_.alignment();
    for (int i = 0; i < mBandCount; ++i) {
        const bool selected = i == mCurrentControlIndex;
        p.setPen(QColor::fromRgba(selected ? kSelectedColor : kMarkerColor));
        p.drawText(toQRect(labelRects_[static_cast<size_t>(i)]), align, QString::number(i + 1));
    }
    if (bandSelected()) {
        p.setPen(QColor::fromRgba(kSelectedColor));
        p.drawText(toQRect(valueRect_), align, valueText_);
        if (mDragAllDirection) {
            p.setRenderHint(QPainter::Antialiasing, false);
            p.setPen(QPen(QColor::fromRgba(kSelectedColor), std::max(1, scale_ / kUnitScale)));
            p.setBrush(Qt::NoBrush);
            p.drawRect(toQRect(qHandleLeft_).adjusted(0, 0, -1, -1));
            p.drawRect(toQRect(qHandleRight_).adjusted(0, 0, -1, -1));
        }
    }
    if (mHpFreq != kNoCorner) {
        p.setPen(
            QColor::fromRgba(dragState_ == DragState::HP_CAPTURED ? kSelectedColor : kMarkerColor));
        p.drawText(toQRect(hpRect_), align, QStringLiteral("H"));
    }
    if (mLpFreq != kNoCorner) {
        p.setPen(
            QColor::fromRgba(dragState_ == DragState::LP_CAPTURED ? kSelectedColor : kMarkerColor));
        p.drawText(toQRect(lpRect_), align, QStringLiteral("L"));
    }
}

// ---- mouse

PlotPoint UIEqualizer::plotPoint(const QMouseEvent* e) const {
    const QPoint pos = e->position().toPoint();
    return {pos.x(), pos.y()};
}

void UIEqualizer::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) {
        const PlotPoint p = plotPoint(e);
        // A click in the legend shows or hides its curve and drags nothing.
        if (overlays_.clickLegend(p, plotRect_, legendFont(), scale_)) {
            update();
            return;
        }
        if (mDragAllDirection && bandSelected() &&
            (qHandleLeft_.contains(p) || qHandleRight_.contains(p))) {
            setCursor(Qt::SizeHorCursor);
            dragState_ = DragState::FACTOR_CAPTURED;
        }
        if (dragState_ == DragState::NONE) {
            const int k = bandAt(p);
            if (k >= 0) {
                setCursor(mDragAllDirection ? Qt::SizeAllCursor : Qt::SizeVerCursor);
                // Taken by a number drawn aside, the band keeps its place until it is moved.
                const auto at = static_cast<size_t>(k);
                const PlotRect& label = labelRects_[at];
                grabOffset_ = label == markerRects_[at] || !label.contains(p)
                                  ? PlotPoint{}
                                  : PlotPoint{markerPoints_[at].x - p.x, markerPoints_[at].y - p.y};
                selectBand(k);
                dragState_ = DragState::INDEX_CAPTURED;
            }
        }
        if (dragState_ == DragState::NONE && mHpFreq != kNoCorner && hpRect_.contains(p)) {
            setCursor(Qt::SizeHorCursor);
            mCurrentControlIndex = -1;
            dragState_ = DragState::HP_CAPTURED;
        }
        if (dragState_ == DragState::NONE && mLpFreq != kNoCorner && lpRect_.contains(p)) {
            setCursor(Qt::SizeHorCursor);
            mCurrentControlIndex = -1;
            dragState_ = DragState::LP_CAPTURED;
        }
        update();
    }
    ui::SkinControl::mousePressEvent(e);
}

void UIEqualizer::hoverMove(PlotPoint p) {
    const int k = bandAt(p);
    if (k >= 0) {
        setCursor(Qt::PointingHandCursor);
        if (k != mCurrentControlIndex) {
            selectBand(k);
            raise(eq_notify::kBand);
            update();
        }
    } else if ((mDragAllDirection && bandSelected() &&
                (qHandleLeft_.contains(p) || qHandleRight_.contains(p))) ||
               (mHpFreq != kNoCorner && hpRect_.contains(p)) ||
               (mLpFreq != kNoCorner && lpRect_.contains(p))) {
        setCursor(Qt::SizeHorCursor);
    } else {
        setCursor(Qt::ArrowCursor);
    }
}

void UIEqualizer::mouseMoveEvent(QMouseEvent* e) {
    const PlotPoint raw = plotPoint(e);
    if (dragState_ == DragState::NONE) {
        hoverMove(raw);
        return;
    }
    drag(dragState_, clampToPlot(plotRect_, raw), DragPhase::Move);
}

void UIEqualizer::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) {
        const DragState state = dragState_;
        // Ended before the notification goes out: the receiver sees a control at rest.
        dragState_ = DragState::NONE;
        drag(state, clampToPlot(plotRect_, plotPoint(e)), DragPhase::Release);
        update();
    }
    ui::SkinControl::mouseReleaseEvent(e);
}

void UIEqualizer::drag(DragState state, PlotPoint c, DragPhase phase) {
    const bool release = phase == DragPhase::Release;
    switch (state) {
        case DragState::NONE:
            break;
        case DragState::INDEX_CAPTURED:
            dragBand(c, release);
            break;
        case DragState::FACTOR_CAPTURED:
            dragQ(c, release);
            break;
        case DragState::HP_CAPTURED:
            dragCrossover(PassBand::HighPass, c, release);
            break;
        case DragState::LP_CAPTURED:
            dragCrossover(PassBand::LowPass, c, release);
            break;
    }
}

void UIEqualizer::dragBand(PlotPoint pointer, bool release) {
    const PlotPoint c =
        clampToPlot(plotRect_, {pointer.x + grabOffset_.x, pointer.y + grabOffset_.y});
    if (!release) {
        OLOG("INDEX_CAPTURED move x(%d) y(%d) \n", c.x, c.y);
    }
    if (!bandSelected()) {
        return;
    }
    const auto k = static_cast<size_t>(mCurrentControlIndex);
    EqBand& band = mBands[k];
    if (mDragAllDirection) {
        markerPoints_[k].x = c.x;
    }
    markerPoints_[k].y = c.y;
    const int freq = xToFrequency(plotRect_, c.x);
    // The band shows what the unit will hold: its gain on the unit's tenths.
    const float gain = gainOnUnitStep(yToLevel(plotRect_, zeroLineY_, c.y));
    if (!release) {
        OLOG("freq (%d) gain(%.2f) \n", freq, double(gain));
    }
    // Only the frequency follows the pointer sideways, and only when dragging in all
    // directions.
    bool changed = release;
    if (release || std::fabs(band.gain - gain) > kGainMoveThreshold) {
        band.gain = gain;
        changed = true;
    }
    if (mDragAllDirection && freq != band.freq) {
        band.freq = freq;
        changed = true;
    }
    markerRects_[k] = oberin::bandMarkerRect(plotRect_, markerPoints_[k], scale_);
    placeSelection();
    if (changed) {
        raise(eq_notify::kBand);
    }
    if (release) {
        OLOG("freq (%d) gain(%.2f) \n", band.freq, double(band.gain));
        OLOG("INDEX_CAPTURED up x(%d) y(%d) \n", c.x, c.y);
        setCursor(Qt::PointingHandCursor);
    } else {
        update();
    }
}

void UIEqualizer::dragQ(PlotPoint c, bool release) {
    if (!release) {
        OLOG("FACTOR_CAPTURED index %d move x(%d) y(%d) \n", mCurrentControlIndex, c.x, c.y);
    }
    if (!bandSelected()) {
        return;
    }
    const auto k = static_cast<size_t>(mCurrentControlIndex);
    // The label shows the Q the unit will hold, on its tenths, while the handle moves freely.
    const float q = qOnUnitStep(qFromHandleDistance(c.x - markerPoints_[k].x, scale_));
    if (release || std::fabs(mBands[k].q - q) >= kQMoveThreshold) {
        mBands[k].q = q;
        placeSelection();
        raise(eq_notify::kBand);
        update();
    }
    if (release) {
        setCursor(Qt::ArrowCursor);
    }
}

void UIEqualizer::dragCrossover(PassBand filter, PlotPoint c, bool release) {
    const bool highPass = filter == PassBand::HighPass;
    if (!release) {
        OLOG("%s move x(%d) y(%d) mCurrentControlIndex(%d) mHpFreq(%d)\n",
             highPass ? "HP_CAPTURED" : "LP_CAPTURED", c.x, c.y, mCurrentControlIndex, mHpFreq);
    }
    // Each corner stops short of the other.
    const int hz = xToFrequency(plotRect_, c.x);
    const int next =
        highPass ? draggedHighPass(hz, mHpFreq, mLpFreq) : draggedLowPass(hz, mHpFreq, mLpFreq);
    int& stored = highPass ? mHpFreq : mLpFreq;
    if (release || next != stored) {
        stored = next;
        placeCrossoverMarkers();
        raise(highPass ? eq_notify::kHighPass : eq_notify::kLowPass);
        update();
    }
    if (release) {
        setCursor(Qt::ArrowCursor);
    }
}

}  // namespace oberin
