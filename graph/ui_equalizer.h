#pragma once

#include <QColor>
#include <QString>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "device/dimensions.h"
#include "graph/graph_overlays.h"
#include "graph/label_text_style.h"
#include "manager/control_event.h"
#include "model/scene_profile.h"
#include "response/crossover_design.h"
#include "response/eq_plot_geometry.h"
#include "ui/notification.h"
#include "ui/skin_control.h"

namespace oberin {

// Notifications of the graph, sent synchronously with the graph as sender; the manager knows
// them by their Qt-free names.
namespace eq_notify {
inline const QString kBand = ui::toQString(notify::kEqualizerEq);
inline const QString kHighPass = ui::toQString(notify::kEqualizerHp);
inline const QString kLowPass = ui::toQString(notify::kEqualizerLp);
}  // namespace eq_notify

// The response graph: the output channels' curves on a 20 Hz - 20 kHz, -18 to +12 dB plot,
// with the current channel's band markers and crossover corners to drag. It keeps its own copy
// of what it shows; the equalizer manager pushes data in, reads the edited values back after a
// notification and pushes fresh data again.
class UIEqualizer : public ui::SkinControl {
    Q_OBJECT

public:
    // The graph can hold more curves than the unit has outputs; the manager passes six.
    static constexpr int kMaxChannels = 8;

    // What a pressed button holds until it is released: a band marker, a Q handle of the
    // selected band, or the "H" or "L" crossover marker.
    enum class DragState : std::uint8_t {
        NONE,
        INDEX_CAPTURED,
        FACTOR_CAPTURED,
        HP_CAPTURED,
        LP_CAPTURED
    };

    explicit UIEqualizer(QWidget* parent = nullptr);

    static QString className() { return QStringLiteral("UIEqualizer"); }

    // Copies `count` bands (at most 31), selects `selectIndex` (-1 none) and lays out again.
    void SetBands(std::span<const EqBand> bands, int count, int selectIndex);
    // Crossover corners; a value outside 20-20000 Hz hides its marker.
    void setCurEqHpLp(int hpFreq, int lpFreq);
    // `n` channels of 512 points each, channel c at offset c x 512 in both arrays. Ignored when
    // n <= 0.
    void SetCurves(std::span<const double> freq, std::span<const double> db, int n,
                   int currentChannel, std::span<const int32_t> visible, int extra);
    void SetDragAllDirection(bool on) { mDragAllDirection = on; }
    // Curves over the channels' (measurement, prediction, target) with their legend.
    void SetOverlays(std::span<const GraphOverlay> overlays);
    GraphOverlays& overlays() { return overlays_; }
    // The legend's rows (empty without overlays), for clicks and checks of the drawing.
    std::vector<PlotRect> legendRows() const;
    // A skin attribute; the dynamic properties of the layout arrive here too.
    void SetAttribute(const QString& name, const QString& value);
    // The scale in percent the fixed sizes are multiplied by. Qt scales logical pixels itself,
    // so the window's controls keep 100.
    void setScalePercent(int s) { scale_ = s > 0 ? s : kUnitScale; }

    const EqBand& band(int i) const { return mBands[static_cast<size_t>(i)]; }
    int bandCount() const { return mBandCount; }
    // The crossover corners in Hz, -1 when hidden.
    int hpFreq() const { return mHpFreq; }
    int lpFreq() const { return mLpFreq; }
    int currentControlIndex() const { return mCurrentControlIndex; }
    DragState dragState() const { return dragState_; }
    int currentChannel() const { return currentChannel_; }
    int channelCount() const { return channelCount_; }
    const std::vector<uint32_t>& curveColors() const { return curveColors_; }
    bool allFlat() const { return allFlat_; }
    PlotRect plotRect() const { return plotRect_; }
    float zeroLineY() const { return zeroLineY_; }
    PlotRect bandMarkerRect(int i) const { return markerRects_[static_cast<size_t>(i)]; }
    // Where band i's number is drawn: on its marker, or moved aside to keep clear of the other
    // numbers and of the value readout.
    PlotRect bandLabelRect(int i) const { return labelRects_[static_cast<size_t>(i)]; }
    PlotRect valueReadoutRect() const { return valueRect_; }
    std::pair<PlotRect, PlotRect> qHandles() const { return {qHandleLeft_, qHandleRight_}; }
    PlotRect hpMarkerRect() const { return hpRect_; }
    PlotRect lpMarkerRect() const { return lpRect_; }
    QString valueText() const { return valueText_; }

protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    void layoutAll();
    void refreshLayout();
    void placeSelection();
    void placeCrossoverMarkers();
    void placeBandLabels();
    // The band whose number or marker is at `p`, or -1.
    int bandAt(PlotPoint p) const;
    void selectBand(int index);
    bool bandSelected() const {
        return mCurrentControlIndex >= 0 && mCurrentControlIndex < mBandCount;
    }
    PlotPoint plotPoint(const QMouseEvent* e) const;
    void hoverMove(PlotPoint p);
    // A captured drag at the clamped point `c`. A move stores and tells only what changed
    // beyond its threshold; the release stores the value and tells it in any case.
    enum class DragPhase { Move, Release };
    void drag(DragState state, PlotPoint c, DragPhase phase);
    void dragBand(PlotPoint c, bool release);
    void dragQ(PlotPoint c, bool release);
    void dragCrossover(PassBand filter, PlotPoint c, bool release);
    void drawGrid(class QPainter& p) const;
    void drawCurves(class QPainter& p) const;
    void drawMarkers(class QPainter& p) const;
    QFont legendFont() const;

    // Text attributes shared with the framework's labels.
    LabelTextStyle text_;
    QString curveLogo_;

    // A hidden crossover marker.
    static constexpr int kNoCorner = -1;
    // Smallest changes a move passes on: a gain above 0.001 dB, a Q of 0.01 or more.
    static constexpr float kGainMoveThreshold = 0.001f;
    static constexpr float kQMoveThreshold = 0.01f;

    int mHpFreq = kNoCorner;
    int mLpFreq = kNoCorner;
    std::array<EqBand, kEqBands> mBands{};
    int mBandCount = 0;
    float zeroLineY_ = 0.0f;
    PlotRect plotRect_;
    int currentChannel_ = -1;
    int channelCount_ = 0;
    std::array<uint8_t, kMaxChannels> visible_{};
    std::vector<uint32_t> curveColors_;
    int bypassFont_ = -1;
    bool layoutDone_ = false;
    std::array<PlotPoint, kEqBands> markerPoints_{};
    std::array<PlotRect, kEqBands> markerRects_{};
    std::array<PlotRect, kEqBands> labelRects_{};
    // A band grabbed by a number drawn aside is dragged as if grabbed at its marker.
    PlotPoint grabOffset_;
    std::array<std::array<double, kResponsePoints>, kMaxChannels> curveFreq_{};
    std::array<std::array<double, kResponsePoints>, kMaxChannels> curveDb_{};
    PlotRect valueRect_;
    QString valueText_;
    PlotRect qHandleLeft_;
    PlotRect qHandleRight_;
    DragState dragState_ = DragState::NONE;
    int mCurrentControlIndex = -1;
    bool mDragAllDirection = false;
    PlotRect hpRect_;
    PlotRect lpRect_;
    bool allFlat_ = true;
    int curvesExtra_ = 0;
    int scale_ = kUnitScale;
    GraphOverlays overlays_;
};

}  // namespace oberin
