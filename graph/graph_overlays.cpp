#include "graph/graph_overlays.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

#include "response/eq_plot_geometry.h"
#include "ui/keyed_text.h"

namespace oberin {
namespace {

constexpr int kRowPadding = 3;
constexpr int kSwatchWidth = 18;
constexpr int kMargin = 6;
constexpr double kOverlayPenWidth = 1.6;
constexpr QRgb kLegendBackground = 0xD0161B22;
constexpr QRgb kLegendText = 0xFFE8EDF2;
constexpr QRgb kHiddenText = 0xFF5C6673;

}  // namespace

void GraphOverlays::set(std::span<const GraphOverlay> overlays) {
    overlays_.assign(overlays.begin(), overlays.end());
}

QString GraphOverlays::shownLabel(const GraphOverlay& o) {
    return ui::formatKeyed(QString::fromStdString(o.label), {});
}

std::vector<PlotRect> GraphOverlays::legendRows(const PlotRect& plot, const QFont& font,
                                                int scale) const {
    std::vector<PlotRect> rows;
    const QFontMetrics metrics(font);
    int width = 0;
    for (const GraphOverlay& o : overlays_) {
        width = std::max(width, metrics.horizontalAdvance(shownLabel(o)));
    }
    const int rowHeight = metrics.height() + scaled(kRowPadding, scale);
    const int rowWidth = width + scaled(kSwatchWidth + 3 * kRowPadding, scale);
    const int right = plot.right - scaled(kMargin, scale);
    int top = plot.top + scaled(kMargin, scale);
    for (std::size_t i = 0; i < overlays_.size(); ++i) {
        rows.push_back(PlotRect{right - rowWidth, top, right, top + rowHeight});
        top += rowHeight;
    }
    return rows;
}

bool GraphOverlays::clickLegend(PlotPoint p, const PlotRect& plot, const QFont& font, int scale) {
    const std::vector<PlotRect> rows = legendRows(plot, font, scale);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].contains(p)) {
            const std::string& label = overlays_[i].label;
            if (!hidden_.erase(label)) {
                hidden_.insert(label);
            }
            return true;
        }
    }
    return false;
}

void GraphOverlays::drawCurves(QPainter& p, const PlotRect& plot, float zeroY,
                               std::span<const double> freq, int scale) const {
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setBrush(Qt::NoBrush);
    for (const GraphOverlay& o : overlays_) {
        if (hidden(o) || o.db.size() != freq.size()) {
            continue;
        }
        const std::vector<PlotPoint> pts = curvePoints(plot, zeroY, freq, o.db, false);
        if (pts.size() < 2) {
            continue;
        }
        QPainterPath path(QPointF(pts[0].x, pts[0].y));
        for (std::size_t i = 1; i < pts.size(); ++i) {
            path.lineTo(pts[i].x, pts[i].y);
        }
        QPen pen(QColor::fromRgba(o.color), kOverlayPenWidth * scale / kUnitScale);
        pen.setStyle(o.dashed ? Qt::DashLine : Qt::SolidLine);
        pen.setCapStyle(Qt::RoundCap);
        p.setPen(pen);
        p.drawPath(path);
    }
}

void GraphOverlays::drawLegend(QPainter& p, const PlotRect& plot, const QFont& font,
                               int scale) const {
    const std::vector<PlotRect> rows = legendRows(plot, font, scale);
    if (rows.empty()) {
        return;
    }
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setFont(font);
    const PlotRect box{rows.front().left, rows.front().top, rows.back().right, rows.back().bottom};
    p.fillRect(QRect(box.left, box.top, box.width(), box.height()),
               QColor::fromRgba(kLegendBackground));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const GraphOverlay& o = overlays_[i];
        const PlotRect& r = rows[i];
        const int pad = scaled(kRowPadding, scale);
        const int midY = (r.top + r.bottom) / 2;
        QPen pen(QColor::fromRgba(o.color), kOverlayPenWidth * scale / kUnitScale);
        pen.setStyle(o.dashed ? Qt::DashLine : Qt::SolidLine);
        p.setPen(pen);
        p.drawLine(r.left + pad, midY, r.left + pad + scaled(kSwatchWidth, scale), midY);
        p.setPen(QColor::fromRgba(hidden(o) ? kHiddenText : kLegendText));
        p.drawText(QRect(r.left + 2 * pad + scaled(kSwatchWidth, scale), r.top,
                         r.width() - 3 * pad - scaled(kSwatchWidth, scale), r.height()),
                   Qt::AlignLeft | Qt::AlignVCenter, shownLabel(o));
    }
}

}  // namespace oberin
