#pragma once

#include <QPointer>

#include "graph/ui_equalizer.h"
#include "manager/equalizer_view.h"

namespace oberin {

// The equalizer manager's view of the window's graph control. A layout without the graph
// leaves it empty: the feeding calls then do nothing and the reads give nothing selected.
class UIEqualizerView final : public EqualizerView {
public:
    explicit UIEqualizerView(UIEqualizer* graph) : graph_(graph) {}

    void setBands(std::span<const EqBand> bands, int count, int selectIndex) override;
    void setCrossovers(int hpFreq, int lpFreq) override;
    void setCurves(std::span<const double> freq, std::span<const double> db, int n,
                   int currentChannel, std::span<const int32_t> visible, int extra) override;
    void setOverlays(std::span<const GraphOverlay> overlays) override;
    void setDragAllDirection(bool on) override;

    int selectedBand() const override;
    EqBand band(int index) const override;
    int hpFreq() const override;
    int lpFreq() const override;

private:
    QPointer<UIEqualizer> graph_;
};

}  // namespace oberin
