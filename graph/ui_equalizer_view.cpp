#include "graph/ui_equalizer_view.h"

namespace oberin {

void UIEqualizerView::setBands(std::span<const EqBand> bands, int count, int selectIndex) {
    if (graph_) {
        graph_->SetBands(bands, count, selectIndex);
    }
}

void UIEqualizerView::setCrossovers(int hpFreq, int lpFreq) {
    if (graph_) {
        graph_->setCurEqHpLp(hpFreq, lpFreq);
    }
}

void UIEqualizerView::setCurves(std::span<const double> freq, std::span<const double> db, int n,
                                int currentChannel, std::span<const int32_t> visible, int extra) {
    if (graph_) {
        graph_->SetCurves(freq, db, n, currentChannel, visible, extra);
    }
}

void UIEqualizerView::setOverlays(std::span<const GraphOverlay> overlays) {
    if (graph_) {
        graph_->SetOverlays(overlays);
    }
}

void UIEqualizerView::setDragAllDirection(bool on) {
    if (graph_) {
        graph_->SetDragAllDirection(on);
    }
}

int UIEqualizerView::selectedBand() const {
    return graph_ ? graph_->currentControlIndex() : -1;
}

EqBand UIEqualizerView::band(int index) const {
    if (!graph_ || index < 0 || index >= graph_->bandCount()) {
        return EqBand{};
    }
    return graph_->band(index);
}

int UIEqualizerView::hpFreq() const {
    return graph_ ? graph_->hpFreq() : -1;
}

int UIEqualizerView::lpFreq() const {
    return graph_ ? graph_->lpFreq() : -1;
}

}  // namespace oberin
