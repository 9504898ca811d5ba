#pragma once

#include <QFont>
#include <QString>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "manager/equalizer_view.h"
#include "response/eq_plot_geometry.h"

class QPainter;

namespace oberin {

// The overlays of a response graph (measurement, predicted response, target) and their legend,
// whose rows the user clicks to hide or show a curve.
class GraphOverlays {
public:
    void set(std::span<const GraphOverlay> overlays);
    bool empty() const { return overlays_.empty(); }
    const std::vector<GraphOverlay>& all() const { return overlays_; }
    bool hidden(const GraphOverlay& o) const { return hidden_.count(o.label) != 0; }

    // The legend's rows in the top right corner of `plot`, one per overlay, in `font`.
    std::vector<PlotRect> legendRows(const PlotRect& plot, const QFont& font, int scale) const;
    // Toggles the overlay whose legend row holds `p`; false when none does.
    bool clickLegend(PlotPoint p, const PlotRect& plot, const QFont& font, int scale);

    // The curves that are not hidden, over the grid `freq`; then the legend.
    void drawCurves(QPainter& p, const PlotRect& plot, float zeroY, std::span<const double> freq,
                    int scale) const;
    void drawLegend(QPainter& p, const PlotRect& plot, const QFont& font, int scale) const;

    // The label as shown, its language keys resolved.
    static QString shownLabel(const GraphOverlay& o);

private:
    std::vector<GraphOverlay> overlays_;
    // By label, so that a curve stays hidden when the channel or its values change.
    std::set<std::string> hidden_;
};

}  // namespace oberin
